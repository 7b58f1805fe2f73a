#pragma once
// The conditional symbology instruction CS(procedure) and the procedure classes a feature makes
// for itself at every preparation. A procedure looks at the feature's S-57 attributes and the
// view options and decides the symbols, line styles, patterns, pens and hazard depths that show
// it; PreRender keeps them in the object and hands symbols and hazard marks to the tile, Render
// draws lines and areas through the feature's geometry.
//
// Render items go to the tile and are also kept in handedItems() for the tools; Render hands
// encDrawing() to the geometry. Every decision is also written to choice() for the tools.

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QSet>
#include <QtGui/QColor>

#include "chartengine/features/jub_depth.h"
#include "chartengine/features/jub_s52_symbology.h"
#include "chartengine/files/jub_presentation_structs.h"
#include "chartengine/render/jub_render_item.h"

namespace JubLib {

class JubAttributeBase;
class JubViewOptions;

// S-57 attribute codes and engine codes the procedures read.
enum JubS52ProcedureAttribute : UInt16 {
    S52Attr_CATLIT = 37,
    S52Attr_CATOBS = 42,
    S52Attr_CATREA = 56,
    S52Attr_CATSLC = 60,
    S52Attr_CATWRK = 71,
    S52Attr_COLOUR = 75,
    S52Attr_CONDTN = 81,
    S52Attr_CONRAD = 82,
    S52Attr_DRVAL1 = 87,
    S52Attr_DRVAL2 = 88,
    S52Attr_EXPSOU = 93,
    S52Attr_HEIGHT = 95,
    S52Attr_LITCHR = 107,
    S52Attr_LITVIS = 108,
    S52Attr_ORIENT = 117,
    S52Attr_RESTRN = 131,
    S52Attr_SECTR1 = 136,
    S52Attr_SECTR2 = 137,
    S52Attr_SIGGRP = 141,
    S52Attr_SIGPER = 142,
    S52Attr_STATUS = 149,
    S52Attr_TOPSHP = 171,
    S52Attr_VALDCO = 174,
    S52Attr_VALNMR = 178,
    S52Attr_VALSOU = 179,
    S52Attr_WATLEV = 187,
    S52Attr_QUAPOS = 402,
    S52Attr_kfloat = 65001,
    S52Attr_NoSectorLights = 65002,
    S52Attr_ExtendedArcRadius = 65003,
    S52Attr_ktedsc = 65004,
    S52Attr_SurroundingDepth = 65005,
};

// S-57 object classes the procedures tell apart.
enum JubS52ProcedureClass : UInt16 {
    S52Objl_BOYCAR = 14,
    S52Objl_BOYINB = 15,
    S52Objl_BOYISD = 16,
    S52Objl_BOYLAT = 17,
    S52Objl_BOYSAW = 18,
    S52Objl_BOYSPP = 19,
    S52Objl_DAYMAR = 39,
    S52Objl_DEPARE = 42,
    S52Objl_DEPCNT = 43,
    S52Objl_DRGARE = 46,
    S52Objl_COALNE = 30,
    S52Objl_LNDARE = 71,
    S52Objl_LIGHTS = 75,
    S52Objl_LITFLT = 76,
    S52Objl_LITVES = 77,
    S52Objl_OBSTRN = 86,
    S52Objl_RESARE = 112,
    S52Objl_SLCONS = 122,
    S52Objl_TOPMAR = 144,
    S52Objl_UWTROC = 153,
    S52Objl_UNSARE = 154,
    S52Objl_WRECKS = 159,
};

// What a procedure handed the tile, as the tools print it: the render item itself and the symbol
// name it was drawn from.
struct JubS52HandedItem {
    QString symbol;
    JubRenderItem item;
    bool hazard = false;
    float textScaleFactor = 1;  // of the sounding digits of a hazard's depth
};

// A text a procedure shows (light description, heading), built from its fields.
struct JubS52HandedText {
    QString text;
    QString format;  // empty for a plain text
    QSharedPointer<JubS52SymbologyTX> instruction;
};

// What a procedure decided, in words the tools print.
struct JubS52Choice {
    QString symbol;   // the last symbol asked for
    QString line;     // complex line style (restricted areas)
    QString pen;      // simple line: "DASH,2,CHGRF"
    QString colour;   // area colour token
    QString pattern;  // area pattern name
    QString brush;    // a shared drawing asset: "drying", "water-level offset"
    QString overlay;  // "drying"
    bool dryingArea = false;
    JubDepth hazardDepth;       // the depth d0 the hazard rules worked with (no offset)
    JubDepth surroundingDepth;  // the least depth of the water round a possible isolated danger
    QString danger;             // ISODGR01 when an isolated danger
    QStringList refused;        // instructions the chart could not make
};

// The mariner's settings the depth procedures weigh depths against: the safety contour (the
// view's safety depth), the shallow and deep contours and the number of shades (the view's, else
// the chart's mariner settings, else the standard's 2 m, 30 m and four shades), and whether shallow
// water is also hatched. Depths in the view's terms: with the water-level offset.
struct JubS52Mariner {
    JubDepth safetyContour{0};
    JubDepth shallowContour{20000};
    JubDepth deepContour{300000};
    bool twoShades = false;
    bool shallowPattern = false;
    static JubS52Mariner Of(const QSharedPointer<JubRenderAssets>& renderAssets);
};

// The shade of water between two depths, and whether it is shallower than the safety contour.
struct JubS52Shade {
    const char* token = "DEPIT";
    bool shallow = true;
};

// The assets Render hands the geometry's S-52 drawing form.
struct JubS52EncDrawing {
    bool encForm = false;         // else the render-assets form, pass 0
    bool nothing = false;         // nothing is drawn
    bool featureLinePen = false;  // the pen is the feature's line definition's, if it has one
    bool fillDecided = false;     // the brush is the whole fill, weighed against the view already
    double scale = 0;             // of the S-52 form
    QPenPtr underPen;             // a line drawn first, under the pen
    QPenPtr pen;
    QBrushPtr brush;
    QBrushPtr overlayBrush;
    JubQImagePtr lineImage;
    JubQImagePtr areaImage;
    QRect viewBox;
    QRect overlayViewBox;
};

class JubS52SymbologyCS : public JubS52Symbology {
public:
    JubS52SymbologyCS() = default;
    // Throws "Invalid CS instruction" unless the text holds exactly one parameter.
    JubS52SymbologyCS(QString instruction, QSharedPointer<JubRenderAssets> renderAssets);

