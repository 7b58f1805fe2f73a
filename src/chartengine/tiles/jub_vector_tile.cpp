/*
 * Turns a stored tile block into drawable objects and answers questions about them. Create makes
 * the tile, gives it a reference to itself and runs Load, which reads the header, checks the table
 * offsets, decodes the vertices, looks up the features and builds the objects into one shared
 * geometry block. Load also notes runs of rising z-order, which GetNextObjectZOrder later
 * searches. PreRender, SelectObjects and RefineObjectLocation then work on the finished objects.
 * The depth areas, the contour depths and the list of preparing objects are gathered on first use
 * and kept, so they rely on the objects staying as loaded.
 */
#include "chartengine/tiles/jub_vector_tile.h"

#include <string.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <QtCore/QtDebug>
#include <algorithm>

#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_feature_table.h"
#include "chartengine/features/jub_s52_symbology_cs.h"
#include "chartengine/files/jub_single.h"
#include "chartengine/query/jub_object_filter.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_geometry.h"

namespace JubLib {

namespace {

// ENC objects are drawn in the standard's display priorities (the filled areas under everything,
// then area patterns, lines, coastlines), in the chart's order within one priority, whatever
// z-orders the chart gave them: a depth area written after a contour must not hide it. A tile
// that also holds objects of no S-57 class keeps the chart's order.
void orderByDisplayPriority(std::vector<JubVectorObject>& objects) {
    std::vector<int> priority(objects.size());
    bool ordered = true;
    for (size_t i = 0; i < objects.size(); i++) {
        const JubVectorObject& o = objects[i];
        if (!o.feature()->hasEncObjl()) return;
        priority[i] = JubS52SymbologyCS::displayPriority(
            o.feature()->EncObjl(),
            o.geometry() ? (int)(o.geometry()->geometryByte() & JubGeometryType_Type) : 0);
        // Priorities 1, 1, 4 keep this true and the tile is left as it is; 1, 4, 2 clear it at the
        // third object. The scan still runs to the end, because a later object without a class
        // must be able to call the whole ordering off.
        ordered = ordered && (i == 0 || priority[i - 1] <= priority[i]);
    }
    if (ordered) return;
    // Positions are sorted rather than the objects themselves, and the sort must be stable to keep
    // the chart's order among equals: priorities 4, 1, 4 give the order 1, 0, 2.
    std::vector<size_t> order(objects.size());
    for (size_t i = 0; i < order.size(); i++) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return priority[a] < priority[b]; });
    std::vector<JubVectorObject> sorted;
    sorted.reserve(objects.size());
    // Moved, not copied: a copy would take a counted reference to the geometry block for every
    // object of the tile.
    for (size_t i : order) sorted.push_back(std::move(objects[i]));
    objects.swap(sorted);
}

// Fills the low n bits of a coordinate the writer left zero from its top bits, so that the
// largest stored value still reaches the tile's edge; a vertex with any low bit set is exact.
template <typename T>
void fillInsignificant(T& x, T& y, int n) {
    constexpr int W = sizeof(T) * 8;
    // With n at 0 the right shift below would be by the full width, which is undefined for a
    // 32-bit value; with n at the full width or more the mask itself could not be formed.
    if (n < 1 || n >= W) return;
    const T mask = (T)((T(1) << n) - 1);
    if ((x & mask) || (y & mask)) return;
    // The top n bits are repeated in the empty low ones. For 16 bits and n = 4, 0xFFF0 becomes
    // 0xFFFF and so reaches the edge, 0x8000 becomes 0x8008, and 0 stays 0.
    x = (T)(x | (x >> (W - n)));
    y = (T)(y | (y >> (W - n)));
}

// Copies the bytes out instead of casting the pointer, since a table may start at any address in
// the payload. The value is taken in the machine's own byte order.
template <typename T>
T readLe(const byte* p) {
    T v;
    memcpy(&v, p, sizeof v);
    return v;
}

// Bytes of one vertex, x and y together. This is also where an unknown encoding is refused:
// vertexCount asks it before anything is decoded, and the last case of decodePoints relies on
// that.
Int64 vertexRecordSize(byte encoding) {
    switch (encoding) {
        case JubVertexEncoding_U8:
        case JubVertexEncoding_Delta8:
            return 2;
        case JubVertexEncoding_U16:
        case JubVertexEncoding_Delta16:
            return 4;
        case JubVertexEncoding_U32:
        case JubVertexEncoding_Delta32:
            return 8;
        default:
            throw JubNotImplementedException("Unsupported vertex encoding");
    }
}

// The divisor is 255, not 256, so that the largest byte lands on the tile's far edge: 0 gives 0
// and 255 gives 256. The other decoders fill the same square of 0 to 256.
void decodeU8(const byte* p, Int64 count, QPointF* points) {
    const float f = 256.0f / 255.0f;
    for (Int64 i = 0; i < count; i++, p += 2) points[(size_t)i] = QPointF((float)p[0] * f, (float)p[1] * f);
}

