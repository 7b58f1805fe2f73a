/*
 * Ties one chart together: Create reads the file header and dictionary from a file source, and the
 * offsets in that header lead to everything else. Presentation, categories and feature tables are
 * read at their first use and then kept, so their getters must be used instead of the members.
 * Tile requests go through the quad tree to tile blocks, and the layer set decides which layers a
 * frame asks for. The layer methods share that set and load it on demand through ensureLayers.
 */
#include "chartengine/files/jub_file.h"

#include <QtCore/QMutexLocker>
#include <QtCore/QtGlobal>

#include "chartengine/features/jub_feature_table.h"
#include "chartengine/files/jub_chart_store.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/query/jub_datetime.h"
#include "chartengine/tiles/jub_quad_tree.h"
#include "chartengine/tiles/jub_tile_index_quad_tree.h"
#include "chartengine/tiles/jub_tile_range.h"
#include "chartengine/tiles/jub_vector_tile.h"

namespace JubLib {

// The order matters: the header supplies the offsets, the dictionary must be there before
// SelectTheme builds the presentation with it, and m_self must be set before GetQuadTree passes it
// on. A null source gives a file without dictionary, tree or tide tables, not a null pointer.
JubFilePtr JubFile::Create(JubFileSourcePtr fileSource) {
    JubFilePtr file(new JubFile());
    // Weak, because a strong pointer to itself would keep the file alive for ever.
    file->m_self = file.toWeakRef();
    file->m_pfileSource = fileSource;
    if (!fileSource) return file;
    file->m_dictionary = getHeaderAndDictionary(fileSource, file->m_fileHeader);
    const JubSettingsPtr settings = fileSource->GetJubSettings();
    // Selecting a theme goes through GetPresentation, so a chart with a default theme reads its
    // presentation blocks here and not at first use.
    if (settings && !settings->defaultTheme().isNull()) file->SelectTheme(settings->defaultTheme());
    file->m_quadTree = file->GetQuadTree();
    // A damaged tide table loses its stations or its moon phases, not the chart.
    const Int64 tides = file->m_fileHeader.TidesAndCurrentsOffset;
    try {
        file->m_tideStationReader = fileSource->GetTideStationReader(tides);
    } catch (const std::exception& e) {
        qWarning("%s: tide stations left out: %s", qPrintable(fileSource->GetFilename()), e.what());
    }
    // A try of its own, so that a failure in the moon phases keeps the stations already read, and
    // a failure in the stations does not skip the moon phases.
    try {
        file->m_moonPhasePredictor = fileSource->GetMoonPhases(tides);
    } catch (const std::exception& e) {
        qWarning("%s: moon phases left out: %s", qPrintable(fileSource->GetFilename()), e.what());
    }
    return file;
}

JubFilePtr JubFile::Create() {
    JubFilePtr file(new JubFile());
    file->m_self = file.toWeakRef();
    file->init();
    return file;
}

void JubFile::init() {
    // With the presentation already set, GetPresentation returns this one and reads no blocks.
    m_presentation.reset(new JubPresentation(m_dictionary));
}

// Reads the header alone, without building a JubFile; null when no source can be made for the
// name.
JubFileHeaderPtr JubFile::getFileHeader(const QString& jubFileName) {
    const JubFileSourcePtr source = JubFileSourceFile::Create(jubFileName);
    if (!source) return JubFileHeaderPtr();
    JubFileHeaderPtr header(new JubFileHeaderStruct);
    source->GetFileHeader(header.data(), sizeof(JubFileHeaderStruct));
    return header;
}

JubDictionaryPtr JubFile::getHeaderAndDictionary(JubFileSourcePtr fileSource,
                                                 JubFileHeaderStruct& fileHeader) {
    fileSource->GetFileHeader(&fileHeader, sizeof fileHeader);
    // The dictionary's offset comes from the header just read, and GetDictionary is asked only
    // after the language has been set.
    fileSource->SetLanguage(fileHeader.DictionaryOffset, DictionaryLanguage_Any);
    return fileSource->GetDictionary();
}

// Takes the same header and dictionary steps as Create but opens no tree, theme or tide table, so
// that a chart can be described cheaply. Null without a source or a dictionary.
JubChartInfoPtr JubFile::getChartInfo(const QString& jubFileName) {
    const JubFileSourcePtr source = JubFileSourceFile::Create(jubFileName);
    if (!source) return JubChartInfoPtr();
    JubFileHeaderStruct header;
    const JubDictionaryPtr dictionary = getHeaderAndDictionary(source, header);
    if (!dictionary) return JubChartInfoPtr();
    // The minor version is padded to three digits: major 7 and minor 45 give "7.045".
    const QString toolchain =
        QString::asprintf("%d.%3.3d", (int)header.SoftwareVersionMajor, (int)header.SoftwareVersionMinor);
    const QString partNumber = source->PartNumber();
    // An index of 0xFFFFFFFF becomes -1 in the cast, for which Lookup gives a null string.
    const QString engineeringRev = dictionary->Lookup((Int32)header.EngineeringRevIndex);
    const JubDateTime created(source->CreationTime().MSecsSinceEpoch);
    const JubDateTime modified(source->ModificationTime().MSecsSinceEpoch);
    return JubChartInfoPtr(new JubChartInfo(jubFileName, partNumber, engineeringRev, toolchain,
                                            (JubProductFamily)header.ProductFamily, created, modified,
                                            source->CardType(), source->ChartName(), source->PartName(),
                                            source->BuildNumber(), source->ChartDataSize()));
}

QString JubFile::JubChartErrorToString(JubChartError errorCode) {
    switch (errorCode) {
        case JubChartError_None:
            return QStringLiteral("JubChartError_None");
        case JubChartError_ChartError:
            return QStringLiteral("JubChartError_ChartError");
    }
    // Reached by values that are not enumerators, such as a number cast to JubChartError.
    return QStringLiteral("Unknown errorcode");
}

int JubFile::GetTideStationCount() const {
    // The reader is null without a source and after a failed read in Create; a count of 0 then
    // keeps loops over the stations from starting.
    return m_tideStationReader ? m_tideStationReader->Count() : 0;
}

JubTideStationPtr JubFile::GetTideStation(int index) {
    return m_tideStationReader ? m_tideStationReader->ReadTideStation(index) : JubTideStationPtr();
}

JubTideStationPtr JubFile::GetTideStation(int index, JubDateTime dateTime, JubTimeSpan before,
                                          JubTimeSpan after) {
    if (!m_tideStationReader) return JubTideStationPtr();
    return m_tideStationReader->ReadTideStation(index, dateTime, before, after);
}

int JubFile::TileSize() const {
    return Int32(m_fileHeader.TileSize);
}

const JubPresentationPtr& JubFile::GetPresentation() {
    if (m_presentation) return m_presentation;
    // The object must exist before GetBlocks, which is handed it together with the start of the
    // block chain. Without a source it stays as constructed.
    m_presentation.reset(new JubPresentation(m_dictionary));
    if (m_pfileSource) m_pfileSource->GetBlocks(m_fileHeader.PresentationOffset, m_presentation);
    return m_presentation;
}

// Shared by both category getters: table is a reference to the caller's member, so the reset below
// stores the result there and the next call returns at once. Both kinds start from FeatureOffset;
// the id given to the constructor tells them apart.
JubFeatureCategoriesPtr JubFile::categories(JubFeatureCategoriesPtr& table, JubBlockId id) {
    if (table) return table;
    table.reset(new JubFeatureCategories(id, m_dictionary));
    if (m_pfileSource) m_pfileSource->GetBlocks(m_fileHeader.FeatureOffset, table);
    return table;
}

JubFeatureCategoriesPtr JubFile::GetFeatureCategories() {
    return categories(m_featureCategories, JubBlockId_FeatureCategories);
}

JubFeatureCategoriesPtr JubFile::GetFindNearestCategories() {
    return categories(m_findNearestCategories, JubBlockId_FindNearestCategories);
}

JubFeatureTablePtr JubFile::GetFeatureTable() {
    // The acronym dictionary comes from the presentation, so the first call may load that as well.
    // A null result is not remembered: the next call asks the source again.
    if (!m_featureTable && m_pfileSource)
        m_featureTable = m_pfileSource->GetFeatureTable(m_fileHeader.FeatureOffset,
                                                        GetPresentation()->EncAttributeAcronymDictionary());
    return m_featureTable;
}

JubFeatureTablePtr JubFile::GetEncFeatureTable() {
    // A flag records the load because null is a possible answer here; testing the pointer would
    // ask the source again at each call. The flag is set after the read, so a read that throws is
    // tried again.
    if (!m_encFeatureTableLoaded && m_pfileSource) {
        m_encFeatureTable = m_pfileSource->GetEncFeatureTable(m_fileHeader.FeatureOffset, m_dictionary);
        m_encFeatureTableLoaded = true;
    }
    return m_encFeatureTable;
}

JubFeaturePtr JubFile::GetFeature(int index, bool onlyCached) {
    const JubFeatureTablePtr table = GetFeatureTable();
    // The chart's own table answers first; the ENC table is asked for the same index only when
    // that gives null. GetEncFeature below asks in the opposite order.
    JubFeaturePtr feature = table ? table->getFeature(index, onlyCached) : JubFeaturePtr();
    if (feature) return feature;
    const JubFeatureTablePtr enc = GetEncFeatureTable();
    return enc ? enc->getFeature(index, onlyCached) : JubFeaturePtr();
}

JubFeaturePtr JubFile::GetEncFeature(int index, bool onlyCached) {
    const JubFeatureTablePtr enc = GetEncFeatureTable();
    if (!enc) return JubFeaturePtr();
    // Numbers past the ENC table are the chart table's, where the ENC tile's load cached them.
    if (index >= 0 && index < enc->count())
        if (JubFeaturePtr feature = enc->getFeature(index, onlyCached)) return feature;
    const JubFeatureTablePtr table = GetFeatureTable();
    return table ? table->getFeature(index, onlyCached) : JubFeaturePtr();
}

void JubFile::LoadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                               std::vector<VectorObjectStruct>& filteredObjects,
                               const JubViewOptions* viewOptions, JubHeldFeatures* features) {
    // Without a feature table nothing is done, and filteredObjects stays as the caller passed it.
    if (const JubFeatureTablePtr table = GetFeatureTable())
        table->loadFeatureCache(objects, objectCount, filteredObjects, viewOptions, features);
}

