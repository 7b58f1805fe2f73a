/*
 * Turns S-52 drawing instructions for area fills, lines, symbols and texts into objects that
 * prepare and draw one chart feature. The factory picks a class by command number; its constructor
 * splits the instruction text and looks names up in the presentation, throwing JubException for
 * input it cannot use. PreRender has to run before Render: fills and lines build and keep their
 * brush, pen or image there, and the const Render only reads it. Symbols and texts instead put a
 * JubRenderItem on the vector tile during PreRender.
 */
#include "chartengine/features/jub_s52_symbology.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <QtCore/QHash>

#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_kept_images.h"
#include "chartengine/features/jub_s52_symbology_assets.h"
#include "chartengine/features/jub_s52_symbology_cs.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_render_item.h"
#include "chartengine/render/jub_svg_renderer.h"
#include "chartengine/render/jub_text_utils.h"
#include "chartengine/tiles/jub_tile_id.h"
#include "chartengine/tiles/jub_vector_tile.h"

namespace JubLib {

namespace {

// Throws instead of returning null, so callers can use the result without a check. Code that must
// answer without throwing, such as the refusal methods and JubS52TextStyle::Of, tests the pointers
// itself.
JubPresentationPtr presentationOf(const QSharedPointer<JubRenderAssets>& renderAssets) {
    if (!renderAssets || !renderAssets->presentation()) throw JubException("Object is not initialized yet!");
    return renderAssets->presentation();
}

// A decimal integer, 0 when the text is not one.
int decimal(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

// The main dictionary's entry of a named line or pattern's SVG document. The presentation's index
// of a name that only the ENC definitions hold is the definition's, not the document's.
UInt32 svgDocumentIndex(const JubPresentationPtr& presentation, JubVectorSymbolType kind, const QString& name,
                        const JubEncSvgDefinitionPtr& definitions, int index) {
    const JubVectorSymbolTablesPtr tables = presentation->VectorSymbolTables();
    if (tables && tables->GetTable(kind)) {
        const UInt32 svg = tables->GetSvgIndex(kind, name);
        // Zero counts as not found, and so does a value above 0x7FFFFFFF, which is a negative
        // number held in unsigned bits: 0xFFFFFFFF is -1. In both cases the definitions are tried
        // next.
        if (svg > 0 && svg <= 0x7FFFFFFF) return svg;
    }
    // With no definitions, or a negative index, the result is 0xFFFFFFFF, which renderSvg takes to
    // mean that there is no document.
    if (definitions && index >= 0) return definitions->GetSymbolStruct(name).SvgIndex;
    return 0xFFFFFFFFu;
}

JubQImagePtr renderSvg(const QSharedPointer<JubRenderAssets>& renderAssets, UInt32 document,
                       double encScaleFactor, QRectF section, QRectF shift) {
    if (document == 0xFFFFFFFFu) return JubQImagePtr();
    const QByteArray svg = presentationOf(renderAssets)->GetSvgBytes(document);
    const float scale = (float)(encScaleFactor * (double)symbolScaleFactorOf(renderAssets));
    // Every feature of a pattern or line style renders the same document at every preparation.
    struct Key {
        // The key holds the bytes of the document and not its index, so an index that means
        // another document under another presentation cannot bring back the earlier image.
        QByteArray svg;
        float scale;
        QRectF section, shift;
        bool operator==(const Key& o) const {
            // The numbers are compared first; the bytes, which can be long, are only reached when
            // scale, section and shift already agree.
            return scale == o.scale && section == o.section && shift == o.shift && svg == o.svg;
        }
    };
    // One store serves both patterns and complex lines. They ask for different sections and
    // shifts, which is why both rectangles belong to the key.
    static JubKeptImages<Key> kept(32);
    return kept.get(Key{svg, scale, section, shift},
                    [&] { return JubSvgRenderer::RenderSvg(svg, scale, false, false, section, shift); });
}

}  // namespace

// Without render assets or view options the factor is 1, which leaves sizes as they are.
float symbolScaleFactorOf(const QSharedPointer<JubRenderAssets>& renderAssets) {
    return renderAssets && renderAssets->viewOptions() ? renderAssets->viewOptions()->symbolScaleFactor()
                                                       : 1.0f;
}

// Takes the text between the first '(' and the last ')' or, without brackets, the whole text, so
// "SY(ABC,ORIENT)" and "ABC,ORIENT" both give two parts. Empty parts are kept because callers go
// by position and count. The list has at least one entry, even for empty text, so at(0) exists.
// Commas inside quotes split as well.
QStringList JubS52Symbology::parse(QString instruction) {
    const int open = instruction.indexOf('(');
    const int close = instruction.lastIndexOf(')');
    const int start = open < 0 ? 0 : open + 1;
    const int end = close < 0 || close < open ? instruction.size() : close;
    return instruction.mid(start, end - start).split(',', Qt::KeepEmptyParts);
}

// ---- area colour

void JubS52SymbologyAC::setColour(const QSharedPointer<JubRenderAssets>& renderAssets, const QString& token) {
    m_colourIndex = (short)presentationOf(renderAssets)->EncColourIndex(token);
    // A negative index means the colour table has no such token. It is refused here because
    // GetBrush later casts the index to unsigned.
    if (m_colourIndex < 0) throw JubException("Invalid colour index.");
}

JubS52SymbologyAC::JubS52SymbologyAC(QString instruction, QSharedPointer<JubRenderAssets> renderAssets)
    : m_instruction(instruction) {
    const QStringList args = parse(instruction);
    setColour(renderAssets, args.at(0));
    // Transparency is read only when there are exactly two parts, as in "AC(ABC,2)"; with another
    // count the member keeps its initial value.
    if (args.size() == 2) m_transparency = (short)decimal(args.at(1));
}

JubS52SymbologyAC::JubS52SymbologyAC(QSharedPointer<JubRenderAssets> renderAssets, QString colour, short) {
    if (!renderAssets) throw JubException("Render assets missing");
    setColour(renderAssets, colour);
}

QSharedPointer<QBrush> JubS52SymbologyAC::GetBrush(double, QSharedPointer<JubRenderAssets> renderAssets,
                                                   QSharedPointer<JubFeature> feature, bool useTransparency) {
    // The first brush made is kept for the life of the object, so a later call with another
    // feature or another useTransparency gets that same brush.
    if (!m_brush) {
        // Group 1 features stay at 255 even when transparency is asked for; other features then
        // get 64.
        const bool seeThrough = useTransparency && !(feature && feature->isEncGroup1Feature());
        QBrushPtr brush =
            presentationOf(renderAssets)->GetEncBrush((unsigned)m_colourIndex, seeThrough ? 64 : 255);
        // A colour the table lacks gives no brush; keep trying on later calls.
        if (!brush) return brush;
        SetBrushStyle(brush);
        m_brush = brush;
    }
    return m_brush;
}

void JubS52SymbologyAC::SetBrushStyle(QSharedPointer<QBrush> brush) {
    if (brush) brush->setStyle(Qt::SolidPattern);
}

void JubS52SymbologyAC::PreRender(int, QSharedPointer<JubRenderAssets> renderAssets,
                                  QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface>,
                                  QSharedPointer<JubBaseVectorTile>, double) {
    // Passing false means the brush kept for Render is made with 255, whatever the feature is.
    GetBrush(symbolScaleFactorOf(renderAssets), renderAssets, feature, false);
}

void JubS52SymbologyAC::Render(QPainter& painter, double, QSharedPointer<JubRenderAssets> renderAssets,
                               QSharedPointer<JubFeature> feature,
                               QSharedPointer<JubGeometryInterface> geometry,
                               QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                               QSharedPointer<JubContext> context) const {
    // An area fill on a point or line geometry draws nothing. For areas m_brush is handed on as
    // PreRender left it, since this const method cannot make one.
    if (!geometry || !geometry->isArea()) return;
    geometry->Render(painter, (double)symbolScaleFactorOf(renderAssets),
                     JubEncRenderAssetsPtr(new JubEncRenderAssets(renderAssets, m_brush)), feature,
                     tileRenderAssets, context);
}

// ---- area pattern

void JubS52SymbologyAP::setPattern(const QSharedPointer<JubRenderAssets>& renderAssets, const QString& name) {
    const JubPresentationPtr presentation = presentationOf(renderAssets);
    const int index = presentation->GetSvgVectorPattern(name);
    m_svgPatternIndex = (short)index;
    // The check comes before the document look-up, so svgDocumentIndex gets an index that passed
    // it. It tests the value after narrowing to short, and refusal narrows in the same way to
    // reach the same verdict.
    if (m_svgPatternIndex < 0) throw JubException("Invalid pattern.");
    m_svgDocument = svgDocumentIndex(presentation, JubVectorSymbolType_Area, name,
                                     presentation->SvgPatternDefinitions(), index);
}

JubS52SymbologyAP::JubS52SymbologyAP(QString instruction, QSharedPointer<JubRenderAssets> renderAssets)
    : m_instruction(instruction) {
    const QStringList args = parse(instruction);
    // A pattern instruction is just a name, so a comma anywhere in it makes two parts and is
    // refused.
    if (args.size() != 1) throw JubException("Invalid AP instruction");
    setPattern(renderAssets, args.at(0));
    m_name = args.at(0);
}

JubS52SymbologyAP::JubS52SymbologyAP(QSharedPointer<JubRenderAssets> renderAssets, QString patternName) {
    if (!renderAssets) throw JubException("Render assets missing");
    setPattern(renderAssets, patternName);
}

// Tells in advance whether the constructor taking a pattern name would throw, and with which
// message; an empty result means it would not. The tests and their order mirror that constructor
// and setPattern, so a change there has to be repeated here.
QString JubS52SymbologyAP::refusal(const QSharedPointer<JubRenderAssets>& renderAssets,
                                   const QString& patternName) {
    if (!renderAssets) return QStringLiteral("Render assets missing");
    if (!renderAssets->presentation()) return QStringLiteral("Object is not initialized yet!");
    if ((short)renderAssets->presentation()->GetSvgVectorPattern(patternName) < 0)
        return QStringLiteral("Invalid pattern.");
    return QString();
}

QSharedPointer<QBrush> JubS52SymbologyAP::GetBrush(double encScaleFactor,
                                                   QSharedPointer<JubRenderAssets> renderAssets,
                                                   QSharedPointer<JubFeature>, bool) {
    // The tile is rendered at the scale of the first successful call and then kept. A missing or
    // null image leaves m_brush empty, so the next call tries again.
    if (!m_brush) {
        const JubQImagePtr tile =
            renderSvg(renderAssets, m_svgDocument, encScaleFactor, QRectF(0, 0, 1, 1), QRectF(0, 0, 0, 0));
        if (tile && !tile->isNull()) {
            m_brush.reset(new QBrush(*tile));
            // The size is taken from the texture itself, so the view box that Render passes on
            // matches the pixels of the tile.
            m_viewBox = QRect(0, 0, m_brush->textureImage().width(), m_brush->textureImage().height());
        }
    }
    return m_brush;
}

void JubS52SymbologyAP::PreRender(int, QSharedPointer<JubRenderAssets> renderAssets,
                                  QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface>,
                                  QSharedPointer<JubBaseVectorTile>, double encScaleFactor) {
    GetBrush(encScaleFactor, renderAssets, feature, true);
}

// Builds a new brush for each drawing because the right transform depends on the painter; m_brush
// itself stays unchanged. If PreRender could not render the pattern, the area is filled with the
// plain fallback colour.
QBrush JubS52SymbologyAP::FillBrush(const QPainter& painter) const {
    if (!m_brush) return QBrush(QColor::fromRgba(kFallbackColour));
    QBrush brush(m_brush->textureImage());
    // Qt scales a texture along with the painter. The inverse scale cancels that: at a painter
    // scale of 4 the brush gets 0.25, so one texture pixel again covers one device pixel. The
    // horizontal scale is used for both axes.
    const double m11 = painter.transform().m11();
    // A degenerate painter scale leaves the pattern as rendered.
    if (m11 != 0 && std::isfinite(m11)) brush.setTransform(QTransform::fromScale(1 / m11, 1 / m11));
    return brush;
}

void JubS52SymbologyAP::Render(QPainter& painter, double scaleFactor,
                               QSharedPointer<JubRenderAssets> renderAssets,
                               QSharedPointer<JubFeature> feature,
                               QSharedPointer<JubGeometryInterface> geometry,
                               QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                               QSharedPointer<JubContext> context) const {
    if (!geometry || !geometry->isArea()) return;
    const JubEncRenderAssetsPtr enc(
        new JubEncRenderAssets(renderAssets, QBrushPtr(new QBrush(FillBrush(painter)))));
    enc->setViewBox(m_viewBox);
    geometry->Render(painter, scaleFactor, enc, feature, tileRenderAssets, context);
}

// ---- simple line

JubS52SymbologyLS::JubS52SymbologyLS(QString instruction, QSharedPointer<JubRenderAssets> renderAssets)
    : m_instruction(instruction) {
    const QStringList args = parse(instruction);
    // The parts are style, width and colour name, so "LS(DASH,2,ABC)" gives a dashed line of width
    // 2 in colour ABC. A width that is not a number becomes 0 through decimal.
    if (args.size() != 3) throw JubException(QString("Invalid LS instruction") + instruction);
    m_style = JubS52LineStyle::Get(args.at(0));
    m_width = (signed char)decimal(args.at(1));
    m_colourIndex = (UInt32)presentationOf(renderAssets)->EncColourIndex(args.at(2));
}

JubS52SymbologyLS::JubS52SymbologyLS(QSharedPointer<JubRenderAssets> renderAssets, unsigned char style,
                                     signed char width, QString colourName)
    : m_style((LineStyle)style), m_width(width) {
    if (!renderAssets) throw JubException("Invalid render assets");
    m_colourIndex = (UInt32)presentationOf(renderAssets)->EncColourIndex(colourName);
}

QSharedPointer<QPen> JubS52SymbologyLS::GetPen(double, QSharedPointer<JubRenderAssets> renderAssets,
                                               QSharedPointer<JubFeature>) {
    // The pen is styled before it is stored, so Render never sees a half-prepared one. When the
    // presentation gives no pen nothing is kept, and the next call asks again.
    if (!m_pen) {
        QPenPtr pen = presentationOf(renderAssets)->GetEncPen(m_colourIndex);
        if (!pen) return pen;
        SetPenStyle(pen);
        m_pen = pen;
    }
    return m_pen;
}

void JubS52SymbologyLS::SetPenStyle(QSharedPointer<QPen> pen) const {
    if (!pen) return;
    pen->setCapStyle(Qt::RoundCap);
    pen->setJoinStyle(Qt::RoundJoin);
    switch (m_style) {
        case LineStyle_Solid:
            pen->setStyle(Qt::SolidLine);
            break;
        case LineStyle_Dotted:
            pen->setStyle(Qt::DotLine);
            break;
        case LineStyle_Dashed:
            pen->setStyle(Qt::DashLine);
            // Qt measures dashes in pen widths: at width 2 the dash is 7.2 long and the gap 3.6.
            // The round caps add half a width at each end of a dash, which narrows the visible gap
            // to 1.6. Setting a pattern also turns the pen style into a custom dash.
            pen->setDashPattern({3.6, 1.8});
            break;
        // A style name that JubS52LineStyle::Get does not know ends here, and the pen keeps the
        // style it came with.
        default:
            break;
    }
    pen->setWidth(m_width);
}

void JubS52SymbologyLS::PreRender(int, QSharedPointer<JubRenderAssets> renderAssets,
                                  QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface>,
                                  QSharedPointer<JubBaseVectorTile>, double) {
    GetPen(1.0, renderAssets, feature);
}

void JubS52SymbologyLS::Render(QPainter& painter, double scaleFactor,
                               QSharedPointer<JubRenderAssets> renderAssets,
                               QSharedPointer<JubFeature> feature,
                               QSharedPointer<JubGeometryInterface> geometry,
                               QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                               QSharedPointer<JubContext> context) const {
    if (!geometry) return;
    // The symbol scale factor is applied here because the pen was made without it; the complex
    // line below has it in its image already.
    geometry->Render(painter, (double)symbolScaleFactorOf(renderAssets) * 256.0 * scaleFactor,
                     JubEncRenderAssetsPtr(new JubEncRenderAssets(renderAssets, m_pen)), feature,
                     tileRenderAssets, context);
}

// ---- complex line

JubS52SymbologyLC::JubS52SymbologyLC(QString instruction, QSharedPointer<JubRenderAssets> renderAssets)
    : m_instruction(instruction) {
    const QStringList args = parse(instruction);
    if (args.size() != 1) throw JubException(QString("Invalid LC instruction") + instruction);
    // An unknown line name does not throw on this path. It leaves m_svgLineIndex at 0xFFFF, and
    // the object then prepares and draws nothing.
    setLine(renderAssets, args.at(0));
}

JubS52SymbologyLC::JubS52SymbologyLC(QSharedPointer<JubRenderAssets> renderAssets, QString linePattern) {
    setLine(renderAssets, linePattern);
    // Unlike an instruction, a caller that names a line directly is told when the name is unknown.
    if (m_svgLineIndex == 0xFFFF) throw JubException(QString("Invalid line pattern name") + linePattern);
}

// The non-throwing counterpart of the constructor that takes a line name: it gives the message
// that constructor would throw, or an empty string if the name is accepted. Keep both in step.
QString JubS52SymbologyLC::refusal(const QSharedPointer<JubRenderAssets>& renderAssets,
                                   const QString& linePattern) {
    if (!renderAssets || !renderAssets->presentation())
        return QStringLiteral("Object is not initialized yet!");
    const int index = renderAssets->presentation()->GetSvgVectorLine(linePattern);
    // The second test covers an index whose low 16 bits are all set, such as 65535 or 131071.
    // Stored in m_svgLineIndex it would equal the mark for an unknown line.
    if (index < 0 || (UInt16)index == 0xFFFF) return QString("Invalid line pattern name") + linePattern;
    return QString();
}

void JubS52SymbologyLC::setLine(const QSharedPointer<JubRenderAssets>& renderAssets, const QString& name) {
    const JubPresentationPtr presentation = presentationOf(renderAssets);
    const int index = presentation->GetSvgVectorLine(name);
    // 0xFFFF marks an unknown line, since the unsigned member cannot hold a negative index.
    // m_svgDocument is looked up only for a known line.
    m_svgLineIndex = index < 0 ? 0xFFFF : (UInt16)index;
    if (m_svgLineIndex != 0xFFFF)
        m_svgDocument = svgDocumentIndex(presentation, JubVectorSymbolType_Line, name,
                                         presentation->SvgLinesDefinitions(), index);
}

void JubS52SymbologyLC::SetPenStyle(QSharedPointer<QPen> pen) const {
    if (!pen) return;
    pen->setCapStyle(Qt::RoundCap);
    pen->setJoinStyle(Qt::RoundJoin);
}

void JubS52SymbologyLC::PreRender(int, QSharedPointer<JubRenderAssets> renderAssets,
                                  QSharedPointer<JubFeature>, QSharedPointer<JubGeometryInterface>,
                                  QSharedPointer<JubBaseVectorTile>, double encScaleFactor) {
    // The image is rendered once, at the scale of the first call that succeeds; while rendering
    // fails, each later call tries again.
    if (m_svgLineIndex == 0xFFFF || m_image) return;
    const JubQImagePtr image =
        renderSvg(renderAssets, m_svgDocument, encScaleFactor, QRectF(0.5, 0, 0.5, 1), QRectF(0, -0.5, 0, 1));
    if (image && !image->isNull()) m_image = image;
}

void JubS52SymbologyLC::Render(QPainter& painter, double scaleFactor,
                               QSharedPointer<JubRenderAssets> renderAssets,
                               QSharedPointer<JubFeature> feature,
                               QSharedPointer<JubGeometryInterface> geometry,
                               QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                               QSharedPointer<JubContext> context) const {
    // Without an image there is no fallback: the line is left out.
    if (!m_image || !geometry) return;
    // The pen is optional and comes from the feature's own line definition, where a negative index
    // means there is none. The pen pointer then stays null beside the image.
    QPenPtr pen;
    if (feature && feature->lineDefinitionIndex() >= 0 && renderAssets)
        pen = renderAssets->GetPen(feature->lineDefinitionIndex(), scaleFactor);
    // The symbol scale factor is missing here on purpose of the arithmetic: renderSvg has already
    // multiplied it into m_image, and applying it again would count it twice.
    geometry->Render(
        painter, scaleFactor * 256.0,
        JubEncRenderAssetsPtr(new JubEncRenderAssets(renderAssets, pen, QBrushPtr(), m_image, {})), feature,
        tileRenderAssets, context);
}

// ---- symbol

JubS52SymbologySY::JubS52SymbologySY(QString instruction, QSharedPointer<JubRenderAssets> renderAssets)
    : m_instruction(instruction) {
    const QStringList args = parse(instruction);
    m_symbolIndex = (short)presentationOf(renderAssets)->GetSvgVectorSymbol(args.at(0));
    if (m_symbolIndex < 0)
        throw JubException(QString("Invalid symbol/unable to find symbol. %1").arg(args.at(0)));
    // The symbol is turned only if a second part reads exactly "ORIENT". Other second parts, or
    // more than two parts, are accepted but leave it unturned.
    m_useOrientation = args.size() == 2 && args.at(1) == "ORIENT";
}

// Spreads area symbols like the dark fields of a chessboard: tile (5, 2) sums to 7, which is odd,
// and takes the symbol, while its neighbour (5, 3) sums to 8 and does not.
// JubS52SymbologyTX::PreRender uses the opposite answer, so symbol and text of one area do not
// meet on a tile. The sum is made in 64 bits so that it cannot overflow.
bool JubS52SymbologySY::PlacesAreaSymbolOn(const JubTileId& tile) {
    return (((Int64)tile.GetX(true) + (Int64)tile.GetY()) & 1) != 0;
}

// Gives lights, top marks and the remaining objects different order numbers, so that symbols
// sharing a position can be told apart by rank.
byte JubS52SymbologySY::RenderOrder(UInt16 encObjl) {
    if (encObjl == 75) return 2;                    // LIGHTS
    if (encObjl == 144 || encObjl == 39) return 1;  // TOPMAR, DAYMAR
    return 0;
}

float JubS52SymbologySY::OrientationAngle(float degrees) {
    // Despite its name this counts half turns: 90 degrees give 0.5, and the result is -0.5 times
    // pi, about -1.571. The sign is reversed, so a growing bearing gives a falling angle.
    const float turns = degrees * (1.0f / 180.0f);
    return (float)(-(double)turns * M_PI);
}

// Draws nothing itself: it fills a render item with symbol index, order, positions and angle and
// puts it on the vector tile. Without a tile the item is dropped. Missing inputs end the method
// quietly, since a feature without a symbol is not an error.
void JubS52SymbologySY::PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                                  QSharedPointer<JubFeature> feature,
                                  QSharedPointer<JubGeometryInterface> geometry,
                                  QSharedPointer<JubBaseVectorTile> vectorTile, double) {
    if (!renderAssets || !renderAssets->presentation() || !renderAssets->presentation()->SvgDictionary() ||
        m_symbolIndex < 0 || !feature || !feature->definition() || !geometry)
        return;
    const JubRenderPositionVectorPtr positions = geometry->GetRenderPositions();
    if (!positions || positions->isEmpty()) return;
    // Only area symbols are thinned out by tile; points and lines keep a symbol at each of their
    // positions.
    if (geometry->isArea() && !PlacesAreaSymbolOn(vectorTile ? vectorTile->TileId() : JubTileId())) return;
    const JubFeatureDefinitionPtr& definition = feature->definition();
    JubRenderItem item(featureId, definition->zorder(), definition->featureType());
    if (vectorTile) item.m_jubFile = vectorTile->file();
    item.m_svgSymbolIndex = m_symbolIndex;
    item.m_renderOrder = RenderOrder(feature->EncObjl());
    // NaN stands for no orientation, because 0 is a valid bearing. It remains when the instruction
    // does not ask for turning or the feature has no ORIENT, and the positions then keep the
    // angles they came with.
    float orientation = NAN;
    if (m_useOrientation) {
        JubAttributeBase* const orient = feature->firstEnc(JubEncAttributeAcronym_ORIENT);
        if (orient) orientation = orient->toFloat();
    }
    const bool chartUp = JubS52SymbologyAssets::forceChartUp(feature);
    // Overrides a bearing read above, so the order of these steps matters. The angle becomes 0,
    // and the north-up flag below is left unset so that the symbol does not turn with the chart.
    if (chartUp) orientation = 0;
    if (!std::isnan(orientation)) {
        const float angle = OrientationAngle(orientation);
        for (JubRenderPosition& p : *positions) p.m_angleRad = angle;
        // ORIENT is a true bearing: the symbol turns with the chart when it is not north up.
        if (!chartUp)
            item.m_pointFlags = (item.m_pointFlags & ~(Int32)JubPointFlags_ORIENTATION_MASK) |
                                (Int32)JubPointFlags_ORIENTATION_NORTH_UP;
    }
    item.SetRenderPositions(positions);
    // The item is moved into the tile and must not be used after this line.
    if (vectorTile) vectorTile->AddEncRenderItem(std::move(item), feature);
}

// ---- texts

QSharedPointer<QFont> ENC_FONT(float dpi) {
    // Created on the first call and shared from then on, so the first value passed sets the size
    // and later values have no effect. An input of 1.33 becomes 13 after multiplying by 10 and
    // rounding; the size is kept between 1 and 1000.
    static const QSharedPointer<QFont> font([dpi] {
        // A display without a resolution still gets a usable font.
        const long points = qMax(1L, lroundf(dpi * 10));
        return new QFont("DejaVu Sans", (int)qMin(points, 1000L), QFont::Normal, false);
    }());
    return font;
}

namespace {

// A decimal number, 0 when the text is not one.
long number(const QString& text) {
    bool ok = false;
    const long v = text.toLong(&ok, 10);
    return ok ? v : 0;
}

}  // namespace

// The first three characters are single-digit codes and the rest is the size: '15110' without its
// quotes gives style 1, weight 5, width 1 and size 10. A character that is not a digit leaves its
// field at the default, and a width above 1 is lowered to 1.
TextCharacterSpecification JubS52SymbologyTX::ReadCharacterSpecification(const QString& chars) {
    TextCharacterSpecification c;
    const QByteArray bytes = JubTextUtils::StringStrip(chars, "'").toUtf8();
    // Codes the text is too short for keep their defaults.
    auto digit = [&](int i, byte& field) {
        if (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') field = (byte)(bytes[i] - '0');
    };
    digit(0, c.m_style);
    digit(1, c.m_weight);
    digit(2, c.m_width);
    if (c.m_width > 1) c.m_width = 1;
    if (bytes.size() > 3) c.m_size = (byte)number(QString::fromUtf8(bytes.mid(3)));
    return c;
}

// Reads the eight display fields that TX and TE have in common, starting at index: 1 after a
// single text, 2 after a format and an attribute. Callers must have checked the length of the
// list, because index + 7 is read.
void JubS52SymbologyTX::init(const QStringList& p, const QSharedPointer<JubRenderAssets>& renderAssets,
                             int index) {
    m_horizontalJustification = (byte)number(p.at(index));
    m_verticalJustification = (byte)number(p.at(index + 1));
    m_characterSpacing = (byte)number(p.at(index + 2));
    // Has to be read before the offsets, which are multiplied by the size found here.
    m_characterSpecification = ReadCharacterSpecification(p.at(index + 3));
    // Kept in 8 bits: the product wraps as the field would, without overflowing on the way.
    const unsigned long size = m_characterSpecification.m_size;
    // Offsets are given in multiples of the text size: 1 at size 10 is stored as 10, and -1 as
    // -10, since the low byte of the unsigned product is 0xF6. A product outside the signed 8-bit
    // range wraps, so 13 at size 10 becomes -126.
    m_xoffset = (signed char)(byte)((unsigned long)number(p.at(index + 4)) * size);
    m_yoffset = (signed char)(byte)((unsigned long)number(p.at(index + 5)) * size);
    m_colourIndex = (short)presentationOf(renderAssets)->EncColourIndex(p.at(index + 6));
    if (m_colourIndex < 0) throw JubException("Invalid colour index.");
    m_textGrouping = (signed char)number(p.at(index + 7));
    // Of these three, CreateRenderItem uses the font; it asks for the pens anew with this text's
    // colour index.
    const JubS52TextStyle style = JubS52TextStyle::Of(renderAssets);
    m_font = style.font;
    m_foregroundPen = style.foregroundPen;
    m_outlinePen = style.outlinePen;
}

namespace {

// The text pens of one colour, shared by every text of it the task makes; nothing changes them
// after this.
QSharedPointer<QPen> textPen(bool outline, QColor colour) {
    // One table for foreground and one for outline pens, keyed by colour including alpha. Being
    // thread_local, they need no lock. Since a pen is handed to many texts, changing one after it
    // is returned would recolour them all.
    thread_local QHash<QRgb, QSharedPointer<QPen>> pens[2];
    QSharedPointer<QPen>& pen = pens[outline ? 1 : 0][colour.rgba()];
    if (!pen) {
        pen.reset(new QPen(outline ? *ENC_OUTLINE_PEN : *ENC_FOREGROUND_PEN));
        pen->setColor(colour);
    }
    return pen;
}

}  // namespace

// Builds the style in layers: built-in font and pens first, then colours from the current theme,
// then the theme's default text style where it has one. Each pointer is tested on the way, so
// missing render assets still give a complete style and nothing is thrown for them.
JubS52TextStyle JubS52TextStyle::Of(const QSharedPointer<JubRenderAssets>& renderAssets, int colourIndex) {
    JubS52TextStyle style;
    const float dpmX = !renderAssets || renderAssets->m_dpiImage.isNull()
                           ? 0.0f
                           : (float)renderAssets->m_dpiImage.dotsPerMeterX();
    // Works on dots per metre: 3780 gives about 1.33, from which ENC_FONT makes size 13. Without a
    // DPI image the value is 0, and the font gets the smallest size, 1.
    style.font = ENC_FONT(dpmX * 0.00035277758727788065f);
    const JubPresentationPtr presentation =
        renderAssets ? renderAssets->presentation() : JubPresentationPtr();
    // In the colours of the theme in use: black on white glares, and vanishes, on a night sea.
    const JubColorTablePtr colours = presentation ? presentation->ColorTable() : JubColorTablePtr();
    // An index that is negative or not in the table falls back to the colour of the built-in
    // foreground pen.
    const QColor text = colours && colourIndex >= 0 && colours->Contains(colourIndex)
                            ? colours->Color(colourIndex)
                            : ENC_FOREGROUND_PEN->color();
    style.foregroundPen = textPen(false, text);
    style.outlinePen = textPen(true, JubS52HaloColour(renderAssets));
    const Int32 index = presentation ? presentation->GetDefaultTextIndex() : -1;
    // An index of 0 is treated like -1, as no default style. A positive one also proves that
    // renderAssets is set, because without it the index stays -1, so the calls below need no
    // further test.
    if (index > 0) {
        // A theme index past its tables leaves the defaults.
        if (const QFontPtr font = renderAssets->GetFont(index)) style.font = font;
        if (const QPenPtr pen = renderAssets->GetTextPen(index)) style.foregroundPen = pen;
        if (const QPenPtr pen = renderAssets->GetTextOutlinePen(index)) style.outlinePen = pen;
    }
    return style;
}

JubS52SymbologyTX::JubS52SymbologyTX(QString instruction, QSharedPointer<JubRenderAssets> renderAssets)
    : m_instruction(instruction) {
    const QStringList p = parse(instruction);
    // One text and eight display fields make nine. A comma within the text adds a part and ends up
    // here too; WithFields takes texts that contain commas.
    if (p.size() != 9) throw JubException(QString("Invalid TX instruction") + instruction);
    m_text = p.at(0);
    init(p, renderAssets, 1);
}

JubS52SymbologyTX::JubS52SymbologyTX(QString instruction, QSharedPointer<JubRenderAssets> renderAssets,
                                     JubEncAttributeAcronym acronym)
    : m_instruction(instruction) {
    const QStringList p = parse(instruction);
    if (p.size() != 9) throw JubException("Invalid TX instruction");
    m_text = p.at(0);
    m_acronym = acronym;
    init(p, renderAssets, 1);
}

// Takes the text and its display fields already separated, so nothing is split and the text may
// hold commas or brackets. The text is put in front of the eight fields to give init the same
// layout as a parsed instruction.
QSharedPointer<JubS52SymbologyTX> JubS52SymbologyTX::WithFields(
    const QString& text, const QStringList& display, const QSharedPointer<JubRenderAssets>& renderAssets) {
    if (display.size() != 8) throw JubException("Invalid TX instruction");
    QSharedPointer<JubS52SymbologyTX> tx(new JubS52SymbologyTX);
    tx->m_text = text;
    tx->init(QStringList() << text << display, renderAssets, 1);
    return tx;
}

// Uses the format and attribute exactly as given; the quote stripping that build does is not
// applied. The attribute is resolved at once, so GetText does not need to look it up on first use.
QSharedPointer<JubS52SymbologyTX> JubS52SymbologyTE::WithFields(
    const QString& format, const QString& attribute, const QStringList& display,
    const QSharedPointer<JubRenderAssets>& renderAssets) {
    if (display.size() != 8) throw JubException("Invalid TE instruction");
    QSharedPointer<JubS52SymbologyTE> te(new JubS52SymbologyTE);
    te->m_format = format;
    te->m_text = attribute;
    te->m_acronym = TextToAttribute::toJubEncAttributeAcronym(attribute);
    te->init(QStringList() << format << attribute << display, renderAssets, 2);
    return te;
}

void JubS52SymbologyTE::build(const QString& instruction, const QSharedPointer<JubRenderAssets>& renderAssets,
                              bool withText) {
    m_instruction = instruction;
    const QStringList p = parse(instruction);
    // Format, attribute and eight display fields make ten. More parts are allowed, and those after
    // the tenth are ignored.
    if (p.size() < 10)
        throw withText ? JubException(QString("Invalid TE instruction") + instruction)
                       : JubException("Invalid TE instruction");
    m_format = JubTextUtils::StringStrip(p.at(0), "'");
    // Removes the two letters and the one character after them, so "bn %s" becomes "%s".
    if (m_format.startsWith("bn")) m_format = m_format.mid(3);
    m_text = JubTextUtils::StringStrip(p.at(1), "'");
    init(p, renderAssets, 2);
}

JubS52SymbologyTE::JubS52SymbologyTE(QString instruction, QSharedPointer<JubRenderAssets> renderAssets) {
    build(instruction, renderAssets, true);
}

JubS52SymbologyTE::JubS52SymbologyTE(QString instruction, QSharedPointer<JubRenderAssets> renderAssets,
                                     JubEncAttributeAcronym acronym) {
    build(instruction, renderAssets, false);
    // Set after build, which leaves m_acronym alone; GetText then uses this value unless it is
    // UNKNOWN.
    m_acronym = acronym;
}

// Codes without an entry, such as 10 or 12, give an empty string, which makes a label of that
// single code disappear.
QString JubS52SymbologyTX::toNatureOfSeabedAbbreviated(byte natsur) {
    switch (natsur) {
        case 1:
            return "Mud";
        case 2:
            return "Clay";
        case 3:
            return "Silt";
        case 4:
            return "Sand";
        case 5:
            return "Stones";
        case 6:
            return "Gravel";
        case 7:
            return "Pebbles";
        case 8:
            return "Cobbles";
        case 9:
            return "Rock";
        case 11:
            return "Lava";
        case 14:
            return "Coral";
        case 17:
            return "Shell";
        case 18:
            return "Boulder";
        default:
            return "";
    }
}

// Values other than centre and right count as left, so an unreadable field, which number turns
// into 0, still gives a valid justification.
byte JubS52SymbologyTX::toJubTextJustification(byte justification) {
    if (justification == JubEncText_HJustCentre) return JubTextJustificationType_Centered;
    if (justification == JubEncText_HJustRight) return JubTextJustificationType_Right;
    return JubTextJustificationType_Left;
}

// Top is the answer for values other than bottom and centre.
byte JubS52SymbologyTX::toJubTextVerticalJustification(byte justification) {
    if (justification == JubEncText_VJustBottom) return JubTextVerticalJustificationType_Bottom;
    if (justification == JubEncText_VJustCentre) return JubTextVerticalJustificationType_Centered;
    return JubTextVerticalJustificationType_Top;
}

float JubS52SymbologyTX::FoldAngle(float angleRad) {
    const double quarter = 1.5707963267948966;
    const double a = angleRad;
    if (a < -quarter) return (float)(a + quarter);
    if (a > quarter) return (float)(a - quarter);
    return angleRad;
}

// Decides what a label says; an empty result means no label. The order counts: hidden navaid
// labels first, then attribute 65004, then the seabed, then literal text, and last the named
// attribute with its format.
QString JubS52SymbologyTX::GetText(QString textFormat, QSharedPointer<JubRenderAssets> renderAssets,
                                   QSharedPointer<JubFeature> feature) {
    if (!feature) return QString();
    const QSharedPointer<JubViewOptions> view = renderAssets ? renderAssets->viewOptions() : nullptr;
    // Missing view options count as navaid labels shown, whereas the seabed branch below treats
    // them as switched off.
    const bool navaidLabels = !view || view->navaidLabelsVisible();
    if (feature->isEncObjlNavAid() && !navaidLabels) return QString();
    // When present, this attribute replaces whatever the instruction names, and the format is not
    // applied to it.
    if (JubAttributeBase* const extended = feature->firstEnc((JubEncAttributeAcronym)65004))
        return navaidLabels ? extended->toString() : QString();
    // Resolved on first use and kept in the member. For literal text the look-up keeps returning
    // UNKNOWN and is repeated at each call.
    if (m_acronym == JubEncAttributeAcronym_UNKNOWN)
        m_acronym = TextToAttribute::toJubEncAttributeAcronym(m_text);
    if (m_acronym == JubEncAttributeAcronym_NATSUR) {
        JubAttributeBase* const natsur = feature->firstEnc(JubEncAttributeAcronym_NATSUR);
        if (!natsur || !view || !view->natureOfSeabedEnabled()) return QString();
        // The low four bits of the flags give the value type. A value that is not a string holds a
        // single code; a string holds a comma-separated list and is handled below.
        if ((natsur->flags() & 15) != JubAttributeFlag_String)
            return toNatureOfSeabedAbbreviated((byte)natsur->value().toInt());
        QString out;
        // Each code is translated by itself, so "4,17" becomes "Sand,Shell". Parts that are not
        // numbers are skipped.
        for (const QString& part : natsur->toString().split(',')) {
            bool ok = false;
            const int code = part.toInt(&ok, 10);
            if (!ok) continue;
            if (!out.isEmpty()) out += ',';
            out += toNatureOfSeabedAbbreviated((byte)code);
        }
        return out;
    }
    // The text names no known attribute, so it is taken as the label itself.
    if (m_acronym == JubEncAttributeAcronym_UNKNOWN) return m_text;
    JubAttributeBase* const attribute = feature->firstEnc(m_acronym);
    // With navaid labels switched off, attribute texts of other features are left out as well, not
    // just those of navigation aids.
    if (!attribute || !navaidLabels) return QString();
    const QString text = attribute->toString();
    if (textFormat.isEmpty()) return text;
    // FormatValue receives this type as a plain number and treats 1 as string, 2 and 3 as integer,
    // 4 and 5 as floating point. Its tests therefore depend on the values of these flags.
    const int kind = attribute->flags() & 15;
    switch (kind) {
        case JubAttributeFlag_String:
            return JubS52SymbologyTE::FormatValue(textFormat, 1, text, 0, 0);
        case JubAttributeFlag_Integer:
        case JubAttributeFlag_Int64:
            return JubS52SymbologyTE::FormatValue(textFormat, kind, text, attribute->toInt(), 0);
        case JubAttributeFlag_Single:
        case JubAttributeFlag_Double:
            return JubS52SymbologyTE::FormatValue(textFormat, kind, text, 0, attribute->toDouble());
        default:
            return text;
    }
}

void JubS52SymbologyTX::CreateRenderItem(int featureId, QString textFormat,
                                         QSharedPointer<JubRenderAssets> renderAssets,
                                         QSharedPointer<JubFeature> feature,
                                         QSharedPointer<JubGeometryInterface> geometry,
                                         QSharedPointer<JubBaseVectorTile> vectorTile, double) {
    const QString text = GetText(textFormat, renderAssets, feature);
    // The order protects the last test: a null feature makes GetText return an empty text, so
    // definition() is not reached through a null pointer.
    if (text.isEmpty() || !geometry || !feature->definition()) return;
    JubRenderPositionVectorPtr positions(new QList<JubRenderPosition>);
    // Only a bridge without positions looks for its stored label point.
    const bool bridge = feature->EncObjl() == 11 && geometry->GetRenderPositionCount(false) < 1;
    JubAttributeBase* const xpos = bridge ? feature->firstEnc((JubEncAttributeAcronym)65009) : nullptr;
    JubAttributeBase* const ypos = bridge ? feature->firstEnc((JubEncAttributeAcronym)65010) : nullptr;
    // The attributes come as signed 32-bit integers, and the cast to unsigned brings back the
    // upper half: -2147483648 becomes 2147483648, which is 0.5 of the square. Without the cast,
    // points beyond the middle would turn negative.
    if (bridge && xpos && ypos && vectorTile) {
        // The label point is kept as a fraction of the whole Mercator square in 32 bits.
        const float x = (float)(UInt32)xpos->toInt() * (1.0f / 4294967296.0f);
        const float y = (float)(UInt32)ypos->toInt() * (1.0f / 4294967296.0f);
        const QPointF onTile = vectorTile->TileId().ToTile(QPointF(x, y)) / 256.0;
        // The same label point is stored with the feature on whichever tile is prepared; the test
        // adds it only where it falls on this one.
        if (JubTileId::isPointOnSubTile(onTile.x(), onTile.y()))
            positions->append(JubRenderPosition({onTile.x(), onTile.y()}, 0.0f));
    }
    // The pens of the theme drawn now: an instruction outlives theme switches.
    const JubS52TextStyle style = JubS52TextStyle::Of(renderAssets, m_colourIndex);
    const RenderTextInfoPtr info(
        new RenderTextInfo(text, (JubTextJustificationType)toJubTextJustification(m_horizontalJustification),
                           (JubTextJustificationType)toJubTextVerticalJustification(m_verticalJustification),
                           m_characterSpecification.m_size, m_characterSpacing, m_xoffset, m_yoffset, m_font,
                           style.foregroundPen, style.outlinePen));
    const JubFeatureDefinitionPtr& definition = feature->definition();
    JubRenderItem item(featureId, definition->zorder(), JubFeatureTypes_ENC,
                       vectorTile ? vectorTile->file().toStrongRef() : JubFilePtr(), info,
                       (byte)m_textGrouping);
    // The positions are copied one by one into the item's own list, so setting an angle to 0 here,
    // or folding it below, does not change those of the geometry.
    const bool chartUp = JubS52SymbologyAssets::forceChartUp(feature);
    if (const JubRenderPositionVectorPtr own = geometry->GetRenderPositions())
        for (JubRenderPosition p : *own) {
            if (chartUp) p.m_angleRad = 0;
            positions->append(p);
        }
    // Reached for example by a bridge whose label point lies on another tile; no empty item is
    // queued.
    if (positions->isEmpty()) return;
    if (feature->firstEnc(JubEncAttributeAcronym_ORIENT))
        for (JubRenderPosition& p : *positions) p.m_angleRad = FoldAngle(p.m_angleRad);
    item.SetRenderPositions(positions);
    if (vectorTile) vectorTile->AddEncRenderItem(std::move(item), feature);
}

void JubS52SymbologyTX::PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                                  QSharedPointer<JubFeature> feature,
                                  QSharedPointer<JubGeometryInterface> geometry,
                                  QSharedPointer<JubBaseVectorTile> vectorTile, double encScaleFactor) {
    // A text without positions is dropped here, so the stored bridge point in CreateRenderItem is
    // only reached through TE.
    if (!geometry || geometry->GetRenderPositionCount(false) <= 0) return;
    // The opposite of the test for symbols: an area gets its text on the tiles where its symbol is
    // left out.
    if (geometry->isArea() &&
        JubS52SymbologySY::PlacesAreaSymbolOn(vectorTile ? vectorTile->TileId() : JubTileId()))
        return;
    // The empty format makes GetText return the attribute's text as it stands.
    CreateRenderItem(featureId, QString(), renderAssets, feature, geometry, vectorTile, encScaleFactor);
}

void JubS52SymbologyTE::PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                                  QSharedPointer<JubFeature> feature,
                                  QSharedPointer<JubGeometryInterface> geometry,
                                  QSharedPointer<JubBaseVectorTile> vectorTile, double encScaleFactor) {
    if (!geometry || !feature) return;
    // Object class 11, the bridge, may go on without positions, because CreateRenderItem can use
    // its stored label point. TE does not apply the tile test for areas that TX has.
    if (geometry->GetRenderPositionCount(false) < 1 && feature->EncObjl() != 11) return;
    CreateRenderItem(featureId, m_format, renderAssets, feature, geometry, vectorTile, encScaleFactor);
}