#if defined(__x86_64__)
// Four vertices a step, rounded through float exactly as JubSinglePoint rounds: the vertex table
// of a detailed tile holds tens of thousands of them. The vertices decoded are returned.
__attribute__((target("avx2"))) Int64 decodeU16Avx2(const byte* p, Int64 count, QPointF* out) {
    const __m256d f = _mm256_set1_pd(256.0 / 65535.0);
    Int64 i = 0;
    // Each step loads 16 bytes, so the loop stops while four whole vertices are still left to
    // read. Up to three remain for the caller's plain loop.
    for (; i + 4 <= count; i += 4, p += 16) {
        const __m256i words = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        // The eight widened words are x0 y0 x1 y1 in the lower half and x2 y2 x3 y3 in the upper.
        // Each half becomes four doubles, stored straight over two points, which needs QPointF to
        // be two adjacent doubles, x first.
        const __m256d low = _mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(words)), f);
        const __m256d high = _mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(words, 1)), f);
        _mm256_storeu_pd(reinterpret_cast<double*>(out + i), _mm256_cvtps_pd(_mm256_cvtpd_ps(low)));
        _mm256_storeu_pd(reinterpret_cast<double*>(out + i + 2), _mm256_cvtps_pd(_mm256_cvtpd_ps(high)));
    }
    return i;
}
#endif

void decodeU16(const byte* p, Int64 count, int n, QPointF* points) {
    const double f = 256.0 / 65535.0;
    Int64 i = 0;
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    // Only coordinates with no bits to fill in: filling depends on each vertex's own bits.
    if (avx2 && (n < 1 || n >= 16)) {
        // The plain loop goes on where the vector loop stopped, so index and pointer must advance
        // together. With 10 vertices, i comes back as 8, p moves on 32 bytes and the last two are
        // decoded below.
        i = decodeU16Avx2(p, count, points);
        p += 4 * i;
    }
#endif
    for (; i < count; i++, p += 4) {
        UInt16 x = readLe<UInt16>(p), y = readLe<UInt16>(p + 2);
        fillInsignificant(x, y, n);
        points[(size_t)i] = JubSinglePoint(x * f, y * f);
    }
}

void decodeU32(const byte* p, Int64 count, int n, QPointF* points) {
    for (Int64 i = 0; i < count; i++, p += 8) {
        UInt32 x = readLe<UInt32>(p), y = readLe<UInt32>(p + 4);
        fillInsignificant(x, y, n);
        // The division is done in double because a float holds only 24 significant bits of the 32.
        // Multiplying by 256 afterwards only changes the exponent, so the value is rounded once.
        points[(size_t)i] = QPointF((float)(x / 4294967295.0) * 256.0f, (float)(y / 4294967295.0) * 256.0f);
    }
}

// Each record is a step from the vertex before, the first one from 0. The sums wrap at 256, which
// is how a step backwards is stored: from 10, a step of 250 gives 4, that is 6 less. The casts
// back to byte keep that wrapping.
void decodeDelta8(const byte* p, Int64 count, QPointF* points) {
    const float f = 256.0f / 255.0f;
    byte x = 0, y = 0;
    for (Int64 i = 0; i < count; i++, p += 2) {
        x = (byte)(x + p[0]);
        y = (byte)(y + p[1]);
        points[(size_t)i] = QPointF((float)x * f, (float)y * f);
    }
}

// The sums run on unfilled; only the values scaled are filled.
void decodeDelta16(const byte* p, Int64 count, int n, QPointF* points) {
    const float f = 256.0f / 65535.0f;
    UInt16 sx = 0, sy = 0;
    for (Int64 i = 0; i < count; i++, p += 4) {
        sx = (UInt16)(sx + readLe<UInt16>(p));
        sy = (UInt16)(sy + readLe<UInt16>(p + 2));
        // Filling works on copies. Bits filled into the running sums would be carried into every
        // vertex that follows.
        UInt16 x = sx, y = sy;
        fillInsignificant(x, y, n);
        points[(size_t)i] = QPointF((float)x * f, (float)y * f);
    }
}

void decodeDelta32(const byte* p, Int64 count, int n, QPointF* points) {
    // This is 256 / 2^32 in one factor: a sum of 2^31 gives 128. The largest sum rounds up to 2^32
    // when made a float and so gives 256.
    const float f = 1.0f / 16777216.0f;
    UInt32 sx = 0, sy = 0;
    for (Int64 i = 0; i < count; i++, p += 8) {
        sx += readLe<UInt32>(p);
        sy += readLe<UInt32>(p + 4);
        UInt32 x = sx, y = sy;
        fillInsignificant(x, y, n);
        points[(size_t)i] = QPointF((float)x * f, (float)y * f);
    }
}

// Copies the whole records between two payload offsets into a vector, which is aligned for T as
// the payload need not be. A remainder shorter than a record is dropped: 30 bytes of 12-byte
// records give 2. Nothing is checked against the payload's size here, so checkTables must have
// accepted the offsets first.
template <typename T>
std::vector<T> copyTable(const char* payload, Int32 from, Int32 to) {
    std::vector<T> records((size_t)JubVectorObject::tableCount(from, to, sizeof(T)));
    if (!records.empty())
        memcpy(static_cast<void*>(records.data()), payload + from, records.size() * sizeof(T));
    return records;
}

}  // namespace

