/*
 * Builds a tile object's geometry (points, lines, areas or soundings) from its record and the
 * tables it indexes, and decides whether the object is shown. The geometry is stored in a
 * JubTileGeometries block that also holds the vertices and features, while the object itself has
 * plain pointers into that block. An object in a tile's shared block relies on the block staying
 * alive; a copied object, or one with a block of its own, holds a counted pointer to it. The
 * constructors therefore settle the block first and let build fill it afterwards, and building
 * throws when a record points outside its table.
 */
#include "chartengine/tiles/jub_vector_object.h"

#include <algorithm>
#include <utility>

#include "chartengine/features/jub_feature.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_render_assets.h"

namespace JubLib {

namespace {

void outside() {
    throw JubException("Vector object outside its tables");
}

// first .. first + count - 1 inside a table of size records.
void checkRange(Int64 first, Int64 count, Int64 size) {
    // An empty range passes whatever first is, and so does a negative count, so code that goes on
    // to use the count must treat it as nothing.
    if (count <= 0) return;
    // Added up as Int64 so that a large 32-bit count cannot wrap round. With 10 records, first 8
    // and count 2 give 10 and pass; count 3 gives 11 and throws.
    if (first < 0 || first + count > size) outside();
}

bool isGeometryType(byte type) {
    return type == JubGeometryType_None ||
           (type >= JubGeometryType_Point && type <= JubGeometryType_Sounding) ||
           (type >= JubGeometryType_VirtualPoint && type <= JubGeometryType_VirtualSounding);
}

// The scale of an offset record: the reciprocal of the encoding's largest coordinate.
float offsetScale(byte encoding) {
    switch (encoding) {
        case JubVertexEncoding_U32:
        case JubVertexEncoding_Delta32:
            // The largest 32-bit value, 4294967295, has no float of its own and rounds to
            // 4294967296, so that number is written out.
            return 1.0f / 4294967296.0f;
        case JubVertexEncoding_U16:
        case JubVertexEncoding_Delta16:
            return 1.0f / 65535.0f;
        case JubVertexEncoding_U8:
        case JubVertexEncoding_Delta8:
            return 1.0f / 255.0f;
        default:
            return 0;
    }
}

// A pointer record's vertex range must lie in the vertices.
void checkPointer(const ChainPointerStruct& pointer, const JubVertexTable& vertices) {
    // checkRange lets a negative count pass, so it is caught here before it becomes the length of
    // a view.
    if (pointer.Count < 0) outside();
    checkRange(pointer.VertexIndex, pointer.Count, (Int64)vertices.size());
}

// The points of a checked pointer record's chain: a view of them, counted (it keeps the block)
// unless raw.
QVector<QPointF> chainPoints(const ChainPointerStruct& pointer, const JubVertexTable& vertices, bool raw) {
    return raw ? vertices.view(pointer.VertexIndex, pointer.Count)
               : vertices.run(pointer.VertexIndex, pointer.Count);
}

// The chain of a pointer record, as make(flags, points made by the call of a function, start
// extension, end extension, dash offset) makes it; the record's vertex range must lie in the
// vertices. A chain of fewer than two points goes on no further than its points.
template <typename Make>
decltype(auto) makeChain(const ChainStruct& chain, const JubVertexTable& vertices, bool raw,
                         qreal startExtension, qreal endExtension, qreal startOffset, Make&& make) {
    const ChainPointerStruct& pointer = chain.VertexPointer;
    checkPointer(pointer, vertices);
    const bool extended = pointer.Count >= 2;
    return make(
        pointer.Flags, [&] { return chainPoints(pointer, vertices, raw); }, extended ? startExtension : 0,
        extended ? endExtension : 0, extended ? startOffset : 0);
}

// The chain of a pointer record. Its points are a view of the vertices, counted (it keeps the
// block) unless raw.
JubChain chainOf(const ChainStruct& chain, const JubVertexTable& vertices, bool raw, qreal startExtension,
                 qreal endExtension, qreal startOffset) {
    return makeChain(chain, vertices, raw, startExtension, endExtension, startOffset,
                     [](auto flags, auto&& points, qreal start, qreal end, qreal offset) {
                         return JubChain(flags, points, start, end, offset);
                     });
}

// Hands take the wanted chains from first on, as the pointer records give them with the padding
// and offset records before each: take(pointer record, start extension, end extension, dash
// offset).
template <typename Take>
void walkChainRecords(const ChainStruct* chains, Int64 chainCount, Int64 first, Int64 wanted,
                      const VectorTileHeaderStruct& header, int defaultLineOffset, int tileSize,
                      Take&& take) {
    // Nothing wanted returns before first is looked at, so an empty line or ring may carry any
    // index.
    if (wanted <= 0) return;
    if (first < 0) outside();
    float startExtension = 0, endExtension = 0, lineOffset = 0;
    // Modifier records apply to the next pointer record only.
    for (Int64 i = first, taken = 0; taken < wanted; i++) {
        // i counts records but taken only pointer records, so the walk can run further than
        // wanted: two chains stored as padding, pointer, offset, pointer from 10 on end at 13.
        // Running out of records first throws, after take has had the earlier chains.
        if (i >= chainCount) outside();
        const ChainStruct& chain = chains[i];
        // The type is read through VertexPointer for every kind of record, so each kind must keep
        // its type in the same place.
        switch (chain.VertexPointer.Type) {
            case JubChainType_Padding:
                startExtension = chain.Padding.StartExtension * 256.0f;
                endExtension = chain.Padding.EndExtension * 256.0f;
                break;
            case JubChainType_Offset:
                if (header.m_vertexEncoding <= JubVertexEncoding_Delta32 &&
                    header.m_vertexEncoding != JubVertexEncoding_Root63)
                    lineOffset = chain.Offset.Offset * offsetScale(header.m_vertexEncoding);
                break;
            case JubChainType_Pointer:
                // A default other than -1 replaces what an offset record gave, and also gives an
                // offset to chains that had no such record.
                if (defaultLineOffset != -1) lineOffset = (float)defaultLineOffset;
                // The dash offset is lineOffset measured in tile sizes: 0.25 with a tileSize of
                // 512 passes 128.
                take(chain, (qreal)startExtension, (qreal)endExtension, (qreal)tileSize * lineOffset);
                taken++;
                startExtension = endExtension = lineOffset = 0;
                break;
            default:
                break;
        }
    }
}

// The same, each chain made whole.
template <typename Take>
void walkChains(const ChainStruct* chains, Int64 chainCount, Int64 first, Int64 wanted,
                const VectorTileHeaderStruct& header, const JubVertexTable& vertices, bool raw,
                int defaultLineOffset, int tileSize, Take&& take) {
    walkChainRecords(
        chains, chainCount, first, wanted, header, defaultLineOffset, tileSize,
        [&](const ChainStruct& chain, qreal startExtension, qreal endExtension, qreal startOffset) {
            take(chainOf(chain, vertices, raw, startExtension, endExtension, startOffset));
        });
}

}  // namespace

JubTileGeometries::JubTileGeometries(JubVertexTable vertices, const Counts& room,
                                     std::vector<QSharedPointer<JubFeature>> features)
    : m_vertices(std::move(vertices)), m_features(std::move(features)) {
    // Objects keep plain pointers to the elements of these containers, so the room is set once
    // here; growing one later could move its elements and leave those pointers dangling.
    m_points.reserve(room.points);
    m_lines.reserve(room.lines);
    m_areas.reserve(room.areas);
    m_soundings.reserve(room.soundings);
}

JubTileGeometries::~JubTileGeometries() = default;

JubTileGeometriesPtr JubTileGeometries::create(JubVertexTable vertices, const Counts& room,
                                               std::vector<QSharedPointer<JubFeature>> features) {
    JubTileGeometriesPtr made = JubTileGeometriesPtr::create(std::move(vertices), room, std::move(features));
    made->m_self = made;
    return made;
}

JubVertexTable::JubVertexTable(Int64 count) {
    if (count <= 0) return;
    m_block = QArrayDataPointer<QPointF>(QTypedArrayData<QPointF>::allocate((qsizetype)count));
    // QPointF needs no construction: the decoder sets every point.
    m_block.size = (qsizetype)count;
}

JubVertexTable::JubVertexTable(const std::vector<QPointF>& points) : JubVertexTable((Int64)points.size()) {
    if (!points.empty()) std::copy(points.begin(), points.end(), data());
}

QVector<QPointF> JubVertexTable::run(Int64 first, Int64 count) const {
    if (count <= 0) return {};
    // Copying the pointer takes a count on the whole block and copies no points, so a run of 4
    // points keeps the entire table alive. The range is not checked here: callers must do that
    // first, as checkPointer does.
    QArrayDataPointer<QPointF> view = m_block;
    view.ptr += first;
    view.size = (qsizetype)count;
    return QVector<QPointF>(std::move(view));
}

JubVectorObject::ChainDefaults JubVectorObject::chainDefaultsOf(const QSharedPointer<JubFile>& file) {
    ChainDefaults defaults;
    if (!file) return defaults;
    defaults.tileSize = file->TileSize();
    if (const JubFileSourcePtr source = file->GetFileSource())
        if (const JubSettingsPtr settings = source->GetJubSettings())
            defaults.lineOffset = settings->defaultLineOffset();
    return defaults;
}

// m_feature is dereferenced with no null check in zOrder, isVisible and checkQueryFlags, so an
// object without a feature needs an empty pointer like this to point at.
const QSharedPointer<JubFeature> JubVectorObject::s_noFeature;

JubVectorObject::JubVectorObject(const QSharedPointer<JubFeature>& feature, const VectorObjectStruct& object,
                                 const VectorTileHeaderStruct& header, const RingStruct* rings,
                                 const ChainStruct* chains, const JubVertexTable& vertices,
                                 const std::vector<JubSounding>& soundings,
                                 const QSharedPointer<JubFile>& file, bool)
    : JubVectorObject(feature, object, header, rings, chains, vertices, soundings, chainDefaultsOf(file)) {}

JubVectorObject::JubVectorObject(QSharedPointer<JubFeature> feature, const VectorObjectStruct& object,
                                 const VectorTileHeaderStruct& header, const RingStruct* rings,
                                 const ChainStruct* chains, const JubVertexTable& vertices,
                                 const std::vector<JubSounding>& soundings, const ChainDefaults& defaults)
    : m_objectStruct(object) {
    if (!isGeometryType(object.GeometryType)) throw JubNotImplementedException("Unsupported geometry type.");
    // Comes before build, which writes into *m_block: this makes a block with room for one
    // geometry and sets m_block, m_keeper and, given a feature, m_feature.
    ownBlock(vertices, feature);
    // Counted runs: points copied out of this object's chains keep the caller's table.
    build(header, rings, chains, *m_block, false, soundings, defaults);
}

JubVectorObject::JubVectorObject(const QSharedPointer<JubFeature>& feature, const VectorObjectStruct& object,
                                 const VectorTileHeaderStruct& header, const RingStruct* rings,
                                 const ChainStruct* chains, JubTileGeometries& geometries,
                                 const std::vector<JubSounding>& soundings, const ChainDefaults& defaults)
    : m_objectStruct(object) {
    if (!isGeometryType(object.GeometryType)) throw JubNotImplementedException("Unsupported geometry type.");
    const std::vector<QSharedPointer<JubFeature>>& held = geometries.m_features;
    // m_feature will hold the address of the caller's pointer, not a counted copy. That only works
    // when the pointer itself is an element of the block's m_features; a copy of it elsewhere
    // fails this test even if it leads to the same feature.
    const bool heldFeature = !feature || (&feature >= held.data() && &feature < held.data() + held.size());
    if (heldFeature && geometries.hasRoom(object.GeometryType)) {
        // No count is taken on the shared block, so m_keeper stays empty and this object must not
        // outlive the block. Its copies may, since the copy constructor fills m_keeper.
        m_block = &geometries;
        if (feature) m_feature = &feature;
    } else {
        // Without room or a held feature the object gets a block of its own over the same
        // vertices, rather than making the tile's containers grow.
        ownBlock(geometries.vertices(), feature);
    }
    // Raw views take no count on the vertices; in both branches the block that holds the geometry
    // holds the vertices as well, so they last equally long.
    build(header, rings, chains, *m_block, true, soundings, defaults);
}

// keeper() gives a count even where other had none, so a copy can outlive the tile's own hold on
// the block while its plain pointers stay valid.
JubVectorObject::JubVectorObject(const JubVectorObject& other)
    : m_objectStruct(other.m_objectStruct),
      m_feature(other.m_feature),
      m_geometry(other.m_geometry),
      m_block(other.m_block),
      m_keeper(other.keeper()) {}

JubVectorObject& JubVectorObject::operator=(const JubVectorObject& other) {
    if (this == &other) return *this;
    // Kept before this object lets go of what it kept, which may be the same block.
    JubTileGeometriesPtr keeper = other.keeper();
    m_objectStruct = other.m_objectStruct;
    m_feature = other.m_feature;
    m_geometry = other.m_geometry;
    m_block = other.m_block;
    m_keeper = std::move(keeper);
    return *this;
}

JubTileGeometriesPtr JubVectorObject::keeper() const {
    if (m_keeper) return m_keeper;
    return m_block ? m_block->self() : JubTileGeometriesPtr();
}

JubGeometryPtr JubVectorObject::geometryPtr() const {
    if (!m_geometry) return {};
    // The result points at the geometry but counts the block, because the geometry is an element
    // of a container there and cannot be freed alone. It stays valid after this object is gone.
    return QtSharedPointer::copyAndSetPointer(m_geometry, keeper());
}

void JubVectorObject::ownBlock(const JubVertexTable& vertices, const QSharedPointer<JubFeature>& feature) {
    JubTileGeometries::Counts room;
    room.count(m_objectStruct.GeometryType);
    std::vector<QSharedPointer<JubFeature>> features;
    if (feature) features.push_back(feature);
    m_keeper = JubTileGeometries::create(vertices, room, std::move(features));
    m_block = m_keeper.data();
    // Points at the block's own element, because the caller's pointer may be gone before this
    // object.
    if (feature) m_feature = &m_block->m_features.front();
}

void JubVectorObject::build(const VectorTileHeaderStruct& header, const RingStruct* rings,
                            const ChainStruct* chains, JubTileGeometries& into, bool raw,
                            const std::vector<JubSounding>& soundings, const ChainDefaults& defaults) {
    JubTileGeometries* const geometries = &into;
    const JubVertexTable& vertices = into.vertices();
    const VectorObjectStruct& object = m_objectStruct;
    const byte type = object.GeometryType;
    if (type == JubGeometryType_None) return;
    // Nothing counted: the block holds the geometry, and the object points into it.
    const auto shared = [&](JubGeometryInterface* geometry) { m_geometry = geometry; };
    const int defaultLineOffset = defaults.lineOffset, tileSize = defaults.tileSize;
    // A table ends where the next begins, so the chain count comes from the start of the vertex
    // table and the ring count from the start of the chain table.
    const Int64 chainCount =
        tableCount(header.m_chainTableOffset, header.m_vertexTableOffset, sizeof(ChainStruct));
    const Int64 ringCount =
        tableCount(header.m_ringTableOffset, header.m_chainTableOffset, sizeof(RingStruct));

    // The mask brings a virtual type to the same case as its plain one; the geometry is still
    // given the whole type byte.
    switch (type & JubGeometryType_Type) {
        case JubGeometryType_Point: {
            checkRange(object.GeometryIndex, object.Count, (Int64)vertices.size());
            geometries->m_points.emplace_back(type, raw ? vertices.view(object.GeometryIndex, object.Count)
                                                        : vertices.run(object.GeometryIndex, object.Count));
            shared(&geometries->m_points.back());
            break;
        }
        case JubGeometryType_Line: {
            std::vector<JubChain> lineChains;
            // No more chains than the table holds from the first on, whatever the count says.
            if (object.Count > 0 && object.GeometryIndex >= 0 && object.GeometryIndex < chainCount)
                lineChains.reserve((size_t)std::min<Int64>(object.Count, chainCount - object.GeometryIndex));
            // A chain outside its tables throws here, before the line is added, so no half-built
            // line reaches the block.
            walkChains(chains, chainCount, object.GeometryIndex, object.Count, header, vertices, raw,
                       defaultLineOffset, tileSize, [&](JubChain&& c) { lineChains.push_back(std::move(c)); });
            geometries->m_lines.emplace_back(type, std::move(lineChains));
            shared(&geometries->m_lines.back());
            break;
        }
        case JubGeometryType_Area: {
            checkRange(object.GeometryIndex, object.Count, ringCount);
            const auto ringOf = [&](const RingStruct& ring) {
                if (ring.Count != 1) {
                    std::vector<JubChain> many;
                    if (ring.Count > 0 && ring.ChainIndex >= 0 && ring.ChainIndex < chainCount)
                        many.reserve((size_t)std::min<Int64>(ring.Count, chainCount - ring.ChainIndex));
                    walkChains(chains, chainCount, ring.ChainIndex, ring.Count, header, vertices, raw,
                               defaultLineOffset, tileSize, [&](JubChain&& c) { many.push_back(std::move(c)); });
                    return JubRing(std::move(many));
                }
                JubChain one;
                walkChains(chains, chainCount, ring.ChainIndex, 1, header, vertices, raw, defaultLineOffset,
                           tileSize, [&](JubChain&& c) { one = std::move(c); });
                return JubRing(JubInlineVector<JubChain>(std::move(one)));
            };
            // Nearly every area is one ring of one chain: made where it stays, in the tile's block.
            if (object.Count == 1 && rings[(size_t)object.GeometryIndex].Count == 1) {
                // walkChainRecords hands over the record instead of a finished chain, so the area
                // is constructed once, at its place in m_areas. With one chain wanted the callback
                // runs exactly once, or the walk throws, so back() below is this area.
                walkChainRecords(
                    chains, chainCount, rings[(size_t)object.GeometryIndex].ChainIndex, 1, header,
                    defaultLineOffset, tileSize,
                    [&](const ChainStruct& chain, qreal startExtension, qreal endExtension,
                        qreal startOffset) {
                        makeChain(chain, vertices, raw, startExtension, endExtension, startOffset,
                                  [&](auto flags, auto&& points, qreal start, qreal end, qreal offset) {
                                      geometries->m_areas.emplace_back(type, JubAreaGeometry::InPlace(),
                                                                       flags, points, start, end, offset);
                                  });
                    });
                shared(&geometries->m_areas.back());
                break;
            }
            JubInlineVector<JubRing> areaRings;
            if (object.Count == 1) {
                areaRings = JubInlineVector<JubRing>(ringOf(rings[(size_t)object.GeometryIndex]));
            } else {
                std::vector<JubRing> many;
                many.reserve(object.Count > 0 ? (size_t)object.Count : 0);
                for (int i = 0; i < object.Count; i++) many.push_back(ringOf(rings[(size_t)object.GeometryIndex + i]));
                areaRings = JubInlineVector<JubRing>(std::move(many));
            }
            geometries->m_areas.emplace_back(type, std::move(areaRings), JubAreaGeometry::InPlace());
            shared(&geometries->m_areas.back());
            break;
        }
        default: {  // soundings
            // A size of 0 is taken as an empty table, so under such an encoding an object with a
            // positive Count throws.
            const Int64 size = JubSounding::RecordSize(header.m_vertexEncoding);
            checkRange(
                object.GeometryIndex, object.Count,
                size ? tableCount(header.m_soundingTablesOffset, header.m_featureTableOffset, size) : 0);
            QVector<JubSounding> own;
            // Soundings the view did not ask for were not decoded.
            if (!soundings.empty() && (Int64)soundings.size() >= (Int64)object.GeometryIndex + object.Count)
                for (int i = 0; i < object.Count; i++)
                    own.append(soundings[(size_t)object.GeometryIndex + i]);
            geometries->m_soundings.emplace_back(type, own);
            shared(&geometries->m_soundings.back());
            break;
        }
    }
}

// Makes the checks build makes for an area, with the same exceptions, but creates nothing and
// needs only the number of vertices, not the points. GeometryIndex is taken as a ring index
// whatever the type, so it must be given area objects.
void JubVectorObject::checkArea(const VectorObjectStruct& object, const VectorTileHeaderStruct& header,
                                const RingStruct* rings, const ChainStruct* chains, Int64 vertexCount) {
    if (!isGeometryType(object.GeometryType)) throw JubNotImplementedException("Unsupported geometry type.");
    const Int64 chainCount =
        tableCount(header.m_chainTableOffset, header.m_vertexTableOffset, sizeof(ChainStruct));
    const Int64 ringCount =
        tableCount(header.m_ringTableOffset, header.m_chainTableOffset, sizeof(RingStruct));
    checkRange(object.GeometryIndex, object.Count, ringCount);
    for (int r = 0; r < object.Count; r++) {
        const RingStruct& ring = rings[(size_t)object.GeometryIndex + r];
        if (ring.Count <= 0) continue;
        if (ring.ChainIndex < 0) outside();
        for (Int64 i = ring.ChainIndex, found = 0; found < ring.Count; i++) {
            if (i >= chainCount) outside();
            const ChainPointerStruct& pointer = chains[i].VertexPointer;
            if (pointer.Type != JubChainType_Pointer) continue;
            if (pointer.Count < 0) outside();
            checkRange(pointer.VertexIndex, pointer.Count, vertexCount);
            found++;
        }
    }
}

// Takes a pointer record and applies none of the padding or offset records before it, so the
// caller passes their values. The points are counted and may outlive the table object given.
JubChain JubVectorObject::decodeChain(const ChainStruct& chain, const JubVertexTable& vertices,
                                      qreal startExtension, qreal endExtension, qreal startOffset) {
    return chainOf(chain, vertices, false, startExtension, endExtension, startOffset);
}

QVector<QPointF> JubVectorObject::points() const {
    // The cast also yields null for a null m_geometry, so an object without geometry gives an
    // empty list like one of another type.
    const auto* g = dynamic_cast<const JubPointGeometry*>(m_geometry);
    return g ? g->points() : QVector<QPointF>();
}

QVector<JubSounding> JubVectorObject::soundings() const {
    const auto* g = dynamic_cast<const JubSoundingGeometry*>(m_geometry);
    return g ? g->GetSoundings() : QVector<JubSounding>();
}

float JubVectorObject::zOrder() const {
    return *m_feature ? (*m_feature)->zOrder() : 0.0f;
}

bool JubVectorObject::isVisible(const QSharedPointer<JubFile>& file,
                                const QSharedPointer<JubContext>& context,
                                const QSharedPointer<JubRenderAssets>& renderAssets, bool* isHazard) const {
    const JubFeature* const feature = (*m_feature).data();
    // A return here, or at the feature's own check further down, leaves *isHazard as the caller
    // set it.
    if (!feature || !renderAssets || !renderAssets->m_viewOptions) return false;
    const JubViewOptions& view = *renderAssets->m_viewOptions;
    // The feature holds its definition: no counted copy for each object.
    const JubFeatureDefinitionPtr& definition = feature->definition();
    const JubFeatureTypes type = definition->featureType();
    const JubDepth offset = view.offset();
    const JubDepth safety = view.safetyDepth();

    std::vector<JubDepthRange> ranges = view.getDepthFilters(type);
    if (feature->hasEncObjl()) {
        const std::vector<JubDepthRange> enc = view.getEncDepthFilters((JubEncObjl)feature->EncObjl());
        ranges.insert(ranges.end(), enc.begin(), enc.end());
    }
    // Depths are read only when a hazard setting or a depth filter may need them; otherwise hazard
    // stays false and the three depths stay invalid.
    const bool relevant = view.getHazardTypes().contains(type) ||
                          (definition->categories() & view.getHazardCategories()) || view.forcedHazards() ||
                          !ranges.empty();

    JubDepth depth, shallow, deep;
    bool hazard = false;
    if (relevant) {
        if (feature->hasJubDepth() || feature->hasHazardJubDepth()) {
            depth = feature->jubDepth();
        } else if (definition->depthAttributeIndex() >= 0 || feature->hasHazardDepth()) {
            // A depth attribute of another value kind is a missing depth, not a failed frame.
            try {
                depth.setMeters(feature->depth());
            } catch (const JubException&) {
                depth = JubDepth();
            }
        }
        // The offset is added before the comparison: a depth of 4.5 m with an offset of 1 m
        // becomes 5.5 and is no hazard at a safety depth of 5.
        if (depth.IsValid()) depth = depth + offset;
        if (feature->hasJubShallowDepth()) shallow = feature->jubShallowDepth() + offset;
        if (feature->hasJubDeepDepth()) deep = feature->jubDeepDepth() + offset;
        // The deep end is left out: with no offset, an area from 3 to 20 m is a hazard at a safety
        // depth of 5 through its shallow end alone.
        if (safety.IsValid())
            hazard = (depth.IsValid() && depth <= safety) || (shallow.IsValid() && shallow <= safety);
    }

    if (!feature->isVisible(context, m_geometry)) return false;

    bool shown = true;
    if (type == JubFeatureTypes_DepthSounding) {
        shown = view.GetSpotSounding();
        hazard = false;
    }
    if (isHazard) *isHazard = hazard;
    // A hazard passes even when its category is switched off. Features without categories, and
    // calls without a file, skip this test.
    if (definition->categories() != 0 && file &&
        !(file->GetFeatureCategories()->maskByCategories(view.getDisplayCategories()) &
          definition->categories()) &&
        !hazard)
        return false;

    const byte geometryType = m_geometry ? (byte)m_geometry->geometryByte() : (byte)JubGeometryType_None;
    if (geometryType == JubGeometryType_Sounding || geometryType == JubGeometryType_VirtualSounding) {
        if (!view.forcedHazards() && !view.GetSpotSounding()) return false;
    } else if (!hazard) {
        if (!shown) return false;
        // Filters apply only to objects with at least one valid depth; one with none is kept.
        if (!ranges.empty() && (depth.IsValid() || shallow.IsValid() || deep.IsValid())) {
            bool inside = false;
            // One depth in one range is enough: with a filter of 5 to 10 m, an area from 3 to 8 m
            // passes through its deep end.
            for (const JubDepthRange& range : ranges) {
                for (const JubDepth* d : {&depth, &shallow, &deep})
                    if (d->IsValid() && range.contains(*d)) {
                        inside = true;
                        break;
                    }
                if (inside) break;
            }
            if (!inside) return false;
            return isGeometryType(geometryType) && geometryType != JubGeometryType_None;
        }
    }
    if (!shown && !(hazard && view.forcedHazards())) return false;
    // None counts as a known type in isGeometryType, so it is excluded apart; an object without
    // geometry ends up here as None.
    return isGeometryType(geometryType) && geometryType != JubGeometryType_None;
}

bool JubVectorObject::checkQueryFlags(byte queryFlags, JubPresentation*) const {
    // Asked first, so that a nearest search also takes objects that have no feature or share no
    // flag.
    if (queryFlags & JubQueryFlags_FindNearest) return true;
    return *m_feature && (queryFlags & (*m_feature)->queryFlags());
}

}  // namespace JubLib