    JubS52SymbologyType Type() const override { return JubS52SymbologyCommand_CS; }
    void Render(QPainter& painter, double scaleFactor, QSharedPointer<JubRenderAssets> renderAssets,
                QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                QSharedPointer<JubContext> context) const override;
    void PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                   QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                   QSharedPointer<JubBaseVectorTile> vectorTile, double encScaleFactor) override;
    void ClearPrerenderedAssets() override {
        m_image.reset();
        m_processed = false;
    }

    // What Render would hand the geometry; the procedure classes decide it their own way.
    virtual JubS52EncDrawing encDrawing(const QPainter& painter, double scaleFactor,
                                        const QSharedPointer<JubRenderAssets>& renderAssets,
                                        const QSharedPointer<JubGeometryInterface>& geometry) const;

    // Null for an empty name or one the presentation lacks.
    JubQImagePtr renderSymbolSvg(QString svgName, QSharedPointer<JubRenderAssets> renderAssets,
                                 double scaleFactor);
    JubQImagePtr renderSymbolSvg(byte assetId, QSharedPointer<JubRenderAssets> renderAssets,
                                 double encScaleFactor);
    // Throws "renderPatternSvginvalid pattern:<name>" for a pattern the presentation lacks.
    JubQImagePtr renderPatternSvg(QString svgName, QSharedPointer<JubRenderAssets> renderAssets,
                                  double encScaleFactor);
    void addImage(int featureId, QSharedPointer<JubFeature> feature,
                  QSharedPointer<JubGeometryInterface> geometry, QSharedPointer<JubBaseVectorTile> vectorTile,
                  int orientationFlag);
    void addHazard(int featureId, JubDepth depth, QSharedPointer<JubFeature> feature,
                   QSharedPointer<JubRenderAssets> renderAssets,
                   QSharedPointer<JubGeometryInterface> geometry,
                   QSharedPointer<JubBaseVectorTile> vectorTile, int orientationFlag);
    void addText(int featureId, QString text, QSharedPointer<JubFeature> feature,
                 QSharedPointer<JubRenderAssets> renderAssets, QSharedPointer<JubGeometryInterface> geometry,
                 QSharedPointer<JubBaseVectorTile> vectorTile);

