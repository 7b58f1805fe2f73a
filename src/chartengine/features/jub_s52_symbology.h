#pragma once
// S-52 presentation instructions of ENC features: the record's kinds, the instruction objects a
// feature drives (pre-render, render, drop what was pre-rendered), their argument parser and the
// factory that makes an object from a record. Objects are shared by every feature whose record
// names the same instruction text, so nothing feature-specific is cached in them.
//
// Symbols and texts are not drawn by Render: PreRender hands the tile render items, which the frame
// draws above every tile.

#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QBrush>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPen>

#include "chartengine/files/jub_enc_attribute_acronym.h"
#include "chartengine/files/jub_symbol_structs.h"
#include "chartengine/render/jub_render_types.h"

namespace JubLib {

class JubRenderAssets;
class JubTileRenderAssets;
class JubFeature;
class JubGeometryInterface;
class JubBaseVectorTile;
class JubContext;
class JubTileId;

typedef byte JubS52SymbologyType;

enum LineStyle : byte {
    LineStyle_None = 0,
    LineStyle_Solid = 1,
    LineStyle_Dashed = 2,
    LineStyle_Dotted = 3,
};

class JubS52Symbology {
public:
    virtual JubS52SymbologyType Type() const = 0;
    virtual void Render(QPainter& painter, double scaleFactor, QSharedPointer<JubRenderAssets> renderAssets,
                        QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                        QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                        QSharedPointer<JubContext> context) const = 0;
    virtual void PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                           QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                           QSharedPointer<JubBaseVectorTile> vectorTile, double encScaleFactor) = 0;
    virtual void ClearPrerenderedAssets() = 0;
    virtual ~JubS52Symbology() = default;

    // The arguments between the first "(" and the last ")", split at every ","; nothing is trimmed
    // and quotes stay. Never empty.
    static QStringList parse(QString instruction);
};
typedef QSharedPointer<JubS52Symbology> JubS52SymbologyPtr;

class JubS52SymbologyArea : public JubS52Symbology {
public:
    virtual QSharedPointer<QBrush> GetBrush(double scaleFactor, QSharedPointer<JubRenderAssets> renderAssets,
                                            QSharedPointer<JubFeature> feature, bool useTransparency) = 0;
    virtual void SetBrushStyle(QSharedPointer<QBrush> brush) = 0;
};
typedef QSharedPointer<JubS52SymbologyArea> JubS52SymbologyAreaPtr;

// The view options' symbol scale factor, 1 without view options.
float symbolScaleFactorOf(const QSharedPointer<JubRenderAssets>& renderAssets);

// AC(colour[,transparency])
class JubS52SymbologyAC : public JubS52SymbologyArea {
public:
    JubS52SymbologyAC() = default;
    // Throws "Invalid colour index.".
    JubS52SymbologyAC(QString instruction, QSharedPointer<JubRenderAssets> renderAssets);
    // Throws "Render assets missing" and "Invalid colour index."; the transparency is not used.
    JubS52SymbologyAC(QSharedPointer<JubRenderAssets> renderAssets, QString colour, short transparency);

    JubS52SymbologyType Type() const override { return JubS52SymbologyCommand_AC; }
    void Render(QPainter& painter, double scaleFactor, QSharedPointer<JubRenderAssets> renderAssets,
                QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                QSharedPointer<JubContext> context) const override;
    void PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                   QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                   QSharedPointer<JubBaseVectorTile> vectorTile, double encScaleFactor) override;
    void ClearPrerenderedAssets() override { m_brush.reset(); }
    // Alpha 64 with transparency for features outside the first group, else 255; chosen once.
    QSharedPointer<QBrush> GetBrush(double scaleFactor, QSharedPointer<JubRenderAssets> renderAssets,
                                    QSharedPointer<JubFeature> feature, bool useTransparency) override;
    void SetBrushStyle(QSharedPointer<QBrush> brush) override;

    short colourIndex() const { return m_colourIndex; }
    short transparency() const { return m_transparency; }

