#pragma once
// The stored records of a chart's symbols and S-52 presentation data: the vector symbol table
// (779), the ENC SVG symbol, line and pattern tables (785 to 787), the ENC mariner settings (792)
// and the S-52 instruction records after each feature definition. Reading constructors throw
// JubException with the record's text.

#include <stddef.h>

#include "chartengine/files/jub_record_read.h"

namespace JubLib {

enum JubVectorSymbolType : byte {
    JubVectorSymbolType_Unknown = 0,
    JubVectorSymbolType_Point = 1,
    JubVectorSymbolType_Line = 2,
    JubVectorSymbolType_Area = 3,
};

// The start of the vector symbol table block; records of RecordSize bytes follow from HeaderSize
// to the end of the payload. Its first field is its stored size.
struct JubVectorSymbolTableHeaderStruct {
    Int32 HeaderSize = 0;
    UInt32 ThemeNameIndex = 0;
    byte RecordSize = 0;
    byte VectorSymbolType = 0;  // JubVectorSymbolType
    Int16 Reserved = 0;

    JubVectorSymbolTableHeaderStruct() = default;
    // Throws "Error reading JubVectorSymbolTableHeaderStruct".
    explicit JubVectorSymbolTableHeaderStruct(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};

struct JubVectorSymbolRecordStruct {
    UInt32 NameIndex = 0xFFFFFFFF;  // the name point and line definitions refer to
    UInt32 SvgIndex = 0xFFFFFFFF;   // the symbol's SVG text

    JubVectorSymbolRecordStruct() = default;
    // Throws "Error reading vector symbol record".
    JubVectorSymbolRecordStruct(const JubQDevicePtr& device, Int32 recordSize);
    bool Read(const JubQDevicePtr& device, Int32 recordSize);
};

// The start of an ENC SVG symbol, line or pattern block; EncSvgSymbolStruct records follow it from
// HeaderSize to the end of the payload. One table per S-52 colour palette.
struct EncSvgSymbolTableStruct {
    Int32 HeaderSize = 8;
    byte EncColorPalette = 255;  // EncColorPaletteId; 255 none
    byte reserved1 = 0;
    UInt16 reserved2 = 0;

    EncSvgSymbolTableStruct() = default;
    // Throws "Error reading ENC SVG symbol table", at once for a null device.
    explicit EncSvgSymbolTableStruct(const JubQDevicePtr& device);
    // A stored HeaderSize up to 8 fills that much of the record; a longer one is skipped, and a
    // failed skip fails. Sizes below the size field itself (negative ones among them) fail.
    bool Read(const JubQDevicePtr& device);
};

struct EncSvgSymbolStruct {
    UInt32 NameIndex = 0xFFFFFFFF;  // the S-52 name
    UInt32 SvgIndex = 0xFFFFFFFF;   // in the ENC SVG dictionary
    UInt32 Flags = 0;               // EncSvgSymbolFlags
    float ScaleFactor = 1.0f;
    Int16 PivotX = 0;
    Int16 PivotY = 0;
    Int16 BoundingBoxX = 0;
    Int16 BoundingBoxY = 0;
    Int16 BoundingBoxWidth = 0;
    Int16 BoundingBoxHeight = 0;
    Int16 MinimumSpacingDistance = 0;
    Int16 MaximumSpacingDistance = 0;

    EncSvgSymbolStruct() = default;
    // Throws "Error reading ENC SVG symbol information".
    explicit EncSvgSymbolStruct(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};

// The mariner's parameters of the ENC display as the chart stores them. The default record holds
// the values below; the reading constructors start from zero instead, so a shorter stored record
// reads zero in the fields it lacks.
struct EncMarinerSettingsStruct {
    UInt16 DataSize = 36;
    UInt16 reserved = 0;
    UInt32 Flags = 2;  // JubMarinerSettingsFlags
    float SAFETY_DEPTH = 30.0f;
    float SHALLOW_CONTOUR = 2.0f;
    float SAFETY_CONTOUR = 30.0f;
    float DEEP_CONTOUR = 30.0f;
    float DISTANCE_TAGS = 0.0f;
    float TIME_TAGS = 0.0f;
    float LightsNominalRange = 9.0f;

    EncMarinerSettingsStruct() = default;
    // Throws "Error reading ENC Mariner setting".
    explicit EncMarinerSettingsStruct(const JubQDevicePtr& device);
    // Only the 2-byte DataSize.
    bool ReadDataSize(const JubQDevicePtr& device);
    // Size-first: DataSize, then the rest of a record of DataSize bytes, at most this version's. The
    // excess of a longer record is not skipped: the device stays after the 36th byte. A DataSize
    // below 2 fails.
    bool Read(const JubQDevicePtr& device);
};

enum JubS52SymbologyCommand : byte {
    JubS52SymbologyCommand_Unknown = 0,
    JubS52SymbologyCommand_AreaColor = 1,
    JubS52SymbologyCommand_AreaPattern = 2,
    JubS52SymbologyCommand_SimpleLine = 3,
    JubS52SymbologyCommand_ComplexLine = 4,
    JubS52SymbologyCommand_Symbol = 5,
    JubS52SymbologyCommand_NumericText = 6,
    JubS52SymbologyCommand_Text = 7,
    JubS52SymbologyCommand_ConditionalSymbology = 8,
    // The same commands named after the S-52 presentation instructions.
    JubS52SymbologyCommand_Uknown = 0,
    JubS52SymbologyCommand_AC = 1,
    JubS52SymbologyCommand_AP = 2,
    JubS52SymbologyCommand_LS = 3,
    JubS52SymbologyCommand_LC = 4,
    JubS52SymbologyCommand_SY = 5,
    JubS52SymbologyCommand_TE = 6,
    JubS52SymbologyCommand_TX = 7,
    JubS52SymbologyCommand_CS = 8,
};

// One S-52 presentation instruction of a feature definition.
struct JubS52SymbologyStruct {
    byte Command = 0;  // JubS52SymbologyCommand
    byte Reserved1 = 0;
    UInt16 Reserved2 = 0;
    UInt32 InstructionIndex = 0;  // the instruction's text in the ENC dictionary

    JubS52SymbologyStruct() = default;
    // Throws "Error reading S-52 symbology instruction".
    explicit JubS52SymbologyStruct(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};

static_assert(sizeof(JubVectorSymbolTableHeaderStruct) == 12 &&
              offsetof(JubVectorSymbolTableHeaderStruct, RecordSize) == 8);
static_assert(sizeof(JubVectorSymbolRecordStruct) == 8);
static_assert(sizeof(EncSvgSymbolTableStruct) == 8 && offsetof(EncSvgSymbolTableStruct, reserved2) == 6);
static_assert(sizeof(EncSvgSymbolStruct) == 32 && offsetof(EncSvgSymbolStruct, PivotX) == 16 &&
              offsetof(EncSvgSymbolStruct, MaximumSpacingDistance) == 30);
static_assert(sizeof(EncMarinerSettingsStruct) == 36 &&
              offsetof(EncMarinerSettingsStruct, SAFETY_DEPTH) == 8 &&
              offsetof(EncMarinerSettingsStruct, LightsNominalRange) == 32);
static_assert(sizeof(JubS52SymbologyStruct) == 8);

}  // namespace JubLib