namespace {

// The one conversion of a format: its character and whether it is the only one (%% aside).
struct Conversion {
    char kind = 0;
    bool longModifier = false;
    bool valid = false;
};

// Walks through a printf format the way printf would: flags, width, precision, an optional l, then
// the conversion character. FormatValue passes exactly one argument, so only a format with exactly
// one conversion is valid; "%4.1lf" gives kind f with the long modifier set.
Conversion oneConversion(const QByteArray& f) {
    Conversion c;
    int count = 0;
    for (int i = 0; i < f.size(); i++) {
        if (f[i] != '%') continue;
        // A doubled percent sign prints one and takes no argument, so both characters are skipped
        // without counting.
        if (i + 1 < f.size() && f[i + 1] == '%') {
            i++;
            continue;
        }
        // A second conversion would make printf read an argument that is not there, so the whole
        // format is rejected.
        if (++count > 1) return Conversion();
        i++;
        while (i < f.size() && strchr("-+ #0", f[i])) i++;
        int digits = 0;
        while (i < f.size() && f[i] >= '0' && f[i] <= '9') i++, digits++;
        // Width and precision may have two digits each. That bounds the output of a number: the
        // largest double with 99 decimals needs about 410 characters and fits the 512 of
        // FormatValue.
        if (digits > 2) return Conversion();
        if (i < f.size() && f[i] == '.') {
            i++;
            digits = 0;
            while (i < f.size() && f[i] >= '0' && f[i] <= '9') i++, digits++;
            if (digits > 2) return Conversion();
        }
        // One l is accepted. With a second one, the l itself becomes the conversion character,
        // which none of the branches in FormatValue accept; a star for the width ends the same
        // way.
        if (i < f.size() && f[i] == 'l') i++, c.longModifier = true;
        if (i >= f.size()) return Conversion();
        c.kind = f[i];
    }
    // A format without a conversion is invalid too, so FormatValue returns the plain value instead
    // of the fixed words.
    c.valid = count == 1;
    return c;
}

}  // namespace