JubBaseVectorTile::JubBaseVectorTile(JubTileId tileId, JubFileWeakPtr file, double, bool isLeaf)
    : m_tileId(tileId), m_isLeaf(isLeaf), m_jubFile(file) {}

JubBaseVectorTile::JubBaseVectorTile(JubTileId tileId, JubFileWeakPtr file, JubRenderAssetsPtr renderAssets,
                                     Int64, double, bool isLeaf)
    : m_tileId(tileId), m_isLeaf(isLeaf), m_jubFile(file), m_renderAssets(renderAssets) {}

// Gathers the rings, bounding box and least depth of the tile's depth and dredged areas. It runs
// once, at the first question; the flag is kept apart from the list so that a tile without such
// areas is not searched again each time.
void JubBaseVectorTile::indexDepthAreas() const {
    if (m_depthAreasIndexed) return;
    m_depthAreasIndexed = true;
    for (const JubVectorObject& o : m_objects) {
        const JubFeaturePtr& f = o.feature();
        if (!f) continue;
        // The kind first: it rules out nearly every object without a cast or a look at attributes.
        const UInt16 objl = f->EncObjl();
        if (f->featureType() != JubFeatureTypes_ENC_DEPARE && objl != JubEncObjl_DEPARE &&
            objl != JubEncObjl_DRGARE)
            continue;
        const auto* area = dynamic_cast<const JubAreaGeometry*>(o.geometry());
        if (!area || !f->hasJubShallowDepth()) continue;
        DepthArea a;
        a.depth = f->jubShallowDepth();
        // An area whose depth is not valid can't be compared with a safety depth, so it is left
        // out altogether.
        if (!a.depth.IsValid()) continue;
        for (const JubRing& ring : area->rings()) {
            a.rings.push_back(ring.toQPolygonF());
            a.box = a.box.united(a.rings.back().boundingRect());
        }
        if (!a.rings.empty()) m_depthAreas.push_back(std::move(a));
    }
}

// Finds the least contour depth that, with the view's offset added, is no shallower than the
// safety depth. For contours of 5, 10 and 20, an offset of 1 and a safety depth of 8, the shown
// depths are 6 and then 11, and 11 is the answer. An invalid depth means that no contour qualifies
// or that the view has no valid safety depth.
JubDepth JubBaseVectorTile::safetyContour(const JubViewOptions& view) const {
    if (!m_contoursIndexed) {
        m_contoursIndexed = true;
        for (const JubVectorObject& o : m_objects) {
            const JubFeaturePtr& f = o.feature();
            if (!f) continue;
            if (f->isDepthContour()) {
                const JubDepth d = f->contourDepth();
                if (d.IsValid()) m_contourDepths.push_back(d);
            }
        }
        // The depth areas' edges lie at their least depths.
        indexDepthAreas();
        for (const DepthArea& a : m_depthAreas) m_contourDepths.push_back(a.depth);
        // Ascending order makes the first match below the least one, and brings equal depths
        // together, which unique needs to drop them. The depths are kept without the offset, so
        // the list serves every view.
        std::sort(m_contourDepths.begin(), m_contourDepths.end(),
                  [](const JubDepth& a, const JubDepth& b) { return a.ToInt() < b.ToInt(); });
        m_contourDepths.erase(std::unique(m_contourDepths.begin(), m_contourDepths.end(),
                                          [](const JubDepth& a, const JubDepth& b) { return a == b; }),
                              m_contourDepths.end());
    }
    const JubDepth safety = view.safetyDepth(), offset = view.offset();
    if (!safety.IsValid()) return JubDepth();
    for (const JubDepth& d : m_contourDepths) {
        const JubDepth shown = d + offset;
        if (shown >= safety) return shown;
    }
    return JubDepth();
}

JubVectorTile::JubVectorTile(JubTileId tileId, int layer, JubFileWeakPtr file,
                             JubRenderAssetsPtr renderAssets, bool isLeaf)
    : JubBaseVectorTile(tileId, file, renderAssets, 0, 0, isLeaf), m_layer(layer) {
    // Called for its check alone: a tile can't be made for a file that is already gone.
    lockFile();
}

QSharedPointer<JubVectorTile> JubVectorTile::Create(JubTileId tileId, int layer, JubBlockPtr block,
                                                    JubFileWeakPtr file, JubRenderAssetsPtr renderAssets,
                                                    Int64, bool isLeaf, unsigned int loadOptions) {
    QSharedPointer<JubVectorTile> tile(new JubVectorTile(tileId, layer, file, renderAssets, isLeaf));
    // PreRender hands the features a strong reference to the tile, which it can only get from the
    // one stored here.
    tile->SetSelf(tile);
    tile->Load(tileId, layer, block, file, loadOptions);
    return tile;
}

QSharedPointer<JubVectorTile> JubVectorTile::Create(JubTileId tileId, int layer, JubBlockPtr block,
                                                    JubFileWeakPtr file, bool isLeaf,
                                                    unsigned int loadOptions) {
    // Without render assets Load leaves the soundings undecoded and applies no view options to the
    // objects.
    return Create(tileId, layer, block, file, JubRenderAssetsPtr(), 0, isLeaf, loadOptions);
}

