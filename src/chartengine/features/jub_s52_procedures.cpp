// The conditional procedures' decisions: restricted areas, top marks, depth areas and depth values,
// obstructions and isolated dangers, wrecks, lights and shoreline lines. Depths stay in 0.1 mm.

#include <math.h>

#include <algorithm>

#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_feature_categories.h"
#include "chartengine/features/jub_kept_images.h"
#include "chartengine/features/jub_s52_symbology_assets.h"
#include "chartengine/features/jub_s52_symbology_cs.h"
#include "chartengine/features/litdsn01.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_context.h"
#include "chartengine/render/jub_enc_mariner_settings.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/tiles/jub_vector_tile.h"

namespace JubLib {

namespace {

// Thresholds in 0.1 mm.
constexpr Int32 kMinus15m = -150000;
constexpr Int32 k0_01m = 100;
constexpr Int32 k0_1m = 1000;
constexpr Int32 k20m = 200000;
constexpr Int32 k20_1m = 201000;
constexpr Int32 k66m = 660000;

// The feature's own: held no longer than the feature.
JubAttributeBase* attr(const QSharedPointer<JubFeature>& feature, UInt16 code) {
    return feature ? feature->firstEnc(code) : nullptr;
}

// The attribute as an integer; `absent` when it is missing.
int intOf(const QSharedPointer<JubFeature>& feature, UInt16 code, int absent = 0) {
    JubAttributeBase* const a = attr(feature, code);
    return a ? a->toInt() : absent;
}

JubDepth depthOf(JubAttributeBase* a) {
    return a ? a->toJubDepth() : JubDepth();
}

const JubViewOptions& viewOf(const QSharedPointer<JubRenderAssets>& renderAssets) {
    static const JubViewOptions defaults;
    return renderAssets && renderAssets->viewOptions() ? *renderAssets->viewOptions() : defaults;
}

bool anyOf(const QSet<int>& codes, std::initializer_list<int> values) {
    for (int v : values)
        if (codes.contains(v)) return true;
    return false;
}

// RESTRN and CATREA value groups.
const std::initializer_list<int> kEntry = {7, 8, 14};
const std::initializer_list<int> kAnchoring = {1, 2};
const std::initializer_list<int> kFishing = {3, 4, 5, 6, 24};
const std::initializer_list<int> kCaution = {13, 16, 17, 23, 25, 26, 27};
const std::initializer_list<int> kInformation = {9, 10, 11, 12, 15, 18, 19, 20, 21, 22};
const std::initializer_list<int> kCatreaCaution = {1, 8, 9, 12, 14, 18, 19, 21, 24, 25, 26};
const std::initializer_list<int> kCatreaInformation = {4, 5, 6, 7, 10, 20, 22, 23};

// The symbol of a restriction group: "61" when RESTRN holds a stronger restriction or CATREA
// (RESARE04 only) a caution, "71" with information in RESTRN or CATREA, else "51". Cautions come
// before information, as the standard orders them: an area that calls for caution must not read
// as one that merely informs.
QString restrictionSymbol(const QString& base, const QSet<int>& restrn, std::initializer_list<int> stronger,
                          const QSet<int>* catrea) {
    if (anyOf(restrn, stronger)) return base + "61";
    if (catrea && anyOf(*catrea, kCatreaCaution)) return base + "61";
    if (anyOf(restrn, kInformation)) return base + "71";
    if (catrea && anyOf(*catrea, kCatreaInformation)) return base + "71";
    return base + "51";
}

// Sector images are the same for every light of one shape and colour; each tile preparation asks
// again, so the last few are kept (shared and never changed).
JubQImagePtr sectorImage(int s1, int s2, int radius, int leg, QColor colour, bool full, QColor outline) {
    struct Key {
        int s1, s2, radius, leg;
        QRgb colour, outline;
        bool full;
        bool operator==(const Key& o) const {
            return s1 == o.s1 && s2 == o.s2 && radius == o.radius && leg == o.leg && colour == o.colour &&
                   outline == o.outline && full == o.full;
        }
    };
    static JubKeptImages<Key> kept(32);
    return kept.get(Key{s1, s2, radius, leg, colour.rgba(), outline.rgba(), full}, [&] {
        return JubS52SymbologyLights05::drawLightSector(s1, s2, radius, leg, colour, full, outline);
    });
}

}  // namespace

// ---- restricted areas

QPair<QString, QString> JubS52SymbologyCS::resare04Choice(bool hasRestrn, const QSet<int>& restrn,
                                                          const QSet<int>& catrea) {
    if (hasRestrn) {
        if (anyOf(restrn, kEntry))
            return {restrictionSymbol("ENTRES", restrn, {1, 2, 3, 4, 5, 6, 13, 16, 17, 23, 24, 25, 26, 27},
                                      &catrea),
                    "ENTRES51"};
        if (anyOf(restrn, kAnchoring))
            return {
                restrictionSymbol("ACHRES", restrn, {3, 4, 5, 6, 13, 16, 17, 23, 24, 25, 26, 27}, &catrea),
                "ACHRES51"};
        if (anyOf(restrn, kFishing))
            return {restrictionSymbol("FSHRES", restrn, {13, 16, 17, 23, 24, 25, 26, 27}, &catrea),
                    "FSHRES51"};
        if (anyOf(restrn, kCaution)) {
            const bool info = anyOf(restrn, kInformation) || anyOf(catrea, kCatreaInformation);
            return {info ? "CTYARE71" : "CTYARE51", "CTYARE51"};
        }
        if (anyOf(restrn, kInformation)) return {"INFARE51", "CTYARE51"};
        return {"RSRDEF51", "CTYARE51"};
    }
    if (anyOf(catrea, kCatreaCaution))
        return {anyOf(catrea, kCatreaInformation) ? "CTYARE71" : "CTYARE51", "CTYARE51"};
    if (anyOf(catrea, kCatreaInformation)) return {"INFARE51", "CTYARE51"};
    return {"RSRDEF51", "CTYARE51"};
}

QString JubS52SymbologyCS::rescsp02Symbol(const QSet<int>& restrn) {
    if (anyOf(restrn, kEntry)) return restrictionSymbol("ENTRES", restrn, {1, 2, 3, 4}, nullptr);
    if (anyOf(restrn, kAnchoring))
        return restrictionSymbol("ACHRES", restrn, {3, 4, 5, 6, 13, 16, 17, 23, 24, 25, 26, 27}, nullptr);
    if (anyOf(restrn, kFishing))
        return restrictionSymbol("FSHRES", restrn, {13, 16, 17, 23, 25, 26, 27}, nullptr);
    if (anyOf(restrn, kCaution)) return anyOf(restrn, kInformation) ? "CTYARE71" : "CTYARE51";
    if (anyOf(restrn, kInformation)) return "INFARE51";
    return "RSRDEF51";
}

void JubS52SymbologyCS::processResare04(int, QSharedPointer<JubRenderAssets> renderAssets,
                                        QSharedPointer<JubFeature> feature,
                                        QSharedPointer<JubGeometryInterface>,
                                        QSharedPointer<JubBaseVectorTile>) {
    JubAttributeBase* const restrn = attr(feature, S52Attr_RESTRN);
    const QPair<QString, QString> chosen =
        resare04Choice((bool)restrn, codesOf(restrn), codesOf(attr(feature, S52Attr_CATREA)));
    if (const JubQImagePtr line = complexLine(renderAssets, chosen.second)) m_lineImage = line;
    m_image = renderSymbolSvg(chosen.first, renderAssets, symbolScaleFactorOf(renderAssets));
}

QString JubS52SymbologyCS::processRescsp02(int, QSharedPointer<JubRenderAssets>,
                                           QSharedPointer<JubFeature> feature,
                                           QSharedPointer<JubGeometryInterface>,
                                           QSharedPointer<JubBaseVectorTile>) {
    JubAttributeBase* const restrn = attr(feature, S52Attr_RESTRN);
    return restrn ? rescsp02Symbol(codesOf(restrn)) : QString();
}

void JubS52SymbologyResarea03::PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                                         QSharedPointer<JubFeature> feature,
                                         QSharedPointer<JubGeometryInterface> geometry,
                                         QSharedPointer<JubBaseVectorTile> vectorTile, double) {
    if (!geometry || !geometry->isArea()) return;
    processResare04(featureId, renderAssets, feature, geometry, vectorTile);
    m_processed = true;
    // The centre symbol goes over the tiles like every point symbol; the area's drawing does not
    // place it.
    addImage(featureId, feature, geometry, vectorTile, 0);
}

