/*
 * Turns a chart's stored layer blocks into records that can be looked up by key or by index.
 * JubFileLayers fetches the dictionary first, because the records hold indexes instead of text,
 * then builds one JubLayerInfo after another from a single buffer whose position carries over from
 * record to record. JubTileLayers takes over the pointers of a JubFileLayers and files them under
 * the display name.
 */
#include "chartengine/files/jub_layer_info.h"

#include <QtCore/QBuffer>
#include <algorithm>
#include <cstring>

#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/tiles/jub_tile_map.h"

namespace JubLib {

namespace {

QString text(const JubDictionaryPtr& dictionary, UInt32 index) {
    return dictionary ? dictionary->Lookup((Int32)index) : QString();
}

// baseLayer() in the header spells this key out again, so both must change together.
const QString kBaseLayer = QStringLiteral("BASE_LAYER");

}  // namespace

JubLayerInfo::JubLayerInfo()
    : m_id(kBaseLayer), m_name(QStringLiteral("Base Layer")), m_layerType(JubLayerType_Vector) {}

JubLayerInfo::JubLayerInfo(JubQBufferPtr buffer, JubDictionaryPtr dictionary) {
    JubLayerInfoHeader header;
    if (!header.Read(buffer)) return;
    // The coverage map starts where the header ends, so it is taken while the buffer still stands
    // there. The size only decides whether there is a map and is not passed on.
    if (header.TileCoverageSize > 0) m_tileCoverage.reset(new JubTileMap(buffer, (int)buffer->pos()));
    m_revision = header.Revision;
    m_flags = header.Flags;
    m_uuid = header.UUID;
    m_id = text(dictionary, header.LayerIdIndex);
    m_version = text(dictionary, header.LayerVersionIndex);
    m_name = text(dictionary, header.NameIndex);
    m_description = text(dictionary, header.DescriptionIndex);
    m_layerType = (JubLayerType)header.LayerType;
    m_zorder = header.ZOrder;
    m_layerZOrders = header.LayerZOrders;
    m_zoomRangeMin = header.ZoomRangeMin;
    m_zoomRangeMax = header.ZoomRangeMax;
    m_defaultZOrderNameIndex = header.DefaultZOrderNameIndex;
    // Provisional: this is the dictionary index of the id, which JubFileLayers replaces with the
    // running number of the record.
    m_index = (int)header.LayerIdIndex;
}

JubLayerZOrderEntry::JubLayerZOrderEntry(const QByteArray& buffer, int* offset) {
    const qint64 at = std::max(0, *offset);
    // With 20 bytes and an offset of 8, 12 bytes are read: the first three fields are filled,
    // m_zOrderId keeps its 0 and the offset becomes 20. At offset 20 nothing is read and the
    // offset stays.
    const qint64 n = std::min<qint64>(sizeof *this, std::max<qint64>(0, buffer.size() - at));
    // The bytes go straight over the object, so the four fields must keep their stored order and
    // size; a virtual method or an added field would break the layout.
    if (n > 0) memcpy(static_cast<void*>(this), buffer.constData() + at, (size_t)n);
    *offset += (int)n;
}

JubLayerZOrderEntry::JubLayerZOrderEntry(JubQBufferPtr buffer, int size) {
    size = std::max(0, std::min<int>(size, sizeof *this));
    if (buffer->read(reinterpret_cast<char*>(this), size) != size)
        throw JubException("Size mismatch in JubLayerZOrderEntry");
}

QString JubLayerZOrderEntry::name(JubDictionaryPtr dictionary) const {
    return text(dictionary, m_nameIndex);
}

QString JubLayerZOrderEntry::description(JubDictionaryPtr dictionary) const {
    return text(dictionary, m_descriptionIndex);
}

JubLayerZOrders::JubLayerZOrders(JubBlockPtr block, JubDictionaryPtr dictionary) : m_dictionary(dictionary) {
    if (!block || block->blockId() != JubBlockId_LayerZOrders)
        throw JubException("Not a layer z-orders block!");
    const JubQBufferPtr buffer = block->Buffer();
    if (!buffer || buffer->size() == 0) return;
    buffer->seek(0);
    JubLayerZOrderHeaderStruct header;
    if (!header.Read(buffer)) return;
    const qint64 entrySize = header.JubLayerZOrderEntrySize;
    // 64 bits: 65535 entries of 65535 bytes do not fit in an int.
    const qint64 needed = qint64(header.JubLayerZOrderHeaderSize) + qint64(header.Count) * entrySize;
    // A header size of 12 and 3 entries of 20 bytes need 72 bytes; a longer payload is accepted
    // and its tail ignored.
    if (buffer->size() < needed) throw JubException("Buffer size is invalid!");
    // The stored header size decides where the entries start, not the place where Read stopped, so
    // a longer header is skipped whole.
    buffer->seek(header.JubLayerZOrderHeaderSize);
    m_entries.reserve(header.Count);
    for (int i = 0; i < header.Count; ++i) {
        const qint64 start = buffer->pos();
        m_entries.push_back(JubLayerZOrderEntry(buffer, (int)std::min<qint64>(entrySize, 16)));
        // Entries stored longer than the 16 bytes known here keep their stored spacing.
        buffer->seek(start + entrySize);
    }
}

JubFileLayers::JubFileLayers(Int64 offset, JubFileSourcePtr fileSource) {
    if (offset <= 0 || !fileSource) return;
    // Inserted before anything is read, so the base layer is there even when the dictionary or the
    // layer block is missing. A record with the id BASE_LAYER replaces it.
    m_layers.insert(kBaseLayer, JubLayerInfoPtr(new JubLayerInfo()));
    try {
        const JubDictionaryPtr dictionary =
            fileSource->GetDictionary(offset, JubBlockId_LayerInfoDictionary, DictionaryLanguage_Any);
        if (!dictionary) return;
        const JubBlockPtr info = fileSource->GetBlock(offset, JubBlockId_LayerInfo);
        if (!info || info->data().isEmpty()) return;
        const JubQBufferPtr buffer = info->Buffer();
        if (buffer && buffer->size() > 0) {
            buffer->seek(0);
            int counter = 0;
            while (!buffer->atEnd()) {
                const qint64 before = buffer->pos();
                const JubLayerInfoPtr layer(new JubLayerInfo(buffer, dictionary));
                // Records count even when their id is already taken: two records with one id get 1
                // and 2, and the second replaces the first, so index 1 then finds nothing.
                layer->setIndex(++counter);
                m_layers.insert(layer->id(), layer);
                // A record that reads nothing would be read again for ever.
                if (buffer->pos() <= before) break;
            }
        }
        const JubBlockPtr zOrders = fileSource->GetBlock(offset, JubBlockId_LayerZOrders);
        // The table is built before it is assigned, so an exception from it leaves m_layerZOrders
        // empty and the layers above in place.
        if (zOrders && zOrders->data().size() >= 1) m_layerZOrders = JubLayerZOrders(zOrders, dictionary);
    } catch (const std::exception&) {
        // What was read so far stays.
    }
}

JubLayerInfoPtr JubFileLayers::byIndex(int layerIndex) const {
    for (const JubLayerInfoPtr& layer : m_layers)
        if (layer->index() == layerIndex) return layer;
    return JubLayerInfoPtr();
}

int JubFileLayers::index(const QString& layerName) const {
    // The key is the layer id here but the display name in JubTileLayers, which inherits this
    // lookup. value() gives null for an unknown key without inserting it.
    const JubLayerInfoPtr layer = m_layers.value(layerName);
    return layer ? layer->index() : -1;
}

float JubFileLayers::zOrder(const QString& layerName) const {
    const JubLayerInfoPtr layer = m_layers.value(layerName);
    return layer ? layer->zorder() : -1.0f;
}

float JubFileLayers::zOrder(int layerIndex) const {
    const JubLayerInfoPtr layer = byIndex(layerIndex);
    return layer ? layer->zorder() : 0.0f;
}

float JubFileLayers::MinimumZOrder() const {
    float minimum = 0.0f;
    for (const JubLayerInfoPtr& layer : m_layers)
        if (layer->isTypeRaster() && layer->zorder() > minimum) minimum = layer->zorder();
    return minimum;
}

std::vector<QString> JubFileLayers::names() const {
    const QStringList keys = m_layers.keys();
    return std::vector<QString>(keys.begin(), keys.end());
}

std::vector<JubLayerInfoPtr> JubFileLayers::zOrderSorted() const {
    std::vector<JubLayerInfoPtr> sorted(m_layers.begin(), m_layers.end());
    // Lowest z-order first. std::sort is not stable, so layers with equal z-orders come in no
    // fixed order.
    std::sort(sorted.begin(), sorted.end(),
              [](const JubLayerInfoPtr& a, const JubLayerInfoPtr& b) { return *a < *b; });
    return sorted;
}

QString JubFileLayers::ToString() const {
    QString out;
    for (const JubLayerInfoPtr& layer : m_layers)
        out += QStringLiteral("Layer:") + layer->name() + QStringLiteral("Index:") +
               QString::number(layer->index()) + QStringLiteral("Z-Order") +
               QString::number(layer->zorder(), 'g', 6) + QStringLiteral("\n");
    return out;
}

JubTileLayers::JubTileLayers(const JubFileLayers& fileLayers) {
    for (const JubLayerInfoPtr& layer : fileLayers) m_layers.insert(layer->name(), layer);
}

bool JubTileLayers::enabled(int layerIndex) const {
    const JubLayerInfoPtr layer = byIndex(layerIndex);
    return layer && layer->enabled();
}

bool JubTileLayers::enabled(const QString& layerName) const {
    const JubLayerInfoPtr layer = m_layers.value(layerName);
    return layer && layer->enabled();
}

void JubTileLayers::setEnabled(int layerIndex, bool enabled) {
    if (const JubLayerInfoPtr layer = byIndex(layerIndex)) layer->setEnabled(enabled);
}

void JubTileLayers::setEnabled(const QString& layerName, bool enabled) {
    if (const JubLayerInfoPtr layer = m_layers.value(layerName)) layer->setEnabled(enabled);
}

void JubTileLayers::setEnabledAll() {
    for (const JubLayerInfoPtr& layer : m_layers) layer->setEnabled(true);
}

void JubTileLayers::setZOrder(int layerIndex, float zOrder) {
    // The map is ordered by key, so nothing has to be moved here; zOrderSorted works out the order
    // anew on each call.
    if (const JubLayerInfoPtr layer = byIndex(layerIndex)) layer->setZOrder(zOrder);
}

void JubTileLayers::setZOrder(const QString& layerName, float zOrder) {
    if (const JubLayerInfoPtr layer = m_layers.value(layerName)) layer->setZOrder(zOrder);
}

}  // namespace JubLib