    void processDepare02(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                         QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                         QSharedPointer<JubBaseVectorTile> vectorTile, float encScaleFactor);
    void processDepval02(int featureId, QSharedPointer<JubFeature> feature, JubDepth& seabedDepth,
                         JubDepth& leastDepth);
    void processObstrn06(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                         QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                         QSharedPointer<JubBaseVectorTile> vectorTile, bool obstrn06);
    QString processUdwhaz04(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                            QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                            QSharedPointer<JubBaseVectorTile> vectorTile, JubDepth depthValue);
    void processWrecks04(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                         QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                         QSharedPointer<JubBaseVectorTile> vectorTile);
    void processLights05(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                         QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                         QSharedPointer<JubBaseVectorTile> vectorTile, JubPointFlags& orientationFlag);
    void processSlcons03(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                         QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                         QSharedPointer<JubBaseVectorTile> vectorTile);
    void processQualin01(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                         QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                         QSharedPointer<JubBaseVectorTile> vectorTile);
    void processResare04(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                         QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                         QSharedPointer<JubBaseVectorTile> vectorTile);
    QString processRescsp02(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                            QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                            QSharedPointer<JubBaseVectorTile> vectorTile);
    void processTopmar01(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                         QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                         QSharedPointer<JubBaseVectorTile> vectorTile);
    void processSndfrm03(int, QSharedPointer<JubRenderAssets>, QSharedPointer<JubFeature>,
                         QSharedPointer<JubGeometryInterface>, QSharedPointer<JubBaseVectorTile>) {}

    // SEABED01: the shade of water from drval1 to drval2 (with the water-level offset).
    static JubS52Shade seabed01(JubDepth drval1, JubDepth drval2, const JubS52Mariner& mariner);
    // A position of low accuracy: QUAPOS 2 to 9.
    static bool lowAccuracy(const QSharedPointer<JubFeature>& feature);
    // The standard's display priority of a class's object of the geometry type: 1 for the filled
    // areas that lie under everything (depth, dredged and land areas), up to 7 for coastlines and
    // shoreline constructions; the tile draws its objects in this order.
    static int displayPriority(UInt16 objl, int geometryType);

    // The least depth of the water round the object: the depth area's it carries (65005), else
    // the least of the tile's depth areas under it; invalid when neither is known.
    static JubDepth surroundingDepth(const QSharedPointer<JubFeature>& feature,
                                     const QSharedPointer<JubGeometryInterface>& geometry,
                                     const QSharedPointer<JubBaseVectorTile>& vectorTile);
    // Where a symbol of the geometry goes in this tile: a point's or line's positions; an area's
    // centroid, however small the area, on tiles whose column plus row is odd and on any tile that
    // holds the whole area (else a small area in an even tile would never show its symbol). Null
    // for none.
    static JubRenderPositionVectorPtr symbolPositions(const QSharedPointer<JubGeometryInterface>& geometry,
                                                      const QSharedPointer<JubBaseVectorTile>& vectorTile);

