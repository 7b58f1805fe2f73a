// Depth labels over the live depth layer, thinned by the scale and turned along their contours.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/gp_navig.h"
#include "base/u_wstring.h"
#include "graphics/g_color.h"
#include "graphics/g_truetype.h"
#include "menu/u_menu_fonts.h"
#include "nav/t_nav_internal.h"
#include "nav/t_nav_livemap_blit.h"
#include "nav/t_nav_overlay.h"
#include "runtime/u_convert.h"

namespace {

// Labels per side of the label grid; it is also the bound for the indices into eDepthLabels.
const int kLabelGrid = 26;
// Grid cells between two label cells, and the height of a label's text in pixels.
const double kLabelCellCells = 1024.0 / kLabelGrid;
const S32 kLabelHeight = 14;

// How many label cells to move on after a drawn label. At a scale of 0.5 the step is 2, which puts
// labels about 39 pixels apart (2 * 39.4 * 0.5).
int thinningStep(double dScale) {
    return dScale >= 0.9 ? 1 : dScale >= 0.5 ? 2 : dScale >= 0.25 ? 3 : 5;
}

// The screen box of a label's text turned by angle about its point, half widths and heights.
struct LabelBox {
    S32 x, y, halfW, halfH;
    // Strict comparisons: boxes that just touch do not overlap.
    bool overlaps(const LabelBox& o) const {
        return std::abs(x - o.x) < halfW + o.halfW && std::abs(y - o.y) < halfH + o.halfH;
    }
};

// Half sizes of the upright box around the turned text, with a margin of one pixel. A text 20 wide
// gives 11 by 8 at angle 0, and a quarter turn swaps the two.
LabelBox labelBox(POINT at, S32 s32Width, double dAngle) {
    const double c = std::fabs(std::cos(dAngle)), s = std::fabs(std::sin(dAngle));
    const double w = s32Width / 2.0 + 1, h = kLabelHeight / 2.0 + 1;
    return LabelBox{at.x, at.y, (S32)std::ceil(c * w + s * h), (S32)std::ceil(s * w + c * h)};
}

}  // namespace

double T_NAV_dZQLLabelAngle(double dChartRotationRad, double dContourDeg) {
    // Folded into -90 to 90: rotation 0 and contour 120 give -120, then 60. fmod bounds the value,
    // so the loops take two turns at most. A NaN passes through, and the caller's isfinite test
    // drops it.
    double deg = std::fmod(dChartRotationRad * 57.29577951308232 - dContourDeg, 360.0);
    // Never upside down.
    while (deg > 90) deg -= 180;
    while (deg < -90) deg += 180;
    return deg / 57.29577951308232;
}

void T_NAV_vRenderZQLLabel(NAV_VIEW_INFO* pNVI, BITMAP* pBitmap, ZQL_OVERLAY* pZqlOverlay,
                           int ChartRelativeCenterX, int ChartRelativeCenterY, int s32ScreenClipXLeft,
                           int s32ScreenClipYBottom, int s32ScreenClipWidth, int s32ScreenClipHeight,
                           double dScale) {
    if (pNVI == nullptr || pBitmap == nullptr || pZqlOverlay == nullptr || !pZqlOverlay->MapLabels.bValid)
        return;
    // Below a scale of 0.25 the step is 5, or about 197 cells, so the test after this ends drawing
    // at scales under about 0.071.
    const int d = thinningStep(dScale);
    // Zoomed out so far that even the thinned labels lie closer than a label is high, they could
    // only pile up into one another.
    if (d * kLabelCellCells * dScale < kLabelHeight) return;
    std::vector<LabelBox> drawnBoxes;
    // A copy with the bitmap's centre as its own, so that offsets are measured from there and the
    // caller's view stays unchanged.
    NAV_VIEW_INFO centre = *pNVI;
    centre.ptCenterMM = POINT{ChartRelativeCenterX, ChartRelativeCenterY};
    const FONT_DEF* font = U_MENU_pBold14();
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    const UNIT_TYPE unit = (UNIT_TYPE)s_u32CurrentDepthUnit;
    // Neither loop header advances its index. After a drawn label the step is d, otherwise 1, so
    // the neighbour of an unusable or colliding label gets its chance: with d = 3, cell 4 leads to
    // 7 if drawn and to 5 if not.
    for (int e = 0; e < kLabelGrid;) {
        bool rowDrawn = false;
        for (int f = 0; f < kLabelGrid;) {
            ZQL_DEPTH_LABEL& l = pZqlOverlay->MapLabels.eDepthLabels[e][f];
            bool drawn = false;
            if (l.bIsValid && !l.bNeedUpdate) {
                // The Mercator position is worked out once and kept in the record; whoever changes
                // the label's latitude or longitude has to clear the flag.
                if (!l.bConvertedIntoMM) {
                    const POSITION pos{l.dLabelLat, l.dLabelLong};
                    POINT mm{};
                    nv_DegrToMeter(&pos, &mm);
                    l.s32LabelLatMM = mm.y;
                    l.s32LabelLongMM = mm.x;
                    l.bConvertedIntoMM = TRUE;
                }
                POINT p = T_NAV_ptOffset(&centre, POINT{l.s32LabelLongMM, l.s32LabelLatMM});
                U_NAV_vConvertMMToPixelZQLRotation(&p, &pNVI->RotContext, pNVI->nPixelsPerMMM,
                                                   pBitmap->pixels_wide / 2, pBitmap->pixels_high / 2);
                double depth = l.dDepth;
                if (unit == U_FEET || unit == U_FATHOMS) depth = dConvertFromInternal(depth, D_DEPTH, unit);
                const double angle = T_NAV_dZQLLabelAngle(pNVI->RotContext.AngleRad, l.dRotation);
                // The label's own point must lie inside the clip rectangle. The depth limit keeps
                // the rounded number within an int and the text within its 16 characters.
                if (p.x > s32ScreenClipXLeft && p.x < s32ScreenClipXLeft + s32ScreenClipWidth &&
                    p.y > s32ScreenClipYBottom && p.y < s32ScreenClipYBottom + s32ScreenClipHeight &&
                    std::isfinite(depth) && std::fabs(depth) < 1e6 && std::isfinite(angle)) {
                    char text[2 * 16 + 2];
                    snprintf(text, 16, "%d", (int)std::lround(depth));
                    if (wide) U_WSTRING_vReplaceNarrowWithWide(text);
                    // Measured after the widening, on the text as it will be drawn.
                    const S32 width = (S32)G_TRUETYPE_M_u32GetWidth(text, font);
                    const LabelBox box = labelBox(p, width, angle);
                    // Labels drawn earlier win; a later one that would overlap any of them is left
                    // out.
                    bool free = true;
                    for (const LabelBox& other : drawnBoxes) free = free && !box.overlaps(other);
                    if (free) {
                        const POINT centreOfText{width / 2, 6};
                        G_TRUETYPE_M_vPutRotated(pBitmap, text, &p, COLOR_colEntry(32), font, &centreOfText,
                                                 angle);
                        drawnBoxes.push_back(box);
                        drawn = rowDrawn = true;
                    }
                }
            }
            f += drawn ? d : 1;
        }
        e += rowDrawn ? d : 1;
    }
}