// Sets up a tile without running Load: it has its size, offsets, presentation, settings and two
// empty item lists, but no header and no objects. The file must still be alive, or lockFile
// throws.
QSharedPointer<JubVectorTile> JubVectorTile::Create(JubTileId tileId, int layer, JubFileWeakPtr file,
                                                    Int64 offset, bool isLeaf) {
    QSharedPointer<JubVectorTile> tile(new JubVectorTile(tileId, layer, file, JubRenderAssetsPtr(), isLeaf));
    tile->SetSelf(tile);
    const JubFilePtr f = tile->lockFile();
    tile->m_tileSize = f->TileSize();
    tile->m_tileRenderAssets.reset(new JubTileRenderAssets);
    tile->m_tileRenderAssets->m_xOffset = tileId.GetX(true) * tile->m_tileSize;
    tile->m_tileRenderAssets->m_yOffset = tileId.GetY() * tile->m_tileSize;
    tile->m_presentation = f->GetPresentation();
    if (const JubFileSourcePtr source = f->GetFileSource()) {
        tile->m_jubSettings = source->GetJubSettings();
        source->GetBlock(offset, JubBlockId_ANY);
    }
    tile->m_renderItems.reset(new QList<JubRenderItem>);
    tile->m_encRenderItems.reset(new QList<JubRenderItem>);
    return tile;
}

QSharedPointer<JubVectorTile> JubVectorTile::Create() {
    QSharedPointer<JubVectorTile> tile(new JubVectorTile);
    tile->SetSelf(tile);
    return tile;
}

// The tile on the other side of an edge: 0 and 1 step back and forward in x, 2 and 3 in y. Nothing
// wraps around: at level 3 the places run from 0 to 7, so crossing edge 1 from x = 7 gives null. A
// lost file, a level outside 0 to 30 and a tile that fails to load give null too.
QSharedPointer<JubBaseVectorTile> JubVectorTile::neighbourAcross(int edge) const {
    const JubFilePtr file = m_jubFile.toStrongRef();
    const int level = m_tileId.GetLevel();
    if (!file || level < 0 || level > 30) return {};
    const int x = m_tileId.GetX() + (edge == 0 ? -1 : edge == 1 ? 1 : 0);
    const int y = m_tileId.GetY() + (edge == 2 ? -1 : edge == 3 ? 1 : 0);
    const long long count = 1LL << level;
    if (x < 0 || y < 0 || x >= count || y >= count) return {};
    const JubTileId id(x, y, level);
    try {
        const QSharedPointer<JubBaseVectorTile> next =
            file->GetVectorTile(id, m_layer).dynamicCast<JubBaseVectorTile>();
        // The index's node for the place may be a coarser tile over it: its edge is elsewhere.
        if (!next || next->TileId() != id) return {};
        return next;
    } catch (const std::exception&) {
        // A tile that cannot be read: the tile drawn there says so.
        return {};
    }
}

// The strong pointer returned keeps the file alive for as long as the caller holds it. Losing the
// file is an error here, while neighbourAcross takes the weak pointer itself because to it a lost
// file only means no neighbour.
JubFilePtr JubVectorTile::lockFile() const {
    const JubFilePtr file = m_jubFile.toStrongRef();
    if (!file) throw JubException("file lost");
    return file;
}

void JubVectorTile::Load(JubTileId tileId, int layer, JubBlockPtr block, JubFileWeakPtr file,
                         unsigned int loadOptions) {
    if (!block) throw JubException("Invalid vector tile block");
    // The block's kind has to be known before the tables are read: it decides where the features
    // come from, how the objects are ordered and whether some may be left unbuilt.
    m_useEnc = block->blockId() == JubBlockId_EncTile;
    m_opaque = block->Opaque();
    Load(tileId, layer, block->Buffer(), file, loadOptions);
}

// Needs the tile size, so Load sets that first.
void JubVectorTile::resetTileRenderAssets() {
    m_tileRenderAssets.reset(new JubTileRenderAssets);
    // A tile size from a damaged header must not overflow the offsets.
    m_tileRenderAssets->m_xOffset = JubTileRenderAssets::pixelOffset(m_tileId.GetX(true), m_tileSize);
    m_tileRenderAssets->m_yOffset = JubTileRenderAssets::pixelOffset(m_tileId.GetY(), m_tileSize);
    m_tileRenderAssets->m_fudgeFactor = 1.0;
}

// Lets a loaded tile serve other render assets without decoding it again: the objects, their
// z-order runs and the list of preparing objects stay. The ENC item list is emptied but not
// replaced, and may not exist yet.
void JubVectorTile::Reuse(JubRenderAssetsPtr renderAssets) {
    m_renderAssets = std::move(renderAssets);
    resetTileRenderAssets();
    if (m_encRenderItems) m_encRenderItems->clear();
}