private:
    void setColour(const QSharedPointer<JubRenderAssets>& renderAssets, const QString& token);

    short m_colourIndex = -1;
    short m_transparency = 0;
    QSharedPointer<QBrush> m_brush;
    QString m_instruction;
};

// AP(pattern)
class JubS52SymbologyAP : public JubS52SymbologyArea {
public:
    static constexpr QRgb kFallbackColour = 0xFF79E59F;

    JubS52SymbologyAP() = default;
    // Throws "Invalid AP instruction" and "Invalid pattern.".
    JubS52SymbologyAP(QString instruction, QSharedPointer<JubRenderAssets> renderAssets);
    // Throws "Render assets missing" and "Invalid pattern.".
    JubS52SymbologyAP(QSharedPointer<JubRenderAssets> renderAssets, QString patternName);
    // What that constructor would throw; empty when it makes the pattern. Procedures ask first, as
    // a chart may lack a pattern for every feature of a tile.
    static QString refusal(const QSharedPointer<JubRenderAssets>& renderAssets, const QString& patternName);

    JubS52SymbologyType Type() const override { return JubS52SymbologyCommand_AP; }
    void Render(QPainter& painter, double scaleFactor, QSharedPointer<JubRenderAssets> renderAssets,
                QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                QSharedPointer<JubContext> context) const override;
    void PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                   QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                   QSharedPointer<JubBaseVectorTile> vectorTile, double encScaleFactor) override;
    void ClearPrerenderedAssets() override { m_brush.reset(); }
    // The texture brush of the pattern tile; empty while the tile renders to nothing.
    QSharedPointer<QBrush> GetBrush(double encScaleFactor, QSharedPointer<JubRenderAssets> renderAssets,
                                    QSharedPointer<JubFeature> feature, bool useTransparency) override;
    void SetBrushStyle(QSharedPointer<QBrush>) override {}
    // The brush an area is filled with under this painter: the pattern at the pixel size it was
    // rendered at, whatever the painter's scale, or the fallback colour without a pattern tile.
    QBrush FillBrush(const QPainter& painter) const;

    short patternIndex() const { return m_svgPatternIndex; }
    QRect viewBox() const { return m_viewBox; }
    QString name() const { return m_name; }

private:
    void setPattern(const QSharedPointer<JubRenderAssets>& renderAssets, const QString& name);

    short m_svgPatternIndex = -1;
    QSharedPointer<QBrush> m_brush;
    QString m_instruction;
    QRect m_viewBox;
    QString m_name;
    UInt32 m_svgDocument = 0xFFFFFFFFu;  // its main dictionary entry
};

// LS(style,width,colour)
class JubS52SymbologyLS : public JubS52Symbology {
public:
    JubS52SymbologyLS() = default;
    // Throws "Invalid LS instruction" followed by the text.
    JubS52SymbologyLS(QString instruction, QSharedPointer<JubRenderAssets> renderAssets);
    // Throws "Invalid render assets".
    JubS52SymbologyLS(QSharedPointer<JubRenderAssets> renderAssets, unsigned char style, signed char width,
                      QString colourName);

    JubS52SymbologyType Type() const override { return JubS52SymbologyCommand_LS; }
    void Render(QPainter& painter, double scaleFactor, QSharedPointer<JubRenderAssets> renderAssets,
                QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                QSharedPointer<JubContext> context) const override;
    void PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                   QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                   QSharedPointer<JubBaseVectorTile> vectorTile, double encScaleFactor) override;
    void ClearPrerenderedAssets() override { m_pen.reset(); }
    QSharedPointer<QPen> GetPen(double scaleFactor, QSharedPointer<JubRenderAssets> renderAssets,
                                QSharedPointer<JubFeature> feature);
    // Round caps and joins, the style (dashes 3.6 on 1.8) and the width; style none keeps the pen's.
    void SetPenStyle(QSharedPointer<QPen> pen) const;

    LineStyle style() const { return m_style; }
    signed char width() const { return m_width; }
    UInt32 colourIndex() const { return m_colourIndex; }