void JubFile::LoadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                               std::vector<VectorObjectStruct>& filteredObjects,
                               const JubFeatureStruct* featureTable, const QByteArray& attributeBuffer,
                               const JubViewOptions* viewOptions, JubHeldFeatures* features) {
    if (const JubFeatureTablePtr table = GetFeatureTable())
        table->loadFeatureCache(objects, objectCount, filteredObjects, featureTable, attributeBuffer,
                                viewOptions, features);
}

bool JubFile::SelectTheme(const QString& themeName) {
    return GetPresentation()->SelectTheme(themeName, m_pfileSource);
}

JubQImagePtr JubFile::GetIconImage(QUuid uuid, Int32 index) {
    return GetPresentation()->GetIconImage(m_pfileSource, uuid, index);
}

// Returns the kept tree, else the one the source supplies, else a tile index tree from the first
// TileIndex block in the chain at TileOffset. The result is not stored here: Create does that, so
// a chart without a tree is searched again at each call.
JubQuadTreePtr JubFile::GetQuadTree() {
    if (m_quadTree) return m_quadTree;
    if (!m_pfileSource) return JubQuadTreePtr();
    if (JubQuadTreePtr tree = m_pfileSource->GetQuadTree(m_self, m_fileHeader.TileOffset)) return tree;
    QSet<Int64> seen;
    for (Int64 offset = m_fileHeader.TileOffset; offset > 0;) {
        // A chain that loops back would be walked for ever.
        if (seen.contains(offset) || seen.size() >= JubFileSourceFile::MaxChainBlocks) break;
        seen.insert(offset);
        // Any block kind is accepted, because the chain is followed through other blocks until a
        // tile index turns up; an offset of 0 or less ends it.
        const JubBlockHeaderStruct block = m_pfileSource->GetBlockHeader(offset, JubBlockId_ANY);
        if (block.CompactBlockHeader.BlockId == JubBlockId_TileIndex)
            return JubQuadTreePtr(new JubTileIndexQuadTree(m_pfileSource, offset, m_self));
        offset = block.NextBlockOffset;
    }
    return JubQuadTreePtr();
}

