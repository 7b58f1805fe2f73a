/*
 * Keeps the pens, brushes, fonts and font metrics used in drawing, each built from the
 * presentation's definition tables on first demand and then held in a slot numbered like its
 * definition. The constructor sizes the slots from the presentation's counts, and the getters
 * check an index against those slots before reaching for a table. Cached objects keep the colours
 * they were built with until reset() empties the slots. ENC pens and brushes are fetched from the
 * presentation at each call, and depth brushes come from the view options. JubEncRenderAssets is a
 * thin front that can put one fixed pen in place of the line pens.
 */
#include "chartengine/render/jub_render_assets.h"

#include "chartengine/features/jub_depth.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_definitions.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_text_definition_table.h"

namespace JubLib {

namespace {

// With 5 slots, 0 to 4 pass while -1 and 5 fail. An empty cache refuses every index, so a table
// the presentation lacks, counted as 0 slots, is not dereferenced by the getters.
template <typename T>
bool inside(const std::vector<T>& cache, Int32 index) {
    return index >= 0 && (size_t)index < cache.size();
}

}  // namespace

// Without a presentation there are no slots, and the getters that need one throw; the depth brush
// and depth units still answer.
JubRenderAssets::JubRenderAssets() : m_settings(new JubSettings) {}

JubRenderAssets::JubRenderAssets(QSharedPointer<JubPresentation> presentation,
                                 QSharedPointer<JubSettings> settings, const QImage& dpiImage)
    : m_presentation(presentation), m_dpiImage(dpiImage), m_settings(settings) {
    if (!m_presentation) return;
    const JubTextDefinitionTablePtr texts = m_presentation->TextDefinitionTable();
    init(m_presentation->GetLineDefinitionCount(), m_presentation->GetAreaDefinitionCount(),
         texts ? texts->Count() : 0, m_presentation->EncColourCount(), m_presentation->EncColourCount());
}

JubRenderAssets::~JubRenderAssets() {
    clear();
    m_settings.reset();
    m_dpiImage = QImage();
    m_viewOptions.reset();
    m_presentation.reset();
}

void JubRenderAssets::init(int pens, int brushes, int fonts, int encPens, int encBrushes) {
    m_backgroundPens.resize(pens);
    m_foregroundPens.resize(pens);
    m_brushes.resize(brushes);
    m_fonts.resize(fonts);
    m_fontMetrics.resize(fonts);
    m_textPens.resize(fonts);
    m_textOutlinePens.resize(fonts);
    m_encPens.resize(encPens);
    m_encBrushes.resize(encBrushes);
}

// Drops the slots themselves, not just their contents: until init() runs again every index is out
// of range and gives null. References handed out by GetBrush, GetFont and the text pen getters
// dangle afterwards.
void JubRenderAssets::clear() {
    m_backgroundPens.clear();
    m_foregroundPens.clear();
    m_brushes.clear();
    m_fonts.clear();
    m_fontMetrics.clear();
    m_textPens.clear();
    m_textOutlinePens.clear();
    m_encPens.clear();
    m_encBrushes.clear();
}

// The sizes must be read before clear(), which would leave them all 0. The counts are carried
// over, not asked of the presentation again.
void JubRenderAssets::reset() {
    const int pens = (int)m_foregroundPens.size(), brushes = (int)m_brushes.size(),
              fonts = (int)m_fonts.size();
    const int encPens = (int)m_encPens.size(), encBrushes = (int)m_encBrushes.size();
    clear();
    init(pens, brushes, fonts, encPens, encBrushes);
}

// Called ahead of the range check, so a missing presentation throws while a bad index merely gives
// null.
void JubRenderAssets::requirePresentation() const {
    if (!m_presentation) throw JubException("Object is not initialized yet!");
}

// Counts the scales cached for one line: after GetPen(3, 1.0), GetPen(3, 2.0) and GetPen(3, 1.0)
// again, index 3 gives 2.
int JubRenderAssets::penCount(Int32 index) const {
    return inside(m_foregroundPens, index) ? (int)m_foregroundPens[index].size() : 0;
}

QPenPtr JubRenderAssets::GetPen(Int32 index, qreal scaleFactor) {
    requirePresentation();
    if (!inside(m_foregroundPens, index)) return QPenPtr();
    std::map<qreal, QPenPtr>& pens = m_foregroundPens[index];
    // The key is the exact qreal: 0.1 and 0.1f widened to qreal are two entries, though both build
    // from the same float. A null pen is stored too, so it is not asked for again at that scale.
    auto it = pens.find(scaleFactor);
    if (it == pens.end()) {
        const QPenPtr pen = m_presentation->LineDefinitions()->GetPen(index, m_presentation->ColorTable(),
                                                                      (float)scaleFactor);
        it = pens.emplace(scaleFactor, pen).first;
    }
    return it->second;
}

QPenPtr JubRenderAssets::GetBackgroundPen(Int32 index, qreal scaleFactor) {
    requirePresentation();
    if (!inside(m_backgroundPens, index)) return QPenPtr();
    std::map<qreal, QPenPtr>& pens = m_backgroundPens[index];
    auto it = pens.find(scaleFactor);
    if (it == pens.end()) {
        const QPenPtr pen = m_presentation->LineDefinitions()->GetBackgroundPen(
            index, m_presentation->ColorTable(), (float)scaleFactor);
        it = pens.emplace(scaleFactor, pen).first;
    }
    return it->second;
}

// Returns a reference to the slot, or to a static null that outlives the call. A null brush leaves
// the slot empty, so the next call asks the table again.
const QBrushPtr& JubRenderAssets::GetBrush(Int32 index) {
    static const QBrushPtr none;
    requirePresentation();
    if (!inside(m_brushes, index)) return none;
    if (!m_brushes[index])
        m_brushes[index] = m_presentation->AreaDefinitions()->GetBrush(index, m_presentation->ColorTable());
    return m_brushes[index];
}

const QPenPtr& JubRenderAssets::GetTextPen(Int32 index) {
    static const QPenPtr none;
    requirePresentation();
    if (!inside(m_textPens, index)) return none;
    if (!m_textPens[index])
        m_textPens[index] =
            m_presentation->TextDefinitionTable()->GetPen(index, m_presentation->ColorTable());
    return m_textPens[index];
}

const QPenPtr& JubRenderAssets::GetTextOutlinePen(Int32 index) {
    static const QPenPtr none;
    requirePresentation();
    if (!inside(m_textOutlinePens, index)) return none;
    if (!m_textOutlinePens[index])
        m_textOutlinePens[index] =
            m_presentation->TextDefinitionTable()->GetOutlinePen(index, m_presentation->ColorTable());
    return m_textOutlinePens[index];
}

// Passes -1 as the pixels per metre when there are no settings.
QFontPtr JubRenderAssets::buildFont(Int32 index) const {
    return m_presentation->TextDefinitionTable()->GetFont(
        index, m_settings ? m_settings->displayPixelsPerMeter() : -1);
}

const QFontPtr& JubRenderAssets::GetFont(Int32 index) {
    static const QFontPtr none;
    requirePresentation();
    if (!inside(m_fonts, index)) return none;
    if (!m_fonts[index]) m_fonts[index] = buildFont(index);
    return m_fonts[index];
}

QFontMetricsPtr JubRenderAssets::GetFontMetrics(Int32 index) {
    requirePresentation();
    if (!inside(m_fontMetrics, index)) return QFontMetricsPtr();
    if (!m_fontMetrics[index]) {
        // Shares the font slot with GetFont, whichever is called first; init() gives both caches
        // the same size, so the one range check covers both. Without a font the metrics stay null
        // and are tried again next time.
        if (!m_fonts[index]) m_fonts[index] = buildFont(index);
        if (m_fonts[index]) {
            // Measured against the display's resolution, or the screen's without an image.
            m_fontMetrics[index].reset(m_dpiImage.isNull() ? new QFontMetrics(*m_fonts[index])
                                                           : new QFontMetrics(*m_fonts[index], &m_dpiImage));
        }
    }
    return m_fontMetrics[index];
}

QPenPtr JubRenderAssets::GetEncPen(unsigned colourIndex) const {
    requirePresentation();
    return m_presentation->GetEncPen(colourIndex);
}

QBrushPtr JubRenderAssets::GetEncBrush(unsigned colourIndex, unsigned char alpha) const {
    requirePresentation();
    return m_presentation->GetEncBrush(colourIndex, alpha);
}

QBrushPtr JubRenderAssets::GetDepthBrush(const JubDepth& shallow, const JubDepth& deep, bool checkAll) const {
    if (!m_viewOptions) return QBrushPtr();
    return m_viewOptions->getBrush(shallow, deep, checkAll);
}

byte JubRenderAssets::getDepthUnits() const {
    return (byte)(m_viewOptions ? m_viewOptions->depthUnits() : JubDepthUnits_Meters);
}

// A set m_pen wins for every line index and scale. With neither pen nor assets, the null m_pen is
// what is returned.
QPenPtr JubEncRenderAssets::GetPen(int lineIndex, float scaleFactor) const {
    if (m_pen || !m_renderAssets) return m_pen;
    return m_renderAssets->GetPen(lineIndex, scaleFactor);
}

QBrushPtr JubEncRenderAssets::GetDepthBrush(const JubDepth& shallow, const JubDepth& deep) const {
    return m_renderAssets ? m_renderAssets->GetDepthBrush(shallow, deep, false) : QBrushPtr();
}

}  // namespace JubLib
