/*
 * Builds the colours, pattern brushes and contour pen that chart drawing falls back on. The three
 * brush getters go through pattern(), which takes a day or night SVG text from patternDocument(),
 * renders it at the symbol scale and keeps the brush in the member handed to it; the contour pen
 * is cached the same way. The theme is read just when an asset is made, so clear() has to run
 * after a theme change before new colours appear. The two colour functions ask the presentation on
 * each call instead.
 */
#include "chartengine/features/jub_s52_symbology_assets.h"

#include <QtCore/QHash>
#include <QtCore/QRectF>

#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_s52_symbology.h"
#include "chartengine/features/jub_s57_values.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_svg_renderer.h"

namespace JubLib {

const QSharedPointer<const QPen> ENC_FOREGROUND_PEN(new QPen(QBrush(Qt::black, Qt::SolidPattern), 0,
                                                             Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
const QSharedPointer<const QPen> ENC_OUTLINE_PEN(new QPen(QBrush(Qt::white, Qt::SolidPattern), 0,
                                                          Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));

QSharedPointer<JubS52SymbologyAssets> JubS52SymbologyAssets::m_instance;

namespace {

// Square tiles that repeat seamlessly: a diagonal band from the top-right to the bottom-left
// corner completed by the two corner triangles, or a grid of dots.
QByteArray hatchDocument(const char* size, const char* band, const char* colour) {
    // The sizes stay text so they go into the SVG unchanged; just the difference is computed. With
    // size 8 and band 1.6, low is 6.4: the band runs through 8,0 and 0,8, and the triangles fill
    // the corners at 8,8 and 0,0. On the left and right edges the fill then covers 0 to 1.6 and
    // 6.4 to 8 alike, so neighbouring tiles join without a gap.
    const QByteArray s(size), b(band),
        low = QByteArray::number(QByteArray(size).toDouble() - QByteArray(band).toDouble(), 'g', 6);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 " + s + " " + s +
           "\" width=\"" + s + "\" height=\"" + s + "\"><g fill=\"" + colour +
           "\" stroke=\"none\"><polygon points=\"" + s + "," + b + " " + s + ",0 " + low + ",0 0," + low +
           " 0," + s + " " + b + "," + s + "\"/><polygon points=\"" + s + "," + low + " " + s + "," + s +
           " " + low + "," + s + "\"/><polygon points=\"" + b + ",0 0,0 0," + b + "\"/></g></svg>";
}

// The squares are 4 wide and start at 0 and 8 on both axes, a period of 8 that divides the tile
// size of 16, so the grid runs on evenly across tile borders.
QByteArray dotsDocument(const char* colour) {
    return QByteArray(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 16 16\" width=\"16\" "
               "height=\"16\"><g fill=\"") +
           colour +
           "\" stroke=\"none\"><rect x=\"0\" y=\"0\" width=\"4\" height=\"4\"/><rect x=\"8\" y=\"0\" "
           "width=\"4\" "
           "height=\"4\"/><rect x=\"0\" y=\"8\" width=\"4\" height=\"4\"/><rect x=\"8\" y=\"8\" width=\"4\" "
           "height=\"4\"/></g></svg>";
}

// Missing assets or a missing presentation count as day.
bool nightOf(const QSharedPointer<JubRenderAssets>& renderAssets) {
    const JubPresentationPtr p = renderAssets ? renderAssets->presentation() : JubPresentationPtr();
    return p && (p->isNightTheme() || p->isDuskTheme());
}

}  // namespace

QColor JubS52Colour(const QSharedPointer<JubRenderAssets>& renderAssets, const QString& token) {
    QColor c;
    const JubPresentationPtr p = renderAssets ? renderAssets->presentation() : JubPresentationPtr();
    if (p && p->EncColour(token, c)) return c;
    // The day table of the standard, for the tokens the procedures draw with.
    static const QHash<QString, QRgb> day = {{"CHBLK", 0x070707}, {"CHMGD", 0xC545C3}, {"LITRD", 0xF15469},
                                             {"LITGN", 0x68E456}, {"LITYW", 0xF4DA48}, {"DEPDW", 0xD4EAEE},
                                             {"SNDG2", 0x070707}, {"DEPSC", 0x525A5C}};
    // QColor ignores the alpha byte of a QRgb, so these values without one still give opaque
    // colours. The table has day values alone, and they are returned under a night theme too.
    return QColor(day.value(token, 0x000000));
}

QColor JubS52HaloColour(const QSharedPointer<JubRenderAssets>& renderAssets) {
    QColor c;
    const JubPresentationPtr p = renderAssets ? renderAssets->presentation() : JubPresentationPtr();
    // Asks the presentation directly: JubS52Colour() would answer a missing DEPDW with its day
    // value 0xD4EAEE and never reach white.
    return p && p->EncColour("DEPDW", c) ? c : QColor(Qt::white);
}

QByteArray JubS52SymbologyAssets::patternDocument(int asset, bool night) {
    // Built once per variant and kept for the process.
    static const QByteArray documents[3][2] = {
        {hatchDocument("8", "1.6", "#9FCFB8"), hatchDocument("8", "1.6", "#303E37")},
        {hatchDocument("14.17", "0.6", "#7D7D7D"), hatchDocument("14.17", "0.6", "#323232")},
        {dotsDocument("#B4B4B4"), dotsDocument("#363636")}};
    // The asset number indexes the table unchecked, so callers must pass 0, 1 or 2.
    return documents[asset][night ? 1 : 0];
}

QSharedPointer<JubS52SymbologyAssets> JubS52SymbologyAssets::instance() {
    if (!m_instance) m_instance.reset(new JubS52SymbologyAssets);
    return m_instance;
}

// Drops this object's references alone: a brush or pen that a caller still holds stays alive with
// its old colours. The counter goes up even when nothing was cached.
void JubS52SymbologyAssets::clear() {
    m_clears++;
    m_dryingAreaBrush.reset();
    m_obstructionBrush.reset();
    m_defaultContourPen.reset();
    m_waterLevelOffsetAreaBrush.reset();
}

// The slot is a reference to one of the brush members, so filling it here is what caches the
// brush. Once it is filled, the render assets of later calls are ignored until clear().
QSharedPointer<QBrush> JubS52SymbologyAssets::pattern(QSharedPointer<QBrush>& slot, int asset,
                                                      const QSharedPointer<JubRenderAssets>& renderAssets) {
    if (!m_instance) throw JubException("Use instance() to access");
    if (slot) return slot;
    const JubQImagePtr image = JubSvgRenderer::RenderSvg(patternDocument(asset, nightOf(renderAssets)),
                                                         symbolScaleFactorOf(renderAssets), false, false,
                                                         QRectF(0, 0, 1, 1), QRectF(0, 0, 0, 0));
    // A failed render leaves the slot null, so the next call renders again.
    if (image && !image->isNull()) slot.reset(new QBrush(*image));
    return slot;
}

QSharedPointer<QBrush> JubS52SymbologyAssets::DryingAreaBrush(QSharedPointer<JubRenderAssets> renderAssets) {
    return pattern(m_dryingAreaBrush, 0, renderAssets);
}

QSharedPointer<QBrush> JubS52SymbologyAssets::WaterLevelOffsetAreaBrush(
    QSharedPointer<JubRenderAssets> renderAssets) {
    return pattern(m_waterLevelOffsetAreaBrush, 1, renderAssets);
}

QSharedPointer<QBrush> JubS52SymbologyAssets::ObstructionBrush(QSharedPointer<JubRenderAssets> renderAssets) {
    return pattern(m_obstructionBrush, 2, renderAssets);
}

QSharedPointer<QPen> JubS52SymbologyAssets::DefaultContourPen(QSharedPointer<JubRenderAssets> renderAssets) {
    if (!m_instance) throw JubException("Use instance() to access");
    // Cosmetic (width 0): a pen one unit wide would grow with the scale of the tile.
    if (!m_defaultContourPen)
        m_defaultContourPen.reset(
            new QPen(QBrush(nightOf(renderAssets) ? QColor(0xE1, 0xE1, 0xE1) : QColor(0x00, 0x2D, 0x64)), 0));
    return m_defaultContourPen;
}

bool JubS52SymbologyAssets::forceChartUp(QSharedPointer<JubFeature> feature) {
    if (!feature) return false;
    switch (feature->EncObjl()) {
        case 11:  // BRIDGE
        case 27:  // CTNARE
        case 75:  // LIGHTS
        case 93:  // PIPOHD
            return true;
        default:
            return false;
    }
}

}  // namespace JubLib