JubS52EncDrawing JubS52SymbologyResarea03::encDrawing(const QPainter& painter, double scaleFactor,
                                                      const QSharedPointer<JubRenderAssets>& renderAssets,
                                                      const QSharedPointer<JubGeometryInterface>&) const {
    if (!m_image && !m_lineImage) return JubS52EncDrawing();
    JubS52EncDrawing d = encForm(painter, scaleFactor, renderAssets, false);
    d.pen.reset();
    d.featureLinePen = true;
    d.brush.reset();
    d.lineImage = m_lineImage;
    return d;
}

// ---- top marks

QString JubS52SymbologyCS::topmar01Symbol(int topshp, bool floating) {
    static const char* const table[33][2] = {
        {"TOPMAR02", "TOPMAR22"}, {"TOPMAR04", "TOPMAR24"}, {"TOPMAR10", "TOPMAR30"},
        {"TOPMAR12", "TOPMAR32"}, {"TOPMAR13", "TOPMAR33"}, {"TOPMAR14", "TOPMAR34"},
        {"TOPMAR65", "TOPMAR85"}, {"TOPMAR17", "TOPMAR86"}, {"TOPMAR16", "TOPMAR36"},
        {"TOPMAR08", "TOPMAR28"}, {"TOPMAR07", "TOPMAR27"}, {"TOPMAR14", "TOPMAR14"},
        {"TOPMAR05", "TOPMAR25"}, {"TOPMAR06", "TOPMAR26"}, {"TMARDEF2", "TOPMAR88"},
        {"TMARDEF2", "TOPMAR87"}, {"TMARDEF2", "TMARDEF1"}, {"TOPMAR10", "TOPMAR30"},
        {"TOPMAR13", "TOPMAR33"}, {"TOPMAR14", "TOPMAR34"}, {"TOPMAR13", "TOPMAR33"},
        {"TOPMAR14", "TOPMAR34"}, {"TOPMAR14", "TOPMAR34"}, {"TOPMAR02", "TOPMAR22"},
        {"TOPMAR04", "TOPMAR24"}, {"TOPMAR10", "TOPMAR30"}, {"TOPMAR17", "TOPMAR86"},
        {"TOPMAR18", "TOPMAR89"}, {"TOPMAR02", "TOPMAR22"}, {"TOPMAR17", "TOPMAR86"},
        {"TOPMAR14", "TOPMAR14"}, {"TOPMAR10", "TOPMAR30"}, {"TMARDEF2", "TMARDEF1"},
    };
    if (topshp < 1 || topshp > 33) return floating ? "TMARDEF2" : "TMARDEF1";
    return table[topshp - 1][floating ? 0 : 1];
}

void JubS52SymbologyCS::processTopmar01(int, QSharedPointer<JubRenderAssets> renderAssets,
                                        QSharedPointer<JubFeature> feature,
                                        QSharedPointer<JubGeometryInterface> geometry,
                                        QSharedPointer<JubBaseVectorTile> vectorTile) {
    if (m_image) return;
    JubAttributeBase* const topshp = attr(feature, S52Attr_TOPSHP);
    // A top mark of unknown shape is still a top mark: the standard's question mark.
    if (!topshp) {
        m_image = renderSymbolSvg("QUESMRK1", renderAssets, symbolScaleFactorOf(renderAssets));
        return;
    }
    // Floating when the chart says so, or when it stands on a buoy, light float or light vessel.
    JubAttributeBase* const floating = attr(feature, S52Attr_kfloat);
    const bool onFloat = floating ? floating->toInt() == 1 : onFloatingStructure(geometry, vectorTile);
    const QString name = topmar01Symbol(topshp->toInt(), onFloat);
    m_image = renderSymbolSvg(name, renderAssets, symbolScaleFactorOf(renderAssets));
}

bool JubS52SymbologyCS::onFloatingStructure(const QSharedPointer<JubGeometryInterface>& geometry,
                                            const QSharedPointer<JubBaseVectorTile>& vectorTile) {
    if (!geometry || !geometry->isPoint() || !vectorTile) return false;
    const JubRenderPositionVectorPtr at = geometry->GetRenderPositions();
    if (!at || at->isEmpty()) return false;
    const JubTilePointF p = at->first().m_location;
    // One tile unit apart at most: a mark and its structure share one position in the chart.
    constexpr double kSame = 1.0 / 256.0;
    for (const JubVectorObject& o : vectorTile->objects()) {
        const JubFeaturePtr& f = o.feature();
        if (!f || !o.geometry() || !o.geometry()->isPoint()) continue;
        const UInt16 objl = f->EncObjl();
        if (objl != S52Objl_BOYCAR && objl != S52Objl_BOYINB && objl != S52Objl_BOYISD &&
            objl != S52Objl_BOYLAT && objl != S52Objl_BOYSAW && objl != S52Objl_BOYSPP &&
            objl != S52Objl_LITFLT && objl != S52Objl_LITVES)
            continue;
        const JubRenderPositionVectorPtr positions = o.geometry()->GetRenderPositions();
        if (!positions) continue;
        for (const JubRenderPosition& q : *positions)
            if (std::fabs(q.m_location.x - p.x) <= kSame && std::fabs(q.m_location.y - p.y) <= kSame)
                return true;
    }
    return false;
}

void JubS52SymbologyTopmar01::PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                                        QSharedPointer<JubFeature> feature,
                                        QSharedPointer<JubGeometryInterface> geometry,
                                        QSharedPointer<JubBaseVectorTile> vectorTile, double) {
    processTopmar01(featureId, renderAssets, feature, geometry, vectorTile);
    m_processed = true;
    addImage(featureId, feature, geometry, vectorTile, 0);
}

JubS52EncDrawing JubS52SymbologyTopmar01::encDrawing(const QPainter&, double,
                                                     const QSharedPointer<JubRenderAssets>&,
                                                     const QSharedPointer<JubGeometryInterface>&) const {
    return nothingDrawn();
}

// ---- depth areas and depth values

// ---- display priorities and positional accuracy