// One pass shows that each table lies inside the payload: the offsets may not fall, and the last
// may not pass the end. Two equal offsets are accepted and mean an empty table. The later copying
// and decoding index the payload by these offsets without checking them again.
void JubVectorTile::checkTables(Int64 payloadSize) const {
    const Int32 offsets[] = {
        m_header.m_objectTableOffset,  m_header.m_ringTableOffset,           m_header.m_chainTableOffset,
        m_header.m_vertexTableOffset,  m_header.m_textHintTableOffset,       m_header.m_soundingTablesOffset,
        m_header.m_featureTableOffset, m_header.m_attributeValueTableOffset, m_header.m_endOfTablesOffset};
    // Starting from 0 makes a negative first offset fail the same test as one out of order.
    Int64 previous = 0;
    for (Int32 offset : offsets) {
        if (offset < previous) throw JubException("Vector tile tables out of order");
        previous = offset;
    }
    if (previous > payloadSize) throw JubException("Vector tile tables beyond the block");
}

void JubVectorTile::Load(JubTileId, int, JubQBufferPtr buffer, JubFileWeakPtr, unsigned int loadOptions) {
    // A second load would add its objects and runs to those already there.
    if (m_loaded) throw JubException("Tile already loaded");
    const JubFilePtr file = lockFile();
    const JubFileSourcePtr source = file->GetFileSource();
    m_tileSize = file->TileSize();
    m_productFamily = source ? source->ProductFamily() : JubProductFamily_Test;
    resetTileRenderAssets();

    // Noted before the header is read, because reading moves the position. The header's offsets
    // count from here, not from the start of the buffer.
    const Int64 start = buffer && buffer->isOpen() ? buffer->pos() : 0;
    if (!m_header.Read(buffer)) throw JubException("Error reading vector tile header");
    const QByteArray& bytes = buffer->data();
    // Points into the buffer's own bytes, so the buffer must stay unchanged until the tables have
    // been copied out.
    const char* payload = bytes.constData() + start;
    checkTables(bytes.size() - start);

    JubVertexTable decoded;
    decodePoints(reinterpret_cast<const byte*>(payload) + m_header.m_vertexTableOffset, decoded);

    std::vector<JubSounding> soundings;
    if (renderItems(loadOptions) && m_renderAssets) {
        // Without view options nothing asks for soundings.
        const QSharedPointer<JubViewOptions> view = m_renderAssets->viewOptions();
        if (view && (view->GetSpotSounding() || view->forcedHazards()))
            decodeSoundings(buffer, start, soundings);
    }

    const std::vector<VectorObjectStruct> records =
        copyTable<VectorObjectStruct>(payload, m_header.m_objectTableOffset, m_header.m_ringTableOffset);
    const std::vector<RingStruct> rings =
        copyTable<RingStruct>(payload, m_header.m_ringTableOffset, m_header.m_chainTableOffset);
    const std::vector<ChainStruct> chains =
        copyTable<ChainStruct>(payload, m_header.m_chainTableOffset, m_header.m_vertexTableOffset);
    const int objectCount = (int)records.size();
    m_objects.reserve(records.size());

    const JubViewOptions* viewOptions =
        filterObjects(loadOptions) && m_renderAssets ? m_renderAssets->viewOptions().data() : nullptr;
    std::vector<VectorObjectStruct> filtered;
    filtered.reserve(records.size());
    // The chart table's features, held from the lookup on: taken again from the cache, one that
    // another load evicted meanwhile would lose its object. ENC objects look theirs up below.
    JubHeldFeatures held;
    if (!m_useEnc) {
        held.of.reserve(records.size());
        held.features.reserve(records.size());
    }
    JubHeldFeatures* const features = m_useEnc ? nullptr : &held;
    // A tile without objects needs no features, so a chart without feature tables can hold it.
    if (objectCount > 0 && (Int64)m_header.m_attributeValueTableOffset - m_header.m_featureTableOffset ==
                               (Int64)objectCount * 8) {
        // The tile brings its own feature records only if they fill exactly 8 bytes an object: 100
        // objects need 800 bytes between the two offsets. With any other extent, an empty one
        // included, the lookup below works from the object records alone.
        const std::vector<JubFeatureStruct> featureRecords = copyTable<JubFeatureStruct>(
            payload, m_header.m_featureTableOffset, m_header.m_attributeValueTableOffset);
        // This constructor copies the bytes, so the values don't depend on the block's buffer.
        const QByteArray values(
            payload + m_header.m_attributeValueTableOffset,
            (qsizetype)m_header.m_endOfTablesOffset - m_header.m_attributeValueTableOffset);
        file->LoadFeatureCache(records.data(), objectCount, filtered, featureRecords.data(), values,
                               viewOptions, features);
    } else if (objectCount > 0) {
        file->LoadFeatureCache(records.data(), objectCount, filtered, viewOptions, features);
    }

    const bool onlyCached = filterObjects(loadOptions);
    if (m_useEnc) {
        held.of.reserve(filtered.size());
        held.features.reserve(filtered.size());
        for (const VectorObjectStruct& record : filtered) {
            // One entry is added for each record, even when its feature comes back null, so that
            // held.of[i] belongs to filtered[i]. The building loop skips the null ones.
            held.of.push_back((UInt32)held.features.size());
            held.features.push_back(file->GetEncFeature(record.FeatureId, onlyCached));
        }
    }
    // Every geometry of the tile in one block with the vertices and the features: room for each
    // kind the records ask. The tile holds the block; its objects point into it.
    JubTileGeometries::Counts room;
    // Counted from the filtered records, which may be more than are built: a record skipped later
    // merely leaves room unused. Too little room would cost the objects concerned a block of their
    // own.
    for (const VectorObjectStruct& record : filtered) room.count(record.GeometryType);
    // The vertices and features are moved into the block and must be reached through it from here
    // on; decoded and held.features have been given away.
    m_geometries = JubTileGeometries::create(std::move(decoded), room, std::move(held.features));
    JubTileGeometries& geometries = *m_geometries;
    const JubVertexTable& vertices = geometries.vertices();

    const JubVectorObject::ChainDefaults chainDefaults = JubVectorObject::chainDefaultsOf(file);
    m_presentation = file->GetPresentation();
    // S-52 objects prepare items of their own from any geometry: their tiles are kept whole.
    const bool forItems =
        onlyForItems(loadOptions) && renderItems(loadOptions) && m_renderAssets && !m_useEnc;
    double runZOrder = 0;
    int runStart = 0;
    // The runs of rising z-order, object by object in their final order.
    const auto addToRuns = [&](double zOrder, int at) {
        if (at == 0) {
            runZOrder = zOrder;
        } else if (zOrder > runZOrder) {
            // Only a higher z-order closes a run; an equal or lower one joins it. Z-orders 1, 1,
            // 3, 2 give the runs (1, 0 to 2) and (3, 2 to 4), where the second index is one past
            // the last object. The last run stays open until the objects are all built.
            m_zOrders.push_back({runZOrder, runStart, at});
            runStart = at;
            runZOrder = zOrder;
        }
    };
    const JubFeature* lastFeature = nullptr;
    double lastZOrder = 0;
    // Objects in a row often share a feature and a type, which answer the same.
    const JubFeature* lastAsked = nullptr;
    byte lastType = 0;
    bool lastMakes = true;
    for (size_t i = 0; i < filtered.size(); i++) {
        const VectorObjectStruct& record = filtered[i];
        const JubFeaturePtr& feature = geometries.features()[held.of[i]];
        if (!feature) continue;
        if (forItems && (feature.data() != lastAsked || record.GeometryType != lastType)) {
            lastAsked = feature.data();
            lastType = record.GeometryType;
            lastMakes = makesItems(*feature, lastType);
        }
        if (forItems && !lastMakes) {
            // Checked as if built: a damaged tile fails the same way however it is loaded.
            JubVectorObject::checkArea(record, m_header, rings.data(), chains.data(), (Int64)vertices.size());
            // Records that m_objects does not hold everything the tile's records describe.
            m_itemsOnly = true;
            continue;
        }
        // Chart objects keep their order: their runs are told while each feature is at hand, its
        // z-order asked once for a run of objects of one feature (a definition's plain one).
        if (!m_useEnc) {
            if (feature.data() != lastFeature) {
                lastFeature = feature.data();
                lastZOrder = feature->zOrder();
            }
            // The run takes the index the object is about to get, so this must come before it is
            // added. The loop's i would be wrong once a record has been skipped.
            addToRuns(lastZOrder, (int)m_objects.size());
        }
        m_objects.emplace_back(feature, record, m_header, rings.data(), chains.data(), geometries, soundings,
                               chainDefaults);
    }
    if (m_useEnc) {
        // Runs hold positions in m_objects, so they can only be told after the ordering has moved
        // the objects.
        orderByDisplayPriority(m_objects);
        for (size_t at = 0; at < m_objects.size(); at++)
            addToRuns(m_objects[at].feature()->zOrder(), (int)at);
    }
    // Closes the run still open. In a tile without objects both numbers are 0 and no run is made.
    if ((int)m_objects.size() > runStart) m_zOrders.push_back({runZOrder, runStart, (int)m_objects.size()});

    m_jubSettings = source ? source->GetJubSettings() : JubSettingsPtr();
    // A load without render assets (tools, selection) has no view to build items for.
    createRenderItems(!m_renderAssets.isNull());
    // Set last, so a load that threw on the way does not count as done.
    m_loaded = true;
}