std::vector<JubFrameTilePtr> JubFile::GetFrameTiles(JubTileFilterPtr tileFilter, int layer) {
    std::vector<JubFrameTilePtr> out;
    const JubQuadTreePtr tree = GetQuadTree();
    if (!tree || !tileFilter) return out;
    // Copy 0 is the world itself; copies -1 and 1 are asked only when the filter reports a
    // crossing of the date line in that direction. Copy 0 comes first, so its tiles lead the
    // result.
    for (int copy : {0, -1, 1}) {
        if ((copy == -1 && !tileFilter->DateLineCrossEtoW()) ||
            (copy == 1 && !tileFilter->DateLineCrossWtoE()))
            continue;
        JubTileId root = JubTileId::Root(copy);
        const std::vector<JubFrameTilePtr> tiles = tree->GetFrameTiles(tileFilter, layer, root);
        out.insert(out.end(), tiles.begin(), tiles.end());
    }
    return out;
}

// Gives one tile set for each enabled layer and adds the tiles to tilesDistanceMap, whose order by
// squared distance puts the nearest first. The map is added to, not cleared, so entries the caller
// left in it remain.
std::vector<JubLayerFrameTiles> JubFile::GetLayeredFrameTiles(JubTileFilterPtr tileFilter,
                                                              QMultiMap<float, JubTileId>& tilesDistanceMap) {
    std::vector<JubLayerFrameTiles> out;
    ensureLayers();
    for (const JubLayerInfoPtr& layer : m_layers) {
        if (!layer->enabled()) continue;
        const int index = layer->index();
        JubLayerFrameTiles tiles;
        const std::vector<JubFrameTilePtr> frameTiles = GetFrameTiles(tileFilter, index);
        // A tile that two world copies show is one tile (ids compare wrapped): it keeps the place
        // nearest the centre, and the frame draws it in every copy.
        for (const JubFrameTilePtr& frameTile : frameTiles) {
            if (!frameTile) continue;
            const JubLayerTileId key(frameTile->getFrameTileIdPtr(), index);
            const auto kept = tiles.find(key);
            // Squared distances of 9 and then 4 leave the second tile; 4 and then 9, or 4 twice,
            // leave the first. On a tie the tile of world copy 0 therefore stays.
            if (kept != tiles.end() && kept.value()->getDistanceSqr() <= frameTile->getDistanceSqr())
                continue;
            // Keys from two world copies compare equal, so the farther entry is removed whole, key
            // included, before the nearer one goes in.
            if (kept != tiles.end()) tiles.erase(kept);
            tiles.insert(key, frameTile);
        }
        // A second pass, because only after the first is it settled which tile of each id was
        // kept; the comparison of pointers skips the ones that lost.
        for (const JubFrameTilePtr& frameTile : frameTiles) {
            if (!frameTile || tiles.value(JubLayerTileId(frameTile->getFrameTileIdPtr(), index)) != frameTile)
                continue;
            const float distance = frameTile->getDistanceSqr();
            const JubTileId id = frameTile->getFrameTileId();
            // Layers often share tiles: the same id at the same distance is entered once,
            // whichever layer brought it first.
            if (!tilesDistanceMap.contains(distance, id)) tilesDistanceMap.insert(distance, id);
        }
        // Layers without tiles are left out, so a position in the result is not a layer index.
        if (!tiles.isEmpty()) out.push_back(tiles);
    }
    return out;
}