// Runs snprintf only if the conversion character suits the type of the value; any mismatch returns
// the unformatted text. "clr %4.1lf" with 12.5 gives "clr 12.5", while "%s" on a number gives the
// number's own text. The format comes from chart data, so a new branch must match argument type
// and conversion exactly.
QString JubS52SymbologyTE::FormatValue(const QString& format, int kind, const QString& text, qint32 integer,
                                       double number) {
    // A floating-point value that is not a number counts as unknown and gives no label at all,
    // rather than the word nan.
    if ((kind == 4 || kind == 5) && std::isnan(number)) return QString();
    const QByteArray f = format.toLocal8Bit();
    // printf would stop at a NUL that the scan above went past.
    if (f.contains('\0')) return text;
    const Conversion c = oneConversion(f);
    char out[512];
    int n = -1;
    if (c.valid && kind == 1 && c.kind == 's' && !c.longModifier) {
        const QByteArray value = text.toLocal8Bit();
        n = snprintf(out, sizeof out, f.constData(), value.constData());
    } else if (c.valid && (kind == 2 || kind == 3) && strchr("di", c.kind)) {
        // The l decides how many bytes printf reads, and long is wider than int on some platforms,
        // so the argument is cast to suit.
        n = c.longModifier ? snprintf(out, sizeof out, f.constData(), (long)integer)
                           : snprintf(out, sizeof out, f.constData(), (int)integer);
    } else if (c.valid && (kind == 2 || kind == 3) && strchr("uxXo", c.kind)) {
        // Going through unsigned first keeps the value at 32 bits: -1 with "%lx" prints ffffffff
        // even where long has 64 bits.
        n = c.longModifier ? snprintf(out, sizeof out, f.constData(), (unsigned long)(unsigned)integer)
                           : snprintf(out, sizeof out, f.constData(), (unsigned)integer);
    } else if (c.valid && (kind == 4 || kind == 5) && strchr("fFeEgG", c.kind)) {
        // No separate call for the l is needed, because printf treats "%lf" and "%f" alike.
        n = snprintf(out, sizeof out, f.constData(), number);
    } else {
        return text;
    }
    // A negative count is an encoding or format error. Otherwise n is the full length the result
    // would have had, which can exceed the buffer, hence the limit in the next step.
    if (n < 0) return text;
    // Longer results are cut at the buffer.
    return QString::fromLocal8Bit(out, qMin(n, (int)sizeof out - 1));
}