int JubS52SymbologyCS::displayPriority(UInt16 objl, int geometryType) {
    enum : UInt16 { HULKES = 65, PONTON = 95 };
    const bool area = geometryType == JubGeometryType_Area, line = geometryType == JubGeometryType_Line;
    switch (objl) {
        case S52Objl_DEPARE:
        case S52Objl_DRGARE:
        case S52Objl_LNDARE:
        case S52Objl_UNSARE:
            // The areas every other object lies on; a land area's line is a coastline.
            return area ? 1 : line && objl == S52Objl_LNDARE ? 7 : 5;
        case S52Objl_OBSTRN:
        case S52Objl_UWTROC:
        case S52Objl_WRECKS:
            return 4;
        case S52Objl_DEPCNT:
            return 5;
        case S52Objl_COALNE:
        case S52Objl_SLCONS:
        case PONTON:
        case HULKES:
            return 7;
        default:
            break;
    }
    // Other areas (fills, patterns and boundaries) over the depth areas, lines over them.
    return area ? 3 : line ? 5 : 6;
}

bool JubS52SymbologyCS::lowAccuracy(const QSharedPointer<JubFeature>& feature) {
    // 1 surveyed, 10 precisely known and 11 calculated are accurate; the rest are not.
    const QSet<int> quapos = codesOf(attr(feature, S52Attr_QUAPOS));
    for (int q : quapos)
        if (q >= 2 && q <= 9) return true;
    return false;
}

JubS52Mariner JubS52Mariner::Of(const QSharedPointer<JubRenderAssets>& renderAssets) {
    JubS52Mariner m;
    const JubViewOptions& view = viewOf(renderAssets);
    const JubPresentationPtr presentation =
        renderAssets ? renderAssets->presentation() : JubPresentationPtr();
    const JubEncMarinerSettingsPtr chart = presentation ? presentation->EncMarinerSettings() : nullptr;
    m.safetyContour = view.safetyDepth();
    const auto chartDepth = [&](double metres, JubDepth fallback) {
        const JubDepth d = JubDepth::FromMeters(metres);
        return std::isfinite(metres) && metres >= 0 && d.IsValid() ? d : fallback;
    };
    if (chart) {
        m.shallowContour = chartDepth(chart->ShallowContour(), m.shallowContour);
        m.deepContour = chartDepth(chart->DeepContour(), m.deepContour);
        m.twoShades = chart->TwoShades();
        m.shallowPattern = chart->ShallowPattern();
    }
    if (view.shallowContour().IsValid()) m.shallowContour = view.shallowContour();
    if (view.deepContour().IsValid()) m.deepContour = view.deepContour();
    if (view.depthShades()) m.twoShades = view.depthShades() == 2;
    return m;
}

JubS52Shade JubS52SymbologyCS::seabed01(JubDepth drval1, JubDepth drval2, const JubS52Mariner& m) {
    // Each test that holds takes the water one band deeper; an invalid contour holds for none.
    JubS52Shade shade;
    const auto beyond = [&](const JubDepth& contour) { return drval1 >= contour && drval2 > contour; };
    if (beyond(JubDepth(0))) shade.token = "DEPVS";
    if (m.twoShades) {
        if (beyond(m.safetyContour)) shade = {"DEPDW", false};
        return shade;
    }
    if (beyond(m.shallowContour)) shade.token = "DEPMS";
    if (beyond(m.safetyContour)) shade = {"DEPMD", false};
    if (beyond(m.deepContour)) shade = {"DEPDW", false};
    return shade;
}

void JubS52SymbologyCS::processDepare02(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                                        QSharedPointer<JubFeature> feature,
                                        QSharedPointer<JubGeometryInterface> geometry,
                                        QSharedPointer<JubBaseVectorTile> vectorTile, float encScaleFactor) {
    if (!feature) return;
    const UInt16 objl = feature->EncObjl();
    if (objl != S52Objl_DEPARE && objl != S52Objl_DRGARE &&
        feature->featureType() != JubFeatureTypes_ENC_DEPARE)
        return;
    const JubViewOptions& view = viewOf(renderAssets);
    const JubDepth charted1 = depthOf(attr(feature, S52Attr_DRVAL1)),
                   charted2 = depthOf(attr(feature, S52Attr_DRVAL2));
    // Unknown depths are taken as the shallowest the standard allows: a range of unknown depth
    // never reads as deep water.
    const JubDepth d1 = charted1.IsValid() ? charted1 : JubDepth(-10000);
    const JubDepth d2 = charted2.IsValid() ? charted2 : d1 + JubDepth(100);
    const JubDepth offset = view.offset().IsValid() ? view.offset() : JubDepth(0);
    const JubDepth shown1 = d1 + offset, shown2 = d2 + offset;
    const JubS52Mariner mariner = JubS52Mariner::Of(renderAssets);
    const JubS52Shade shade = seabed01(shown1, shown2, mariner);
    if (charted1 < 0) m_dryingArea = true;

    // The standard's shade, opaque like every area under the others. The user's highlights stay
    // over it, and the user's depth bands take only water the safety contour calls safe: water
    // shallower than it keeps its shade, so that no band colour makes it look safe.
    // A chart without the standard's shades keeps to its own: drying ground in its land colour,
    // water as the view shades it.
    QColor unused;
    const JubPresentationPtr presentation = renderAssets ? renderAssets->presentation() : nullptr;
    const bool hasShade = presentation && presentation->EncColour(shade.token, unused);
    const QString token = hasShade || !m_dryingArea ? QString(shade.token) : QStringLiteral("LANDA");
    const QBrushPtr standard = hasShade || m_dryingArea
                                   ? colourBrush(renderAssets, token, encScaleFactor, feature, false)
                                   : QBrushPtr();
    QBrushPtr fill = standard;
    const Int32 sources = view.getDepthSources();
    if ((sources & JubDepthSource_HD) && !(sources & JubDepthSource_ENC)) {
        // The chart's own depths are not shown: drying ground as land, the rest as open chart.
        fill = shown1 < 0 && view.landaBrush()
                   ? view.landaBrush()
                   : (presentation ? presentation->GetChartBackgroundBrush() : QBrushPtr());
        m_choice.brush = "depths not shown";
    } else if (const QBrushPtr highlight = view.highlightBrush(shown1, shown2, false)) {
        fill = highlight;
        m_choice.brush = "highlight";
    } else if (!shade.shallow) {
        if (const QBrushPtr band = view.depthAreaBrush(shown1, false)) {
            fill = band;
            m_choice.brush = "depth band";
        }
    }
    m_brush = fill;

    // A pattern over the fill: the dredged area's, else drying ground's, else the water-level
    // offset's over water no deeper than the shallow-water depth, else the mariner's shallow hatch.
    if (objl == S52Objl_DRGARE) {
        m_pen = linePen(renderAssets, LineStyle_Dashed, 1, "CHGRF");
        m_overlay = patternBrush(renderAssets, "DRGARE01", encScaleFactor, feature, false);
    } else if (m_dryingArea) {
        m_overlay = JubS52SymbologyAssets::instance()->DryingAreaBrush(renderAssets);
        m_choice.overlay = "drying";
    } else if (charted2.IsValid() && charted1.IsValid() && charted2 <= view.shallowWaterDepth()) {
        // Compared, not subtracted: the difference of two extreme depths leaves 32 bits.
        m_overlay = JubS52SymbologyAssets::instance()->WaterLevelOffsetAreaBrush(renderAssets);
        m_choice.overlay = "water-level offset";
    } else if (shade.shallow && mariner.shallowPattern) {
        m_overlay = patternBrush(renderAssets, "DIAMOND1", encScaleFactor, feature, false);
    }
    m_choice.dryingArea = m_dryingArea;
    const QString restriction = processRescsp02(featureId, renderAssets, feature, geometry, vectorTile);
    if (!restriction.isEmpty())
        m_image = renderSymbolSvg(restriction, renderAssets, symbolScaleFactorOf(renderAssets));
}

