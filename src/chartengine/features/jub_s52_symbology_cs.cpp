/*
 * Turns a conditional symbology instruction into pens, brushes, symbols and texts for one feature.
 * PreRender() runs the procedure named by the instruction once, which leaves its results in
 * members such as m_image, m_pen and m_brush, and then hands the symbol to the vector tile as a
 * render item. Render() later reads those members through encDrawing() and passes the description
 * to draw(), so PreRender() has to come first. The helpers that make pens, brushes and symbols
 * also note in m_choice what was asked for, and several list there the instructions that had to be
 * refused.
 */
#include "chartengine/features/jub_s52_symbology_cs.h"

#include <QtCore/QDebug>
#include <mutex>

#include "chartengine/features/jub_feature.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_svg_renderer.h"
#include "chartengine/tiles/jub_vector_tile.h"

namespace JubLib {

namespace {

// The placeholder of procedures without an implementation: a cog wheel of eight teeth.
const char* const ENC_SYMBOL_DEFAULT =
    "<svg xmlns='http://www.w3.org/2000/svg' width='25' height='25' viewBox='0 0 25 25'>"
    "<path fill='#F1AC1E' fill-rule='evenodd' d='M11 2h3l.6 3 2.2.9 2.5-1.7 2.1 2.1-1.7 2.5.9 2.2 3 .6v3"
    "l-3 .6-.9 2.2 1.7 2.5-2.1 2.1-2.5-1.7-2.2.9-.6 3h-3l-.6-3-2.2-.9-2.5 1.7-2.1-2.1 1.7-2.5-.9-2.2-3-.6"
    "v-3l3-.6.9-2.2-1.7-2.5 2.1-2.1 2.5 1.7 2.2-.9zM12.5 5.5a7 7 0 1 0 .01 0z'/>"
    "<path fill='#F1AC1E' fill-rule='evenodd' d='M12.5 6.97a5.53 5.53 0 1 0 .01 0zM12.5 9.8a2.7 2.7 0 1 1"
    "-.01 0z'/></svg>";

// Without render assets or view options the text keeps its normal size, factor 1.
float textScaleFactorOf(const QSharedPointer<JubRenderAssets>& renderAssets) {
    return renderAssets && renderAssets->viewOptions() ? renderAssets->viewOptions()->textScaleFactor()
                                                       : 1.0f;
}

bool renderUnprocessed(const QSharedPointer<JubRenderAssets>& renderAssets) {
    return renderAssets && renderAssets->m_settings && renderAssets->m_settings->renderUnprocessedEncCS();
}

// A brush without a texture has a null texture image, so it gives an empty rectangle of size 0 by
// 0, as a null brush does.
QRect textureRect(const QBrushPtr& brush) {
    if (!brush) return QRect();
    const QImage texture = brush->textureImage();
    return QRect(0, 0, texture.width(), texture.height());
}

JubRenderPositionVectorPtr renderPositionsOf(const QSharedPointer<JubGeometryInterface>& geometry) {
    return geometry ? geometry->GetRenderPositions() : JubRenderPositionVectorPtr();
}

bool hasPositions(const JubRenderPositionVectorPtr& positions) {
    return positions && !positions->isEmpty();
}

// The tile holds its file weakly; the result is null once the file is gone, or when there is no
// tile.
JubFilePtr fileOf(const QSharedPointer<JubBaseVectorTile>& vectorTile) {
    return vectorTile ? vectorTile->file().toStrongRef() : JubFilePtr();
}

// Instructions a chart cannot make are logged once per text for the process.
void logRefusedOnce(const QString& instruction, const QString& why) {
    // The mutex guards the set, which is shared by the whole process. Just the instruction text is
    // the key, so a later refusal of the same text for another reason is not logged.
    static std::mutex mutex;
    static QSet<QString> logged;
    std::lock_guard<std::mutex> lock(mutex);
    if (logged.contains(instruction)) return;
    logged.insert(instruction);
    qDebug() << "S-52 instruction left out:" << instruction << why;
}

}  // namespace

JubS52SymbologyCS::JubS52SymbologyCS(QString instruction, QSharedPointer<JubRenderAssets>) {
    const QStringList p = parse(instruction);
    // The instruction must parse to exactly one part, the procedure name. The members are set
    // after this check, so a refused instruction never yields a usable object.
    if (p.size() != 1) throw JubException("Invalid CS instruction");
    m_instruction = instruction;
    m_name = p.at(0);
}

void JubS52SymbologyCS::PreRender(int featureId, QSharedPointer<JubRenderAssets> renderAssets,
                                  QSharedPointer<JubFeature> feature,
                                  QSharedPointer<JubGeometryInterface> geometry,
                                  QSharedPointer<JubBaseVectorTile> vectorTile, double encScaleFactor) {
    // The procedure runs for the first call alone, and its results serve the later ones. The flag
    // is set after the procedure returns, so one that throws is run again by the next call. A name
    // that matches no branch is also marked as processed and leaves the members as they were.
    if (!m_processed) {
        if (m_name == "DEPARE02")
            processDepare02(featureId, renderAssets, feature, geometry, vectorTile, (float)encScaleFactor);
        else if (m_name == "WRECKS04")
            processWrecks04(featureId, renderAssets, feature, geometry, vectorTile);
        else if (m_name == "UDWHAZ04")
            processUdwhaz04(featureId, renderAssets, feature, geometry, vectorTile, JubDepth());
        else if (m_name == "RESTRN01")
            processResare04(featureId, renderAssets, feature, geometry, vectorTile);
        else if (m_name == "SNDFRM03")
            processSndfrm03(featureId, renderAssets, feature, geometry, vectorTile);
        m_processed = true;
    }
    // Outside the guard, so each call hands the symbol to the tile it was given, even when the
    // procedure ran earlier. Without an image this does nothing.
    addImage(featureId, feature, geometry, vectorTile, 0);
}

// Describes the drawing from the members alone and draws nothing itself. What is missing is
// replaced by a loud placeholder when the settings ask for unprocessed procedures to be shown;
// otherwise the drawing is marked as nothing.
JubS52EncDrawing JubS52SymbologyCS::encDrawing(const QPainter&, double scaleFactor,
                                               const QSharedPointer<JubRenderAssets>& renderAssets,
                                               const QSharedPointer<JubGeometryInterface>& geometry) const {
    JubS52EncDrawing d;
    d.encForm = true;
    d.scale = scaleFactor;
    const bool fallback = renderUnprocessed(renderAssets);
    QPenPtr fallbackPen(
        new QPen(QBrush(QColor(0, 231, 252)), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    if (!geometry) {
        d.nothing = true;
    } else if (geometry->isPoint()) {
        // An existing point symbol has already gone to the tile as a render item in PreRender(),
        // and drawing it here would show it twice. The cog wheel therefore appears just when there
        // is no image and the fallback is on.
        if (m_image || !fallback) {
            d.nothing = true;
        } else {
            d.areaImage = JubSvgRenderer::RenderSvg(QByteArray(ENC_SYMBOL_DEFAULT),
                                                    (float)(scaleFactor * symbolScaleFactorOf(renderAssets)),
                                                    false, false, QRectF(0, 0, 1, 1), QRectF(0, 0, 0, 0));
        }
    } else if (geometry->isLine()) {
        if (m_pen)
            d.pen = m_pen;
        else if (fallback)
            d.pen = fallbackPen;
        else
            d.nothing = true;
    } else if (geometry->isArea()) {
        // The brush decides for areas: with one, the pen and image go along even if they are null.
        // Without one, the fallback fills with its own brush and outlines with its own pen, but
        // keeps the image.
        if (m_brush) {
            d.pen = m_pen;
            d.brush = m_brush;
            d.areaImage = m_image;
        } else if (fallback) {
            d.pen = fallbackPen;
            d.brush.reset(new QBrush(QColor(233, 255, 0)));
            d.areaImage = m_image;
        } else {
            d.nothing = true;
        }
    } else {
        d.nothing = true;
    }
    return d;
}

void JubS52SymbologyCS::Render(QPainter& painter, double scaleFactor,
                               QSharedPointer<JubRenderAssets> renderAssets,
                               QSharedPointer<JubFeature> feature,
                               QSharedPointer<JubGeometryInterface> geometry,
                               QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                               QSharedPointer<JubContext> context) const {
    draw(encDrawing(painter, scaleFactor, renderAssets, geometry), painter, scaleFactor, renderAssets,
         feature, geometry, tileRenderAssets, context);
}

// Carries out a description made by one of the form methods. It is static and reads nothing from
// the instruction, so the description has to hold all that the geometry needs.
void JubS52SymbologyCS::draw(const JubS52EncDrawing& drawing, QPainter& painter, double scaleFactor,
                             const QSharedPointer<JubRenderAssets>& renderAssets,
                             const QSharedPointer<JubFeature>& feature,
                             const QSharedPointer<JubGeometryInterface>& geometry,
                             const QSharedPointer<JubTileRenderAssets>& tileRenderAssets,
                             const QSharedPointer<JubContext>& context) {
    if (drawing.nothing || !geometry) return;
    if (!drawing.encForm) {
        // Points have no render-assets form: their symbols are render items.
        if (!geometry->isPoint())
            geometry->Render(painter, scaleFactor, renderAssets, feature, tileRenderAssets, context, 0);
        return;
    }
    // The feature's own line pen replaces the described one if a presentation exists and the line
    // definition index is not negative. It is fetched at the plain scale factor, while the
    // geometry below is rendered at the scale of the description.
    QPenPtr pen = drawing.pen;
    if (drawing.featureLinePen && feature && renderAssets && renderAssets->presentation() &&
        feature->lineDefinitionIndex() >= 0)
        pen = renderAssets->GetPen(feature->lineDefinitionIndex(), (float)scaleFactor);
    // This pass has to come before the main one, so that the main pen is painted over it and the
    // under pen shows just where it is wider or the main pen leaves gaps.
    if (drawing.underPen && !geometry->isPoint()) {
        // The line under the pen, drawn alone: no fill, no area symbol.
        const JubEncRenderAssetsPtr under(new JubEncRenderAssets(renderAssets, drawing.underPen));
        under->setFillDecided(true);
        geometry->Render(painter, drawing.scale, under, feature, tileRenderAssets, context);
    }
    const JubEncRenderAssetsPtr enc(
        new JubEncRenderAssets(renderAssets, pen, drawing.brush, drawing.lineImage, drawing.areaImage));
    enc->setOverlayBrush(drawing.overlayBrush);
    enc->setViewBox(drawing.viewBox);
    enc->setOverlayViewBox(drawing.overlayViewBox);
    enc->setFillDecided(drawing.fillDecided);
    geometry->Render(painter, drawing.scale, enc, feature, tileRenderAssets, context);
}

// Copies the current pens, brush and image into a description. The pointers are shared with the
// instruction, not cloned.
JubS52EncDrawing JubS52SymbologyCS::encForm(const QPainter& painter, double scaleFactor,
                                            const QSharedPointer<JubRenderAssets>& renderAssets,
                                            bool withBrushTransform) const {
    JubS52EncDrawing d;
    d.encForm = true;
    // The scale is counted in units of 256 times the symbol scale: a symbol scale of 1.5 and a
    // scale factor of 2 give 768.
    d.scale = (double)symbolScaleFactorOf(renderAssets) * 256.0 * scaleFactor;
    d.pen = m_pen;
    d.underPen = m_underPen;
    d.brush = m_brush;
    d.areaImage = m_image;
    if (m_brush && withBrushTransform) {
        const double m11 = painter.transform().m11();
        // Undoes the painter's horizontal scale, so the pattern keeps its pixel size: with m11 at
        // 4 the brush is scaled by 0.25 on both axes. A zero m11 would divide by zero and leaves
        // the old transform in place. The change is made in the shared QBrush, so d.brush, set
        // above, has it too, as does any other holder of that pointer.
        if (m11 != 0) m_brush->setTransform(QTransform::fromScale(1.0 / m11, 1.0 / m11));
        d.viewBox = textureRect(m_brush);
    }
    return d;
}

JubS52EncDrawing JubS52SymbologyCS::penForm(const QPainter& painter, double scaleFactor,
                                            const QSharedPointer<JubRenderAssets>& renderAssets) const {
    // A brush or image alone is not enough for this form. The area image is dropped below, so the
    // result holds lines and fill but no symbol.
    if (!m_pen) return nothingDrawn();
    JubS52EncDrawing d = encForm(painter, scaleFactor, renderAssets, true);
    d.areaImage.reset();
    return d;
}

JubS52EncDrawing JubS52SymbologyCS::penOrBrushForm(const QPainter& painter, double scaleFactor,
                                                   const QSharedPointer<JubRenderAssets>& renderAssets,
                                                   bool withAreaImage) const {
    // An area image does not count here: if it is the one thing present, the default description
    // is returned even when withAreaImage is set.
    if (!m_pen && !m_brush && !m_lineImage) return JubS52EncDrawing();
    // The brush keeps whatever transform it has, and the view box is not set, because the last
    // argument is false.
    JubS52EncDrawing d = encForm(painter, scaleFactor, renderAssets, false);
    if (!withAreaImage) d.areaImage.reset();
    return d;
}

JubQImagePtr JubS52SymbologyCS::renderSymbolSvg(QString svgName, QSharedPointer<JubRenderAssets> renderAssets,
                                                double scaleFactor) {
    // Noted before the checks, so m_choice names the symbol that was asked for even when no image
    // comes of it. Code that renders a helper symbol has to save and restore this field, as
    // addLowAccuracy() does.
    m_choice.symbol = svgName;
    if (svgName.isEmpty() || !renderAssets || !renderAssets->presentation()) return JubQImagePtr();
    const JubPresentationPtr presentation = renderAssets->presentation();
    const int index = presentation->GetSvgVectorSymbol(svgName);
    if (index < 0) return JubQImagePtr();
    const JubQImagePtr image =
        presentation->GetIconImageFromSvg((unsigned)index, (float)scaleFactor, true, true);
    // An image object without pixels becomes a null pointer, so callers need to test just the
    // pointer.
    return image && !image->isNull() ? image : JubQImagePtr();
}

JubQImagePtr JubS52SymbologyCS::renderSymbolSvg(byte assetId, QSharedPointer<JubRenderAssets> renderAssets,
                                                double encScaleFactor) {
    // The presentation leaves its asset dictionary unset: no name, no image.
    if (!renderAssets || !renderAssets->presentation()) return JubQImagePtr();
    const JubDictionaryPtr lookup = renderAssets->presentation()->EncAssetLookupDictionary();
    if (!lookup) return JubQImagePtr();
    QString name;
    // An id the dictionary does not know is reported by an exception, which here means no symbol.
    // On this path, as on the early returns above, m_choice.symbol keeps its former value.
    try {
        name = lookup->Lookup(assetId);
    } catch (const JubException&) {
        return JubQImagePtr();
    }
    return renderSymbolSvg(name, renderAssets, encScaleFactor);
}

// Stricter than renderSymbolSvg(): an empty name gives null, but a missing presentation or an
// unknown pattern name throws, so callers must be ready for a JubException.
JubQImagePtr JubS52SymbologyCS::renderPatternSvg(QString svgName,
                                                 QSharedPointer<JubRenderAssets> renderAssets,
                                                 double encScaleFactor) {
    if (svgName.isEmpty()) return JubQImagePtr();
    if (!renderAssets || !renderAssets->presentation()) throw JubException("Object is not initialized yet!");
    if (renderAssets->presentation()->GetSvgVectorPattern(svgName) < 0)
        throw JubException(QString("renderPatternSvg") + "invalid pattern name:" + svgName);
    // The pattern instruction finds the pattern's own document and renders its whole tile.
    JubS52SymbologyAP pattern(renderAssets, svgName);
    const QBrushPtr brush =
        pattern.GetBrush(encScaleFactor, renderAssets, QSharedPointer<JubFeature>(), false);
    if (!brush || brush->textureImage().isNull()) return JubQImagePtr();
    // The brush is local to this call, so its texture goes into an image object of its own that
    // the caller can keep.
    return JubQImagePtr(new QImage(brush->textureImage()));
}

// Points and lines use the positions of their geometry as they are. An area can reach over several
// tiles, and this thins out its symbols so that not each tile it touches shows one.
JubRenderPositionVectorPtr JubS52SymbologyCS::symbolPositions(
    const QSharedPointer<JubGeometryInterface>& geometry,
    const QSharedPointer<JubBaseVectorTile>& vectorTile) {
    if (!geometry) return JubRenderPositionVectorPtr();
    const auto* area = dynamic_cast<const JubAreaGeometry*>(geometry.data());
    if (!area || !geometry->isArea()) return renderPositionsOf(geometry);
    const JubTileId tile = vectorTile ? vectorTile->TileId() : JubTileId();
    // Tiles are chosen like the fields of one colour on a chessboard: tile 5,4 sums to 9 and keeps
    // its symbol, while 5,3 sums to 8 and is skipped. An area lying wholly inside the tile is
    // exempt, since no neighbour could show its symbol. The wide type keeps the sum from
    // overflowing at high zoom levels.
    if (((long long)tile.GetX(true) + tile.GetY()) % 2 == 0 && !area->liesInsideTile())
        return JubRenderPositionVectorPtr();
    // The centroid of a small area too: asked once unforced, then forced.
    if (area->GetRenderPositionCount(false) == 0) area->GetRenderPositionCount(true);
    return area->GetRenderPositions();
}

// Hands m_image to the tile at the symbol positions. A missing image, feature, definition or
// position is no error; the symbol is then left out and nothing is recorded.
void JubS52SymbologyCS::addImage(int featureId, QSharedPointer<JubFeature> feature,
                                 QSharedPointer<JubGeometryInterface> geometry,
                                 QSharedPointer<JubBaseVectorTile> vectorTile, int orientationFlag) {
    if (!m_image || !feature || !feature->definition()) return;
    const JubRenderPositionVectorPtr positions = symbolPositions(geometry, vectorTile);
    if (!hasPositions(positions)) return;
    const UInt16 objl = feature->EncObjl();
    // The render order is 2 for lights, 1 for topmarks and daymarks and 0 for the rest.
    const byte order = objl == S52Objl_LIGHTS                               ? 2
                       : (objl == S52Objl_TOPMAR || objl == S52Objl_DAYMAR) ? 1
                                                                            : 0;
    JubS52HandedItem handed = imageItem(featureId, feature, positions, vectorTile, orientationFlag, order);
    // Has to be set before handOver(), which copies the item into the record and then moves it to
    // the tile.
    if (m_lightsector) handed.item.m_isLightSector = true;
    handOver(handed, feature, vectorTile);
}

// Builds the item without handing it over, so that callers can still add a depth or flags. It
// dereferences m_image, the feature's definition and the positions unchecked; addImage() and
// addHazard() test them first.
JubS52HandedItem JubS52SymbologyCS::imageItem(int featureId, const QSharedPointer<JubFeature>& feature,
                                              const JubRenderPositionVectorPtr& positions,
                                              const QSharedPointer<JubBaseVectorTile>& vectorTile,
                                              int orientationFlag, byte renderOrder) {
    if ((orientationFlag & JubPointFlags_ORIENTATION_MASK) == JubPointFlags_ORIENTATION_CONDITIONAL ||
        m_rotationIsBearing)
        for (JubRenderPosition& p : *positions)
            p.m_angleRad = (float)(-m_rotation * (1.0 / 180.0) * 3.141592653589793);
    const JubFeatureDefinitionPtr& definition = feature->definition();
    const int w = m_image->width(), h = m_image->height();
    JubS52HandedItem handed;
    handed.symbol = m_choice.symbol;
    // The offsets move the image so that its centre lies on the position: an image 25 wide gets
    // -12, because the halving is done in whole numbers. The minus belongs to the cast value and
    // is no subtraction.
    handed.item =
        JubRenderItem(featureId, definition->zorder(), definition->featureType(), fileOf(vectorTile),
                      RenderImageInfoPtr(new RenderImageInfo((UInt16)w, (UInt16)h, (Int16) - (w / 2),
                                                             (Int16) - (h / 2), m_image, 0.0f)),
                      renderOrder);
    handed.item.SetRenderPositions(positions);
    // The orientation bits are cleared first, since a plain OR would mix the item's old
    // orientation with the new one. The other flag bits survive.
    handed.item.m_pointFlags =
        (handed.item.m_pointFlags & ~(Int32)JubPointFlags_ORIENTATION_MASK) | (Int32)orientationFlag;
    return handed;
}

void JubS52SymbologyCS::handOver(JubS52HandedItem& handed, const QSharedPointer<JubFeature>& feature,
                                 const QSharedPointer<JubBaseVectorTile>& vectorTile) {
    // The record shares the item's placements with the one the tile gets.
    m_handedItems.append(handed);
    if (vectorTile) vectorTile->AddEncRenderItem(std::move(handed.item), feature);
}

// Puts an extra mark on a point feature of low accuracy by lending m_image to addImage(). The
// members that change on the way are saved first and put back afterwards, so the main symbol, its
// recorded name and its rotation are unaffected.
void JubS52SymbologyCS::addLowAccuracy(int featureId, const QSharedPointer<JubRenderAssets>& renderAssets,
                                       const QSharedPointer<JubFeature>& feature,
                                       const QSharedPointer<JubGeometryInterface>& geometry,
                                       const QSharedPointer<JubBaseVectorTile>& vectorTile) {
    if (!geometry || !geometry->isPoint() || !lowAccuracy(feature)) return;
    const JubQImagePtr image = m_image;
    const QString symbol = m_choice.symbol;
    const bool bearing = m_rotationIsBearing;
    // While this is on, imageItem() would turn the mark by the rotation meant for the main symbol.
    m_rotationIsBearing = false;
    m_image = renderSymbolSvg("LOWACC01", renderAssets, symbolScaleFactorOf(renderAssets));
    // If the mark could not be rendered, m_image is null and this call returns at once; the
    // members are still restored below.
    addImage(featureId, feature, geometry, vectorTile, 0);
    m_image = image;
    m_choice.symbol = symbol;
    m_rotationIsBearing = bearing;
}

// Works like addImage() but marks the record as a hazard, uses render order 0 for each object
// class and can attach a depth. An invalid depth still leaves the bare symbol on the chart.
void JubS52SymbologyCS::addHazard(int featureId, JubDepth depth, QSharedPointer<JubFeature> feature,
                                  QSharedPointer<JubRenderAssets> renderAssets,
                                  QSharedPointer<JubGeometryInterface> geometry,
                                  QSharedPointer<JubBaseVectorTile> vectorTile, int orientationFlag) {
    if (!m_image || !feature || !feature->definition()) return;
    const JubRenderPositionVectorPtr positions = symbolPositions(geometry, vectorTile);
    if (!hasPositions(positions)) return;
    JubS52HandedItem handed = imageItem(featureId, feature, positions, vectorTile, orientationFlag, 0);
    handed.hazard = true;
    if (depth.IsValid()) {
        const QSharedPointer<JubViewOptions> view = renderAssets ? renderAssets->viewOptions() : nullptr;
        // The shown depth includes the offset of the view: a depth of 4 with an offset of 0.5 is
        // set as 4.5. Without view options nothing is added.
        handed.item.SetDepth(depth + (view ? view->offset() : JubDepth(0)));
        handed.textScaleFactor = textScaleFactorOf(renderAssets);
        const JubPresentationPtr presentation = renderAssets ? renderAssets->presentation() : nullptr;
        if (presentation) {
            // A chart without a sounding style still shows the hazard's depth.
            const Int32 style = presentation->HazardDepthTextIndex();
            // The texture is looked up by style and text scale, and the item has to carry the same
            // style index as the one used for the lookup.
            handed.item.m_textureMapUuid =
                presentation->GetSoundingTextureUuid(style, handed.textScaleFactor, QColor());
            handed.item.m_textStyleIndex = style;
        }
    }
    handOver(handed, feature, vectorTile);
}

// Places a text centred on the positions of the geometry. These come straight from the geometry
// and not from symbolPositions(), so the tile thinning of area symbols does not apply.
void JubS52SymbologyCS::addText(int featureId, QString text, QSharedPointer<JubFeature> feature,
                                QSharedPointer<JubRenderAssets> renderAssets,
                                QSharedPointer<JubGeometryInterface> geometry,
                                QSharedPointer<JubBaseVectorTile> vectorTile) {
    if (!feature || !feature->definition()) return;
    const JubRenderPositionVectorPtr positions = renderPositionsOf(geometry);
    if (!hasPositions(positions)) return;
    const JubS52TextStyle style = JubS52TextStyle::Of(renderAssets);
    // Without a font the point size is 0 and the null font is passed on.
    const RenderTextInfoPtr info(new RenderTextInfo(text, JubTextJustificationType_Centered,
                                                    JubTextJustificationType_Centered,
                                                    (Int16)(style.font ? style.font->pointSize() : 0), 0, 0,
                                                    10, style.font, style.foregroundPen, style.outlinePen));
    const JubFeatureDefinitionPtr& definition = feature->definition();
    JubRenderItem item(featureId, definition->zorder(), definition->featureType(), fileOf(vectorTile), info,
                       23);
    item.SetRenderPositions(positions);
    // The item is moved away here, so the record below is built from the text alone. It is kept
    // even when there is no tile.
    if (vectorTile) vectorTile->AddEncRenderItem(std::move(item), feature);
    JubS52HandedText t;
    t.text = text;
    m_handedTexts.append(t);
}

// Runs a text instruction on behalf of the procedure: an empty format makes a plain TX, any other
// a TE that formats the attribute. The instruction's own PreRender() does the placing.
void JubS52SymbologyCS::handText(int featureId, const QString& text, const QString& format,
                                 const QString& attribute, const QStringList& display,
                                 const QSharedPointer<JubRenderAssets>& renderAssets,
                                 const QSharedPointer<JubFeature>& feature,
                                 const QSharedPointer<JubGeometryInterface>& geometry,
                                 const QSharedPointer<JubBaseVectorTile>& vectorTile) {
    JubS52HandedText t;
    t.text = text;
    t.format = format;
    try {
        t.instruction = format.isEmpty()
                            ? JubS52SymbologyTX::WithFields(text, display, renderAssets)
                            : JubS52SymbologyTE::WithFields(format, attribute, display, renderAssets);
        t.instruction->PreRender(featureId, renderAssets, feature, geometry, vectorTile, 1.0);
    } catch (const JubException& e) {
        // An exception from making or from running the instruction ends here, so one bad text does
        // not stop the rest of the procedure. The early return keeps it out of m_handedTexts.
        refuse(format.isEmpty() ? "TX(" + text + ")" : "TE(" + format + ")", QString::fromLatin1(e.what()));
        return;
    }
    m_handedTexts.append(t);
}

// The refusal is added to this instruction's own list each time, while the log mentions the same
// text once per process.
void JubS52SymbologyCS::refuse(const QString& instruction, const QString& why) {
    m_choice.refused.append(instruction);
    logRefusedOnce(instruction, why);
}

// Gives the image of a complex line, or null after a refusal. The name is noted in either case,
// and a null result tells the caller that this line style cannot be drawn.
JubQImagePtr JubS52SymbologyCS::complexLine(const QSharedPointer<JubRenderAssets>& renderAssets,
                                            const QString& name) {
    m_choice.line = name;
    // Asking first gives a reason in words without an exception; the catch below covers what goes
    // wrong later, while the line is made.
    const QString why = JubS52SymbologyLC::refusal(renderAssets, name);
    if (!why.isEmpty()) {
        refuse("LC(" + name + ")", why);
        return JubQImagePtr();
    }
    try {
        JubS52SymbologyLC line(renderAssets, name);
        // At the symbol scale alone: the line instruction's window without an ENC scale.
        line.PreRender(0, renderAssets, QSharedPointer<JubFeature>(), {}, {}, 1.0);
        return line.image();
    } catch (const JubException& e) {
        refuse("LC(" + name + ")", QString::fromLatin1(e.what()));
    }
    return JubQImagePtr();
}

// Makes a solid pen of width 1 in the given colour. linePen() overwrites m_choice.pen, so the pen
// chosen for the line itself is put back; a refusal noted on the way stays in the list.
QPenPtr JubS52SymbologyCS::shortSegmentPen(const QSharedPointer<JubRenderAssets>& renderAssets,
                                           const QString& colour) {
    const QString chosen = m_choice.pen;
    const QPenPtr pen = linePen(renderAssets, LineStyle_Solid, 1, colour);
    m_choice.pen = chosen;
    return pen;
}

QPenPtr JubS52SymbologyCS::linePen(const QSharedPointer<JubRenderAssets>& renderAssets, byte style,
                                   signed char width, const QString& colour) {
    static const char* const styles[] = {"", "SOLD", "DASH", "DOTT"};
    // The mask keeps the index inside the four entries, so a style of 4 wraps to the empty one.
    // Index 2 with width 1 and CHBLK is noted as "DASH,1,CHBLK", the same text that a refusal
    // shows inside LS().
    m_choice.pen = QString("%1,%2,%3").arg(styles[style & 3]).arg((int)width).arg(colour);
    try {
        JubS52SymbologyLS line(renderAssets, style, width, colour);
        const QPenPtr pen = line.GetPen(1.0, renderAssets, QSharedPointer<JubFeature>());
        // A null pen without an exception is passed on as null and not listed as a refusal.
        if (pen) return pen;
    } catch (const JubException& e) {
        refuse("LS(" + m_choice.pen + ")", QString::fromLatin1(e.what()));
    }
    return QPenPtr();
}

// Gives the brush of an area pattern at the given scale, or null once the reason has been noted.
// The name is recorded first, so m_choice shows the wanted pattern even after a refusal.
QBrushPtr JubS52SymbologyCS::patternBrush(const QSharedPointer<JubRenderAssets>& renderAssets,
                                          const QString& pattern, double scale,
                                          const QSharedPointer<JubFeature>& feature, bool useTransparency) {
    m_choice.pattern = pattern;
    const QString why = JubS52SymbologyAP::refusal(renderAssets, pattern);
    if (!why.isEmpty()) {
        refuse("AP(" + pattern + ")", why);
        return QBrushPtr();
    }
    try {
        JubS52SymbologyAP area(renderAssets, pattern);
        return area.GetBrush(scale, renderAssets, feature, useTransparency);
    } catch (const JubException& e) {
        refuse("AP(" + pattern + ")", QString::fromLatin1(e.what()));
    }
    return QBrushPtr();
}

// The counterpart of patternBrush() for a plain colour. There is no question beforehand here: a
// colour that cannot be used shows up as an exception and is refused in the catch.
QBrushPtr JubS52SymbologyCS::colourBrush(const QSharedPointer<JubRenderAssets>& renderAssets,
                                         const QString& colour, double scale,
                                         const QSharedPointer<JubFeature>& feature, bool useTransparency) {
    m_choice.colour = colour;
    try {
        JubS52SymbologyAC area(renderAssets, colour, 0);
        return area.GetBrush(scale, renderAssets, feature, useTransparency);
    } catch (const JubException& e) {
        refuse("AC(" + colour + ")", QString::fromLatin1(e.what()));
    }
    return QBrushPtr();
}

// Collects the codes of an attribute whose value may be a list, a comma-separated text or a single
// number. Duplicates merge in the set, and a missing attribute gives an empty one.
QSet<int> JubS52SymbologyCS::codesOf(JubAttributeBase* attribute) {
    QSet<int> out;
    if (!attribute) return out;
    const QVariant v = attribute->value();
    if (v.typeId() == QMetaType::QVariantList) {
        for (const QVariant& e : v.toList()) out.insert(e.toInt());
    } else if (v.typeId() == QMetaType::QString) {
        // Parts that are no whole number are skipped, so "1, 4,x" gives 1 and 4; the trimming
        // allows for blanks after the commas.
        for (const QString& part : v.toString().split(',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int code = part.trimmed().toInt(&ok, 10);
            if (ok) out.insert(code);
        }
    } else {
        // The check keeps an unset value from turning into code 0.
        bool ok = false;
        const int code = v.toInt(&ok);
        if (ok) out.insert(code);
    }
    return out;
}

}  // namespace JubLib
