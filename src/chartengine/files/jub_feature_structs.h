#pragma once
// The stored records of the feature tables and feature definitions: feature and attribute
// records, the feature definition header and the vector source header. Layouts as stored, read in
// place; reading constructors throw JubException with the record's text.

#include <stddef.h>

#include "chartengine/files/jub_record_read.h"

namespace JubLib {

// One record of a feature table (513, 529) or of a tile's own feature table.
struct JubFeatureStruct {
    UInt32 m_vectorSourceIndex = 0xFFFFFFFF;  // the feature's definition
    UInt32 m_attributeOffset = 0xFFFFFFFF;    // its attribute values in the feature values

    JubFeatureStruct() = default;
    // Throws "Error reading Attribute." (the attribute record's text).
    explicit JubFeatureStruct(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};

// An attribute's kind: value type in bits 0 to 3, usage in bits 8 to 14, bit 15 an ENC (S-57)
// attribute. The four list kinds are whole flag words.
enum JubAttributeFlag : UInt16 {
    JubAttributeFlag_None = 0,
    JubAttributeFlag_String = 1,
    JubAttributeFlag_Integer = 2,
    JubAttributeFlag_Int64 = 3,
    JubAttributeFlag_Single = 4,
    JubAttributeFlag_Double = 5,
    JubAttributeFlag_ValueType = 0x000F,
    JubAttributeFlag_TypeMask = 0x000F,
    JubAttributeFlag_Color = 0x0102,
    JubAttributeFlag_Point = 0x0202,
    JubAttributeFlag_Line = 0x0302,
    JubAttributeFlag_Area = 0x0402,
    JubAttributeFlag_Text = 0x0502,
    JubAttributeFlag_JubDepth = 0x0602,  // 0.1 mm
    JubAttributeFlag_Depth = 0x0604,     // metres
    JubAttributeFlag_JubHeight = 0x0702,
    JubAttributeFlag_Height = 0x0704,
    JubAttributeFlag_Distance = 0x0804,
    JubAttributeFlag_Speed = 0x0904,
    JubAttributeFlag_Direction = 0x0A04,
    JubAttributeFlag_Description = 0x0B01,
    JubAttributeFlag_TextLabel = 0x0C01,
    JubAttributeFlag_Name = 0x0D01,
    JubAttributeFlag_AttachmentName = 0x0E01,
    JubAttributeFlag_JubShallowDepth = 0x0F02,
    JubAttributeFlag_ShallowDepth = 0x0F04,
    JubAttributeFlag_JubDeepDepth = 0x1002,
    JubAttributeFlag_DeepDepth = 0x1004,
    JubAttributeFlag_CompilationScale = 0x1102,
    JubAttributeFlag_EncCellName = 0x1201,
    JubAttributeFlag_ObjectIndex = 0x1302,
    JubAttributeFlag_ByteList32 = 0x1502,
    JubAttributeFlag_ByteList64 = 0x1503,
    JubAttributeFlag_NibbleList32 = 0x1602,
    JubAttributeFlag_NibbleList64 = 0x1603,
    JubAttributeFlag_DepthSources = 0x1702,
    JubAttributeFlag_HazardJubDepth = 0x1802,
    JubAttributeFlag_HazardDepth = 0x1804,
    JubAttributeFlag_UsageMask = 0x7F00,
    JubAttributeFlag_EncAttribute = 0x8000,
};

enum JubAttributeProcessingFlag : byte {
    JubAttributeProcessingFlag_None = 0,
    JubAttributeProcessingFlag_Popup = 1,
    JubAttributeProcessingFlag_ExcludeFromQueries = 2,
};

// One attribute of a feature definition's schema.
struct JubAttributeStruct {
    UInt32 NameIndex = 0;
    UInt16 Flags = 0;  // JubAttributeFlag: value type in bits 0 to 3, usage in bits 8 to 14
    byte ValueSize = 0;
    byte ProcessingFlags = 0;  // JubAttributeProcessingFlag