void JubS52SymbologyCS::processDepval02(int, QSharedPointer<JubFeature> feature, JubDepth& seabedDepth,
                                        JubDepth& leastDepth) {
    seabedDepth = JubDepth();
    leastDepth = JubDepth();
    JubAttributeBase* const surrounding = attr(feature, S52Attr_SurroundingDepth);
    JubAttributeBase *const watlev = attr(feature, S52Attr_WATLEV), *const expsou =
                                                                        attr(feature, S52Attr_EXPSOU);
    if (!feature || feature->EncObjl() == S52Objl_UNSARE) return;
    if (surrounding) leastDepth = surrounding->toJubDepth();
    if (!leastDepth.IsValid()) return;
    // The area's depth is the object's own only when it is said to lie within or below it; an
    // object of unknown exposition (no EXPSOU) may stand above it and keeps the hazard defaults.
    seabedDepth = leastDepth;
    const int e = expsou ? expsou->toInt() : 0;
    if (!(watlev && watlev->toInt() == 3 && (e == 1 || e == 3))) leastDepth = JubDepth();
}

void JubS52SymbologyDepare02::PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                                        QSharedPointer<JubFeature> feature,
                                        QSharedPointer<JubGeometryInterface> geometry,
                                        QSharedPointer<JubBaseVectorTile> vectorTile, double encScaleFactor) {
    processDepare02(featureId, renderAssets, feature, geometry, vectorTile, (float)encScaleFactor);
    m_processed = true;
    // The restriction symbol of the area, placed as every area symbol is.
    if (geometry && geometry->isArea()) addImage(featureId, feature, geometry, vectorTile, 0);
}

JubS52EncDrawing JubS52SymbologyDepare02::encDrawing(const QPainter& painter, double scaleFactor,
                                                     const QSharedPointer<JubRenderAssets>& renderAssets,
                                                     const QSharedPointer<JubGeometryInterface>&) const {
    if (!m_pen && !m_brush && !m_overlay) return JubS52EncDrawing();
    JubS52EncDrawing d = encForm(painter, scaleFactor, renderAssets, false);
    // Without a shade of its own (a chart without the standard's colours) the view shades it.
    d.fillDecided = (bool)m_brush;
    if (m_overlay && !m_overlay->textureImage().isNull()) {
        // A copy for the painter's scale: the pattern is shared by every area that has it.
        const double m11 = painter.transform().m11();
        d.overlayBrush.reset(new QBrush(m_overlay->textureImage()));
        if (m11 != 0) d.overlayBrush->setTransform(QTransform::fromScale(1.0 / m11, 1.0 / m11));
        d.overlayViewBox = QRect(0, 0, m_overlay->textureImage().width(), m_overlay->textureImage().height());
    }
    return d;
}

// ---- depth contours

bool JubS52SymbologyDepcnt02::isSafetyContour(const QSharedPointer<JubFeature>& feature,
                                              const JubViewOptions& view, const JubDepth& safetyContour) {
    return feature && safetyContour.IsValid() && feature->contourDepth() + view.offset() == safetyContour;
}

void JubS52SymbologyDepcnt02::PreRender(int, QSharedPointer<JubRenderAssets> renderAssets,
                                        QSharedPointer<JubFeature> feature,
                                        QSharedPointer<JubGeometryInterface> geometry,
                                        QSharedPointer<JubBaseVectorTile> vectorTile, double) {
    m_processed = true;
    if (!geometry || !geometry->isLine()) return;
    const LineStyle style = lowAccuracy(feature) ? LineStyle_Dashed : LineStyle_Solid;
    const JubViewOptions& view = viewOf(renderAssets);
    m_safetyPen = linePen(renderAssets, style, 2, "DEPSC");
    const QString safety = m_choice.pen;
    m_pen = linePen(renderAssets, style, 1, "DEPCN");
    // Told for the tile it is prepared in; each tile draws by its own choice.
    if (vectorTile && isSafetyContour(feature, view, vectorTile->safetyContour(view))) m_choice.pen = safety;
}

void JubS52SymbologyDepcnt02::Render(QPainter& painter, double scaleFactor,
                                     QSharedPointer<JubRenderAssets> renderAssets,
                                     QSharedPointer<JubFeature> feature,
                                     QSharedPointer<JubGeometryInterface> geometry,
                                     QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                                     QSharedPointer<JubContext> context) const {
    const JubViewOptions& view = viewOf(renderAssets);
    const bool safety = context && isSafetyContour(feature, view, context->safetyContour());
    if (!safety && !view.GetContourLinesVisibility()) return;
    const QPenPtr pen = safety && m_safetyPen ? m_safetyPen : m_pen;
    if (!pen || !geometry || !geometry->isLine()) return;
    JubS52EncDrawing d = encForm(painter, scaleFactor, renderAssets, false);
    d.pen = pen;
    d.areaImage.reset();
    draw(d, painter, scaleFactor, renderAssets, feature, geometry, tileRenderAssets, context);
}

// ---- obstructions and isolated dangers

JubDepth JubS52SymbologyCS::surroundingDepth(const QSharedPointer<JubFeature>& feature,
                                             const QSharedPointer<JubGeometryInterface>& geometry,
                                             const QSharedPointer<JubBaseVectorTile>& vectorTile) {
    if (JubAttributeBase* const surrounding = attr(feature, S52Attr_SurroundingDepth)) {
        const JubDepth d = surrounding->toJubDepth();
        if (d.IsValid()) return d;
    }
    // The least of every area under it: a danger on the edge of deep water stands in the shallower.
    return vectorTile && geometry ? vectorTile->depthAreaUnder(*geometry) : JubDepth();
}

QString JubS52SymbologyCS::processUdwhaz04(int, QSharedPointer<JubRenderAssets> renderAssets,
                                           QSharedPointer<JubFeature> feature,
                                           QSharedPointer<JubGeometryInterface> geometry,
                                           QSharedPointer<JubBaseVectorTile> vectorTile,
                                           JubDepth depthValue) {
    // An isolated danger is one no deeper than the safety contour in water at least that deep,
    // unless it stands above the water. The test looks at the surrounding water, not at a
    // display switch, so that a danger is never left unmarked.
    const JubViewOptions& view = viewOf(renderAssets);
    if (!(depthValue <= view.safetyDepth())) return QString();
    JubAttributeBase* const watlev = attr(feature, S52Attr_WATLEV);
    if (watlev && (watlev->toInt() == 1 || watlev->toInt() == 2)) return QString();
    const JubDepth surrounding = surroundingDepth(feature, geometry, vectorTile);
    m_choice.surroundingDepth = surrounding;
    // The water-level offset lifts the water round the object as it lifts the object.
    if (!(surrounding + view.offset() >= view.safetyDepth())) return QString();
    return "ISODGR01";
}

