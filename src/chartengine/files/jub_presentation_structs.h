#pragma once
// The stored records of a chart's presentation (blocks 769 to 777): definition block headers,
// text, point, line and area definitions, line patterns, the icon texture map and the vector
// options. Each block header gives the stored size of the records after it, which are read
// tolerantly. Reading constructors throw JubException with the record's text.
//
// Colour, icon, text and pattern indexes refer to the presentation's tables; a negative index
// (0xFFFF, 0xFFFFFFFF in unsigned fields) means none.

#include <stddef.h>

#include <QtCore/QByteArray>

#include "chartengine/files/jub_record_read.h"

namespace JubLib {

// The 8-byte header of the point (771), line (772) and area (773) definition blocks and of the
// vector options block (774), read with a given stored size (the presentation gives 8).
template <const char* Text>
struct JubDefinitionBlockHeader {
    Int32 HeaderSize = 0;
    Int32 DefinitionSize = 0;  // stored size of each definition that follows

    JubDefinitionBlockHeader() = default;
    // Throws the record's text.
    JubDefinitionBlockHeader(const JubQDevicePtr& device, Int64 headerSize) {
        ReadOrThrow(Read(device, headerSize), Text);
    }
    bool Read(const JubQDevicePtr& device, Int64 headerSize) { return ReadStruct(*this, headerSize, device); }
};

extern const char JubPointDefinitionBlockHeaderText[];
extern const char JubLineDefinitionBlockHeaderText[];
extern const char JubAreaDefinitionBlockHeaderText[];
typedef JubDefinitionBlockHeader<JubPointDefinitionBlockHeaderText> JubPointDefinitionBlockHeaderStruct;
typedef JubDefinitionBlockHeader<JubLineDefinitionBlockHeaderText> JubLineDefinitionBlockHeaderStruct;
typedef JubDefinitionBlockHeader<JubAreaDefinitionBlockHeaderText> JubAreaDefinitionBlockHeaderStruct;

struct VectorOptionsBlockHeaderStruct {
    Int32 HeaderSize = 0;
    Int32 VectorOptionsSize = 0;  // stored size of the one options record that follows

    VectorOptionsBlockHeaderStruct() = default;
    // Throws "Error reading Vector Options Block Header.".
    VectorOptionsBlockHeaderStruct(const JubQDevicePtr& device, Int64 headerSize);
    bool Read(const JubQDevicePtr& device, Int64 headerSize);
};

// The start of the text definitions block (776).
struct JubTextDefinitionBlockHeaderStruct {
    Int32 HeaderSize = 0;
    UInt32 ThemeNameIndex = 0xFFFFFFFF;
    Int32 TextDefinitionSize = 0;  // stored size of each text definition

    JubTextDefinitionBlockHeaderStruct() = default;
    // All throw "Error reading Text Definition Block Header.". With a given stored size:
    JubTextDefinitionBlockHeaderStruct(const JubQDevicePtr& file, Int64 headerSize);
    // With the stored size peeked from the first field:
    explicit JubTextDefinitionBlockHeaderStruct(JubQBufferPtr buffer);
    // From an array that must hold headerSize bytes; never read past its end.
    JubTextDefinitionBlockHeaderStruct(const QByteArray& data, Int64 headerSize);
    bool Read(const JubQDevicePtr& device, Int64 headerSize);
};

enum JubTextLayoutType : byte {
    JubTextLayoutType_Point = 0,
    JubTextLayoutType_Line = 1,
    JubTextLayoutType_Splined = 2,
    JubTextLayoutType_Polygon = 3,
};

enum JubTextJustificationType : byte {
    JubTextJustificationType_Left = 0,
    JubTextJustificationType_Centered = 1,
    JubTextJustificationType_Right = 2,
};

enum JubTextStyle : byte {
    JubTextStyle_Light = 0,
    JubTextStyle_Normal = 1,
    JubTextStyle_DemiBold = 2,
    JubTextStyle_Bold = 3,
    JubTextStyle_Black = 4,
    JubTextStyle_WeightMask = 7,
    JubTextStyle_Italic = 16,
    JubTextStyle_Underline = 32,
    JubTextStyle_Overline = 64,
    JubTextStyle_Brevan = 128,
};

// One text style. The last three fields came later; a definition stored shorter than 24 bytes
// reads zero in the fields it lacks.
struct JubTextDefinitionStruct {
    Int32 QuilletFont = 0;
    Int16 ColorIndex = 0;
    Int16 BackgroundColorIndex = 0;
    Int16 BackgroundOutlineColorIndex = 0;
    Int16 OutlineColorIndex = 0;
    byte OutlineThickness = 0;
    byte Background = 0;
    byte BackgroundPadding = 0;
    byte BackgroundOutlineThickness = 0;
    byte BackgroundTransparency = 0;
    byte TextType = 0;           // JubTextLayoutType
    byte TextJustification = 0;  // JubTextJustificationType
    byte UpperCase = 0;
    sbyte HorizontalOffset = 0;
    sbyte VerticalOffset = 0;
    sbyte MinLevel = 0;
    sbyte MaxLevel = 0;
    Int16 BrevanFontSize = 0;
    sbyte FontSpacing = 0;
    byte FontStyle = 0;  // JubTextStyle