// ---- factory and look-ups

JubS52SymbologyPtr JubS52SymbologyFactory::Create(JubS52SymbologyStruct symbologyStruct,
                                                  QSharedPointer<JubRenderAssets> renderAssets) {
    const byte command = symbologyStruct.Command;
    // A command outside this range gives a null pointer and not an exception, even before the
    // presentation is checked. The test relies on AC and CS being the first and last command
    // values.
    if (command < JubS52SymbologyCommand_AC || command > JubS52SymbologyCommand_CS)
        return JubS52SymbologyPtr();
    const JubPresentationPtr presentation = presentationOf(renderAssets);
    const JubDictionaryPtr dictionary = presentation->Dictionary();
    if (!dictionary) throw JubException("Object is not initialized yet!");
    return Create(command, dictionary->GetText(symbologyStruct.InstructionIndex), renderAssets);
}

// Callers have to deal with two kinds of failure: null for an unknown command, and a JubException
// from the constructor for text it cannot use.
JubS52SymbologyPtr JubS52SymbologyFactory::Create(byte command, const QString& text,
                                                  QSharedPointer<JubRenderAssets> renderAssets) {
    switch (command) {
        case JubS52SymbologyCommand_AC:
            return JubS52SymbologyPtr(new JubS52SymbologyAC(text, renderAssets));
        case JubS52SymbologyCommand_AP:
            return JubS52SymbologyPtr(new JubS52SymbologyAP(text, renderAssets));
        case JubS52SymbologyCommand_LS:
            return JubS52SymbologyPtr(new JubS52SymbologyLS(text, renderAssets));
        case JubS52SymbologyCommand_LC:
            return JubS52SymbologyPtr(new JubS52SymbologyLC(text, renderAssets));
        case JubS52SymbologyCommand_SY:
            return JubS52SymbologyPtr(new JubS52SymbologySY(text, renderAssets));
        case JubS52SymbologyCommand_TE:
            return JubS52SymbologyPtr(new JubS52SymbologyTE(text, renderAssets));
        case JubS52SymbologyCommand_TX:
            return JubS52SymbologyPtr(new JubS52SymbologyTX(text, renderAssets));
        case JubS52SymbologyCommand_CS:
            return JubS52SymbologyPtr(new JubS52SymbologyCS(text, renderAssets));
        default:
            return JubS52SymbologyPtr();
    }
}

