#pragma once
// The stored records through which tiles are found and read: tile-index and quad-tree nodes, the
// vector tile header and its table records, vertices and soundings. Layouts as stored, read in
// place; reading constructors throw JubException with the record's text.

#include <stddef.h>

#include "chartengine/files/jub_record_read.h"

namespace JubLib {

// The start of a tile-index block (4): the offsets of its four child blocks. The tile index
// reads it itself.
struct JubTileIndexStruct {
    Int64 children[4] = {0, 0, 0, 0};
};

// Tile flags: no reader here interprets them.
typedef UInt32 TileFlags;

// One tile of a tile-index block; they follow the JubTileIndexStruct to the end of the payload.
struct TilePointerStruct {
    Int32 LayerId = 0;
    TileFlags Flags = 0;
    Int64 Offset = 0;  // the tile's block

    TilePointerStruct() = default;
    TilePointerStruct(const TilePointerStruct&) = default;
    TilePointerStruct& operator=(const TilePointerStruct&) = default;
    // Throws "Error decoding tile pointer".
    explicit TilePointerStruct(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};

// One node of the quad-tree block (6); layerCount tile keys follow it.
struct JubQuadTreeNodeHeader {
    Int32 children[4] = {-1, -1, -1, -1};  // child nodes within the block; above 0: present
    UInt16 layerCount = 0;
    UInt16 reserved = 0;

    JubQuadTreeNodeHeader() = default;
    // A tolerant read of headerSize stored bytes; throws "Error reading quad tree node header".
    JubQuadTreeNodeHeader(const JubQDevicePtr& file, Int64 headerSize);
    bool Read(const JubQDevicePtr& device, Int64 headerSize);
};

// Bits 48 to 63: the layer id; bits 0 to 47: the offset of the tile's block.
struct JubQuadTreeTileKey {
    UInt64 key = 0;

    JubQuadTreeTileKey() = default;
    // Throws "Error reading tile key".
    explicit JubQuadTreeTileKey(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};

enum JubVertexEncoding : byte {
    JubVertexEncoding_U8 = 0,
    JubVertexEncoding_U16 = 1,
    JubVertexEncoding_U32 = 2,
    JubVertexEncoding_Root63 = 3,
    JubVertexEncoding_Delta8 = 4,
    JubVertexEncoding_Delta16 = 5,
    JubVertexEncoding_Delta32 = 6,
};

// The start of a vector tile's payload (516, 531). Its first byte is its stored size; the table
// offsets count from the payload's first byte and each table runs to the next one.
struct VectorTileHeaderStruct {
    byte m_headerSize = 0;
    byte m_vertexEncoding = 0;  // JubVertexEncoding
    byte m_insignificantBits = 0;
    byte m_reserved = 0;
    Int32 m_objectTableOffset = 0;
    Int32 m_ringTableOffset = 0;
    Int32 m_chainTableOffset = 0;
    Int32 m_vertexTableOffset = 0;
    Int32 m_textHintTableOffset = 0;
    Int32 m_soundingTablesOffset = 0;
    Int32 m_featureTableOffset = 0;
    Int32 m_attributeValueTableOffset = 0;
    Int32 m_endOfTablesOffset = 0;

    // Reads the stored size first, then the header; offsets a shorter header lacks (or stores as
    // 0) are back-filled from the one before, so that tables the tile lacks are empty. Throws
    // nothing: the caller decides.
    bool Read(const JubQDevicePtr& device);
};

enum JubGeometryType : byte {
    JubGeometryType_None = 0,
    JubGeometryType_Point = 1,
    JubGeometryType_Line = 2,
    JubGeometryType_Area = 3,
    JubGeometryType_Sounding = 4,
    JubGeometryType_Type = 15,
    JubGeometryType_Point63 = 17,
    JubGeometryType_Line63 = 18,
    JubGeometryType_Area63 = 19,
    JubGeometryType_Sounding63 = 20,
    JubGeometryType_FullTile = 32,
    JubGeometryType_Virtual = 128,
    JubGeometryType_VirtualPoint = 129,
    JubGeometryType_VirtualLine = 130,
    JubGeometryType_VirtualArea = 131,
    JubGeometryType_VirtualSounding = 132,
    JubGeometryType_VirtualPoint63 = 145,
    JubGeometryType_VirtualLine63 = 146,
    JubGeometryType_VirtualArea63 = 147,
    JubGeometryType_VirtualSounding63 = 148,
};

struct VectorObjectStruct {
    Int32 FeatureId = -1;
    Int32 GeometryIndex = -1;
    UInt16 Count = 0;
    byte RenderHints = 0;
    byte GeometryType = 0;  // JubGeometryType