    JubTextDefinitionStruct() = default;
    // Throws "Error reading Text Definition.".
    JubTextDefinitionStruct(const JubQDevicePtr& device, Int32 definitionSize);
    bool Read(const JubQDevicePtr& device, Int32 definitionSize);
};

enum JubPointFlags : UInt32 {
    JubPointFlags_ORIENTATION_SCREEN_UP = 0,
    JubPointFlags_ORIENTATION_NORTH_UP = 1,
    JubPointFlags_ORIENTATION_DIRECTION_UP = 2,
    JubPointFlags_ORIENTATION_CONDITIONAL = 4,
    JubPointFlags_ORIENTATION_MASK = 15,
    JubPointFlags_LINK_TEXT = 16,
    JubPointFlags_SNAP_TO = 32,
    JubPointFlags_USE_SVG_ICON = 64,
};

struct JubPointDefinitionStruct {
    Int32 TextIndex = -1;
    Int32 IconIndex = -1;
    Int32 Flags = 0;  // JubPointFlags
    Int32 DisplayNameIndex = -1;
    Int32 VectorSymbolNameIndex = -1;

    JubPointDefinitionStruct() = default;
    // Throws "Error reading Point Definition.".
    JubPointDefinitionStruct(const JubQDevicePtr& device, Int32 definitionSize);
    bool Read(const JubQDevicePtr& device, Int32 definitionSize);

    bool LinkTextAndIcon() const { return Flags & JubPointFlags_LINK_TEXT; }
    bool HasText() const { return TextIndex >= 0; }
    // An icon index with the SVG flag set is neither kind of icon.
    bool HasIcon() const { return IconIndex >= 0 && !(Flags & JubPointFlags_USE_SVG_ICON); }
    bool HasSvgIcon() const { return IconIndex < 0 && (Flags & JubPointFlags_USE_SVG_ICON); }
    bool HasDisplayName() const { return DisplayNameIndex >= 0; }
    bool HasVectorSymbolNameIndex() const { return VectorSymbolNameIndex >= 0; }
    bool isOrientationScreenUp() const { return (Flags & JubPointFlags_ORIENTATION_MASK) == 0; }
    bool isOrientationNorthUp() const { return (Flags & JubPointFlags_ORIENTATION_MASK) == 1; }
    bool isOrientationDirectionUp() const { return (Flags & JubPointFlags_ORIENTATION_MASK) == 2; }
};

enum JubLineDefintionFlags : UInt16 {
    JubLineDefinitionFlags_BackgroundPattern = 1,
    JubLineDefinitionFlags_All = 0xFFFF,
};

struct JubLineDefinitionStruct {
    Int32 TextIndex = -1;
    Int32 ColorIndex = -1;
    Int32 Thickness = 0;
    Int32 BackgroundColorIndex = -1;
    Int32 BackgroundThickness = 0;
    UInt16 LinePatternIndex = 0xFFFF;
    UInt16 Flags = 0;  // JubLineDefintionFlags
    UInt16 BackgroundPatternIndex = 0xFFFF;
    byte NativeLevel = 0;
    byte Reserved = 0;
    Int32 DisplayNameIndex = -1;
    UInt32 VectorPatternNameIndex = 0xFFFFFFFF;
    UInt32 NameIndex = 0xFFFFFFFF;

    JubLineDefinitionStruct() = default;
    // Throws "Error reading Line Definition.".
    JubLineDefinitionStruct(const JubQDevicePtr& device, Int32 definitionSize);
    bool Read(const JubQDevicePtr& device, Int32 definitionSize);

    bool HasForeground() const { return Thickness >= 1 && ColorIndex >= 0; }
    bool HasBackground() const { return BackgroundThickness >= 1 && BackgroundColorIndex >= 0; }
    bool HasText() const { return TextIndex >= 0; }
    bool HasLinePattern() const { return LinePatternIndex != 0xFFFF; }
    bool HasDisplayName() const { return DisplayNameIndex >= 0; }
    bool HasNativeLevel() const { return NativeLevel != 0; }
    bool HasVectorPatternIndex() const { return VectorPatternNameIndex != 0xFFFFFFFF; }
    bool HasName() const { return NameIndex != 0xFFFFFFFF; }
};

struct JubAreaDefinitionStruct {
    Int32 TextIndex = -1;
    Int32 ColorIndex = -1;
    Int32 DisplayNameIndex = -1;

    JubAreaDefinitionStruct() = default;
    // Throws "Error reading Area Definition.".
    JubAreaDefinitionStruct(const JubQDevicePtr& device, Int32 definitionSize);
    bool Read(const JubQDevicePtr& device, Int32 definitionSize);

