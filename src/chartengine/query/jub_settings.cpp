#include "chartengine/query/jub_settings.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QStringList>
#include <climits>

namespace JubLib {

namespace {

const QColor kHazardOutlineColor(255, 64, 0, 255);
const QColor kHazardColor(0, 0, 0, 255);

// Inside the folder: relative, and not climbing out of it.
bool insideFolder(const QString& name) {
    if (name.isEmpty() || QDir::isAbsolutePath(name)) return false;
    const QString clean = QDir::cleanPath(name);
    return clean != ".." && !clean.startsWith("../");
}

// The stored value when it lies in [low, high], else the current one (NaN lies nowhere).
template <typename T>
T bounded(const QSettings& s, const char* key, T current, T low, T high, T (*convert)(const QVariant&)) {
    if (!s.contains(key)) return current;
    const T v = convert(s.value(key));
    return v >= low && v <= high ? v : current;
}

int toInt(const QVariant& v) {
    return v.toInt();
}
double toDouble(const QVariant& v) {
    return v.toDouble();
}

}  // namespace

JubSettings::JubSettings()
    : m_hazardOutlinePen(hazardPen(kHazardOutlineColor)), m_hazardPen(hazardPen(kHazardColor)) {}

JubSettings::JubSettings(const QString& path) : JubSettings() {
    load(path);
}

QSharedPointer<QPen> JubSettings::hazardPen(const QColor& color) {
    return QSharedPointer<QPen>(
        new QPen(QBrush(color, Qt::SolidPattern), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
}

QColor JubSettings::getColor(const QString& colorAsString, QColor defaultColor) const {
    bool ok = false;
    const UInt32 v = colorAsString.toUInt(&ok, 16);
    if (!ok || v == 0) return defaultColor;
    const int alpha = (int)(v >> 24);
    return QColor((int)((v >> 16) & 0xFF), (int)((v >> 8) & 0xFF), (int)(v & 0xFF), alpha == 0 ? 255 : alpha);
}

QSharedPointer<QPen> JubSettings::getBoundaryPen(int, double scaleFactor) const {
    QSharedPointer<QPen> pen(new QPen);
    if (m_drawBoundaryPen) {
        pen->setColor(m_boundaryPenColor);
        pen->setWidthF((qreal)(scaleFactor * m_boundaryPenThickness));
    }
    return pen;
}

QColor JubSettings::getBackgroundColor(QColor chartColor) const {
    return m_backgroundColor.isValid() ? m_backgroundColor : chartColor;
}

void JubSettings::load(const QString& path) {
    const QFileInfo info(path);
    QString chosen;
    if (info.isDir()) {
        chosen = QDir(path).filePath("jub.ini");
    } else if (info.exists()) {
        chosen = info.dir().filePath(info.completeBaseName() + ".ini");
        if (!QFileInfo(chosen).isFile()) chosen = info.dir().filePath("jub.ini");
    }
    // A folder without its "jub.ini" reads nothing, as a chart without either file does.
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) return;

    m_jubIniFound = true;
    m_settingsFile = chosen;
    QSettings s(chosen, QSettings::IniFormat);
    s.beginGroup("JubLib");
    m_displayTileId = s.value("display_tile_id", m_displayTileId).toBool();
    m_displayRenderTime = s.value("display_render_time", m_displayRenderTime).toBool();
    m_displayPivotPoint = s.value("display_pivot_point", m_displayPivotPoint).toBool();
    m_antiAlias = s.value("anti_alias", m_antiAlias).toBool();
    const QString chart = s.value("default_chart", "test.jub").toString();
    m_defaultChart = insideFolder(chart) ? chart : QString("test.jub");
    m_defaultTheme = s.value("default_theme", m_defaultTheme).toString();
    m_uniqueStringPerTile = s.value("unique_string_per_tile", m_uniqueStringPerTile).toBool();
    m_uniqueStringPerFrame = s.value("unique_string_per_frame", m_uniqueStringPerFrame).toBool();
    m_defaultLineOffset = s.value("default_line_offset", m_defaultLineOffset).toInt();
    const qreal thickness = s.value("boundary_pen_thickness", 0.0).toReal();
    QString boundaryColor = s.value("boundary_pen_colour", QString()).toString();
    boundaryColor = s.value("boundary_pen_color", boundaryColor).toString();
    m_contourGridSize = bounded(s, "contour_grid_size", m_contourGridSize, 1, 16, toInt);
    m_contourGridDeadspace = bounded(s, "contour_grid_deadspace", m_contourGridDeadspace, 0.0, 1.0, toDouble);
    m_contourChainsPerFeature = s.value("contour_chains_per_feature", m_contourChainsPerFeature).toInt();
    m_contourLabelsPerChain = s.value("contour_labels_per_chain", m_contourLabelsPerChain).toInt();
    m_contourDistanceBetween =
        bounded(s, "contour_distance_between_labels", m_contourDistanceBetween, 1, INT_MAX, toInt);
    m_contourOverzoomLevels = bounded(s, "contour_overzoom_levels", m_contourOverzoomLevels, 0, 4, toInt);
    m_renderTimesFilename = s.value("render_times_filename", m_renderTimesFilename).toString();
    m_encMinLevelAdjustment = s.value("enc_minlevel_adjustment", m_encMinLevelAdjustment).toInt();
    m_minimumZOrder = s.value("minimum_z_order_rendering", m_minimumZOrder).toReal();
    if (m_minimumZOrder != -100.0) m_useMinimumZOrder = true;
    const bool hasLayers = s.contains("disabled_layers");
    const QStringList layers = s.value("disabled_layers").toStringList();
    m_rasterTransparency = s.value("use_raster_transparency", m_rasterTransparency).toBool();
    m_renderEnc = s.value("render_enc", m_renderEnc).toBool();
    m_renderUnprocessedEncCs = s.value("render_unprocessed_enc_cs", m_renderUnprocessedEncCs).toBool();
    m_renderXQvector = s.value("render_xqvector", m_renderXQvector).toBool();
    m_depthAreaMinimum = s.value("depth_area_minimum_feet", m_depthAreaMinimum).toInt();
    m_depthAreaMaximum = s.value("depth_area_maximum_feet", m_depthAreaMaximum).toInt();
    const QString minimumColor = s.value("depth_area_minimum_color", QString()).toString();
    const QString maximumColor = s.value("depth_area_maximum_color", QString()).toString();
    const QString outlineColor = s.value("hazard_text_outline_color", QString()).toString();
    const QString textColor = s.value("hazard_text_color", QString()).toString();
    m_renderNautical = s.value("render_nautical", m_renderNautical).toBool();
    m_renderFishing = s.value("render_fishing", m_renderFishing).toBool();
    m_renderHdBoundary = s.value("render_hdboundaries", m_renderHdBoundary).toBool();
    const QString backgroundColor = s.value("background_color", QString()).toString();
    m_maxContourDepthFeet = s.value("max_contour_depth", m_maxContourDepthFeet).toInt();
    s.endGroup();

    bool ok = false;
    const UInt32 boundary = boundaryColor.toUInt(&ok, 16);
    if (ok && boundary != 0 && thickness > 0) {
        m_drawBoundaryPen = true;
        m_boundaryPenThickness = thickness;
        m_boundaryPenColor = getColor(boundaryColor, m_boundaryPenColor);
    }
    m_defaultDepthAreaMinimumColor = getColor(minimumColor, m_defaultDepthAreaMinimumColor);
    m_defaultDepthAreaMaximumColor = getColor(maximumColor, m_defaultDepthAreaMaximumColor);
    m_hazardOutlinePen = hazardPen(getColor(outlineColor, kHazardOutlineColor));
    m_hazardPen = hazardPen(getColor(textColor, kHazardColor));
    m_backgroundColor = getColor(backgroundColor, m_backgroundColor);
    if (hasLayers) {
        for (const QString& layer : layers) m_disabledLayers.push_back(layer.toInt());
    }
}

}  // namespace JubLib