void JubS52SymbologyCS::processObstrn06(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                                        QSharedPointer<JubFeature> feature,
                                        QSharedPointer<JubGeometryInterface> geometry,
                                        QSharedPointer<JubBaseVectorTile> vectorTile, bool obstrn06) {
    if (!feature) return;
    const JubViewOptions& view = viewOf(renderAssets);
    JubAttributeBase *const valsou = attr(feature, S52Attr_VALSOU), *const watlevAttr =
                                                                        attr(feature, S52Attr_WATLEV);
    const int watlev = watlevAttr ? watlevAttr->toInt() : -1;
    const int catobs = intOf(feature, S52Attr_CATOBS, -1);
    JubDepth d0;
    if (valsou) {
        d0 = valsou->toJubDepth();
    } else {
        JubDepth seabed, least;
        processDepval02(featureId, feature, seabed, least);
        if (least.IsValid())
            d0 = least;
        else if (catobs == 6)
            d0 = JubDepth(k0_1m);
        else if (!watlevAttr)
            d0 = JubDepth(kMinus15m);
        else if (watlev == 5)
            d0 = JubDepth(0);
        else if (watlev == 3)
            d0 = JubDepth(k0_01m);
        else if (watlev == 4 || watlev == 1 || watlev == 2)
            d0 = JubDepth(kMinus15m);
    }
    m_choice.hazardDepth = d0;
    const JubDepth depth = d0.IsValid() ? d0 + view.offset() : JubDepth();
    const QString danger = processUdwhaz04(featureId, renderAssets, feature, geometry, vectorTile, depth);
    m_choice.danger = danger;
    const float symbolScale = symbolScaleFactorOf(renderAssets);
    if (!geometry) return;
    if (geometry->isPoint()) {
        if (!danger.isEmpty()) {
            // The isolated danger shows alone: a second symbol over it would hide its mark.
            m_image = renderSymbolSvg(danger, renderAssets, symbolScale);
            addHazard(featureId, JubDepth(), feature, renderAssets, geometry, vectorTile, 0);
            addLowAccuracy(featureId, renderAssets, feature, geometry, vectorTile);
            return;
        }
        bool shown = feature->categories() == 0;
        if (!shown) {
            const JubFilePtr file = vectorTile ? vectorTile->file().toStrongRef() : JubFilePtr();
            const UInt32 mask =
                file && file->GetFeatureCategories()
                    ? file->GetFeatureCategories()->maskByCategories(view.getDisplayCategories())
                    : 0;
            shown = (feature->categories() & mask) != 0;
        }
        bool inRange = !depth.IsValid();
        const std::vector<JubDepthRange> ranges = view.getEncDepthFilters((JubEncObjl)feature->EncObjl());
        inRange = inRange || ranges.empty();
        for (const JubDepthRange& r : ranges) inRange = inRange || r.contains(depth);
        if (!(shown && inRange) && !(depth <= view.safetyDepth() && view.forcedHazards())) return;

        QString symbol;
        bool sounding = false;
        if (valsou && depth.IsValid()) {
            sounding = true;
            // Deeper than 20 m a danger of known depth is DANGER02, whatever the safety contour;
            // shallower it keeps the symbols of its kind.
            if (d0 > JubDepth(k20m))
                symbol = "DANGER02";
            else if (obstrn06) {
                if (catobs == 6)
                    symbol = "DANGER02";
                else if (watlev == 1 || watlev == 2)
                    symbol = "OBSTRN11", sounding = false;
                else if (watlev == 3)
                    symbol = "DANGER01";
                else if (watlev == 4 || watlev == 5)
                    symbol = "DANGER03";
                else
                    symbol = "DANGER01";
            } else if (watlev == 4 || watlev == 5) {
                symbol = "UWTROC04", sounding = false;
            } else {
                symbol = "DANGER01";
            }
        } else if (obstrn06) {
            // Without a depth or a known water level the obstruction still shows, with the
            // default symbol.
            if (catobs == 6)
                symbol = "OBSTRN01";
            else if (watlev == 1 || watlev == 2)
                symbol = "OBSTRN11";
            else if (watlev == 4 || watlev == 5)
                symbol = "OBSTRN03";
            else
                symbol = "OBSTRN01";
        } else {
            symbol = watlev == 3 ? "UWTROC03" : "UWTROC04";
        }
        if (symbol.isEmpty()) return;
        m_image = renderSymbolSvg(symbol, renderAssets,
                                  sounding ? viewOf(renderAssets).textScaleFactor() : symbolScale);
        addHazard(featureId, sounding ? d0 : JubDepth(), feature, renderAssets, geometry, vectorTile, 0);
        addLowAccuracy(featureId, renderAssets, feature, geometry, vectorTile);
    } else if (geometry->isLine()) {
        const bool dashed = valsou && !(d0 <= JubDepth(k20m));
        m_pen = linePen(renderAssets, dashed ? LineStyle_Dashed : LineStyle_Dotted, 2, "CHBLK");
        // Marked on the line too, not only prepared.
        if (!danger.isEmpty()) {
            m_image = renderSymbolSvg("ISODGR01", renderAssets, symbolScale);
            addHazard(featureId, JubDepth(), feature, renderAssets, geometry, vectorTile, 0);
        }
    } else if (geometry->isArea()) {
        m_pen = linePen(renderAssets, LineStyle_Dotted, 2, "CHBLK");
        const bool validValsou = valsou && d0.IsValid();
        if (!danger.isEmpty() || (validValsou && d0 <= view.safetyDepth()) || !validValsou)
            m_brush = patternBrush(renderAssets, "FOULAR01", symbolScale, feature, true);
        if (!danger.isEmpty()) {
            m_image = renderSymbolSvg(danger, renderAssets, symbolScale);
            addHazard(featureId, JubDepth(), feature, renderAssets, geometry, vectorTile, 0);
        }
    }
}

void JubS52SymbologyObstrn06::PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                                        QSharedPointer<JubFeature> feature,
                                        QSharedPointer<JubGeometryInterface> geometry,
                                        QSharedPointer<JubBaseVectorTile> vectorTile, double) {
    processObstrn06(featureId, renderAssets, feature, geometry, vectorTile,
                    feature && feature->EncObjl() == S52Objl_OBSTRN);
    m_processed = true;
}

JubS52EncDrawing JubS52SymbologyObstrn06::encDrawing(const QPainter& painter, double scaleFactor,
                                                     const QSharedPointer<JubRenderAssets>& renderAssets,
                                                     const QSharedPointer<JubGeometryInterface>&) const {
    return penForm(painter, scaleFactor, renderAssets);
}

// ---- wrecks