    JubAttributeStruct() = default;
    // Throws "Error reading Attribute.".
    explicit JubAttributeStruct(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};

enum JubQueryFlags : byte {
    JubQueryFlags_None = 0,
    JubQueryFlags_ChartInfo = 1,
    JubQueryFlags_FindNearest = 2,
    JubQueryFlags_CursorSnap = 4,
    JubQueryFlags_All = 255,
};

enum JubRenderFlags : byte {
    JubRenderFlags_None = 0,
    JubRenderFlags_DepthFilter = 1,
};

enum JubFeatureDefinitionFlags : byte {
    JubFeatureDefinitionFlags_ENC_Group1_Land = 1,
    JubFeatureDefinitionFlags_ENC_Group1_Water = 2,
    JubFeatureDefinitionFlags_ENC_Group1_Structures = 4,
};

// The header of one feature definition (515, 528); AttributesSize / 8 attribute records and then
// S52SymbologyCount S-52 instruction records follow it. Its first field is its stored size.
struct JubFeatureDefinitionHeaderStruct {
    UInt16 HeaderSize = 72;
    UInt16 AttributesSize = 0;
    UInt32 NameIndex = 0;
    UInt32 AttributionIndex = 0;
    float Priority = 0.0f;
    Int32 FeatureType = 0;  // JubFeatureTypes
    Int32 PointDefinitionIndex = 0;
    Int32 LineDefinitionIndex = 0;
    Int32 AreaDefinitionIndex = 0;
    sbyte MinLevel = -1;
    sbyte MaxLevel = -1;
    byte QueryFlags = 0;  // JubQueryFlags
    byte S52SymbologyCount = 0;
    UInt32 Categories = 0;
    Int32 FeatureNameIndex = -1;
    float ZOrder = 0.0f;
    // A header stored too short to hold these has no hazard definitions, no render flags and no
    // object class.
    Int32 HazardPointDefinitionIndex = -1;
    Int32 HazardLineDefinitionIndex = -1;
    Int32 HazardAreaDefinitionIndex = -1;
    byte RenderFlags = 0;             // JubRenderFlags
    byte FeatureDefinitionFlags = 0;  // JubFeatureDefinitionFlags
    UInt16 SourceId = 0xFFFF;         // for ENC definitions the S-57 object class code
    UInt32 FindNearestCategories = 0;
    UInt32 DataCreditIndex = 0xFFFFFFFF;

    JubFeatureDefinitionHeaderStruct() = default;
    // Defaults, then Read; throws "Error reading Feature Definition Header.".
    explicit JubFeatureDefinitionHeaderStruct(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};

// The header of a vector source (512): the first five fields of the feature definition header.
struct JubVectorSourceHeaderStruct {
    UInt16 HeaderSize = 0;
    UInt16 AttributesSize = 0;
    UInt32 NameIndex = 0;
    UInt32 AttributionIndex = 0;
    float Priority = 0.0f;

    JubVectorSourceHeaderStruct() = default;
    // A tolerant read of headerSize stored bytes; throws "Error reading Vector Source Header.".
    JubVectorSourceHeaderStruct(const JubQDevicePtr& device, Int64 headerSize);
};

static_assert(sizeof(JubFeatureStruct) == 8);
static_assert(sizeof(JubAttributeStruct) == 8 && offsetof(JubAttributeStruct, ValueSize) == 6);
static_assert(sizeof(JubFeatureDefinitionHeaderStruct) == 72 &&
              offsetof(JubFeatureDefinitionHeaderStruct, MinLevel) == 32 &&
              offsetof(JubFeatureDefinitionHeaderStruct, Categories) == 36 &&
              offsetof(JubFeatureDefinitionHeaderStruct, HazardPointDefinitionIndex) == 48 &&
              offsetof(JubFeatureDefinitionHeaderStruct, RenderFlags) == 60 &&
              offsetof(JubFeatureDefinitionHeaderStruct, SourceId) == 62 &&
              offsetof(JubFeatureDefinitionHeaderStruct, DataCreditIndex) == 68);
static_assert(sizeof(JubVectorSourceHeaderStruct) == 16);

}  // namespace JubLib