    bool HasText() const { return TextIndex >= 0; }
    bool HasDisplayName() const { return DisplayNameIndex >= 0; }
};

enum JubLinePatternType : byte {
    JubLinePatternType_Solid = 0,
    JubLinePatternType_Dash = 1,
};

enum JubLinePatternFlags : byte {
    JubLinePatternFlags_None = 0,
};

// The start of one line pattern in the line patterns block (777); PatternSize bytes of pattern
// elements follow it from HeaderSize on.
struct JubLinePatternDefinitionHeaderStruct {
    byte HeaderSize = 0;
    byte Type = 0;   // JubLinePatternType
    byte Flags = 0;  // JubLinePatternFlags
    byte reserved = 0;
    Int32 PatternSize = 0;

    JubLinePatternDefinitionHeaderStruct() = default;
    // Throws "Error reading Line Pattern Header.".
    JubLinePatternDefinitionHeaderStruct(const JubQDevicePtr& device, Int64 headerSize);
    bool Read(const JubQDevicePtr& device, Int64 headerSize);

    bool IsDashed() const { return Type == JubLinePatternType_Dash; }
    bool IsSolid() const { return Type == JubLinePatternType_Solid; }
};

// One dash or gap of a dash pattern.
struct JubLinePatternDefinitionStruct {
    float PatternLength = 0.0f;

    JubLinePatternDefinitionStruct() = default;
    // Throws "Error reading Line Pattern Definition.".
    explicit JubLinePatternDefinitionStruct(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};

// The start of the icon texture map block (769); IconCount texture cells follow it.
struct TextureMapHeaderStruct {
    UInt32 ThemeNameIndex = 0xFFFFFFFF;
    Int32 IconCount = 0;

    TextureMapHeaderStruct() = default;
    // Both throw "Error reading Texture Map Header."; the array must hold headerSize bytes and is
    // never read past its end.
    TextureMapHeaderStruct(const JubQDevicePtr& device, Int64 headerSize);
    TextureMapHeaderStruct(const QByteArray& data, Int64 headerSize);
    bool Read(const JubQDevicePtr& device, Int64 headerSize);
};

// Where one icon lies in the texture image, in pixels.
struct TextureInfoStruct {
    Int32 OriginX = 0;
    Int32 OriginY = 0;
    Int32 Width = 0;
    Int32 Height = 0;
    float DeltaX = 0.0f;
    float DeltaY = 0.0f;

    TextureInfoStruct() = default;
    // Throws "Error reading Texture Info.".
    explicit TextureInfoStruct(const JubQDevicePtr& device);
    bool Read(const JubQDevicePtr& device);
};

// The chart-wide vector options.
struct JubVectorOptionsStruct {
    Int32 BackgroundColorIndex = -1;
    Int32 SoundingRadius = 0;
    UInt32 QueryThemeName = 0xFFFFFFFF;
    Int32 SoundingTextIndex = -1;
    Int32 DefaultTextIndex = -1;

    JubVectorOptionsStruct() = default;
    // Throws "Error reading Vector Options.".
    JubVectorOptionsStruct(const JubQDevicePtr& device, Int32 structSize);
    bool Read(const JubQDevicePtr& device, Int32 structSize);
};

static_assert(sizeof(JubPointDefinitionBlockHeaderStruct) == 8 &&
              sizeof(VectorOptionsBlockHeaderStruct) == 8);
static_assert(sizeof(JubTextDefinitionBlockHeaderStruct) == 12);
static_assert(sizeof(JubTextDefinitionStruct) == 28 &&
              offsetof(JubTextDefinitionStruct, OutlineThickness) == 12 &&
              offsetof(JubTextDefinitionStruct, HorizontalOffset) == 20 &&
              offsetof(JubTextDefinitionStruct, BrevanFontSize) == 24 &&
              offsetof(JubTextDefinitionStruct, FontStyle) == 27);
static_assert(sizeof(JubPointDefinitionStruct) == 20);
static_assert(sizeof(JubLineDefinitionStruct) == 40 &&
              offsetof(JubLineDefinitionStruct, LinePatternIndex) == 20 &&
              offsetof(JubLineDefinitionStruct, NativeLevel) == 26 &&
              offsetof(JubLineDefinitionStruct, DisplayNameIndex) == 28 &&
              offsetof(JubLineDefinitionStruct, NameIndex) == 36);
static_assert(sizeof(JubAreaDefinitionStruct) == 12);
static_assert(sizeof(JubLinePatternDefinitionHeaderStruct) == 8 &&
              sizeof(JubLinePatternDefinitionStruct) == 4);
static_assert(sizeof(TextureMapHeaderStruct) == 8 && sizeof(TextureInfoStruct) == 24);
static_assert(sizeof(JubVectorOptionsStruct) == 20);

}  // namespace JubLib