JubTilePtr JubFile::GetVectorTile(JubTileId tileId, int layer) {
    const JubQuadTreePtr tree = GetQuadTree();
    if (!tree) return JubTilePtr();
    const JubQuadTreeNodePtr node = tree->getNode(tileId, layer);
    if (!node) return JubTilePtr();
    // A tree exists only where there is a source, so m_pfileSource needs no test here. Any block
    // kind is asked for because a tile may be stored as a vector tile or as an ENC tile.
    const JubBlockPtr block = m_pfileSource->GetBlock(node->getLayerOffset(layer), JubBlockId_ANY);
    return JubVectorTile::Create(node->getTileId(), layer, block, m_self, node->isLeaf(), 1);
}

// Tells from the header alone whether a tile has no objects, and remembers the answer by block
// offset. The mutex is released while the block is read, so that other threads do not wait for the
// file; two threads may then read the same block, and both store what they found.
bool JubFile::TileBlockIsEmpty(Int64 offset) {
    {
        QMutexLocker lock(&m_emptyBlocksMutex);
        const auto known = m_emptyBlocks.constFind(offset);
        if (known != m_emptyBlocks.constEnd()) return known.value();
    }
    // False is also the answer for a missing source, another kind of block, an unreadable header
    // or an exception, and it is remembered like the others.
    bool empty = false;
    try {
        const JubBlockPtr block =
            m_pfileSource ? m_pfileSource->GetBlock(offset, JubBlockId_ANY) : JubBlockPtr();
        if (block && (block->blockId() == JubBlockId_VectorTile || block->blockId() == JubBlockId_EncTile)) {
            // The object table ends where the ring table starts, so a gap smaller than one object
            // means no objects. With both offsets at 64 the gap is 0 and the tile is empty; a ring
            // table before the object table gives a negative gap, which counts as empty too.
            const JubQBufferPtr buffer = block->Buffer();
            VectorTileHeaderStruct header;
            // Offsets from the file: their difference may not fit 32 bits.
            empty = buffer && header.Read(buffer) &&
                    (Int64)header.m_ringTableOffset - header.m_objectTableOffset <
                        (Int64)sizeof(VectorObjectStruct);
        }
    } catch (const std::exception&) {
        // Drawing it reports what is wrong with it.
    }
    QMutexLocker lock(&m_emptyBlocksMutex);
    m_emptyBlocks.insert(offset, empty);
    return empty;
}

