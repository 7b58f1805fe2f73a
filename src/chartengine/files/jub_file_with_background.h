#pragma once
// A chart set: the base map at position 0 and the charts laid over it. It decides which engine
// settings apply, applies their disabled layers, hands layer questions to one of its charts,
// collects the frame tiles of all charts for a view and knows which chart holds an icon table.
// It takes no lock: its callers serialise it.

#include <QtCore/QMap>
#include <QtCore/QMultiMap>
#include <QtCore/QUuid>
#include <map>
#include <vector>

#include "chartengine/files/jub_file.h"

namespace JubLib {

class JubFileWithBackground;
typedef QSharedPointer<JubFileWithBackground> JubFileWithBackgroundPtr;

class JubFileWithBackground : public JubFileInterface {
public:
    // A new, empty set with default settings; empties the parsed S-52 instruction cache.
    static JubFileWithBackgroundPtr Create();

    void init();

    // Appends an open chart; takes its settings when the set's came from no settings file, or
    // when both came from one and the chart is no internal base map; then enables all its layers
    // and disables the settings' disabled layers on every chart of the set.
    void AddFile(JubFilePtr file) override;
    void AddFile(JubFilePtr file, JubTileMapPtr tileMap);
    // Opens the base map (position 0), unless position 0 already has that file name; the
    // source's exceptions pass.
    void SetBasemap(const QString& pathName);
    // Opens a further chart; throws "Must specify a basemap first" on an empty set, drops every
    // other failure.
    void SetMap(const QString& pathName);
    // Takes out the charts (never the base map) whose file name the catalogue lists in that folder.
    void RemoveMountPoint(const QString& mountPoint);

    // The frame tiles of all charts, last chart first and the base map last, grouped by frame tile.
    std::map<JubTileId, std::vector<JubFrameTilePtr>> GetFrameTiles(
        JubTileFilterPtr tileFilter, QMultiMap<float, JubTileId>& tileDistanceMap);

    // Without an index: the only chart, or the first chart over the base map. With no chart,
    // TileSize throws "Must specify a basemap first" and the others "No files have been
    // associated". With an index outside the set: "Invalid chart index".
    int TileSize();
    JubFileLayers GetTileLayers();
    JubFileLayers GetTileLayers(int index);
    std::vector<QString> GetTileLayerNames();
    std::vector<QString> GetTileLayerNames(int index);
    int GetTileLayerCount();
    int GetTileLayerCount(int index);
    int GetLayerIndex(const QString& layerName);
    int GetLayerIndex(const QString& layerName, int index);
    float GetLayerZOrder(const QString& layerName);
    float GetLayerZOrder(const QString& layerName, int index);

    JubQueryItemsPtr Query(int tileRadius, int level, JubLocation& location, int layer, int resultItemsLimit,
                           JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                           JubRenderAssetsPtr renderAssets);
    JubQueryItemsPtr Query(double radius, int level, JubLocation& location, int layer, int resultItemsLimit,
                           JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                           QSharedPointer<JubRenderAssets> renderAssets) override;
    JubQueryItemsPtr Query(double radius, int level, JubMMPointF& centerMM, int layer, int resultItemsLimit,
                           JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                           QSharedPointer<JubRenderAssets> renderAssets) override;
    // Tide, current and combined stations (feature types 7, 8, 9) whatever else is wanted.
    JubQueryItemsPtr QueryTideStations(double radius, int level, JubLocation& location, int layer,
                                       int resultItemsLimit, JubQueryFlags queryFlags, UInt32 categoryMask,
                                       JubRenderAssetsPtr renderAssets);
    JubQueryItemsPtr QueryTideStations(double radius, JubLocation& location, int layer, int resultItemsLimit,
                                       JubQueryFlags queryFlags, UInt32 categoryMask,
                                       JubRenderAssetsPtr renderAssets);

    // The last chart in position order whose presentation has the icon table; null when none has.
    JubFilePtr GetFileFromIconTableUuid(QUuid uuid);
    // Every chart selects the theme; false as soon as one throws JubException.
    bool SelectTheme(const QString& themeName) override;

    JubSettingsPtr settings() const { return m_jubSettings; }
    int fileCount() const { return (int)m_jubFiles.size(); }
    JubFilePtr file(int index) const;

private:
    JubFileWithBackground() = default;
    JubFilePtr layerFile(const char* emptyText) const;
    JubFilePtr open(const QString& pathName);
    void registerIconTables(const JubFilePtr& file);
    JubRenderAssetsPtr assets(JubRenderAssetsPtr renderAssets);

    QMap<QUuid, JubFilePtr> m_uuidToFilePtr;
    std::vector<JubFilePtr> m_jubFiles;
    JubSettingsPtr m_jubSettings;
    QWeakPointer<JubFileWithBackground> m_self;
};

}  // namespace JubLib