private:
    LineStyle m_style = LineStyle_None;
    signed char m_width = -1;
    UInt32 m_colourIndex = 0xFFFFFFFF;
    QSharedPointer<QPen> m_pen;
    QString m_instruction;
};

// LC(line)
class JubS52SymbologyLC : public JubS52Symbology {
public:
    JubS52SymbologyLC() = default;
    // Throws "Invalid LC instruction" followed by the text; an undefined line draws nothing.
    JubS52SymbologyLC(QString instruction, QSharedPointer<JubRenderAssets> renderAssets);
    // Throws "Invalid line pattern name" followed by the name.
    JubS52SymbologyLC(QSharedPointer<JubRenderAssets> renderAssets, QString linePattern);
    // What that constructor would throw; empty when it makes the line.
    static QString refusal(const QSharedPointer<JubRenderAssets>& renderAssets, const QString& linePattern);

    JubS52SymbologyType Type() const override { return JubS52SymbologyCommand_LC; }
    void Render(QPainter& painter, double scaleFactor, QSharedPointer<JubRenderAssets> renderAssets,
                QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                QSharedPointer<JubContext> context) const override;
    // Renders the right half of the line symbol, with half a unit above it.
    void PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                   QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                   QSharedPointer<JubBaseVectorTile> vectorTile, double encScaleFactor) override;
    void ClearPrerenderedAssets() override { m_image.reset(); }
    void SetPenStyle(QSharedPointer<QPen> pen) const;

    UInt16 lineIndex() const { return m_svgLineIndex; }
    QSharedPointer<QImage> image() const { return m_image; }

private:
    void setLine(const QSharedPointer<JubRenderAssets>& renderAssets, const QString& name);

    UInt16 m_svgLineIndex = 0xFFFF;
    QSharedPointer<QImage> m_image;
    QString m_instruction;
    UInt32 m_svgDocument = 0xFFFFFFFFu;  // its main dictionary entry
};

// SY(symbol[,ORIENT])
class JubS52SymbologySY : public JubS52Symbology {
public:
    JubS52SymbologySY() = default;
    // Throws "Invalid symbol/unable to find symbol. <name>".
    JubS52SymbologySY(QString instruction, QSharedPointer<JubRenderAssets> renderAssets);

    JubS52SymbologyType Type() const override { return JubS52SymbologyCommand_SY; }
    void Render(QPainter&, double, QSharedPointer<JubRenderAssets>, QSharedPointer<JubFeature>,
                QSharedPointer<JubGeometryInterface>, QSharedPointer<JubTileRenderAssets>,
                QSharedPointer<JubContext>) const override {}
    void PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                   QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                   QSharedPointer<JubBaseVectorTile> vectorTile, double encScaleFactor) override;
    void ClearPrerenderedAssets() override {}

    // Symbols of areas go on tiles whose (normalised) column plus row is odd.
    static bool PlacesAreaSymbolOn(const JubTileId& tile);
    // Lights 2, top marks and day marks 1, others 0.
    static byte RenderOrder(UInt16 encObjl);
    // ORIENT in degrees clockwise from north as a render angle in radians, counted the other way.
    static float OrientationAngle(float degrees);

    short symbolIndex() const { return m_symbolIndex; }
    bool useOrientation() const { return m_useOrientation; }

private:
    short m_symbolIndex = -1;
    QString m_instruction;
    bool m_useOrientation = false;
};

// S-52 CHARS: style, weight (4 light, 5 medium, 6 bold), width (at most 1) and body size.
struct TextCharacterSpecification {
    byte m_style = 0;
    byte m_weight = 5;
    byte m_width = 1;
    byte m_size = 10;
};