// The vertex table ends where the text hints begin. 4000 bytes of U16 vertices, at 4 bytes each,
// give 1000; an unknown encoding throws.
Int64 JubVectorTile::vertexCount() const {
    return JubVectorObject::tableCount(m_header.m_vertexTableOffset, m_header.m_textHintTableOffset,
                                       vertexRecordSize(m_header.m_vertexEncoding));
}

void JubVectorTile::decodePoints(const byte* vertexTable, std::vector<QPointF>& points) const {
    const Int64 count = vertexCount();
    // The vector only grows. One that was already longer keeps its old points beyond the tile's
    // count.
    if ((Int64)points.size() < count) points.resize((size_t)count);
    decodePoints(vertexTable, count, points.data());
}

void JubVectorTile::decodePoints(const byte* vertexTable, JubVertexTable& points) const {
    const Int64 count = vertexCount();
    points = JubVertexTable(count);
    decodePoints(vertexTable, count, points.data());
}

// The caller provides room for count points at points, and count must come from vertexCount, which
// keeps the reading inside the table.
void JubVectorTile::decodePoints(const byte* vertexTable, Int64 count, QPointF* points) const {
    const byte encoding = m_header.m_vertexEncoding;
    const int n = m_header.m_insignificantBits;
    switch (encoding) {
        case JubVertexEncoding_U8:
            decodeU8(vertexTable, count, points);
            break;
        case JubVertexEncoding_U16:
            decodeU16(vertexTable, count, n, points);
            break;
        case JubVertexEncoding_U32:
            decodeU32(vertexTable, count, n, points);
            break;
        case JubVertexEncoding_Delta8:
            decodeDelta8(vertexTable, count, points);
            break;
        case JubVertexEncoding_Delta16:
            decodeDelta16(vertexTable, count, n, points);
            break;
        // Only Delta32 can arrive here, since vertexCount has already thrown for an encoding it
        // does not know.
        default:
            decodeDelta32(vertexTable, count, n, points);
            break;
    }
}