    VectorObjectStruct() = default;
    // Throws "Error reading Vector Object.".
    explicit VectorObjectStruct(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};

struct TextHintStruct {
    Int32 FeatureId = -1;
    Int32 VertexOffset = 0;

    TextHintStruct() = default;
    // Throws "Error reading Text Hint.".
    explicit TextHintStruct(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};

struct Vertex8 {
    byte X = 0, Y = 0;
};
struct Vertex16 {
    UInt16 X = 0, Y = 0;
};
struct Vertex32 {
    UInt32 X = 0, Y = 0;
};

#pragma pack(push, 1)
// A spot depth: its vertex, then the depth in 0.1 mm, without padding in between.
struct Sounding8 {
    Vertex8 Vertex;
    JubDepthStruct Depth{JubDepthInvalid};

    Sounding8() = default;
    // Throws "Unable to decode Sounding8".
    explicit Sounding8(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};
#pragma pack(pop)

struct Sounding16 {
    Vertex16 Vertex;
    JubDepthStruct Depth{JubDepthInvalid};

    Sounding16() = default;
    // Throws "Unable to decode Sounding16".
    explicit Sounding16(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};

struct Sounding32 {
    Vertex32 Vertex;
    JubDepthStruct Depth{JubDepthInvalid};

    Sounding32() = default;
    // Throws "Unable to decode Sounding32".
    explicit Sounding32(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};

// The table records the vector tile code reads in place.
struct RingStruct {
    Int32 Count;  // chains
    Int32 ChainIndex;
};

enum JubChainType : byte {
    JubChainType_Pointer = 0,
    JubChainType_Padding = 1,
    JubChainType_Offset = 2,
};

enum JubChainFlags : byte {
    JubChainFlags_None = 0,
    JubChainFlags_Masked = 1,
    JubChainFlags_Reversed = 2,
};

struct ChainPointerStruct {
    Int32 Count;
    byte Type;
    byte Flags;
    UInt16 Reserved;
    Int32 VertexIndex;
};
struct ChainPaddingStruct {
    float StartExtension;
    byte Type;
    byte Flags;
    UInt16 Reserved;
    float EndExtension;
};
struct ChainOffsetStruct {
    float Offset;
    byte Type;
    byte Flags;
    UInt16 Reserved;
    UInt32 Reserved1;
};
// One of the three forms, told apart by Type (JubChainType) at the same place in each.
union ChainStruct {
    ChainPointerStruct VertexPointer;
    ChainPaddingStruct Padding;
    ChainOffsetStruct Offset;
};

static_assert(sizeof(JubTileIndexStruct) == 32);
static_assert(sizeof(TilePointerStruct) == 16 && offsetof(TilePointerStruct, Offset) == 8);
static_assert(sizeof(JubQuadTreeNodeHeader) == 20 && offsetof(JubQuadTreeNodeHeader, layerCount) == 16);
static_assert(sizeof(JubQuadTreeTileKey) == 8);
static_assert(sizeof(VectorTileHeaderStruct) == 40 &&
              offsetof(VectorTileHeaderStruct, m_objectTableOffset) == 4 &&
              offsetof(VectorTileHeaderStruct, m_soundingTablesOffset) == 24 &&
              offsetof(VectorTileHeaderStruct, m_endOfTablesOffset) == 36);
static_assert(sizeof(VectorObjectStruct) == 12 && offsetof(VectorObjectStruct, GeometryType) == 11);
static_assert(sizeof(TextHintStruct) == 8);
static_assert(sizeof(Vertex8) == 2 && sizeof(Vertex16) == 4 && sizeof(Vertex32) == 8);
static_assert(sizeof(Sounding8) == 6 && offsetof(Sounding8, Depth) == 2);
static_assert(sizeof(Sounding16) == 8 && offsetof(Sounding16, Depth) == 4);
static_assert(sizeof(Sounding32) == 12 && offsetof(Sounding32, Depth) == 8);
static_assert(sizeof(RingStruct) == 8);
static_assert(sizeof(ChainStruct) == 12 && offsetof(ChainPointerStruct, Type) == 4 &&
              offsetof(ChainPointerStruct, VertexIndex) == 8 &&
              offsetof(ChainPaddingStruct, EndExtension) == 8 && offsetof(ChainOffsetStruct, Reserved1) == 8);

}  // namespace JubLib