enum JubEncTextHJust : byte {
    JubEncText_HJustNone = 0,
    JubEncText_HJustCentre = 1,
    JubEncText_HJustRight = 2,
    JubEncText_HJustLeft = 3,
};
enum JubEncTextVJust : byte {
    JubEncText_VJustNone = 0,
    JubEncText_VJustBottom = 1,
    JubEncText_VJustCentre = 2,
    JubEncText_VJustTop = 3,
};

// The font of S-52 texts: "DejaVu Sans" sized by the first caller, the same for the whole process.
QSharedPointer<QFont> ENC_FONT(float dpi);

// Font and pens of S-52 texts: ENC_FONT at the display's resolution in the theme's colour of the
// text's colour index (black without one) outlined in the colour of the sea (JubS52HaloColour), or
// the theme's default text style when it names one. Pens of one colour are shared.
struct JubS52TextStyle {
    QSharedPointer<QFont> font;
    QSharedPointer<QPen> foregroundPen;
    QSharedPointer<QPen> outlinePen;
    static JubS52TextStyle Of(const QSharedPointer<JubRenderAssets>& renderAssets, int colourIndex = -1);
};

// TX(STRING,HJUST,VJUST,SPACE,CHARS,XOFFS,YOFFS,COLOUR,DISPLAY): PreRender hands the tile one
// label item per feature.
class JubS52SymbologyTX : public JubS52Symbology {
public:
    JubS52SymbologyTX() = default;
    explicit JubS52SymbologyTX(JubEncAttributeAcronym acronym) : m_acronym(acronym) {}
    // Throws "Invalid TX instruction" followed by the text, and "Invalid colour index.".
    JubS52SymbologyTX(QString instruction, QSharedPointer<JubRenderAssets> renderAssets);
    // Throws "Invalid TX instruction" alone.
    JubS52SymbologyTX(QString instruction, QSharedPointer<JubRenderAssets> renderAssets,
                      JubEncAttributeAcronym acronym);

    JubS52SymbologyType Type() const override { return JubS52SymbologyCommand_TX; }
    void Render(QPainter&, double, QSharedPointer<JubRenderAssets>, QSharedPointer<JubFeature>,
                QSharedPointer<JubGeometryInterface>, QSharedPointer<JubTileRenderAssets>,
                QSharedPointer<JubContext>) const override {}
    // Area texts go on tiles whose (normalised) column plus row is even.
    void PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                   QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                   QSharedPointer<JubBaseVectorTile> vectorTile, double encScaleFactor) override;
    void ClearPrerenderedAssets() override {}

    // The text to show, empty for none: the extended description of a light, the seabed words of
    // NATSUR, an attribute (through the format when one is given) or the fixed text.
    QString GetText(QString textFormat, QSharedPointer<JubRenderAssets> renderAssets,
                    QSharedPointer<JubFeature> feature);
    // Hands the tile one text item at the geometry's positions (a bridge without them at its
    // stored label point); nothing without a text or a position.
    void CreateRenderItem(int featureId, QString textFormat, QSharedPointer<JubRenderAssets> renderAssets,
                          QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                          QSharedPointer<JubBaseVectorTile> vectorTile, double encScaleFactor);

    // A text and its eight display parameters as fields: a comma in the text stays in the text.
    static QSharedPointer<JubS52SymbologyTX> WithFields(const QString& text, const QStringList& display,
                                                        const QSharedPointer<JubRenderAssets>& renderAssets);
    static TextCharacterSpecification ReadCharacterSpecification(const QString& chars);
    static QString toNatureOfSeabedAbbreviated(byte natsur);
    static byte toJubTextJustification(byte justification);
    static byte toJubTextVerticalJustification(byte justification);
    // A label's angle turned by a quarter at most, so that it reads left to right.
    static float FoldAngle(float angleRad);

    QString instruction() const { return m_instruction; }
    QString text() const { return m_text; }
    byte horizontalJustification() const { return m_horizontalJustification; }
    byte verticalJustification() const { return m_verticalJustification; }
    byte characterSpacing() const { return m_characterSpacing; }
    TextCharacterSpecification characterSpecification() const { return m_characterSpecification; }
    signed char xoffset() const { return m_xoffset; }
    signed char yoffset() const { return m_yoffset; }
    short colourIndex() const { return m_colourIndex; }
    signed char textGrouping() const { return m_textGrouping; }
    JubEncAttributeAcronym acronym() const { return m_acronym; }
    QSharedPointer<QFont> font() const { return m_font; }

