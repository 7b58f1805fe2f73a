// The render items of a vector tile: symbols, labels, depth figures and station markers placed by
// the frame with overlap checks, and the contour labels the tile draws along its contours.

#include <QtGui/QColor>
#include <cmath>
#include <optional>

#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_feature_categories.h"
#include "chartengine/files/jub_single.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_context.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/tiles/jub_vector_tile.h"

namespace JubLib {

namespace {

// An icon's anchor from the chart's float deltas: a delta that is not a number or beyond any
// pixel offset places the icon at its corner.
int anchorOffset(float delta) {
    const float v = 0.5f - delta;
    return std::fabs(v) < 1e6f ? (int)v : 0;
}

// Points of these types carry their depth figure; their hazard item is the figure in hazard colour.
bool isDepthFigure(JubFeatureTypes type) {
    return type == JubFeatureTypes_DepthSounding || type == JubFeatureTypes_ENC_SOUNDG ||
           type == JubFeatureTypes_DepthContour || type == JubFeatureTypes_ENC_DEPCNT;
}

bool isContourType(JubFeatureTypes type) {
    return type == JubFeatureTypes_DepthContour || type == JubFeatureTypes_TarnmarkContour ||
           type == JubFeatureTypes_ENC_DEPCNT;
}

bool isStation(JubFeatureTypes type) {
    return type == JubFeatureTypes_TideStation || type == JubFeatureTypes_CurrentStation ||
           type == JubFeatureTypes_TideCurrentStation;
}

QString labelOf(const JubFeature& feature) {
    JubAttributeBase* const label = feature.textLabel();
    return label ? label->toString() : QString();
}

// The depth attribute in metres; a value that is no number is no depth.
JubDepth depthOf(const JubFeature& feature) {
    try {
        return JubDepth::FromMeters(feature.depth());
    } catch (const JubException&) {
        return JubDepth();
    }
}

bool hasPositions(const JubRenderPositionVectorPtr& positions) {
    return positions && !positions->isEmpty();
}

// A point of one vertex placed as its geometry's list places it, held in the item: the list would
// be made, and counted, for that item alone.
bool placeAtPoint(const JubGeometryInterface& geometry, JubRenderPositions& positions) {
    if (!geometry.isPoint()) return false;
    const auto& point = static_cast<const JubPointGeometry&>(geometry);
    if (point.size() != 1) return false;
    positions = JubRenderPositions(point.renderPositionAt(0));
    return true;
}

// Copies of the items with the positions that land strictly inside the target, mapped into it.
// Most items of a source tile fall in one of its sub-tiles: an item is copied, and its list
// made, only once a position of it is kept.
void keepInside(const QList<JubRenderItem>& items, const QTransform& transform, QList<JubRenderItem>& out,
                const std::function<bool(const JubRenderItem&)>* wanted = nullptr) {
    for (const JubRenderItem& item : items) {
        if (wanted && !(*wanted)(item)) continue;
        JubRenderPositions kept;
        for (const JubRenderPosition& p : item.m_positions.span()) {
            const QPointF m = transform.map(JubSinglePoint(p.m_location.x, p.m_location.y));
            const float x = (float)m.x(), y = (float)m.y();
            if (!(x > 0 && x < 1 && y > 0 && y < 1)) continue;
            kept.add(JubRenderPosition({x, y}, p.m_angleRad));
        }
        if (kept.span().empty()) continue;
        out.append(item);
        out.last().m_positions = std::move(kept);
    }
}

}  // namespace

// Only areas are left out, and only those whose feature has neither an S-52 class nor symbology
// (depth areas are looked up by position) and that cannot fill an area item: no text in their
// plain and hazard area definitions, or neither a label nor a depth to show with one.
bool JubVectorTile::makesItems(const JubFeature& feature, byte geometryType) const {
    if ((geometryType != JubGeometryType_Area && geometryType != JubGeometryType_VirtualArea) ||
        feature.hasEnc() || feature.hasEncObjl() || feature.featureType() == JubFeatureTypes_ENC_DEPARE)
        return true;
    const auto hasText = [&](Int32 index) {
        return m_presentation && index >= 0 && index < m_presentation->GetAreaDefinitionCount() &&
               m_presentation->GetAreaDefinition(index).HasText();
    };
    if (!hasText(feature.areaDefinitionIndex()) && !hasText(feature.hazardAreaDefinitionIndex()))
        return false;
    // An item's text is the label trimmed (JubRenderItem::SetText).
    return feature.definition()->depthAttributeIndex() >= 0 || !labelOf(feature).trimmed().isEmpty();
}

JubRenderItemVectorPtr JubBaseVectorTile::GetRenderItems(QSharedPointer<JubTileId> targetTileId) {
    if (!targetTileId || *targetTileId == m_tileId || !m_renderItems) return m_renderItems;
    JubRenderItemVectorPtr filtered(new QList<JubRenderItem>);
    filtered->reserve(m_renderItems->size());
    keepInside(*m_renderItems, m_tileId.GetTransform(*targetTileId), *filtered);
    return filtered;
}

JubRenderItemVectorPtr JubBaseVectorTile::GetRenderItemsWhere(
    QSharedPointer<JubTileId> targetTileId, const std::function<bool(const JubRenderItem&)>& wanted) const {
    if (!m_renderItems) return m_renderItems;
    JubRenderItemVectorPtr out(new QList<JubRenderItem>);
    if (!targetTileId || *targetTileId == m_tileId) {
        for (const JubRenderItem& item : *m_renderItems)
            if (wanted(item)) out->append(item);
        return out;
    }
    keepInside(*m_renderItems, m_tileId.GetTransform(*targetTileId), *out, &wanted);
    return out;
}

float JubVectorTile::textScale(const JubPresentationPtr& presentation, const JubViewOptions& view) const {
    return presentation && presentation->themeSetsTextSize() ? 1.0f : view.textScaleFactor();
}

void JubVectorTile::createRenderItems(bool create) {
    // A tile prepared again hands out about as many S-52 items as the last time: room for them
    // up front spares moving large items while the list grows.
    const qsizetype previous = m_encRenderItems ? m_encRenderItems->size() : 0;
    m_renderItems.reset(new QList<JubRenderItem>);
    m_encRenderItems.reset(new QList<JubRenderItem>);
    m_encRenderItems->reserve(previous);
    if (!create) return;
    if (!m_renderAssets) throw JubException("Render items need render assets");
    m_renderItems = createRenderItems(m_objects);
}

JubRenderItemVectorPtr JubVectorTile::createRenderItems(const std::vector<JubVectorObject>& objects) {
    JubRenderItemVectorPtr items(new QList<JubRenderItem>);
    // Most areas make no item whatever the view: their visibility is not worked out. They are told
    // first, so that the list makes room for the items alone (256 bytes each: room for every
    // object of a tile of thousands of squares was most of a megabyte for a few dozen items).
    // Objects in a row often share a feature, which answers the same for the same geometry.
    std::vector<char> candidate(objects.size(), 1);
    qsizetype candidates = 0;
    const JubFeature* lastFeature = nullptr;
    byte lastType = 0;
    bool lastMakes = true;
    // Only lines label contours: a tile without any needs no contour grid.
    bool lines = false;
    for (size_t i = 0; i < objects.size(); i++) {
        const JubVectorObject& o = objects[i];
        if (o.geometry()) {
            // The record's type is the geometry's: read from the object, not from its geometry.
            const byte type = o.record().GeometryType;
            if (o.feature().data() != lastFeature || type != lastType) {
                lastMakes = makesItems(*o.feature(), type);
                lastFeature = o.feature().data();
                lastType = type;
            }
            candidate[i] = lastMakes;
            lines = lines || (lastMakes && (type == JubGeometryType_Line || type == JubGeometryType_VirtualLine));
        } else {
            lines = true;
        }
        candidates += candidate[i];
    }
    items->reserve(candidates);
    if (lines) {
        // Default settings make their pens: only a tile without settings of its own makes them.
        std::optional<JubSettings> defaults;
        if (!m_jubSettings) defaults.emplace();
        const JubSettings& settings = m_jubSettings ? *m_jubSettings : *defaults;
        m_contourLabel = JubContourLabel(settings.contourGridSize(), settings.contourGridDeadspace(),
                                         settings.contourChainsPerFeature(), settings.contourLabelsPerChain(),
                                         settings.contourDistanceBetween(),
                                         m_isLeaf ? settings.contourOverzoomLevels() : 0);
    }
    const QSharedPointer<JubViewOptions> view = viewOptions(m_renderAssets);
    if (!view) return items;
    const JubContextPtr context = JubContextIfComplete(
        m_presentation, view, m_renderAssets->m_settings ? m_renderAssets->m_settings : m_jubSettings,
        m_tileId.GetLevel());
    const JubFilePtr file = m_jubFile.toStrongRef();
    const bool highlight = view->symbolHighlightEnabled();

    for (size_t i = 0; i < objects.size(); i++) {
        if (!candidate[i]) continue;
        const JubVectorObject& o = objects[i];
        bool hazard = false;
        // Hazards, depth filters, spot soundings and display categories, in that order.
        if (!o.isVisible(file, context, m_renderAssets, &hazard)) continue;
        const JubFeature& feature = *o.feature();
        const JubFeatureTypes type = feature.featureType();
        switch ((byte)o.geometry()->geometryByte()) {
            case JubGeometryType_Point:
            case JubGeometryType_VirtualPoint: {
                if (!hazard) {
                    addPointRenderItem(o, items, false);
                    break;
                }
                const qsizetype before = items->size();
                if (feature.hazardPointDefinitionIndex() >= 0 && highlight)
                    addPointRenderItem(o, items, true);
                // A depth figure without its hazard item still shows, in its plain colour.
                if (!isDepthFigure(type) || items->size() == before) addPointRenderItem(o, items, false);
                break;
            }
            case JubGeometryType_Line:
            case JubGeometryType_VirtualLine:
                if (hazard && (feature.hazardLineDefinitionIndex() >= 0 || isContourType(type)))
                    addLineRenderItem(o, items, true);
                addLineRenderItem(o, items, false);
                break;
            case JubGeometryType_Area:
            case JubGeometryType_VirtualArea:
                addAreaRenderItem(o, items, false);
                if (hazard && feature.hazardAreaDefinitionIndex() >= 0) addAreaRenderItem(o, items, true);
                break;
            case JubGeometryType_Sounding:
            case JubGeometryType_VirtualSounding: {
                std::vector<JubDepthRange> ranges = view->getDepthFilters(type);
                if (feature.hasEncObjl()) {
                    const std::vector<JubDepthRange> enc =
                        view->getEncDepthFilters((JubEncObjl)feature.EncObjl());
                    ranges.insert(ranges.end(), enc.begin(), enc.end());
                }
                addSoundingRenderItem(o, items, ranges);
                break;
            }
            default:
                break;
        }
    }
    return items;
}

void JubVectorTile::addPointRenderItem(const JubVectorObject& object,
                                       const JubRenderItemVectorPtr& renderItems, bool hazard) {
    const JubViewOptions& view = *viewOptions(m_renderAssets);
    const JubFeature& feature = *object.feature();
    const JubFeatureTypes type = feature.featureType();
    const Int32 sources = view.getDepthSources();
    if (type == JubFeatureTypes_TarnmarkContour && !(sources & JubDepthSource_HD)) return;
    if (type == JubFeatureTypes_ENC_DEPCNT &&
        (!(sources & JubDepthSource_ENC) || (sources & JubDepthSource_HD)))
        return;
    const bool depthFigure = isDepthFigure(type);
    const bool hasDepthAttribute = feature.definition()->depthAttributeIndex() >= 0;
    const Int32 index =
        hazard && !depthFigure ? feature.hazardPointDefinitionIndex() : feature.pointDefinitionIndex();
    const JubPresentationPtr& figures = m_renderAssets->m_presentation;
    const bool hasPoint = index >= 0 && m_presentation && m_presentation->GetPointDefinitionCount() > index;
    // Without a definition, a depth figure or a station id the item would hold nothing to draw.
    if (!hasPoint && !(depthFigure && hasDepthAttribute && figures) && !isStation(type)) return;
    JubPointDefinitionStruct point;
    bool isPoi = false;
    if (hasPoint) {
        point = m_presentation->GetPointDefinition(index);
        if (!point.HasText() && !point.HasIcon() && !point.HasVectorSymbolNameIndex() && !hasDepthAttribute)
            return;
        // The chart is asked only for a feature of some category: a strong reference to it for
        // every item was an atomic count up and down each.
        if (feature.categories())
            if (const JubFilePtr file = m_jubFile.toStrongRef())
                isPoi = feature.categories() & file->GetFeatureCategoryMaskByCategories(JubMivrenFeatureCategories_POI);
        if (isPoi && !view.pointsOfInterestVisible()) return;
    }

    JubRenderItem item(object, m_jubFile, m_tileId);
    item.m_isHazard = hazard;
    if (hasPoint) {
        if (point.TextIndex >= 0 && point.TextIndex < m_presentation->GetTextDefinitionCount() &&
            (!isPoi || view.pointsOfInterestLabelsVisible())) {
            item.m_textStyleIndex = point.TextIndex;
            item.SetText(labelOf(feature));
        }
        if (point.HasIcon()) {
            item.m_hasIcon = true;
            item.m_iconIndex = point.IconIndex;
            if (const JubIconTablePtr icons = m_presentation->CurrentIconTable()) {
                item.m_textureMapUuid = icons->uuid();
                const TextureInfoStruct info = icons->Icon(point.IconIndex);
                item.m_iconPixelOffset = {anchorOffset(info.DeltaX), anchorOffset(info.DeltaY)};
            }
        } else if (point.HasSvgIcon()) {
            item.m_svgSymbolIndex = -point.IconIndex;
        } else if (point.HasVectorSymbolNameIndex()) {
            item.m_svgSymbolIndex = (Int32)m_presentation->GetSvgVectorSymbol(point.VectorSymbolNameIndex);
        }
        item.m_linkTextAndIcon = point.Flags & JubPointFlags_LINK_TEXT;
        item.m_pointFlags = point.Flags;
    }
    if (depthFigure && hasDepthAttribute && figures) {
        const float scale = textScale(figures, view);
        JubDepth depth = depthOf(feature);
        if (type != JubFeatureTypes_DepthSounding) depth = depth + view.offset();
        const Int32 textIndex = figures->GetDepthSoundingTextIndex();
        item.m_textureMapUuid = hazard ? figures->GetHazardSoundingTextureUuid(scale)
                                       : figures->GetSoundingTextureUuid(textIndex, scale, QColor());
        item.SetDepth(depth);
        item.m_textStyleIndex = textIndex;
    }
    if (isStation(type))
        for (int i = 0; i < feature.attributeCount(); i++) {
            JubAttributeBase* const a = feature.attributeAt(i);
            if ((a->flags() & JubAttributeFlag_ObjectIndex) == JubAttributeFlag_ObjectIndex)
                item.m_tideStationId = a->value().toInt();
        }
    if (!item.NeedsRendering()) return;
    if (!placeAtPoint(*object.geometry(), item.m_positions)) {
        const JubRenderPositionVectorPtr positions = object.geometry()->GetRenderPositions();
        if (!hasPositions(positions)) return;
        item.m_positions = positions;
    }
    renderItems->append(std::move(item));
}

void JubVectorTile::addLineRenderItem(const JubVectorObject& object,
                                      const JubRenderItemVectorPtr& renderItems, bool hazard) {
    const JubViewOptions& view = *viewOptions(m_renderAssets);
    const JubFeature& feature = *object.feature();
    const JubFeatureTypes type = feature.featureType();
    Int32 index = hazard ? feature.hazardLineDefinitionIndex() : feature.lineDefinitionIndex();
    // Contours without a line definition of their own take the default contour line.
    if (index == -1 && (type == JubFeatureTypes_TarnmarkContour || type == JubFeatureTypes_ENC_DEPCNT))
        index = 6;
    if (hazard && isContourType(type)) index = feature.lineDefinitionIndex();
    if (!m_presentation || index < 0 || index >= m_presentation->GetLineDefinitionCount()) return;
    const JubLineDefinitionStruct line = m_presentation->GetLineDefinition(index);
    if (!line.HasText()) return;

    JubRenderItem item(object, m_jubFile, m_tileId);
    item.m_isHazard = hazard;
    if (!object.hideLabel() && line.TextIndex < m_presentation->GetTextDefinitionCount()) {
        item.m_textStyleIndex = line.TextIndex;
        item.SetText(labelOf(feature));
        const JubDepth offset = type == JubFeatureTypes_DepthContour ? JubDepth(0) : view.offset();
        if (feature.definition()->depthAttributeIndex() >= 0) {
            item.m_jubDepth = depthOf(feature) + offset;
            item.m_hasDepth = true;
        }
        if (feature.hasJubDepth() && feature.jubDepth().IsValid()) item.SetDepth(feature.jubDepth() + offset);
        const JubPresentationPtr& figures = m_renderAssets->m_presentation;
        if (item.m_hasDepth && figures)
            item.m_textureMapUuid =
                figures->GetSoundingTextureUuid(line.TextIndex, textScale(figures, view), QColor());
    }
    if (!item.NeedsRendering()) return;

    if (isContourType(type) || feature.hasEncDepthContours()) {
        // Contour labels repeat along the line, one list per level, and are drawn with it.
        auto* geometry = dynamic_cast<JubLineGeometry*>(object.geometry());
        if ((byte)object.geometry()->geometryByte() != JubGeometryType_Line || !geometry) return;
        m_contourLabel.InitRenderPositions();
        m_contourLabel.Add(*geometry);
        QVector<JubRenderItem> contourLabels;
        for (int level = 0; level < m_contourLabel.levelCount(); level++) {
            const JubRenderPositionVectorPtr positions = m_contourLabel.GetRenderPositions(level);
            const int minLevel = level + m_tileId.GetLevel();
            if (minLevel >= object.minLevel() && hasPositions(positions)) {
                contourLabels.append(item);
                contourLabels.last().m_positions = positions;
                contourLabels.last().m_minLevel = (sbyte)minLevel;
            }
            if (!contourLabels.isEmpty()) m_contourLabelRenderItems.insert(object.featureId(), contourLabels);
        }
        return;
    }
    const JubRenderPositionVectorPtr positions = object.geometry()->GetRenderPositions();
    if (!hasPositions(positions)) return;
    item.m_positions = positions;
    renderItems->append(std::move(item));
}

void JubVectorTile::addAreaRenderItem(const JubVectorObject& object,
                                      const JubRenderItemVectorPtr& renderItems, bool hazard) {
    const JubViewOptions& view = *viewOptions(m_renderAssets);
    const JubFeature& feature = *object.feature();
    const Int32 index = hazard ? feature.hazardAreaDefinitionIndex() : feature.areaDefinitionIndex();
    // Most areas show no text: they are passed over before an item is made for them.
    if (!m_presentation || index < 0 || index >= m_presentation->GetAreaDefinitionCount()) return;
    const JubAreaDefinitionStruct area = m_presentation->GetAreaDefinition(index);
    if (!area.HasText()) return;
    const bool hasDepth = feature.definition()->depthAttributeIndex() >= 0;
    const bool labelled = !object.hideLabel() && area.TextIndex < m_presentation->GetTextDefinitionCount();
    const QString label = labelled ? labelOf(feature) : QString();
    // Many areas of a labelled kind have no name: what the item would show is known before it
    // is made (its text is the label trimmed).
    if (!hasDepth && label.trimmed().isEmpty()) return;
    JubRenderItem item(object, m_jubFile, m_tileId);
    item.m_isHazard = hazard;
    if (hasDepth) {
        item.m_jubDepth = depthOf(feature) + view.offset();
        item.m_hasDepth = true;
    }
    if (labelled) {
        item.m_textStyleIndex = area.TextIndex;
        item.SetText(label);
    }
    if (!item.NeedsRendering()) return;
    const JubRenderPositionVectorPtr positions = object.geometry()->GetRenderPositions();
    if (!hasPositions(positions)) return;
    item.m_positions = positions;
    renderItems->append(std::move(item));
}

void JubVectorTile::addSoundingRenderItem(const JubVectorObject& object,
                                          const JubRenderItemVectorPtr& renderItems,
                                          const std::vector<JubDepthRange>& depthRanges) {
    const JubViewOptions& view = *viewOptions(m_renderAssets);
    const JubFilePtr file = m_jubFile.toStrongRef();
    const JubDepth safety = view.safetyDepth();
    for (const JubSounding& sounding : object.soundings()) {
        const JubDepth depth = sounding.depth() + view.offset();
        const bool forcedHazard = view.forcedHazards() && safety.IsValid() && depth <= safety;
        if (!forcedHazard) {
            if (!view.GetSpotSounding()) continue;
            if (!depthRanges.empty() &&
                std::none_of(depthRanges.begin(), depthRanges.end(),
                             [&](const JubDepthRange& r) { return r.contains(depth); }))
                continue;
        }
        renderItems->append(JubRenderItemFactory::CreateFromSounding(object, sounding, file, m_tileId,
                                                                     m_presentation, m_renderAssets));
    }
}

}  // namespace JubLib
