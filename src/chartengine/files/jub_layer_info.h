#pragma once
// The layers of a chart: the records of its layer information block (1027) with their coverage
// maps, the named z-order table (1030), the stored layer set keyed by layer id and the display
// set keyed by layer name. Both sets hold the same records, so enabling or re-ordering a layer
// through one shows in the other.

#include <QtCore/QMap>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <vector>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_dictionary.h"
#include "chartengine/files/jub_file_structs.h"
#include "chartengine/files/jub_info_structs.h"

namespace JubLib {

class JubFileSource;
typedef QSharedPointer<JubFileSource> JubFileSourcePtr;
class JubTileMap;
typedef QSharedPointer<JubTileMap> JubTileMapPtr;

typedef UInt32 JubLayerInfoFlags;

class JubLayerInfo {
public:
    // The default base layer: "BASE_LAYER", index 0, vector, enabled.
    JubLayerInfo();
    // One stored record from the buffer's position; the buffer is left past its coverage map.
    // A header that cannot be read leaves the fields zero and the buffer where the read stopped.
    JubLayerInfo(JubQBufferPtr buffer, JubDictionaryPtr dictionary);

    QString id() const { return m_id; }
    QString version() const { return m_version; }
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    Guid uuid() const { return m_uuid; }
    float zorder() const { return m_zorder; }
    JubLayerInfoFlags flags() const { return m_flags; }
    byte revision() const { return m_revision; }
    JubTileMapPtr tileCoverage() const { return m_tileCoverage; }
    int index() const { return m_index; }
    JubLayerType layerType() const { return m_layerType; }
    UInt32 layerZOrders() const { return m_layerZOrders; }
    byte ZoomRangeMin() const { return m_zoomRangeMin; }
    byte ZoomRangeMax() const { return m_zoomRangeMax; }
    UInt32 DefaultZOrderNameIndex() const { return m_defaultZOrderNameIndex; }
    bool enabled() const { return m_enabled; }

    void setZOrder(float zOrder) { m_zorder = zOrder; }
    void setIndex(int value) { m_index = value; }
    void setEnabled(bool value) { m_enabled = value; }

    // Raster and ENC layers (the type's bit of value 2).
    bool isTypeRaster() const { return (m_layerType & JubLayerType_Raster) != 0; }
    bool operator<(const JubLayerInfo& other) const { return m_zorder < other.m_zorder; }

private:
    QString m_id;
    QString m_version;
    QString m_name;
    QString m_description;
    Guid m_uuid;
    float m_zorder = 0.0f;
    JubLayerInfoFlags m_flags = 0;
    byte m_revision = 0;
    JubTileMapPtr m_tileCoverage;
    int m_index = 0;
    JubLayerType m_layerType = JubLayerType_Unknown;
    UInt32 m_layerZOrders = 0;
    byte m_zoomRangeMin = 0;
    byte m_zoomRangeMax = 0;
    UInt32 m_defaultZOrderNameIndex = 0;
    bool m_enabled = true;
};
typedef QSharedPointer<JubLayerInfo> JubLayerInfoPtr;
typedef QMap<QString, JubLayerInfoPtr> JubLayerInfoMap;

// One named z-order, 16 bytes as stored.
class JubLayerZOrderEntry {
public:
    JubLayerZOrderEntry() = default;
    // Skips *offset bytes, reads up to 16 and adds the bytes read to *offset.
    JubLayerZOrderEntry(const QByteArray& buffer, int* offset);
    // Reads size (at most 16) bytes; fewer throw "Size mismatch in JubLayerZOrderEntry".
    JubLayerZOrderEntry(JubQBufferPtr buffer, int size);

    UInt32 nameIndex() const { return m_nameIndex; }
    UInt32 descriptionIndex() const { return m_descriptionIndex; }
    float zOrder() const { return m_zOrder; }
    Int32 zOrderId() const { return m_zOrderId; }
    QString name(JubDictionaryPtr dictionary) const;
    QString description(JubDictionaryPtr dictionary) const;

    UInt32 m_nameIndex = 0;
    UInt32 m_descriptionIndex = 0;
    float m_zOrder = 0.0f;
    Int32 m_zOrderId = 0;
};
static_assert(sizeof(JubLayerZOrderEntry) == 16, "stored entry size");

class JubLayerZOrders {
public:
    JubLayerZOrders() = default;
    // Throws "Not a layer z-orders block!" for another id, "Buffer size is invalid!" when the
    // payload is shorter than the header and Count entries, and "Size mismatch in
    // JubLayerZOrderEntry" for an entry cut short. Entries stored longer than 16 bytes are read
    // from their start, shorter ones read zero in the fields they lack.
    JubLayerZOrders(JubBlockPtr block, JubDictionaryPtr dictionary);

    int count() const { return (int)m_entries.size(); }
    const JubLayerZOrderEntry& entry(int i) const { return m_entries.at(i); }
    QString name(int i) const { return m_entries.at(i).name(m_dictionary); }
    QString description(int i) const { return m_entries.at(i).description(m_dictionary); }

private:
    std::vector<JubLayerZOrderEntry> m_entries;
    JubDictionaryPtr m_dictionary;
};

class JubFileLayers {
public:
    JubFileLayers() = default;
    // The layers of the info chain at offset: none for offset <= 0, else the base layer and the
    // stored records numbered 1, 2, ... in stored order under their ids. Reading errors end the
    // reading silently, keeping what was read.
    JubFileLayers(Int64 offset, JubFileSourcePtr fileSource);

    // -1 when no record has the key.
    int index(const QString& layerName) const;
    // -1.0 when no record has the key.
    float zOrder(const QString& layerName) const;
    // The first record in key order with that index; 0.0 when there is none.
    float zOrder(int layerIndex) const;
    // The largest z-order of the raster and ENC layers, never below 0.0.
    float MinimumZOrder() const;
    JubLayerInfoPtr baseLayer() const { return m_layers.value(QStringLiteral("BASE_LAYER")); }
    std::vector<QString> names() const;
    std::vector<JubLayerInfoPtr> zOrderSorted() const;
    QString ToString() const;

    int layerCount() const { return m_layers.size(); }
    bool isEmpty() const { return m_layers.isEmpty(); }
    const JubLayerInfoMap& layermap() const { return m_layers; }
    const JubLayerZOrders& layerZOrders() const { return m_layerZOrders; }
    JubLayerInfoMap::const_iterator begin() const { return m_layers.cbegin(); }
    JubLayerInfoMap::const_iterator end() const { return m_layers.cend(); }
    JubLayerInfoMap::const_iterator cbegin() const { return m_layers.cbegin(); }
    JubLayerInfoMap::const_iterator cend() const { return m_layers.cend(); }

protected:
    // The first record in key order with that index, or null.
    JubLayerInfoPtr byIndex(int layerIndex) const;

    JubLayerInfoMap m_layers;
    JubLayerZOrders m_layerZOrders;
};

class JubTileLayers : public JubFileLayers {
public:
    JubTileLayers() = default;
    // The same records keyed by name; of two with one name the later in key order stays.
    explicit JubTileLayers(const JubFileLayers& fileLayers);

    bool enabled(int layerIndex) const;
    bool enabled(const QString& layerName) const;
    void setEnabled(int layerIndex, bool enabled);
    void setEnabled(const QString& layerName, bool enabled);
    void setEnabledAll();
    void setZOrder(int layerIndex, float zOrder);
    void setZOrder(const QString& layerName, float zOrder);
};

}  // namespace JubLib