void JubS52SymbologyCS::processWrecks04(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                                        QSharedPointer<JubFeature> feature,
                                        QSharedPointer<JubGeometryInterface> geometry,
                                        QSharedPointer<JubBaseVectorTile> vectorTile) {
    if (!feature) return;
    const JubViewOptions& view = viewOf(renderAssets);
    JubAttributeBase *const valsou = attr(feature, S52Attr_VALSOU), *const catwrkAttr =
                                                                        attr(feature, S52Attr_CATWRK);
    JubAttributeBase* const watlevAttr = attr(feature, S52Attr_WATLEV);
    const int catwrk = catwrkAttr ? catwrkAttr->toInt() : 0, watlev = watlevAttr ? watlevAttr->toInt() : 0;
    JubDepth d0 = depthOf(valsou);
    const bool validValsou = d0.IsValid();
    if (!validValsou) {
        JubDepth seabed, least;
        processDepval02(featureId, feature, seabed, least);
        if (least.IsValid()) {
            d0 = least;
        } else if (catwrkAttr && catwrk == 1) {
            d0 = JubDepth(k20_1m);
            if (seabed.IsValid()) {
                // In 64 bits: a difference that leaves 32 bits is no depth.
                const long long below = (long long)seabed.ToInt() - k66m;
                if (below >= k20_1m && below <= INT32_MAX) d0 = JubDepth((int)below);
            }
        } else if (catwrkAttr) {
            d0 = JubDepth(kMinus15m);
        } else {
            d0 = JubDepth(watlev == 3 || watlev == 5 ? 0 : kMinus15m);
        }
    }
    m_choice.hazardDepth = d0;
    const JubDepth depth = d0.IsValid() ? d0 + view.offset() : JubDepth();
    const QString danger = processUdwhaz04(featureId, renderAssets, feature, geometry, vectorTile, depth);
    m_choice.danger = danger;
    const float symbolScale = symbolScaleFactorOf(renderAssets);
    if (geometry && geometry->isPoint()) {
        if (!danger.isEmpty()) {
            // The isolated danger shows alone, as for obstructions.
            m_image = renderSymbolSvg(danger, renderAssets, symbolScale);
            addHazard(featureId, JubDepth(), feature, renderAssets, geometry, vectorTile, 0);
            addLowAccuracy(featureId, renderAssets, feature, geometry, vectorTile);
            return;
        }
        QString symbol;
        JubDepth hazard;
        if (validValsou) {
            symbol = d0 <= JubDepth(k20m) ? "DANGER01" : "DANGER02";
            hazard = d0;
        } else if (catwrk == 1 && watlev == 3) {
            symbol = "WRECKS04";
        } else if (catwrk == 2 && watlev == 3) {
            symbol = "WRECKS05";
        } else if (catwrk == 5 || watlev == 1 || watlev == 2 || watlev == 4 || watlev == 5) {
            symbol = "WRECKS01";
        } else {
            symbol = "WRECKS05";
        }
        m_image = renderSymbolSvg(symbol, renderAssets, symbolScale);
        addHazard(featureId, hazard, feature, renderAssets, geometry, vectorTile, 0);
        addLowAccuracy(featureId, renderAssets, feature, geometry, vectorTile);
    } else if (geometry && geometry->isArea()) {
        m_pen = linePen(renderAssets, LineStyle_Dotted, 2, "CHBLK");
        QString symbol;
        JubDepth hazard = d0;
        enum { None, Colour, Pattern } area = None;
        // An isolated danger is marked whatever gave its depth.
        if (!danger.isEmpty()) symbol = danger, hazard = JubDepth();
        if (validValsou) {
            if (d0 <= view.safetyDepth()) area = Pattern;
        } else if (watlev == 1 || watlev == 2) {
            area = Colour;
        } else if (watlev == 4) {
            m_brush = JubS52SymbologyAssets::instance()->DryingAreaBrush(renderAssets);
            m_choice.brush = "drying";
        } else {
            area = Pattern;
        }
        if (area == Colour) m_brush = colourBrush(renderAssets, "CHBRN", symbolScale, feature, true);
        if (area == Pattern) m_brush = patternBrush(renderAssets, "FOULAR01", symbolScale, feature, true);
        if (!symbol.isEmpty()) m_image = renderSymbolSvg(symbol, renderAssets, symbolScale);
        addHazard(featureId, hazard, feature, renderAssets, geometry, vectorTile, 0);
    } else {
        throw JubException("This geometry type is not supported for WRECKS04");
    }
}

void JubS52SymbologyWrecks04::PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                                        QSharedPointer<JubFeature> feature,
                                        QSharedPointer<JubGeometryInterface> geometry,
                                        QSharedPointer<JubBaseVectorTile> vectorTile, double) {
    processWrecks04(featureId, renderAssets, feature, geometry, vectorTile);
    m_processed = true;
}

JubS52EncDrawing JubS52SymbologyWrecks04::encDrawing(const QPainter& painter, double scaleFactor,
                                                     const QSharedPointer<JubRenderAssets>& renderAssets,
                                                     const QSharedPointer<JubGeometryInterface>&) const {
    return penForm(painter, scaleFactor, renderAssets);
}

// ---- lights

QString JubS52SymbologyCS::getLightSymbol(JubAttributeBase* colour) {
    // The standard's flares: red, green, white, yellow or orange, and the default one.
    const QSet<int> c = codesOf(colour);
    if (c.contains(3)) return "LIGHTS11";
    if (c.contains(4)) return "LIGHTS12";
    if (c.contains(11) || c.contains(6) || c.contains(1)) return "LIGHTS13";
    return "LITDEF11";
}

bool JubS52SymbologyCS::hasNoSectorLights(QSharedPointer<JubFeature> feature) {
    JubAttributeBase* const a = attr(feature, S52Attr_NoSectorLights);
    return a && a->toInt() != 0;
}

QString JubS52SymbologyLights05::sectorColour(const QSet<int>& c) {
    if (c.contains(3)) return "LITRD";
    if (c.contains(4)) return "LITGN";
    if (c.contains(11) || c.contains(6) || c.contains(1)) return "LITYW";
    return "CHMGD";
}

int JubS52SymbologyLights05::screenPixels(double millimetres,
                                          const QSharedPointer<JubRenderAssets>& renderAssets) {
    const int dotsPerMetre = renderAssets ? renderAssets->m_dpiImage.dotsPerMeterX() : 0;
    // 96 dpi when the display's resolution is not known.
    return (int)std::lround(millimetres * (dotsPerMetre > 0 ? dotsPerMetre : 3780) / 1000.0);
}