void JubVectorTile::decodeSoundings(const JubQBufferPtr& buffer, std::vector<JubSounding>& soundings) const {
    decodeSoundings(buffer, 0, soundings);
}

void JubVectorTile::decodeSoundings(const JubQBufferPtr& buffer, Int64 payloadStart,
                                    std::vector<JubSounding>& soundings) const {
    const Int64 size = JubSounding::RecordSize(m_header.m_vertexEncoding);
    // An encoding with no size for a sounding record has nothing to decode, and the caller's list
    // stays as it was. The test also keeps the division below from dividing by zero.
    if (size == 0) return;
    const Int64 count = ((Int64)m_header.m_featureTableOffset - m_header.m_soundingTablesOffset) / size;
    if (count <= 0) return;
    soundings.clear();
    soundings.reserve((size_t)count);
    // The header read left the buffer elsewhere, so it is placed at the first record. Each
    // sounding is then read from the buffer in turn, which makes the order of the loop matter.
    if (!buffer || !buffer->seek(payloadStart + m_header.m_soundingTablesOffset))
        throw JubException("Error reading Sounding");
    for (Int64 i = 0; i < count; i++) soundings.emplace_back(buffer, m_header, 256.0);
}

// Takes the first object in the list above the given z-order, which is the next one up only if the
// list rises. Getting the same value back means that nothing lies higher.
double JubBaseVectorTile::GetNextObjectZOrder(double currentObjectZOrder) {
    for (const JubVectorObject& o : m_objects)
        if (o.feature() && o.feature()->zOrder() > currentObjectZOrder) return o.feature()->zOrder();
    return currentObjectZOrder;
}

void JubVectorTile::PreRender(const JubTileId& targetTileId, double encScaleFactor) {
    // Most of a chart's features prepare nothing: they are not asked, tile after tile.
    if (!m_preparingKnown) {
        m_preparing.clear();
        // Asked once for a run of objects of one feature.
        const JubFeature* last = nullptr;
        bool prepares = false;
        for (size_t i = 0; i < m_objects.size(); i++) {
            const JubFeature* f = m_objects[i].feature().data();
            if (f != last) {
                last = f;
                // The feature is not tested for null, as Load builds no object without one.
                prepares = f->preparesAnything();
            }
            if (prepares) m_preparing.push_back((int)i);
        }
        m_preparingKnown = true;
    }
    if (m_preparing.empty()) return;
    const QTransform transform = m_tileId.GetTransform(targetTileId);
    // Of the type the features take: converted once, not once an object.
    const QSharedPointer<JubBaseVectorTile> self = m_self.toStrongRef();
    for (const int i : m_preparing) {
        const JubVectorObject& o = m_objects[(size_t)i];
        if (targetTileId.GetLevel() < o.minLevel()) continue;
        // S-52 points outside a deeper target prepare nothing for it.
        if (o.feature()->hasEnc() && o.geometry() && o.geometry()->isPoint() && transform.m11() != 1) {
            const JubRenderPositionVectorPtr positions = o.geometry()->GetRenderPositions();
            if (positions && !positions->isEmpty()) {
                const JubTilePointF p = positions->first().m_location;
                const QPointF m = transform.map(QPointF(p.x, p.y));
                // The target tile is the square from 0 to 1 here, edges included, so a point on an
                // edge shared by two tiles is prepared for both. Only the first position of the
                // geometry is looked at.
                if (m.x() < 0 || m.x() > 1 || m.y() < 0 || m.y() > 1) continue;
            }
        }
        o.feature()->PreRender(o.featureId(), m_renderAssets, o.geometryPtr(), self, transform,
                               encScaleFactor);
    }
}

// Searches the runs rather than the objects. With z-orders 1, 1, 3, 2 the answer after 1 is 3, and
// after 3 it is 3 again, which tells the caller that it has reached the end; the 2 lies inside the
// run of 3 and is never an answer.
double JubVectorTile::GetNextObjectZOrder(double currentObjectZOrder) {
    double next = currentObjectZOrder;
    bool found = false;
    for (const VectorTileZOrderTracker& t : m_zOrders) {
        // Narrowed before it is compared and returned, so that the answer, passed back in, equals
        // its own run and moves on to the next.
        const float z = (float)t.m_zOrder;
        if (z > currentObjectZOrder && (!found || z < next)) {
            next = z;
            found = true;
        }
    }
    return next;
}

