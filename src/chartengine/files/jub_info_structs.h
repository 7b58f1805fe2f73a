#pragma once
// The stored records that head the information blocks and some special tables: layer records
// (1027), the layer z-order table (1030), embedded files (1792, 1793), the ENC attribute
// enumerations (800) and the contour interval tables (781). Each stores its own size first, so
// that the format can grow. Reading constructors throw JubException with the record's text, by
// value.

#include <stddef.h>

#include "chartengine/files/jub_record_read.h"

namespace JubLib {

enum JubLayerType : byte {
    JubLayerType_Unknown = 0,
    JubLayerType_Vector = 1,
    JubLayerType_Raster = 2,
    JubLayerType_ENC = 3,
};

// The start of one layer record; the layer's tile coverage map of TileCoverageSize bytes follows
// the stored header. The Index fields refer to the layer dictionary (1028).
struct JubLayerInfoHeader {
    UInt16 HeaderSize = 0;
    byte LayerType = 0;  // JubLayerType
    byte Revision = 0;
    UInt32 Flags = 0;  // JubLayerInfoFlags
    Guid UUID;
    UInt32 LayerIdIndex = 0;
    UInt32 LayerVersionIndex = 0;
    UInt32 NameIndex = 0;
    UInt32 DescriptionIndex = 0;
    float ZOrder = 0.0f;
    Int32 TileCoverageSize = 0;
    UInt32 LayerZOrders = 0;
    byte ZoomRangeMin = 0;
    byte ZoomRangeMax = 0;
    UInt16 reserved = 0;
    UInt32 DefaultZOrderNameIndex = 0;

    JubLayerInfoHeader() = default;
    // Throws "Error reading layer info header".
    explicit JubLayerInfoHeader(const JubQDevicePtr& device);
    // Size-first (see ReadSizeFirst): fields the stored record lacks read zero.
    bool Read(const JubQDevicePtr& device);
};

// The start of the layer z-order block; Count entries of JubLayerZOrderEntrySize bytes follow from
// JubLayerZOrderHeaderSize on.
struct JubLayerZOrderHeaderStruct {
    UInt16 JubLayerZOrderHeaderSize = 0;
    UInt16 JubLayerZOrderEntrySize = 0;
    UInt16 Count = 0;
    UInt16 Reserved = 0;

    JubLayerZOrderHeaderStruct() = default;
    // Throws "Error reading layer info header", the layer header's text.
    explicit JubLayerZOrderHeaderStruct(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};

// The start of an embedded files block: named files with a file index and two dictionaries.
struct JubEmbeddedFilesHeaderStruct {
    UInt16 HeaderSize = 0;
    UInt16 Language = 0;  // DictionaryLanguage
    Int32 ColorPaletteId = 0;
    Int32 Count = 0;
    UInt32 IndexStart = 0;
    UInt32 FileNameDictionaryStart = 0;
    UInt32 ContentDictionaryStart = 0;

    JubEmbeddedFilesHeaderStruct() = default;
    // Throws "Error reading embedded files header".
    explicit JubEmbeddedFilesHeaderStruct(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};

// The start of the enumeration block (800).
struct JubEnumCollectionHeaderStruct {
    Int32 JubEnumCollectionHeaderSize = 0;
    Int32 JubEnumHeaderSize = 0;  // stored size of each enumeration header
    Int32 Count = 0;              // enumerations

    JubEnumCollectionHeaderStruct() = default;
    // Throws "Error reading JubEnumCollectionHeader".
    explicit JubEnumCollectionHeaderStruct(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};

// One enumeration: its value table of Count dictionary indexes lies at Offset in the payload.
struct JubEnumHeaderStruct {
    UInt32 NameDictionaryIndex = 0xFFFFFFFF;
    UInt32 DescriptionDictionaryIndex = 0xFFFFFFFF;
    Int32 Count = 0;
    Int32 Offset = -1;

    JubEnumHeaderStruct() = default;
    // Throws "Error reading JubEnumHeaderStruct".
    JubEnumHeaderStruct(const JubQDevicePtr& device, Int32 recordSize);
    bool Read(const JubQDevicePtr& device, Int32 recordSize);
};

// The start of the contour intervals block; Count sets follow from its stored size on, each a set
// header of JubContourIntervalSetHeaderSize bytes and its intervals of JubIntervalSize bytes.
struct JubContourIntervalSetCollectionHeaderStruct {
    Int32 JubContourIntervalSetCollectionHeaderSize = 0;
    Int32 JubContourIntervalSetHeaderSize = 0;
    Int32 JubIntervalSize = 0;
    Int32 Count = 0;

    JubContourIntervalSetCollectionHeaderStruct() = default;
    // Throws "Error reading JubContourIntervalSetCollectionHeaderStruct".
    explicit JubContourIntervalSetCollectionHeaderStruct(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};

enum JubDepthUnits : byte {
    JubDepthUnits_Feet = 0,
    JubDepthUnits_Meters = 1,
    JubDepthUnits_Fathoms = 2,
};

// One interval set, valid for a range of levels.
struct JubContourIntervalSetHeaderStruct {
    byte Units = JubDepthUnits_Meters;  // JubDepthUnits
    byte reserved[3] = {0, 0, 0};
    Int32 MinLevel = -1;
    Int32 MaxLevel = -1;
    JubDepthStruct ShallowDepth{JubDepthInvalid};
    Int32 Count = 0;  // intervals that follow

    JubContourIntervalSetHeaderStruct() = default;
    // Throws "Error reading JubContourIntervalSetHeaderStruct".
    JubContourIntervalSetHeaderStruct(const JubQDevicePtr& device, Int32 recordSize);
    bool Read(const JubQDevicePtr& device, Int32 recordSize);
};

struct JubContourIntervalStruct {
    JubDepthStruct MinDepth{JubDepthInvalid};
    JubDepthStruct MaxDepth{JubDepthInvalid};
    JubDepthStruct Interval{JubDepthInvalid};

    JubContourIntervalStruct() = default;
    // Throws "Error reading JubContourIntervalStruct".
    JubContourIntervalStruct(const JubQDevicePtr& device, Int32 recordSize);
    bool Read(const JubQDevicePtr& device, Int32 recordSize);
};

static_assert(sizeof(JubLayerInfoHeader) == 60 && offsetof(JubLayerInfoHeader, UUID) == 8 &&
              offsetof(JubLayerInfoHeader, ZOrder) == 40 &&
              offsetof(JubLayerInfoHeader, ZoomRangeMin) == 52 &&
              offsetof(JubLayerInfoHeader, DefaultZOrderNameIndex) == 56);
static_assert(sizeof(JubLayerZOrderHeaderStruct) == 8);
static_assert(sizeof(JubEmbeddedFilesHeaderStruct) == 24 &&
              offsetof(JubEmbeddedFilesHeaderStruct, ContentDictionaryStart) == 20);
static_assert(sizeof(JubEnumCollectionHeaderStruct) == 12 && sizeof(JubEnumHeaderStruct) == 16);
static_assert(sizeof(JubContourIntervalSetCollectionHeaderStruct) == 16);
static_assert(sizeof(JubContourIntervalSetHeaderStruct) == 20 &&
              offsetof(JubContourIntervalSetHeaderStruct, ShallowDepth) == 12);
static_assert(sizeof(JubContourIntervalStruct) == 12);

}  // namespace JubLib