protected:
    // The eight display parameters from p[index] on.
    void init(const QStringList& parsed, const QSharedPointer<JubRenderAssets>& renderAssets, int index);

    QString m_instruction;
    QString m_text;
    byte m_horizontalJustification = 0;
    byte m_verticalJustification = 0;
    byte m_characterSpacing = 0;
    TextCharacterSpecification m_characterSpecification;
    signed char m_xoffset = 0;
    signed char m_yoffset = 0;
    short m_colourIndex = -1;
    signed char m_textGrouping = -1;
    JubEncAttributeAcronym m_acronym = JubEncAttributeAcronym_UNKNOWN;
    QSharedPointer<QFont> m_font;
    QSharedPointer<QPen> m_foregroundPen;
    QSharedPointer<QPen> m_outlinePen;
};

// TE(FORMAT,ATTRIBUTES,HJUST,VJUST,SPACE,CHARS,XOFFS,YOFFS,COLOUR,DISPLAY)
class JubS52SymbologyTE : public JubS52SymbologyTX {
public:
    JubS52SymbologyTE() = default;
    // Throws "Invalid TE instruction" followed by the text, and "Invalid colour index.".
    JubS52SymbologyTE(QString instruction, QSharedPointer<JubRenderAssets> renderAssets);
    // Throws "Invalid TE instruction" alone.
    JubS52SymbologyTE(QString instruction, QSharedPointer<JubRenderAssets> renderAssets,
                      JubEncAttributeAcronym acronym);
    JubS52SymbologyType Type() const override { return JubS52SymbologyCommand_TE; }
    // No tile test for areas; a bridge may show its label without positions.
    void PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                   QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                   QSharedPointer<JubBaseVectorTile> vectorTile, double encScaleFactor) override;

    QString format() const { return m_format; }
    // A format, the attribute it shows and the eight display parameters as fields.
    static QSharedPointer<JubS52SymbologyTX> WithFields(const QString& format, const QString& attribute,
                                                        const QStringList& display,
                                                        const QSharedPointer<JubRenderAssets>& renderAssets);

    // A card's printf format applied to an attribute of value kind `kind` (1 text, 2 and 3
    // integers, 4 and 5 numbers): taken only with exactly one conversion that fits the value (s;
    // d i u x X o; f F e E g G with or without l), flags, width and precision up to 99, else the
    // text is shown unformatted. A NaN number shows nothing.
    static QString FormatValue(const QString& format, int kind, const QString& text, qint32 integer,
                               double number);

private:
    void build(const QString& instruction, const QSharedPointer<JubRenderAssets>& renderAssets,
               bool withText);

    QString m_format;
};

class JubS52SymbologyFactory {
public:
    // Empty for a command outside 1 to 8 (the dictionary is not read then); constructor
    // exceptions pass through.
    static JubS52SymbologyPtr Create(JubS52SymbologyStruct symbologyStruct,
                                     QSharedPointer<JubRenderAssets> renderAssets);
    // The object of a command from its instruction text; empty outside 1 to 8.
    static JubS52SymbologyPtr Create(byte command, const QString& text,
                                     QSharedPointer<JubRenderAssets> renderAssets);
};

class JubS52LineStyle {
public:
    // SOLD, DOTT, DASH exactly; anything else is none.
    static LineStyle Get(QString styleName);
};

class TextToAttribute {
public:
    // The acronyms the text instructions show; JubEncAttributeAcronym_UNKNOWN otherwise.
    static JubEncAttributeAcronym toJubEncAttributeAcronym(QString text);
};

}  // namespace JubLib
