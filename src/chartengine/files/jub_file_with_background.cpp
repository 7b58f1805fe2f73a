/*
 * Keeps an ordered list of open charts and answers for them as if they were one. Sets are built by
 * Create, because the queries pass JubQuery a strong reference made from m_self. Charts enter
 * through AddFile, which also settles the shared settings and disabled layers, or through
 * SetBasemap and SetMap, which open a file by name and record its icon tables in m_uuidToFilePtr.
 * Position in m_jubFiles carries meaning: RemoveMountPoint spares position 0, GetFrameTiles walks
 * from the end so that upper charts come first, and layerFile prefers position 1.
 */
#include "chartengine/files/jub_file_with_background.h"

#include <QtCore/QFileInfo>
#include <exception>

#include "chartengine/features/jub_s52_symbology_store.h"
#include "chartengine/files/jub_chart_store.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/tiles/jub_view.h"

namespace JubLib {

JubFileWithBackgroundPtr JubFileWithBackground::Create() {
    JubFileWithBackgroundPtr set(new JubFileWithBackground());
    // The set holds itself weakly, since a strong pointer to itself would keep it alive for good.
    set->m_self = set.toWeakRef();
    set->init();
    JubS52SymbologyStore::instance()->Clear();
    return set;
}

void JubFileWithBackground::init() {
    m_jubFiles.clear();
    // AddFile dereferences m_jubSettings without a test, so the pointer has to be set before the
    // first chart arrives.
    m_jubSettings.reset(new JubSettings());
}

JubFilePtr JubFileWithBackground::file(int index) const {
    if (index < 0 || index >= (int)m_jubFiles.size()) throw JubException("Invalid chart index");
    return m_jubFiles[index];
}

void JubFileWithBackground::AddFile(JubFilePtr file) {
    const JubFileSourcePtr source = file->GetFileSource();
    const JubSettingsPtr fileSettings = source ? source->GetJubSettings() : JubSettingsPtr();
    if (fileSettings) {
        // Only the low 16 bits count: family 0 gives true, while JubProductFamily_Test, 0x10001,
        // leaves 1 and gives false.
        const bool internalBasemap = (UInt32(source->ProductFamily()) & 0xFFFFu) == 0;
        // Settings without an ini file give way to those of the next chart, whatever its family.
        // Once an ini file was found, only an overlay chart with its own replaces them: a base map
        // with an ini, then a chart with one, ends with the chart's settings, and a further chart
        // without one changes nothing.
        if (!m_jubSettings->jubIniFound() || (!internalBasemap && fileSettings->jubIniFound()))
            m_jubSettings = fileSettings;
    }
    m_jubFiles.push_back(file);
    // Taken after the settings are chosen, as the new chart may have brought a different list; for
    // the same reason the loop below visits the whole set and not just the new chart. The new
    // chart's layers are enabled before that loop, otherwise the call would undo it.
    const std::vector<int> disabled = m_jubSettings->disabledLayers();
    file->setLayersEnabled();
    for (const JubFilePtr& each : m_jubFiles)
        for (int layer : disabled) each->setLayerDisabled(layer);
}

void JubFileWithBackground::AddFile(JubFilePtr file, JubTileMapPtr) {
    AddFile(file);
}

JubFilePtr JubFileWithBackground::open(const QString& pathName) {
    return JubFile::Create(JubFileSourceFile::Create(pathName));
}

void JubFileWithBackground::registerIconTables(const JubFilePtr& file) {
    const QSet<QUuid> uuids = file->GetPresentation()->GetAllIconTableUuids(file->GetFileSource());
    // Inserting replaces an earlier entry, so when two charts hold the same icon table the one
    // registered last answers for it.
    for (const QUuid& uuid : uuids) m_uuidToFilePtr.insert(uuid, file);
}

void JubFileWithBackground::SetBasemap(const QString& pathName) {
    if (!m_jubFiles.empty() && m_jubFiles[0]->GetFileSource() &&
        m_jubFiles[0]->GetFileSource()->GetFilename() == pathName)
        return;
    // Opened before the list is touched, so an exception leaves the old base map in place. Overlay
    // charts keep their positions.
    const JubFilePtr file = open(pathName);
    if (m_jubFiles.empty())
        m_jubFiles.push_back(file);
    else
        m_jubFiles[0] = file;
    registerIconTables(file);
}

void JubFileWithBackground::SetMap(const QString& pathName) {
    // Tested outside the try block, so that this exception reaches the caller instead of being
    // swallowed below.
    if (m_jubFiles.empty()) throw JubException("Must specify a basemap first");
    try {
        const JubFilePtr file = open(pathName);
        m_jubFiles.push_back(file);
        registerIconTables(file);
    } catch (const std::exception&) {
    }
}

void JubFileWithBackground::RemoveMountPoint(const QString& mountPoint) {
    const std::vector<QString> names = JubChartStore::instance()->fileNamesByMountPoint(mountPoint);
    if (names.empty()) return;
    // A chart may have been opened by a relative path, so its name is compared both as given and
    // as an absolute path.
    auto listed = [&names](const QString& fileName) {
        const QString absolute = QFileInfo(fileName).absoluteFilePath();
        for (const QString& name : names)
            if (name == fileName || name == absolute) return true;
        return false;
    };
    // Runs backwards so that erasing an element leaves the positions still to be visited
    // unchanged. With three charts it visits 2 and 1; with one chart or none the body never runs.
    for (size_t i = m_jubFiles.size(); i-- > 1;) {
        const JubFilePtr file = m_jubFiles[i];
        if (!file->GetFileSource() || !listed(file->GetFileSource()->GetFilename())) continue;
        const QSet<QUuid> uuids = file->GetPresentation()->GetAllIconTableUuids(file->GetFileSource());
        // Without this, GetFileFromIconTableUuid would go on returning the removed chart. If
        // another chart in the set holds the same table, the next lookup finds it by searching.
        for (const QUuid& uuid : uuids) m_uuidToFilePtr.remove(uuid);
        m_jubFiles.erase(m_jubFiles.begin() + (std::ptrdiff_t)i);
    }
}

std::map<JubTileId, std::vector<JubFrameTilePtr>> JubFileWithBackground::GetFrameTiles(
    JubTileFilterPtr tileFilter, QMultiMap<float, JubTileId>& tileDistanceMap) {
    std::vector<JubLayerFrameTiles> layered;
    // Layers are collected from the last position down to 0, and this order is handed on to
    // MapLayeredFrameTiles. Every chart receives the same tileDistanceMap.
    for (size_t i = m_jubFiles.size(); i-- > 0;) {
        std::vector<JubLayerFrameTiles> tiles =
            m_jubFiles[i]->GetLayeredFrameTiles(tileFilter, tileDistanceMap);
        // A chart above the base map claims a frame tile only with something to draw there: its
        // empty tiles (above its data, or where it has none) leave the tile to the charts below.
        if (i > 0)
            for (JubLayerFrameTiles& layer : tiles)
                for (auto it = layer.begin(); it != layer.end();) {
                    // The key's layer selects which of the frame tile's offsets is tested. Since
                    // erase already returns the next element, the iterator is advanced only in the
                    // other branch.
                    if (m_jubFiles[i]->TileBlockIsEmpty(it.value()->getOffset(it.key().layer())))
                        it = layer.erase(it);
                    else
                        ++it;
                }
        // Layers that lost all their tiles above are dropped here. The base map's empty tiles are
        // not filtered, so they stay.
        for (JubLayerFrameTiles& layer : tiles)
            if (!layer.isEmpty()) layered.push_back(layer);
    }
    return JubView::MapLayeredFrameTiles(layered);
}

JubFilePtr JubFileWithBackground::layerFile(const char* emptyText) const {
    if (m_jubFiles.empty()) throw JubException(emptyText);
    // Charts from position 2 on are never asked: a set of three still answers from position 1.
    return m_jubFiles.size() == 1 ? m_jubFiles[0] : m_jubFiles[1];
}

int JubFileWithBackground::TileSize() {
    return layerFile("Must specify a basemap first")->TileSize();
}

JubFileLayers JubFileWithBackground::GetTileLayers() {
    return layerFile("No files have been associated")->GetTileLayers();
}

// Here 0 is the base map. With two charts the form without an index gives the same as index 1,
// with a single chart the same as index 0.
JubFileLayers JubFileWithBackground::GetTileLayers(int index) {
    return file(index)->GetTileLayers();
}

std::vector<QString> JubFileWithBackground::GetTileLayerNames() {
    return layerFile("No files have been associated")->GetTileLayerNames();
}

std::vector<QString> JubFileWithBackground::GetTileLayerNames(int index) {
    return file(index)->GetTileLayerNames();
}

int JubFileWithBackground::GetTileLayerCount() {
    return layerFile("No files have been associated")->GetTileLayerCount();
}

int JubFileWithBackground::GetTileLayerCount(int index) {
    return file(index)->GetTileLayerCount();
}

// The result belongs to the chart that layerFile picks, so it may differ once a second chart joins
// the base map.
int JubFileWithBackground::GetLayerIndex(const QString& layerName) {
    return layerFile("No files have been associated")->GetLayerIndex(layerName);
}

int JubFileWithBackground::GetLayerIndex(const QString& layerName, int index) {
    return file(index)->GetLayerIndex(layerName);
}

float JubFileWithBackground::GetLayerZOrder(const QString& layerName) {
    return layerFile("No files have been associated")->GetLayerZOrder(layerName);
}

float JubFileWithBackground::GetLayerZOrder(const QString& layerName, int index) {
    return file(index)->GetLayerZOrder(layerName);
}

JubRenderAssetsPtr JubFileWithBackground::assets(JubRenderAssetsPtr renderAssets) {
    // Default assets are made for the set as a whole, not for a single chart. Each query method
    // resolves a null argument here before it calls JubQuery.
    return renderAssets ? renderAssets : JubQuery::GetDefaultRenderAssets(m_self.toStrongRef());
}

// Differs from the next overload only in the type of the radius: an int argument such as 5 lands
// here, 5.0 there.
JubQueryItemsPtr JubFileWithBackground::Query(int tileRadius, int level, JubLocation& location, int layer,
                                              int resultItemsLimit, JubQueryFlags queryFlags,
                                              UInt32 categoryMask, QSet<int> validFeatureTypes,
                                              JubRenderAssetsPtr renderAssets) {
    renderAssets = assets(renderAssets);
    return JubQuery::Query(tileRadius, level, location, layer, m_self.toStrongRef(), resultItemsLimit,
                           queryFlags, categoryMask, validFeatureTypes, renderAssets);
}

JubQueryItemsPtr JubFileWithBackground::Query(double radius, int level, JubLocation& location, int layer,
                                              int resultItemsLimit, JubQueryFlags queryFlags,
                                              UInt32 categoryMask, QSet<int> validFeatureTypes,
                                              JubRenderAssetsPtr renderAssets) {
    renderAssets = assets(renderAssets);
    return JubQuery::Query(radius, level, location, layer, m_self.toStrongRef(), resultItemsLimit, queryFlags,
                           categoryMask, validFeatureTypes, renderAssets);
}

JubQueryItemsPtr JubFileWithBackground::Query(double radius, int level, JubMMPointF& centerMM, int layer,
                                              int resultItemsLimit, JubQueryFlags queryFlags,
                                              UInt32 categoryMask, QSet<int> validFeatureTypes,
                                              JubRenderAssetsPtr renderAssets) {
    renderAssets = assets(renderAssets);
    return JubQuery::Query(radius, level, centerMM, layer, m_self.toStrongRef(), resultItemsLimit, queryFlags,
                           categoryMask, validFeatureTypes, renderAssets);
}

namespace {
// Both QueryTideStations overloads pass this set where Query passes the caller's
// validFeatureTypes; the category mask is still handed on.
const QSet<int> kStationTypes = {7, 8, 9};
}

JubQueryItemsPtr JubFileWithBackground::QueryTideStations(double radius, int level, JubLocation& location,
                                                          int layer, int resultItemsLimit,
                                                          JubQueryFlags queryFlags, UInt32 categoryMask,
                                                          JubRenderAssetsPtr renderAssets) {
    renderAssets = assets(renderAssets);
    return JubQuery::Query(radius, level, location, layer, m_self.toStrongRef(), resultItemsLimit, queryFlags,
                           categoryMask, kStationTypes, renderAssets);
}

JubQueryItemsPtr JubFileWithBackground::QueryTideStations(double radius, JubLocation& location, int layer,
                                                          int resultItemsLimit, JubQueryFlags queryFlags,
                                                          UInt32 categoryMask,
                                                          JubRenderAssetsPtr renderAssets) {
    renderAssets = assets(renderAssets);
    return JubQuery::Query(radius, location, layer, m_self.toStrongRef(), resultItemsLimit, queryFlags,
                           categoryMask, kStationTypes, renderAssets);
}

JubFilePtr JubFileWithBackground::GetFileFromIconTableUuid(QUuid uuid) {
    // An unknown uuid gets a null entry from operator[], which the test below treats as not found,
    // so later calls search again and can find a chart added since.
    const JubFilePtr known = m_uuidToFilePtr[uuid];
    if (known) return known;
    JubFilePtr answer;
    // AddFile registers no icon tables, so its charts are first recorded here. The loop does not
    // stop at a match: it registers every table of every chart, and answer ends up as the same
    // chart that the last insert stored.
    for (const JubFilePtr& file : m_jubFiles) {
        const QSet<QUuid> uuids = file->GetPresentation()->GetAllIconTableUuids(file->GetFileSource());
        for (const QUuid& each : uuids) {
            m_uuidToFilePtr.insert(each, file);
            if (each == uuid) answer = file;
        }
    }
    return answer;
}

bool JubFileWithBackground::SelectTheme(const QString& themeName) {
    bool result = true;
    try {
        for (size_t i = 0; i < m_jubFiles.size(); ++i) {
            const JubFilePtr file = m_jubFiles[i];
            // The call stands left of && so that it still runs after an earlier chart returned
            // false; the other way round, the remaining charts would keep their old theme. An
            // empty set yields true.
            result = file->GetPresentation()->SelectTheme(themeName, file->GetFileSource()) && result;
        }
    } catch (const JubException&) {
        return false;
    }
    return result;
}

}  // namespace JubLib