    // The light symbol of the colours.
    QString getLightSymbol(JubAttributeBase* colour);
    // Engine attribute 65002 present and not 0.
    bool hasNoSectorLights(QSharedPointer<JubFeature> feature);

    // The symbol of the RESTRN codes alone (RESCSP02); empty without RESTRN.
    static QString rescsp02Symbol(const QSet<int>& restrn);
    // RESARE04's symbol and line of RESTRN and CATREA (missing: empty sets).
    static QPair<QString, QString> resare04Choice(bool hasRestrn, const QSet<int>& restrn,
                                                  const QSet<int>& catrea);
    // A point on a buoy, light float or light vessel of the tile.
    static bool onFloatingStructure(const QSharedPointer<JubGeometryInterface>& geometry,
                                    const QSharedPointer<JubBaseVectorTile>& vectorTile);
    // TOPMAR01's symbol of a shape, floating or fixed.
    static QString topmar01Symbol(int topshp, bool floating);
    // The codes of a list attribute (a list, comma-separated text or a single number); empty when
    // missing.
    static QSet<int> codesOf(JubAttributeBase* attribute);

    const QString& name() const { return m_name; }
    const QString& instruction() const { return m_instruction; }
    QStringList arguments() const { return m_name.isEmpty() ? QStringList() : QStringList{m_name}; }
    bool processed() const { return m_processed; }
    double rotation() const { return m_rotation; }
    bool lightSector() const { return m_lightsector; }
    bool dryingArea() const { return m_dryingArea; }
    bool renderLightSectorText() const { return m_renderLightSectorText; }
    JubQImagePtr image() const { return m_image; }
    JubQImagePtr lineImage() const { return m_lineImage; }
    QPenPtr pen() const { return m_pen; }
    QBrushPtr brush() const { return m_brush; }
    QBrushPtr overlay() const { return m_overlay; }
    QPenPtr underPen() const { return m_underPen; }
    const JubS52Choice& choice() const { return m_choice; }
    const QList<JubS52HandedItem>& handedItems() const { return m_handedItems; }
    const QList<JubS52HandedText>& handedTexts() const { return m_handedTexts; }
    // A short name of the procedure the class runs ("DEPARE02"); the instruction's for the generic.
    virtual QString procedure() const { return m_name; }

protected:
    // The pen of LS(style,width,colour), empty (and noted) when the chart cannot make it.
    QPenPtr linePen(const QSharedPointer<JubRenderAssets>& renderAssets, byte style, signed char width,
                    const QString& colour);
    // The pen of a complex line's segments too short for its symbol: one pixel of the colour.
    QPenPtr shortSegmentPen(const QSharedPointer<JubRenderAssets>& renderAssets, const QString& colour);
    // The image of LC(line), empty (and noted) when the chart cannot make it.
    JubQImagePtr complexLine(const QSharedPointer<JubRenderAssets>& renderAssets, const QString& name);
    // The brush of AP(pattern) or AC(colour), empty (and noted) when the chart cannot make it.
    QBrushPtr patternBrush(const QSharedPointer<JubRenderAssets>& renderAssets, const QString& pattern,
                           double scale, const QSharedPointer<JubFeature>& feature, bool useTransparency);
    QBrushPtr colourBrush(const QSharedPointer<JubRenderAssets>& renderAssets, const QString& colour,
                          double scale, const QSharedPointer<JubFeature>& feature, bool useTransparency);
    void refuse(const QString& instruction, const QString& why);
    // The item of m_image centred on each position (turned by m_rotation under the conditional
    // orientation), from the feature's definition and the tile's file.
    JubS52HandedItem imageItem(int featureId, const QSharedPointer<JubFeature>& feature,
                               const JubRenderPositionVectorPtr& positions,
                               const QSharedPointer<JubBaseVectorTile>& vectorTile, int orientationFlag,
                               byte renderOrder);
    // A directional light's leading line: dashed, out from the light against its bearing (m_rotation).
    void addLeadingLine(int featureId, const QSharedPointer<JubRenderAssets>& renderAssets,
                        const QSharedPointer<JubFeature>& feature,
                        const QSharedPointer<JubGeometryInterface>& geometry,
                        const QSharedPointer<JubBaseVectorTile>& vectorTile);
    // LOWACC01 at a point whose position is of low accuracy (QUAPOS 2 to 9), beside its symbol.
    void addLowAccuracy(int featureId, const QSharedPointer<JubRenderAssets>& renderAssets,
                        const QSharedPointer<JubFeature>& feature,
                        const QSharedPointer<JubGeometryInterface>& geometry,
                        const QSharedPointer<JubBaseVectorTile>& vectorTile);
    void handOver(JubS52HandedItem& handed, const QSharedPointer<JubFeature>& feature,
                  const QSharedPointer<JubBaseVectorTile>& vectorTile);
    // The S-52 form over pen, brush and images, the brush given the painter's 1/m11 scale.
    JubS52EncDrawing encForm(const QPainter& painter, double scaleFactor,
                             const QSharedPointer<JubRenderAssets>& renderAssets,
                             bool withBrushTransform) const;
    static JubS52EncDrawing nothingDrawn() {
        JubS52EncDrawing d;
        d.nothing = true;
        return d;
    }
    // Pen and brush without the area symbol; nothing at all without a pen.
    JubS52EncDrawing penForm(const QPainter& painter, double scaleFactor,
                             const QSharedPointer<JubRenderAssets>& renderAssets) const;
    // The S-52 form when a pen or brush was made, else the render-assets form.
    JubS52EncDrawing penOrBrushForm(const QPainter& painter, double scaleFactor,
                                    const QSharedPointer<JubRenderAssets>& renderAssets,
                                    bool withAreaImage) const;
    // Hands the drawing to the geometry: the render-assets form now, the S-52 form once geometries
    // have one.
    static void draw(const JubS52EncDrawing& drawing, QPainter& painter, double scaleFactor,
                     const QSharedPointer<JubRenderAssets>& renderAssets,
                     const QSharedPointer<JubFeature>& feature,
                     const QSharedPointer<JubGeometryInterface>& geometry,
                     const QSharedPointer<JubTileRenderAssets>& tileRenderAssets,
                     const QSharedPointer<JubContext>& context);
    void handText(int featureId, const QString& text, const QString& format, const QString& attribute,
                  const QStringList& display, const QSharedPointer<JubRenderAssets>& renderAssets,
                  const QSharedPointer<JubFeature>& feature,
                  const QSharedPointer<JubGeometryInterface>& geometry,
                  const QSharedPointer<JubBaseVectorTile>& vectorTile);