void JubS52SymbologyCS::processLights05(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                                        QSharedPointer<JubFeature> feature,
                                        QSharedPointer<JubGeometryInterface> geometry,
                                        QSharedPointer<JubBaseVectorTile> vectorTile,
                                        JubPointFlags& orientationFlag) {
    const JubViewOptions& view = viewOf(renderAssets);
    const float symbolScale = symbolScaleFactorOf(renderAssets);
    JubAttributeBase* const colour = attr(feature, S52Attr_COLOUR);
    // CATLIT is a list: a light may be of several categories at once.
    const QSet<int> categories = codesOf(attr(feature, S52Attr_CATLIT));
    if (categories.contains(8) || categories.contains(11)) {
        m_image = renderSymbolSvg("LIGHTS82", renderAssets, symbolScale);
        return;
    }
    if (categories.contains(9)) {
        m_image = renderSymbolSvg("LIGHTS81", renderAssets, symbolScale);
        return;
    }
    JubAttributeBase *const sectr1 = attr(feature, S52Attr_SECTR1), *const sectr2 =
                                                                        attr(feature, S52Attr_SECTR2);
    if (sectr1 && sectr2) {
        const int s1 = sectr1->toInt();
        int s2 = sectr2->toInt();
        orientationFlag = JubPointFlags_ORIENTATION_NORTH_UP;
        // Sectors from 0 to 360 (or any whole turn) are an all-round light, not a sector.
        if (s1 == s2 || ((long long)s2 - s1) % 360 == 0) {
            // The flare of an all-round light, at 135 degrees like every light without sectors.
            m_image = renderSymbolSvg(getLightSymbol(colour), renderAssets, symbolScale);
            m_rotation = 135;
            orientationFlag = JubPointFlags_ORIENTATION_CONDITIONAL;
            if (view.lightSectorTextEnabled()) m_renderLightSectorText = true;
            return;
        }
        if (s2 < s1) s2 += 360;
        JubAttributeBase* const extendedAttr = attr(feature, S52Attr_ExtendedArcRadius);
        const bool extended = extendedAttr && extendedAttr->toInt() != 0;
        // The standard's lengths on the screen: arcs 20 mm out (25 mm where sectors overlap), legs
        // 25 mm long.
        const int radius = JubS52SymbologyLights05::screenPixels(extended ? 25 : 20, renderAssets);
        const int leg = JubS52SymbologyLights05::screenPixels(25, renderAssets);
        const QColor outline = JubS52Colour(renderAssets, "CHBLK");
        // LITVIS is a list: any faint or obscured value makes the sector so.
        const QSet<int> visibility = codesOf(attr(feature, S52Attr_LITVIS));
        m_choice.symbol = QString("sector %1-%2").arg(s1).arg(s2);
        if (anyOf(visibility, {3, 7, 8})) {
            // Faint or obscured: a dashed arc, no description.
            if (view.lightSectorsVisible()) {
                m_image = sectorImage(s1, s2, radius, leg, outline, false, outline);
                m_lightsector = true;
                m_choice.symbol += " obscured";
            }
            return;
        }
        // Every other visibility is a light seen in the sector.
        if (view.lightSectorsVisible()) {
            const QString token = JubS52SymbologyLights05::sectorColour(codesOf(colour));
            m_image = sectorImage(s1, s2, radius, leg, JubS52Colour(renderAssets, token), true, outline);
            m_lightsector = true;
            m_choice.symbol += " " + token;
            if (view.lightSectorTextEnabled()) m_renderLightSectorText = true;
        }
        return;
    }
    const QSet<int> colours = codesOf(colour);
    const bool flareAt45 = hasNoSectorLights(feature) && (colours.contains(1) || colours.contains(11));
    m_image = renderSymbolSvg(getLightSymbol(colour), renderAssets, symbolScale);
    if (categories.contains(1) || categories.contains(16)) {
        JubAttributeBase* const orient = attr(feature, S52Attr_ORIENT);
        if (orient) {
            m_rotation = orient->toDouble();
            // A true bearing: the flare turns with the chart.
            m_rotationIsBearing = true;
            handText(featureId, JubS52SymbologyTE::FormatValue("%03.0lf deg", 5, QString(), 0, m_rotation),
                     "%03.0lf deg", "ORIENT", {"3", "3", "3", "'15110'", "3", "1", "CHBLK", "23"},
                     renderAssets, feature, geometry, vectorTile);
            addLeadingLine(featureId, renderAssets, feature, geometry, vectorTile);
        }
    } else {
        m_rotation = flareAt45 ? 45 : 135;
    }
    if (view.lightSectorTextEnabled()) m_renderLightSectorText = true;
    if (m_rotationIsBearing)
        orientationFlag = JubPointFlags_ORIENTATION_NORTH_UP;
    else if (m_rotation != 0)
        orientationFlag = JubPointFlags_ORIENTATION_CONDITIONAL;
}

void JubS52SymbologyLights05::PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                                        QSharedPointer<JubFeature> feature,
                                        QSharedPointer<JubGeometryInterface> geometry,
                                        QSharedPointer<JubBaseVectorTile> vectorTile, double) {
    JubPointFlags flag = JubPointFlags_ORIENTATION_SCREEN_UP;
    if (!m_processed) {
        processLights05(featureId, renderAssets, feature, geometry, vectorTile, flag);
        m_processed = true;
        m_name = "Lights05";
    }
    addImage(featureId, feature, geometry, vectorTile, flag);
    if (viewOf(renderAssets).lightSectorTextEnabled() && m_renderLightSectorText)
        handText(featureId, getLightSectorText(feature), QString(), QString(),
                 {"3", "2", "3", "'15110'", "2", "0", "CHBLK", "23"}, renderAssets, feature, geometry,
                 vectorTile);
}

void JubS52SymbologyCS::addLeadingLine(int featureId, const QSharedPointer<JubRenderAssets>& renderAssets,
                                       const QSharedPointer<JubFeature>& feature,
                                       const QSharedPointer<JubGeometryInterface>& geometry,
                                       const QSharedPointer<JubBaseVectorTile>& vectorTile) {
    if (!feature || !feature->definition()) return;
    const JubRenderPositionVectorPtr at = symbolPositions(geometry, vectorTile);
    if (!at || at->isEmpty()) return;
    // ORIENT is the bearing from seaward: the line runs out from the light the other way, a leg's
    // length, drawn north up so that it turns with the chart.
    const int leg = JubS52SymbologyLights05::screenPixels(25, renderAssets);
    const QColor outline = JubS52Colour(renderAssets, "CHBLK");
    const int bearing = (int)std::lround(std::fmod(m_rotation + 180.0, 360.0));
    struct Key {
        int bearing, leg;
        QRgb outline;
        bool operator==(const Key& o) const {
            return bearing == o.bearing && leg == o.leg && outline == o.outline;
        }
    };
    static JubKeptImages<Key> kept(32);
    const JubQImagePtr image = kept.get(Key{bearing, leg, outline.rgba()}, [&] {
        const int side = 2 * (leg + 4);
        JubQImagePtr line(new QImage(side, side, QImage::Format_ARGB32));
        line->fill(Qt::transparent);
        QPainter painter(line.data());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QBrush(outline), 1, Qt::DashLine, Qt::FlatCap));
        const QPointF c(side * 0.5, side / 2);
        const double rad = bearing * M_PI / 180.0;
        painter.drawLine(c, c + QPointF(std::sin(rad), -std::cos(rad)) * leg);
        return line;
    });
    // The flare's placements carry its turn: the line takes placements of its own, upright.
    const JubRenderPositionVectorPtr upright(new QList<JubRenderPosition>(*at));
    for (JubRenderPosition& p : *upright) p.m_angleRad = 0;
    const JubQImagePtr flare = m_image;
    const QString symbol = m_choice.symbol;
    const bool asBearing = m_rotationIsBearing;
    m_image = image;
    m_rotationIsBearing = false;
    m_choice.symbol = "leading line";
    JubS52HandedItem handed =
        imageItem(featureId, feature, upright, vectorTile, JubPointFlags_ORIENTATION_NORTH_UP, 2);
    handOver(handed, feature, vectorTile);
    m_image = flare;
    m_choice.symbol = symbol;
    m_rotationIsBearing = asBearing;
}

JubQImagePtr JubS52SymbologyLights05::drawLightSector(int sectr1, int sectr2, int radius, int leglineLength,
                                                      QColor arcColor, bool fullSector) {
    return drawLightSector(sectr1, sectr2, radius, leglineLength, arcColor, fullSector, Qt::black);
}

