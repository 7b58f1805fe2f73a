#pragma once
// The ENC SVG point symbols, line styles or area patterns of one colour palette (blocks 785 to
// 787): per S-52 name its SVG document in the dictionary and its drawing geometry.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <map>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_dictionary.h"
#include "chartengine/files/jub_symbol_structs.h"

namespace JubLib {

class JubFileSource;
typedef byte EncColorPaletteId;

// The palettes a chart's symbol blocks are drawn for; a block of no palette says 255.
enum : EncColorPaletteId {
    EncColorPalette_Day = 1,
    EncColorPalette_Dusk = 2,
    EncColorPalette_Night = 3,
    EncColorPalette_None = 255,
};

// The bits of EncSvgSymbolStruct::Flags, as the chart writer stores them.
enum EncSvgSymbolFlags : UInt32 {
    EncSvgSymbolFlags_Vector = 1,
    EncSvgSymbolFlags_Raster = 2,
    EncSvgSymbolFlags_Staggered = 4,
    EncSvgSymbolFlags_ConstantSpacing = 8,
    EncSvgSymbolFlags_HasSvg = 16,
};

inline bool isVector(const EncSvgSymbolStruct& s) {
    return s.Flags & EncSvgSymbolFlags_Vector;
}
inline bool isRaster(const EncSvgSymbolStruct& s) {
    return s.Flags & EncSvgSymbolFlags_Raster;
}
inline bool isStaggered(const EncSvgSymbolStruct& s) {
    return s.Flags & EncSvgSymbolFlags_Staggered;
}
inline bool isConstantSpacing(const EncSvgSymbolStruct& s) {
    return s.Flags & EncSvgSymbolFlags_ConstantSpacing;
}
inline bool hasSvg(const EncSvgSymbolStruct& s) {
    return s.Flags & EncSvgSymbolFlags_HasSvg;
}

class JubEncSvgDefinition {
public:
    JubEncSvgDefinition() = default;

    // Reads one block of the given palette; a block of another palette adds nothing, a change of
    // palette empties the records first (names stay). Throws "This block is not the block you are
    // looking for...", "Error reading ENC SVG symbol table" and "Error reading ENC SVG symbol
    // information"; records read before a failure stay.
    void Add(JubBlockPtr block, unsigned short blockId, QSharedPointer<JubFileSource> fileSource,
             EncColorPaletteId colourPalette, JubDictionaryPtr dictionary);

    // By name index: "Name index not found!"; by name: "Name not found!" for an unknown name, the
    // empty record's field for a known name without a record of this palette.
    UInt32 SvgIndex(unsigned nameIndex) const { return record(nameIndex).SvgIndex; }
    UInt32 SvgIndex(const QString& name) const { return record(name).SvgIndex; }
    UInt32 Flags(unsigned nameIndex) const { return record(nameIndex).Flags; }
    UInt32 Flags(const QString& name) const { return record(name).Flags; }
    float ScaleFactor(unsigned nameIndex) const { return record(nameIndex).ScaleFactor; }
    float ScaleFactor(const QString& name) const { return record(name).ScaleFactor; }
#define JUB_ENC_SVG_FIELD(F)                                  \
    Int16 F(unsigned nameIndex) const {                       \
        return record(nameIndex).F;                           \
    }                                                         \
    Int16 F(const QString& name) const {                      \
        return record(name).F;                                \
    }                                                         \
    Int16 F(unsigned nameIndex, float encScaleFactor) const { \
        const EncSvgSymbolStruct& r = record(nameIndex);      \
        return scale(r.F, r.ScaleFactor, encScaleFactor);     \
    }
    JUB_ENC_SVG_FIELD(PivotX)
    JUB_ENC_SVG_FIELD(PivotY)
    JUB_ENC_SVG_FIELD(BoundingBoxX)
    JUB_ENC_SVG_FIELD(BoundingBoxY)
    JUB_ENC_SVG_FIELD(BoundingBoxWidth)
    JUB_ENC_SVG_FIELD(BoundingBoxHeight)
    JUB_ENC_SVG_FIELD(MinimumSpacingDistance)
    JUB_ENC_SVG_FIELD(MaximumSpacingDistance)
#undef JUB_ENC_SVG_FIELD

    // 0xFFFFFFFF for an unknown name.
    unsigned GetIndex(const QString& name) const {
        return m_symbolNameToIndexTable.value(name, 0xFFFFFFFFu);
    }
    // "Invalid index!" / "Invalid name".
    EncSvgSymbolStruct GetSymbolStruct(unsigned nameIndex) const;
    EncSvgSymbolStruct GetSymbolStruct(const QString& name) const;
    QList<unsigned> NameIndices() const;
    int Count() const {
        return (int)m_symbolTable.size();
    }
    EncColorPaletteId ColourPalette() const {
        return m_currentColourPalette;
    }
    QString toString() const;
    static bool checkBlockId(JubBlockPtr block, unsigned short blockId);
    // scaleFactor x value x encScaleFactor in single precision, truncated, low 16 bits kept.
    static Int16 scale(Int16 value, float scaleFactor, float encScaleFactor);

private:
    const EncSvgSymbolStruct& record(unsigned nameIndex) const;
    const EncSvgSymbolStruct& record(const QString& name) const;

    std::map<unsigned, EncSvgSymbolStruct> m_symbolTable;
    QHash<QString, unsigned> m_symbolNameToIndexTable;
    EncColorPaletteId m_currentColourPalette = 255;
};
typedef QSharedPointer<JubEncSvgDefinition> JubEncSvgDefinitionPtr;

}  // namespace JubLib