    short m_symbolIndex = -1;
    QString m_name;
    JubQImagePtr m_image;
    JubQImagePtr m_lineImage;
    QPenPtr m_pen;
    QBrushPtr m_brush;
    QBrushPtr m_overlay;  // a pattern over m_brush
    QPenPtr m_underPen;   // a line under m_pen
    bool m_processed = false;
    double m_rotation = 0.0;
    bool m_lightsector = false;
    bool m_dryingArea = false;
    bool m_renderLightSectorText = false;
    // m_rotation is a true bearing (a directional light's ORIENT): it turns with the chart.
    bool m_rotationIsBearing = false;
    QString m_instruction;
    JubS52Choice m_choice;
    QList<JubS52HandedItem> m_handedItems;
    QList<JubS52HandedText> m_handedTexts;
};
typedef QSharedPointer<JubS52SymbologyCS> JubS52SymbologyCSPtr;

#define JUB_S52_PROCEDURE_CLASS(Name, Procedure)                                                          \
    class Name : public JubS52SymbologyCS {                                                               \
    public:                                                                                               \
        void PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,                       \
                       QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry, \
                       QSharedPointer<JubBaseVectorTile> vectorTile, double encScaleFactor) override;     \
        JubS52EncDrawing encDrawing(const QPainter& painter, double scaleFactor,                          \
                                    const QSharedPointer<JubRenderAssets>& renderAssets,                  \
                                    const QSharedPointer<JubGeometryInterface>& geometry) const override; \
        QString procedure() const override { return QStringLiteral(Procedure); }                          \
    };