JubQImagePtr JubS52SymbologyLights05::drawLightSector(int sectr1, int sectr2, int radius, int leglineLength,
                                                      QColor arcColor, bool fullSector, QColor outline) {
    // Sizes come from the procedure (a few centimetres on a screen); anything else is kept to a
    // sane image. The margin holds the half of the widest pen that lies beyond the arc.
    radius = qBound(0, radius, 2048);
    leglineLength = qBound(0, leglineLength, 2048);
    const int side = std::max(1, 2 * (std::max(radius, leglineLength) + 4));
    JubQImagePtr image(new QImage(side, side, QImage::Format_ARGB32));
    image->fill(Qt::transparent);
    QPainter painter(image.data());
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPointF c(image->width() * 0.5, image->height() / 2);
    const QRectF arc(c.x() - radius, c.y() - radius, 2.0 * radius, 2.0 * radius);
    const long long start = (-(long long)sectr2 - 90) * 16, span = ((long long)sectr2 - sectr1) * 16;
    const int a = (int)(start % (360 * 16)), alen = (int)std::max(-360LL * 16, std::min(360LL * 16, span));
    if (fullSector) {
        painter.setPen(QPen(QBrush(outline), 8, Qt::SolidLine, Qt::FlatCap));
        painter.drawArc(arc, a, alen);
        painter.setPen(QPen(QBrush(arcColor), 4, Qt::SolidLine, Qt::FlatCap));
        painter.drawArc(arc, a, alen);
    } else {
        painter.setPen(QPen(QBrush(outline), 2, Qt::DashLine, Qt::FlatCap));
        painter.drawArc(arc, a, alen);
    }
    painter.setPen(QPen(QBrush(outline), 2, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    for (int s : {sectr1, sectr2}) {
        const double rad = (double)((-(long long)s - 90) % 360) * M_PI / 180.0;
        painter.drawLine(c, c + QPointF(cos(rad), -sin(rad)) * leglineLength);
    }
    return image;
}

QString JubS52SymbologyLights05::getLightSectorText(QSharedPointer<JubFeature> feature) {
    auto text = [&](UInt16 code) {
        JubAttributeBase* const a = attr(feature, code);
        return a ? a->toString().toLocal8Bit() : QByteArray();
    };
    auto number = [&](UInt16 code) {
        JubAttributeBase* const a = attr(feature, code);
        const float v = a ? a->toFloat() : 0.0f;
        return std::isfinite(v) ? v : 0.0f;  // a value that is no number is not given
    };
    QByteArray catlit = text(S52Attr_CATLIT), siggrp = text(S52Attr_SIGGRP), status = text(S52Attr_STATUS);
    const int litchr = intOf(feature, S52Attr_LITCHR, 0);
    std::vector<unsigned char> colours;
    if (JubAttributeBase* const colour = attr(feature, S52Attr_COLOUR)) colour->toBytes(colours);
    const float sigper = number(S52Attr_SIGPER), height = number(S52Attr_HEIGHT),
                valnmr = number(S52Attr_VALNMR);
    char litdsn[30] = {0};
    litdsn01_ex(catlit.constData(), &litchr, siggrp.constData(), colours.data(), (int)colours.size(), &sigper,
                &height, &valnmr, status.constData(), litdsn, sizeof(litdsn));
    return QString::fromLocal8Bit(litdsn, (int)strnlen(litdsn, sizeof(litdsn)));
}

// ---- shoreline constructions and coastline quality

void JubS52SymbologyCS::processSlcons03(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                                        QSharedPointer<JubFeature> feature,
                                        QSharedPointer<JubGeometryInterface> geometry,
                                        QSharedPointer<JubBaseVectorTile> vectorTile) {
    if (!geometry) return;
    if (geometry->isPoint()) {
        addLowAccuracy(featureId, renderAssets, feature, geometry, vectorTile);
        return;
    }
    if (geometry->geometryByte() != JubGeometryType_Line && geometry->geometryByte() != JubGeometryType_Area)
        return;
    if (lowAccuracy(feature)) {
        m_lineImage = complexLine(renderAssets, "LOWACC01");
        m_pen = shortSegmentPen(renderAssets, "CHMGF");
        return;
    }
    const int catslc = intOf(feature, S52Attr_CATSLC, -1), condtn = intOf(feature, S52Attr_CONDTN, 0);
    const int watlev = intOf(feature, S52Attr_WATLEV, 0);
    // Being built or in ruins, and covered by the water at times or always: dashed, so that it
    // does not read as a sound construction standing dry.
    if (condtn == 1 || condtn == 2)
        m_pen = linePen(renderAssets, LineStyle_Dashed, 1, "CSTLN");
    else if (catslc == 6 || catslc == 15 || catslc == 16)
        m_pen = linePen(renderAssets, LineStyle_Solid, 4, "CSTLN");
    else if (watlev == 3 || watlev == 4)
        m_pen = linePen(renderAssets, LineStyle_Dashed, 2, "CSTLN");
    else
        m_pen = linePen(renderAssets, LineStyle_Solid, 2, "CSTLN");
}

void JubS52SymbologyCS::processQualin01(int, QSharedPointer<JubRenderAssets> renderAssets,
                                        QSharedPointer<JubFeature> feature,
                                        QSharedPointer<JubGeometryInterface> geometry,
                                        QSharedPointer<JubBaseVectorTile>) {
    if (!geometry || !geometry->isLine() || !feature) return;
    const UInt16 objl = feature->EncObjl();
    if (objl != S52Objl_COALNE && objl != S52Objl_LNDARE) return;
    if (lowAccuracy(feature)) {
        m_lineImage = complexLine(renderAssets, "LOWACC21");
        m_pen = shortSegmentPen(renderAssets, "CSTLN");
        return;
    }
    // A coastline conspicuous to radar: a wide CHMGF line under the coastline.
    if (objl == S52Objl_COALNE && intOf(feature, S52Attr_CONRAD, 0) == 1) {
        m_underPen = linePen(renderAssets, LineStyle_Solid, 3, "CHMGF");
        const QString under = m_choice.pen;
        m_pen = linePen(renderAssets, LineStyle_Solid, 1, "CSTLN");
        m_choice.pen += " over " + under;
        return;
    }
    m_pen = linePen(renderAssets, LineStyle_Solid, 1, "CSTLN");
}

void JubS52SymbologySlcons03::PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                                        QSharedPointer<JubFeature> feature,
                                        QSharedPointer<JubGeometryInterface> geometry,
                                        QSharedPointer<JubBaseVectorTile> vectorTile, double) {
    processSlcons03(featureId, renderAssets, feature, geometry, vectorTile);
    m_processed = true;
}

void JubS52SymbologyQualin01::PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                                        QSharedPointer<JubFeature> feature,
                                        QSharedPointer<JubGeometryInterface> geometry,
                                        QSharedPointer<JubBaseVectorTile> vectorTile, double) {
    processQualin01(featureId, renderAssets, feature, geometry, vectorTile);
    m_processed = true;
}

JubS52EncDrawing JubS52SymbologySlcons03::encDrawing(const QPainter& painter, double scaleFactor,
                                                     const QSharedPointer<JubRenderAssets>& renderAssets,
                                                     const QSharedPointer<JubGeometryInterface>&) const {
    JubS52EncDrawing d = penOrBrushForm(painter, scaleFactor, renderAssets, true);
    d.lineImage = m_lineImage;
    return d;
}

JubS52EncDrawing JubS52SymbologyQualin01::encDrawing(const QPainter& painter, double scaleFactor,
                                                     const QSharedPointer<JubRenderAssets>& renderAssets,
                                                     const QSharedPointer<JubGeometryInterface>&) const {
    JubS52EncDrawing d = penOrBrushForm(painter, scaleFactor, renderAssets, false);
    d.lineImage = m_lineImage;
    return d;
}

}  // namespace JubLib