// The comparison is exact, including case. LineStyle_None for other names is not an error; the pen
// then keeps its own style.
LineStyle JubS52LineStyle::Get(QString styleName) {
    if (styleName == "SOLD") return LineStyle_Solid;
    if (styleName == "DOTT") return LineStyle_Dotted;
    if (styleName == "DASH") return LineStyle_Dashed;
    return LineStyle_None;
}

// The name must match an entry exactly. For a name that is not in the table the result is UNKNOWN,
// and GetText then prints the name itself as the label, so an attribute that should show its value
// needs an entry here.
JubEncAttributeAcronym TextToAttribute::toJubEncAttributeAcronym(QString text) {
    static const struct {
        const char* text;
        JubEncAttributeAcronym code;
    } kShown[] = {{"OBJNAM", (JubEncAttributeAcronym)116}, {"ORIENT", (JubEncAttributeAcronym)117},
                  {"NATSUR", (JubEncAttributeAcronym)113}, {"LITVIS", (JubEncAttributeAcronym)108},
                  {"VERCLR", (JubEncAttributeAcronym)181}, {"VERCSA", (JubEncAttributeAcronym)184},
                  {"VERCOP", (JubEncAttributeAcronym)183}, {"VERCCL", (JubEncAttributeAcronym)182},
                  {"ELEVAT", (JubEncAttributeAcronym)90},  {"COMCHA", (JubEncAttributeAcronym)77},
                  {"VERLEN", (JubEncAttributeAcronym)186}};
    for (const auto& s : kShown)
        if (text == QLatin1String(s.text)) return s.code;
    return JubEncAttributeAcronym_UNKNOWN;
}

}  // namespace JubLib