// An empty list sets no limit and lets every value through.
template <typename T>
static bool listed(const std::vector<T>& list, T value) {
    return list.empty() || std::find(list.begin(), list.end(), value) != list.end();
}

// Returns copies, each holding a counted reference to the geometry block, so they stay usable
// after the tile is gone. An object must be due at the given level by its own record and by its
// feature.
std::vector<JubVectorObject> JubVectorTile::SelectObjects(Int32 level, const std::vector<byte>& geometryTypes,
                                                          const std::vector<Int32>& featureTypes) const {
    std::vector<JubVectorObject> out;
    out.reserve(m_objects.size());
    for (const JubVectorObject& o : m_objects) {
        if (level < o.minLevel() || level < o.feature()->minLevel()) continue;
        // The whole geometry byte is compared, without the mask orderByDisplayPriority applies, so
        // the list must name each byte value wanted.
        const byte type = o.geometry() ? (byte)o.geometry()->geometryByte() : (byte)JubGeometryType_None;
        if (!listed(geometryTypes, type) || !listed(featureTypes, (Int32)o.feature()->featureType()))
            continue;
        out.push_back(o);
    }
    return out;
}

std::vector<JubVectorObject> JubVectorTile::SelectObjects(Int32 level, byte geometryType,
                                                          JubEncObjl objl) const {
    std::vector<JubVectorObject> out;
    out.reserve(m_objects.size());
    for (const JubVectorObject& o : m_objects) {
        const JubFeature& f = *o.feature();
        // JubEncObjl_None asks for objects of any class, those without ENC data included.
        if (objl != JubEncObjl_None && (!f.hasEnc() || f.EncObjl() != objl)) continue;
        if (level < o.minLevel()) continue;
        const byte type = o.geometry() ? (byte)o.geometry()->geometryByte() : (byte)JubGeometryType_None;
        if (type != geometryType || level < f.minLevel()) continue;
        if (geometryType == JubGeometryType_Line) {
            out.push_back(o);
        } else if (geometryType == JubGeometryType_Point) {
            // Lines are taken whatever their feature type, but points only for the types listed
            // here; the others are passed over silently.
            switch (f.featureType()) {
                case JubFeatureTypes_General:
                case JubFeatureTypes_DepthSounding:
                case JubFeatureTypes_TideStation:
                case JubFeatureTypes_CurrentStation:
                case JubFeatureTypes_TideCurrentStation:
                case JubFeatureTypes_ENC_Point:
                case JubFeatureTypes_ENC:
                    out.push_back(o);
                    break;
                default:
                    break;
            }
        } else {
            qCritical("%s %s %s %d", "SelectObjects", "Not Implemented.", __FILE__, __LINE__);
            // Reached only when an object has passed every test above. Asking for another geometry
            // kind in a tile that holds no match gives an empty list instead.
            throw JubNotImplementedException("Not implemented yet!");
        }
    }
    return out;
}

bool JubVectorTile::RefineObjectLocation(JubVectorObject& object, QPointF& location,
                                         QSharedPointer<JubObjectFilterInterface> filter, int& vertexIndexOut,
                                         int& chainIndexOut, int& ringIndexOut) const {
    // Locations are fractions of the whole map, which is n tiles wide: at level 2 the tile at x =
    // 1 covers 0.25 to 0.5. Both edges count as inside, and the negated test below also turns away
    // a location that is not a number.
    const double n = std::ldexp(1.0, m_tileId.GetLevel());
    const double x = m_tileId.GetX(), y = m_tileId.GetY();
    if (!(location.x() >= x / n && location.x() <= (x + 1) / n && location.y() >= y / n &&
          location.y() <= (y + 1) / n))
        return false;
    const Int32 featureId = object.featureId();
    const QSharedPointer<JubTileId> tileId(new JubTileId(m_tileId));
    // These live outside the loop, so what the filter found for one object is still there when the
    // next one is tried. The filter must not be null.
    QPointF closestRoot(0, 0);
    double closestSqr = 1.0;
    int vertexIndex = vertexIndexOut, chainIndex = chainIndexOut, ringIndex = ringIndexOut;
    bool found = false;
    for (const JubVectorObject& o : m_objects) {
        if (o.featureId() != featureId) continue;
        // The filter takes an object it may change, so it gets a copy, and the tile's own object
        // is what goes back to the caller.
        JubVectorObject candidate = o;
        if (!filter->FindObjectDistance(tileId, location, candidate, closestRoot, closestSqr, vertexIndex,
                                        chainIndex, ringIndex))
            continue;
        // The outputs are written only on a hit: when false is returned, the caller's object,
        // location and indices are as they were. Several objects may carry the same feature id, so
        // the search goes on and a later hit replaces an earlier one.
        object = o;
        location = closestRoot;
        vertexIndexOut = vertexIndex;
        chainIndexOut = chainIndex;
        ringIndexOut = ringIndex;
        found = true;
    }
    return found;
}

}  // namespace JubLib