// m_fileLayers keeps what was read, while m_layers is built from it and is what the layer methods
// read and change. Keeping both lets resetTileLayers rebuild the second without going back to the
// file.
void JubFile::loadLayerInfo() {
    m_fileLayers = JubFileLayers(m_fileHeader.InfoOffset, m_pfileSource);
    m_layers = JubTileLayers(m_fileLayers);
}

void JubFile::ensureLayers() {
    // An empty set stands for "not loaded yet", so a chart that has no layers is read again at
    // each call. Each method that uses m_layers has to come through here first.
    if (m_layers.isEmpty()) loadLayerInfo();
}

void JubFile::resetTileLayers() {
    // Needed before the rebuild: without it, a reset as the first layer call would build from file
    // layers that were not yet read.
    ensureLayers();
    m_layers = JubTileLayers(m_fileLayers);
}

bool JubFile::layerEnabled(int layerIndex) {
    ensureLayers();
    return m_layers.enabled(layerIndex);
}

void JubFile::setLayerEnabled(int layerIndex) {
    ensureLayers();
    m_layers.setEnabled(layerIndex, true);
}

void JubFile::setLayerDisabled(int layerIndex) {
    ensureLayers();
    m_layers.setEnabled(layerIndex, false);
}

void JubFile::setLayerEnabled(const QString& layerName) {
    ensureLayers();
    m_layers.setEnabled(layerName, true);
}

void JubFile::setLayerDisabled(const QString& layerName) {
    ensureLayers();
    m_layers.setEnabled(layerName, false);
}

void JubFile::setLayersEnabled() {
    ensureLayers();
    m_layers.setEnabledAll();
}

void JubFile::setZOrder(int layerIndex, float zOrder) {
    // Loading first matters for the setters as well: a change made to a set not yet loaded would
    // be replaced when ensureLayers fills it.
    ensureLayers();
    m_layers.setZOrder(layerIndex, zOrder);
}

void JubFile::setZOrder(const QString& layerName, float zOrder) {
    ensureLayers();
    m_layers.setZOrder(layerName, zOrder);
}

float JubFile::GetLayerZOrder(int layerIndex) {
    ensureLayers();
    return m_layers.zOrder(layerIndex);
}

float JubFile::GetLayerZOrder(const QString& layerName) {
    ensureLayers();
    return m_layers.zOrder(layerName);
}

int JubFile::GetLayerIndex(const QString& layerName) {
    ensureLayers();
    return m_layers.index(layerName);
}

int JubFile::GetTileLayerCount() {
    ensureLayers();
    return m_layers.layerCount();
}

std::vector<QString> JubFile::GetTileLayerNames() {
    ensureLayers();
    return m_layers.names();
}

JubFileLayers JubFile::GetTileLayers() {
    ensureLayers();
    // Taken from m_layers, not m_fileLayers, so the caller gets the current set and not the one
    // first read.
    return m_layers;
}

}  // namespace JubLib