JUB_S52_PROCEDURE_CLASS(JubS52SymbologyDepare02, "DEPARE02")
JUB_S52_PROCEDURE_CLASS(JubS52SymbologyObstrn06, "OBSTRN06")
JUB_S52_PROCEDURE_CLASS(JubS52SymbologyWrecks04, "WRECKS04")
JUB_S52_PROCEDURE_CLASS(JubS52SymbologySlcons03, "SLCONS03")
JUB_S52_PROCEDURE_CLASS(JubS52SymbologyQualin01, "QUALIN01")
JUB_S52_PROCEDURE_CLASS(JubS52SymbologyResarea03, "RESARE04")
JUB_S52_PROCEDURE_CLASS(JubS52SymbologyTopmar01, "TOPMAR01")
#undef JUB_S52_PROCEDURE_CLASS

// DEPCNT02: a depth contour in DEPCN, the safety contour twice as wide in DEPSC, both dashed where
// the contour's position is of low accuracy. Which contour is the safety contour is the tile's
// choice (its shallowest depth not shallower than the safety depth), so Render decides.
class JubS52SymbologyDepcnt02 : public JubS52SymbologyCS {
public:
    void PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                   QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                   QSharedPointer<JubBaseVectorTile> vectorTile, double encScaleFactor) override;
    void Render(QPainter& painter, double scaleFactor, QSharedPointer<JubRenderAssets> renderAssets,
                QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                QSharedPointer<JubContext> context) const override;
    QString procedure() const override { return QStringLiteral("DEPCNT02"); }
    // Whether the feature's contour (with the water-level offset) is the safety contour.
    static bool isSafetyContour(const QSharedPointer<JubFeature>& feature, const JubViewOptions& view,
                                const JubDepth& safetyContour);
    QPenPtr safetyPen() const { return m_safetyPen; }

private:
    QPenPtr m_safetyPen;
};

class JubS52SymbologyLights05 : public JubS52SymbologyCS {
public:
    void PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                   QSharedPointer<JubFeature> feature, QSharedPointer<JubGeometryInterface> geometry,
                   QSharedPointer<JubBaseVectorTile> vectorTile, double encScaleFactor) override;
    JubS52EncDrawing encDrawing(const QPainter&, double, const QSharedPointer<JubRenderAssets>&,
                                const QSharedPointer<JubGeometryInterface>&) const override {
        return nothingDrawn();
    }
    QString procedure() const override { return QStringLiteral("LIGHTS05"); }

    // The sector seen from seaward: an arc from bearing sectr1 + 180 to sectr2 + 180 clockwise from
    // the top, and its two legs; square, 2 x (max(radius, leg) + 4) pixels.
    // Arc outline and legs in black, or in `outline`.
    static JubQImagePtr drawLightSector(int sectr1, int sectr2, int radius, int leglineLength,
                                        QColor arcColor, bool fullSector);
    static JubQImagePtr drawLightSector(int sectr1, int sectr2, int radius, int leglineLength,
                                        QColor arcColor, bool fullSector, QColor outline);
    // The light description, at most 29 characters.
    static QString getLightSectorText(QSharedPointer<JubFeature> feature);
    // The colour token of the arc of a sector light's colours.
    static QString sectorColour(const QSet<int>& colours);
    // Millimetres on the screen in pixels of the render assets' display (96 dpi when unknown).
    static int screenPixels(double millimetres, const QSharedPointer<JubRenderAssets>& renderAssets);
};

}  // namespace JubLib
