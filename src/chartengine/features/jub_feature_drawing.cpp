// A feature's visibility and its choice of what draws it: its geometry in one of the two passes,
// a conditional procedure object or its S-52 instruction objects.

#include <QtGui/QPainter>

#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_s52_symbology_cs.h"
#include "chartengine/features/jub_s52_symbology_store.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_context.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/tiles/jub_vector_tile.h"

namespace JubLib {

namespace {

// S-57 object classes with their own drawing.
enum : UInt16 {
    Objl_BRIDGE = 11,
    Objl_COALNE = 30,
    Objl_DEPARE = 42,
    Objl_DEPCNT = 43,
    Objl_DRGARE = 46,
    Objl_LNDARE = 71,
    Objl_LIGHTS = 75,
    Objl_OBSTRN = 86,
    Objl_RESARE = 112,
    Objl_SLCONS = 122,
    Objl_TOPMAR = 144,
    Objl_UWTROC = 153,
    Objl_WRECKS = 159,
};

// Picks the geometries that isVisible tests against the depth filters of their object class; lines
// and areas skip that test.
bool isPointOrSounding(JubGeometryType type) {
    switch (type) {
        case JubGeometryType_Point:
        case JubGeometryType_Point63:
        case JubGeometryType_VirtualPoint:
        case JubGeometryType_VirtualPoint63:
        case JubGeometryType_Sounding:
        case JubGeometryType_Sounding63:
        case JubGeometryType_VirtualSounding:
        case JubGeometryType_VirtualSounding63:
            return true;
        default:
            return false;
    }
}

// The conditional procedure of a plain point, line or area of the class; null when the
// instruction records draw it.
JubS52SymbologyCSPtr conditionalProcedure(JubGeometryType type, UInt16 objl,
                                          const std::vector<JubS52SymbologyStruct>& records) {
    // One class can have a procedure for one geometry and none for another: WRECKS gets one as a
    // point or an area, but as a line falls through to null.
    switch (type) {
        case JubGeometryType_Line:
            if (objl == Objl_COALNE || objl == Objl_LNDARE)
                return JubS52SymbologyCSPtr(new JubS52SymbologyQualin01);
            if (objl == Objl_SLCONS) return JubS52SymbologyCSPtr(new JubS52SymbologySlcons03);
            // The first record decides whether a contour gets the procedure. The empty test comes
            // first because front() on an empty vector is undefined.
            if (objl == Objl_DEPCNT && !records.empty() &&
                records.front().Command == JubS52SymbologyCommand_ConditionalSymbology)
                return JubS52SymbologyCSPtr(new JubS52SymbologyDepcnt02);
            break;
        case JubGeometryType_Area:
            if (objl == Objl_DEPARE || objl == Objl_DRGARE)
                return JubS52SymbologyCSPtr(new JubS52SymbologyDepare02);
            if (objl == Objl_OBSTRN || objl == Objl_UWTROC)
                return JubS52SymbologyCSPtr(new JubS52SymbologyObstrn06);
            // With exactly one record the procedure takes over; with none, or with two or more,
            // the area is left to its instruction records.
            if (objl == Objl_RESARE && records.size() == 1)
                return JubS52SymbologyCSPtr(new JubS52SymbologyResarea03);
            if (objl == Objl_SLCONS) return JubS52SymbologyCSPtr(new JubS52SymbologySlcons03);
            if (objl == Objl_WRECKS) return JubS52SymbologyCSPtr(new JubS52SymbologyWrecks04);
            break;
        case JubGeometryType_Point:
            if (objl == Objl_LIGHTS) return JubS52SymbologyCSPtr(new JubS52SymbologyLights05);
            if ((objl == Objl_OBSTRN || objl == Objl_UWTROC) && !records.empty() &&
                records.front().Command == JubS52SymbologyCommand_ConditionalSymbology)
                return JubS52SymbologyCSPtr(new JubS52SymbologyObstrn06);
            if (objl == Objl_TOPMAR) return JubS52SymbologyCSPtr(new JubS52SymbologyTopmar01);
            if (objl == Objl_SLCONS && !records.empty() &&
                records.front().Command == JubS52SymbologyCommand_ConditionalSymbology)
                return JubS52SymbologyCSPtr(new JubS52SymbologySlcons03);
            if (objl == Objl_WRECKS) return JubS52SymbologyCSPtr(new JubS52SymbologyWrecks04);
            break;
        default:
            break;
    }
    return JubS52SymbologyCSPtr();
}

// The store's object of the record; null for a record of no known command or one whose instruction
// cannot be made (no dictionary yet, a malformed text in the chart file), which draws nothing.
JubS52SymbologyPtr instructionOf(const JubS52SymbologyStruct& record,
                                 const QSharedPointer<JubRenderAssets>& renderAssets) {
    // The catch surrounds one record, so a failing record drops out alone and the loops in
    // PreRender and drawInstructions go on to the next.
    try {
        return JubS52SymbologyStore::instance()->Get(record, renderAssets);
    } catch (const JubException&) {
        return JubS52SymbologyPtr();
    }
}

}  // namespace

bool JubFeature::isDepthContour() const {
    const JubFeatureTypes type = featureType();
    return type == JubFeatureTypes_DepthContour || type == JubFeatureTypes_TarnmarkContour ||
           type == JubFeatureTypes_ENC_DEPCNT || hasEncDepthContours();
}

// Prefers the depth attribute, then the feature's own JubDepth, then an invalid depth. A malformed
// attribute does not fall back to JubDepth, so callers test IsValid() before they rely on the
// result.
JubDepth JubFeature::contourDepth() const {
    if (hasDepth()) {
        // A depth attribute that holds no number leaves the contour without a depth.
        try {
            return JubDepth::FromMeters(depth());
        } catch (const JubException&) {
            return JubDepth();
        }
    }
    return hasJubDepth() ? jubDepth() : JubDepth();
}

// Tests three depths against the filters of this feature type, with the view's offset added first:
// at an offset of 2, a contour at 5 is looked up as 7. viewOptions is dereferenced without a test
// and must not be null.
bool JubFeature::shouldDrawContour(QSharedPointer<JubViewOptions> viewOptions) const {
    const std::vector<JubDepthRange> ranges = viewOptions->getDepthFilters(featureType());
    const JubDepth offset = viewOptions->offset();
    JubDepth shallow = hasJubShallowDepth() ? jubShallowDepth() + offset : JubDepth();
    JubDepth deep = hasJubDeepDepth() ? jubDeepDepth() + offset : JubDepth();
    JubDepth contour = contourDepth() + offset;
    // A negative depth after the offset hides the contour even where no filter is set: 1 with an
    // offset of -2 ends at -1.
    if (contour.IsValid() && contour < 0) return false;
    if (ranges.empty()) return true;
    // One valid depth in one range is enough, so a contour outside the ranges still draws if its
    // shallow or deep depth lies inside. If none of the three is valid, the filters hide it.
    for (const JubDepthRange& range : ranges)
        for (const JubDepth* d : {&contour, &shallow, &deep})
            if (d->IsValid() && range.contains(*d)) return true;
    return false;
}

// A missing context or missing view options hides the feature, while a null geometry is accepted
// and merely skips the depth filter for points and soundings.
bool JubFeature::isVisible(const QSharedPointer<JubContext>& context,
                           const JubGeometryInterface* geometry) const {
    if (!context || !context->m_viewOptions) return false;
    const JubViewOptions& view = *context->m_viewOptions;
    if (minLevel() > context->m_level) return false;
    // Settings must exist, fishing rendering must be on and the view must show these sources.
    // PreRender repeats this test, so nothing is prepared for a feature hidden here.
    if (hasHDDepthSource() &&
        !(context->m_settings && context->m_settings->renderFishing() && view.hdDepthSourcesVisible()))
        return false;

    const JubFeatureTypes type = featureType();
    // A type that returns here skips the depth filters and the contour line switch below; a type
    // that breaks still has to pass them.
    switch (type) {
        case JubFeatureTypes_DepthSounding:
        case JubFeatureTypes_DepthContour:
        case JubFeatureTypes_ENC_DEPARE:
            return true;
        case JubFeatureTypes_ENC_DEPCNT:
            return view.encDepthSourcesVisible() && shouldDrawContour(context->m_viewOptions);
        case JubFeatureTypes_ExternalBoundary:
        case JubFeatureTypes_TarnmarkLand:
            return view.hdDepthSourcesVisible();
        case JubFeatureTypes_InternalBoundary:
            return hasHDDepthSource() && view.useFishingBoundaries() && view.hdDepthSourcesVisible();
        // The interval checker can hide a contour at the current level but cannot force it to
        // show, hence the break instead of a return of true. Without a presentation, intervals or
        // a checker, the contour tests below decide.
        case JubFeatureTypes_TarnmarkContour: {
            const JubPresentation* presentation = context->m_presentation.data();
            if (view.hdDepthSourcesVisible() && hasJubDepth() && presentation &&
                presentation->GetContourIntervals() && presentation->jubContourIntervalSetChecker() &&
                !presentation->jubContourIntervalSetChecker()->shouldDrawContour(jubDepth(),
                                                                                 context->m_level))
                return false;
            break;
        }
        default:
            break;
    }

    // The filters are chosen by ENC object class and compare the stored depth, without the view's
    // offset. An invalid depth or an empty filter list lets the feature pass on to the next tests.
    if (geometry && isPointOrSounding(geometry->geometryByte()) && hasJubDepth()) {
        const JubDepth d = jubDepth();
        if (d.IsValid()) {
            const std::vector<JubDepthRange> ranges = view.getEncDepthFilters((JubEncObjl)EncObjl());
            if (!ranges.empty()) {
                bool inside = false;
                // The ranges are joined by or: with 0 to 3 and 5 to 10, a depth of 4 is in neither
                // and is hidden, while 7 is kept by the second.
                for (const JubDepthRange& range : ranges) inside = inside || range.contains(d);
                if (!inside) return false;
            }
        }
    }
    if (type == JubFeatureTypes_TarnmarkContour || hasEncDepthContours()) {
        if (!view.GetContourLinesVisibility()) return false;
        if (hasJubDepth() && jubDepth() + view.offset() < 0) return false;
        if (!shouldDrawContour(context->m_viewOptions)) return false;
    }
    if (type == JubFeatureTypes_TideStation || type == JubFeatureTypes_CurrentStation ||
        type == JubFeatureTypes_TideCurrentStation)
        return view.tideStationsVisible();
    return true;
}

// The feature table relies on this answer: a feature for which PreRender stores nothing can be one
// object shared by many records. If PreRender comes to store something for another type, that type
// must answer true here.
bool JubFeature::preparesAnything() const {
    return featureType() == JubFeatureTypes_ENC_DEPARE || hasEnc();
}

// Has to run before Render, which reads the procedure left in m_s52Symbology and otherwise falls
// back to geometry, instruction objects or nothing. True means the feature is dealt with, even if
// nothing was prepared; false comes back for a feature without ENC data that no earlier test
// settled.
bool JubFeature::PreRender(Int32 id, const QSharedPointer<JubRenderAssets>& renderAssets,
                           const QSharedPointer<JubGeometryInterface>& geometry,
                           const QSharedPointer<JubBaseVectorTile>& vectorTile, const QTransform&,
                           double encScaleFactor) {
    const QSharedPointer<JubViewOptions>& view = renderAssets->viewOptions();
    const JubSettings* settings = renderAssets->m_settings.data();
    if (hasHDDepthSource() &&
        !(settings && settings->renderFishing() && view && view->hdDepthSourcesVisible()))
        return true;
    if (hasCategories()) {
        // The tile's reference to its file is made strong for this block, so the file cannot go
        // away while its categories are read.
        const JubFilePtr file = vectorTile ? vectorTile->file().toStrongRef() : JubFilePtr();
        if (!file) return true;
        const UInt32 mask =
            file->GetFeatureCategories()->maskByCategories(view ? view->getDisplayCategories() : 0);
        // With categories of 4 and a mask of 3 no bit is shared, so the feature is skipped unless
        // the view forces hazards.
        if (!(categories() & mask) && !(view && view->forcedHazards())) return true;
    }
    // Most features of a chart have nothing to prepare: the strong pointer to this one (an atomic
    // compare and swap) only for those that do.
    if (featureType() == JubFeatureTypes_ENC_DEPARE) {
        m_s52Symbology.reset(new JubS52SymbologyDepare02);
        m_s52Symbology->PreRender(id, renderAssets, self(), geometry, vectorTile, encScaleFactor);
        return true;
    }
    if (hasHDDepthSource() && (featureType() == JubFeatureTypes_InternalBoundary ||
                               featureType() == JubFeatureTypes_ExternalBoundary))
        return true;
    if (!hasEnc()) return false;
    const QSharedPointer<JubFeature> me = self();
    if (geometry) {
        // A procedure replaces the instruction records: the return below keeps both from being
        // prepared for one feature.
        if (const JubS52SymbologyCSPtr procedure =
                conditionalProcedure(geometry->geometryByte(), EncObjl(), s52Symbologies())) {
            m_s52Symbology = procedure;
            m_s52Symbology->PreRender(id, renderAssets, me, geometry, vectorTile, encScaleFactor);
            return true;
        }
    }
    // These objects come from the store and are not kept in the feature; drawInstructions asks the
    // store for them again with the same records.
    for (const JubS52SymbologyStruct& record : s52Symbologies())
        if (const JubS52SymbologyPtr instruction = instructionOf(record, renderAssets))
            instruction->PreRender(id, renderAssets, me, geometry, vectorTile, encScaleFactor);
    return true;
}

bool JubFeature::Render(QPainter& painter, double scaleFactor,
                        const QSharedPointer<JubRenderAssets>& renderAssets,
                        const QSharedPointer<JubGeometryInterface>& geometry,
                        const QSharedPointer<JubTileRenderAssets>& tileRenderAssets,
                        const QSharedPointer<JubContext>& context) const {
    return render(painter, scaleFactor, renderAssets, geometry.data(), &geometry, nullptr, tileRenderAssets,
                  context);
}

bool JubFeature::Render(QPainter& painter, double scaleFactor,
                        const QSharedPointer<JubRenderAssets>& renderAssets, const JubVectorObject& object,
                        const QSharedPointer<JubTileRenderAssets>& tileRenderAssets,
                        const QSharedPointer<JubContext>& context) const {
    return render(painter, scaleFactor, renderAssets, object.geometry(), nullptr, &object, tileRenderAssets,
                  context);
}

// Both overloads end here, passing either counted or object and null for the other. False means
// nothing was drawn because the feature has no ENC data or ENC rendering is off. True can also
// come back without drawing, as for LIGHTS with no procedure.
bool JubFeature::render(QPainter& painter, double scaleFactor,
                        const QSharedPointer<JubRenderAssets>& renderAssets, JubGeometryInterface* geometry,
                        const QSharedPointer<JubGeometryInterface>* counted, const JubVectorObject* object,
                        const QSharedPointer<JubTileRenderAssets>& tileRenderAssets,
                        const QSharedPointer<JubContext>& context) const {
    const auto handedOn = [&]() -> QSharedPointer<JubGeometryInterface> {
        if (counted) return *counted;
        return object ? object->geometryPtr() : QSharedPointer<JubGeometryInterface>();
    };
    // The strong pointer to this feature only where something is drawn with it: most features
    // of a chart leave their objects to the tile.
    auto drawGeometry = [&](int pass) {
        if (geometry)
            geometry->Render(painter, scaleFactor, renderAssets, self(), tileRenderAssets, context, pass);
        return true;
    };
    auto drawProcedure = [&]() {
        // m_s52Symbology is dereferenced without a test, so the switch below checks it before each
        // use.
        m_s52Symbology->Render(painter, scaleFactor, renderAssets, self(), handedOn(), tileRenderAssets,
                               context);
        return true;
    };
    auto drawInstructions = [&]() {
        // Both pointers are taken once for the loop, which keeps the feature and its geometry
        // alive and saves a count per record. The objects draw in record order.
        const QSharedPointer<JubFeature> me = self();
        const QSharedPointer<JubGeometryInterface> kept = handedOn();
        for (const JubS52SymbologyStruct& record : s52Symbologies())
            if (const JubS52SymbologyPtr instruction = instructionOf(record, renderAssets))
                instruction->Render(painter, scaleFactor, renderAssets, me, kept, tileRenderAssets, context);
        return true;
    };

    // These types are settled before the ENC setting is looked at, so turning ENC rendering off
    // does not hide them. Contours and boundaries go to pass 1, land and depth areas to pass 0.
    switch (featureType()) {
        case JubFeatureTypes_ENC_DEPCNT:
            return m_s52Symbology ? drawProcedure() : drawGeometry(1);
        case JubFeatureTypes_DepthContour:
        case JubFeatureTypes_TarnmarkContour:
        case JubFeatureTypes_ExternalBoundary:
        case JubFeatureTypes_InternalBoundary:
            return drawGeometry(1);
        case JubFeatureTypes_TarnmarkLand:
            return drawGeometry(0);
        case JubFeatureTypes_ENC_DEPARE:
            return m_s52Symbology ? drawProcedure() : drawGeometry(0);
        default:
            break;
    }
    if (!hasEnc()) return false;
    const JubSettings* settings = renderAssets ? renderAssets->m_settings.data() : nullptr;
    if (!settings || !settings->renderENC()) return false;
    // ENC data on a feature of another type is drawn by its instruction records, whatever its
    // object class.
    if (!isEncFeatureType(featureType())) return drawInstructions();
    switch (EncObjl()) {
        // conditionalProcedure has no case for BRIDGE. The other classes fall back to their
        // records when it gave none, such as a RESARE area with two records.
        case Objl_BRIDGE:
        case Objl_COALNE:
        case Objl_LNDARE:
        case Objl_RESARE:
            return m_s52Symbology ? drawProcedure() : drawInstructions();
        case Objl_DEPARE:
        case Objl_DRGARE:
            return m_s52Symbology ? drawProcedure() : drawGeometry(0);
        case Objl_DEPCNT:
            return m_s52Symbology ? drawProcedure() : drawGeometry(0);
        case Objl_LIGHTS:
        case Objl_OBSTRN:
        case Objl_TOPMAR:
        case Objl_WRECKS:
            return m_s52Symbology ? drawProcedure() : true;
        // Without a procedure a line or an area still draws its geometry, while a point or a
        // missing geometry draws nothing and reports true.
        case Objl_SLCONS:
            if (m_s52Symbology) return drawProcedure();
            return geometry && !geometry->isPoint() ? drawGeometry(0) : true;
        default:
            return drawInstructions();
    }
}

}  // namespace JubLib
