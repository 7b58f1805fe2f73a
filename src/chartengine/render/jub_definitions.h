#pragma once
// The definition tables of plain chart features (blocks 771 to 773) and the dash patterns of
// lines (block 777). Each definitions block starts with an 8-byte header giving the stored size
// of a definition; records always start at offset 8. The blocks come from a card: a stored size
// below 1 and a pattern record that would not advance are refused with the table's read error, and
// colour indexes outside the colour table give no pen or brush.

#include <QtCore/QSharedPointer>
#include <QtCore/QVector>
#include <vector>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_presentation_structs.h"
#include "chartengine/render/jub_color_table.h"
#include "chartengine/render/jub_render_types.h"

namespace JubLib {

class JubLinePatternInterface {
public:
    virtual ~JubLinePatternInterface() = default;
    // Pattern `index` on the pen; an index the set does not hold leaves the pen as it is.
    virtual void SetPatternToPen(int index, QPen& pen) = 0;
};
typedef QSharedPointer<JubLinePatternInterface> JubLinePatternInterfacePtr;

// One dash pattern: lengths in pen widths, alternately dash and gap. An odd count is given twice
// so that the pen always receives pairs.
class JubLinePatternDash {
public:
    // Throws "Not a dash-line pattern." and "Invalid dash pattern. Needs to be even!" (a byte
    // count that is not a multiple of 4), and the length's read error.
    JubLinePatternDash(const JubLinePatternDefinitionHeaderStruct& header, const JubQBufferPtr& buffer,
                       qint64 offset);
    void SetPatternToPen(QPen& pen) const;
    const QVector<qreal>& DashPattern() const { return m_dashPatternPen; }

private:
    std::vector<JubLinePatternDefinitionStruct> m_dashPattern;
    QVector<qreal> m_dashPatternPen;
};
typedef QSharedPointer<JubLinePatternDash> JubLinePatternDashPtr;

class JubDashLinePatternDefinition : public JubLinePatternInterface {
public:
    // Throws "Not a line definition block", the header and length read errors, "Unknown
    // pattern." for a record of another type and "Error reading Line Pattern Header." for a
    // record whose header and dash bytes together do not move forward.
    explicit JubDashLinePatternDefinition(JubBlockPtr block);

    JubLinePatternDashPtr ParseSinglePatternDefinition(JubBlockPtr block, qint64 start, qint64& processed);
    void SetPatternToPen(int index, QPen& pen) override;

    int Count() const { return (int)m_linePatterns.size(); }
    bool IsSolid() const { return m_patternType == JubLinePatternType_Solid; }
    bool IsDashed() const { return m_patternType == JubLinePatternType_Dash; }
    bool IsFlagNone() const { return m_Flags == JubLinePatternFlags_None; }
    byte GetReserved() const { return m_reserved; }
    // Not offered: throw JubNotImplementedException "Not implemented yet!".
    JubLinePatternDashPtr at(int index) const;
    JubLinePatternDashPtr operator[](int index) const { return at(index); }

private:
    std::vector<JubLinePatternDashPtr> m_linePatterns;
    byte m_patternType = 0;
    byte m_Flags = 0;
    byte m_reserved = 0;
};
typedef QSharedPointer<JubDashLinePatternDefinition> JubDashLinePatternDefinitionPtr;

class JubAreaDefinition {
public:
    // Throws "Not a area definition block", "Error reading Area Definition Block Header." (also
    // for a stored size below 1) and "Error reading Area Definition.". Trailing bytes that do not
    // make a whole definition are ignored.
    explicit JubAreaDefinition(JubBlockPtr block);

    int Count() const { return (int)m_areaDefinitions.size(); }
    // Throw "Index is out of range.".
    JubAreaDefinitionStruct at(int index) const;
    JubAreaDefinitionStruct operator[](int index) const { return at(index); }
    // False outside the table.
    bool HasText(int index) const;
    bool HasDisplayName(int index) const;
    // Null without a colour table or for a colour it lacks; throws "Index is out of range.".
    QBrushPtr GetBrush(int index, JubColorTablePtr colorTable) const;
    void DebugDisplay() const {}

private:
    std::vector<JubAreaDefinitionStruct> m_areaDefinitions;
};
typedef QSharedPointer<JubAreaDefinition> JubAreaDefinitionPtr;

class JubLineDefinition {
public:
    // Throws "Not a line definition block", "Error reading Line Defintion Block Header." (also
    // for a stored size below 1) and "Error reading Line Definition." (a last partial record).
    explicit JubLineDefinition(JubBlockPtr block);

    int Count() const { return (int)m_lineDefinitions.size(); }
    // Throws "Index is out of bounds.".
    JubLineDefinitionStruct at(int index) const;
    // Throws std::out_of_range.
    JubLineDefinitionStruct operator[](int index) const { return m_lineDefinitions.at((size_t)index); }
    // All with the index check of at.
    bool HasText(int index) const { return at(index).HasText(); }
    bool HasBackground(int index) const { return at(index).HasBackground(); }
    bool HasDisplayName(int index) const { return at(index).HasDisplayName(); }
    bool HasNativeLevel(int index) const { return at(index).HasNativeLevel(); }
    byte NativeLevel(int index) const { return at(index).NativeLevel; }
    UInt32 NameIndex(int index) const { return at(index).NameIndex; }
    // New pens, null without that pen, without a colour table or for a colour it lacks. Width 0
    // (cosmetic) for a thickness of exactly 1, else thickness x 256 x scaleFactor.
    QPenPtr GetPen(int index, JubColorTablePtr colorTable, float scaleFactor) const;
    QPenPtr GetBackgroundPen(int index, JubColorTablePtr colorTable, float scaleFactor) const;
    void SetLinePatterns(JubLinePatternInterfacePtr patterns) { m_linePatternDefinitions = patterns; }
    JubLinePatternInterfacePtr LinePatterns() const { return m_linePatternDefinitions; }
    void DebugDisplay() const {}

private:
    std::vector<JubLineDefinitionStruct> m_lineDefinitions;
    JubLinePatternInterfacePtr m_linePatternDefinitions;
};
typedef QSharedPointer<JubLineDefinition> JubLineDefinitionPtr;

class JubPointDefinition {
public:
    // Throws "Not a point definition block", "Error reading Point Definition Block Header." (also
    // for a stored size below 1) and "Error reading Point Definition.".
    explicit JubPointDefinition(JubBlockPtr block);

    int Count() const { return (int)m_pointDefinitions.size(); }
    // Throws "Index is out of bounds.".
    JubPointDefinitionStruct at(int index) const;
    JubPointDefinitionStruct operator[](int index) const { return at(index); }
    // False outside the table.
    bool HasIcon(int index) const;
    bool HasDisplayName(int index) const;
    bool HasText(int index) const;
    bool LinkTextAndIcon(int index) const;
    void DebugDisplay() const {}

private:
    std::vector<JubPointDefinitionStruct> m_pointDefinitions;
};
typedef QSharedPointer<JubPointDefinition> JubPointDefinitionPtr;

}  // namespace JubLib
