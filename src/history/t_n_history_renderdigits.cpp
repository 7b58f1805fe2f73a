/*
 * Draws the sonar picture for the digits view, the two-beam view and the panes beside the chart,
 * and loads the 2D colour palette. The renderers share the snapshot, strip and label helpers of
 * t_n_history_render2d.h: copy under lock, rebuild the ring if triggered, draw the picture, then
 * add strip, scale or labels. The palette loader also sets the background colour, which the
 * two-beam view uses to blank the space kept for data boxes. Settings that cannot be read fall
 * back to fixed values, and chart pane sizes are limited to the screen.
 */
#include "history/t_n_history_renderdigits.h"

#include <algorithm>

#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "history/t_n_history.h"
#include "history/t_n_history_draw.h"
#include "history/t_n_history_palette.h"
#include "history/t_n_history_scale.h"
#include "menu/t_info.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "sonar/s_transducer.h"

// Starts with the value for white palettes. It is atomic because the palette loader writes it
// after releasing RES_S_INFO.
std::atomic<COLOR> s_colorFrequencyIndicator{0x4208};

namespace {

constexpr U32 kRows = 480;
U8 u8RtsValues[kRows];

// Both tables are indexed by transducer number minus one: transducer 15 gives type 17 on the left
// and 13 on the right. Type 10 stands for no chirp label.
const U32 kLeftChirp[37] = {12, 12, 10, 11, 11, 10, 10, 11, 12, 12, 12, 10, 10, 10, 17, 10, 12, 11, 11,
                            10, 10, 11, 11, 12, 11, 12, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
const U32 kRightChirp[37] = {13, 13, 10, 13, 13, 10, 10, 13, 13, 13, 13, 10, 10, 10, 13, 10, 13, 13, 10,
                             12, 13, 13, 12, 13, 13, 13, 13, 13, 13, 13, 13, 10, 13, 13, 13, 13, 13};

// bWhite goes with the palette because the background and frequency indicator colours are chosen
// from it.
struct PaletteChoice {
    const COLOR* pPalette;
    bool bWhite;
};

// "SSPL" 2 to 22; 1 and anything else is the first white palette.
const PaletteChoice kPalettes[21] = {
    {acSonarPalette2WhiteBG, true},
    {acSonarPalette3WhiteBG, true},
    {acSonarPaletteOriginalWhiteBG, true},
    {acSonarPaletteGrayWhiteBG, true},
    {acSonarPaletteGrayInvWhiteBG, true},
    {acSonarPaletteGreenWhiteBG, true},
    {acSonarPalette1BlackBG, false},
    {acSonarPalette2BlackBG, false},
    {acSonarPalette3BlackBG, false},
    {acSonarPaletteOriginalBlackBG, false},
    {acSonarPaletteGrayBlackBG, false},
    {acSonarPaletteGrayInvBlackBG, false},
    {acSonarPaletteGreenBlackBG, false},
    {acSonarPaletteAmber1, false},
    {acSonarPaletteAmber2, false},
    {acSonarPaletteRedGreenYellow, false},
    {acSonarPaletteBlueGreenYellowWhiteBG, true},
    {acSonarPaletteBlueGreenYellowBlackBG, false},
    {acFlasherSonarPalette1, false},
    {acFlasherSonarPalette2, false},
    {acFlasherSonarPalette3, false},
};

// The array reference accepts only keys of four characters plus the terminator; another length
// does not compile.
U32 fetchU32(const char (&key)[5], U32 fallback) {
    U32 v = fallback;
    return H_DATABASE_bFetchU32(FCC(key), &v) ? v : fallback;
}

// No downrigger data is passed, so the width here comes from style and multiplier alone and lies
// between 0 and RTS_WIDTH_MAX.
U32 rtsWidth(const SONAR_SNAPSHOT& snap) {
    return T_N_HISTORY_u32RtsStripWidth(snap.u32RTSWidth, T_N_HISTORY_fRtsMultiplier(FCC("SSRT"), 1.0f),
                                        nullptr, nullptr);
}

void frequencyLabel(BITMAP* pBitmap, const WINDOW_SPECIFICATION& s) {
    // The bottom edge is raised to at least 0 before the cast, since a negative one would become a
    // huge unsigned row.
    T_N_HISTORY_vDrawSonar2DFreqency(pBitmap, T_INFO_u32XOrigin(),
                                     (U32)std::max(0, s.drawWindow.s32ClipBottom), g_sHistory.u32ScaleBoxLeft,
                                     T_N_HISTORY_u32LabelChirpType());
}

}  // namespace

U32 T_N_HISTORY_u32BivrelLeftChirpType(U32 u32Transducer) {
    // Transducer numbers start at 1, so the 0 used when "SSTS" cannot be read gives 10, as does
    // anything above 37.
    return u32Transducer >= 1 && u32Transducer <= 37 ? kLeftChirp[u32Transducer - 1] : 10;
}

U32 T_N_HISTORY_u32BivrelRightChirpType(U32 u32Transducer) {
    return u32Transducer >= 1 && u32Transducer <= 37 ? kRightChirp[u32Transducer - 1] : 10;
}

// A beam counts only if transducer and model both have its bit, and 83 kHz wins over 50 kHz. Masks
// 6 and 4 share only bit 4 and give "50 kHz"; 6 and 6 give "83 kHz"; masks sharing neither bit
// give "455 kHz".
const char* T_N_HISTORY_pBivrelLeftText(U32 u32TransducerBeams, U32 u32ModelBeams) {
    const U32 both = u32TransducerBeams & u32ModelBeams;
    if (both & 2) return "83 kHz";
    if (both & 4) return "50 kHz";
    return "455 kHz";
}

// The table starts at palette 2, so palette 8 reads entry 6, the first black one. Palette 1 and
// unknown numbers return the same colours; only pbKnown tells them apart. Either pointer may be
// null.
const COLOR* T_N_HISTORY_p2DPalette(U32 u32Palette, BOOLEAN* pbWhite, BOOLEAN* pbKnown) {
    const bool known = u32Palette >= 1 && u32Palette <= 22;
    if (pbKnown) *pbKnown = known;
    if (u32Palette >= 2 && u32Palette <= 22) {
        if (pbWhite) *pbWhite = kPalettes[u32Palette - 2].bWhite;
        return kPalettes[u32Palette - 2].pPalette;
    }
    if (pbWhite) *pbWhite = TRUE;
    return acSonarPalette1WhiteBG;
}

void T_N_HISTORY_vSet2DColorTable(U32) {
    U32 palette = 1;
    H_DATABASE_bFetchU32(FCC("SSPL"), &palette);
    BOOLEAN white = TRUE, known = TRUE;
    const COLOR* p = T_N_HISTORY_p2DPalette(palette, &white, &known);
    if (!known) log_me("2D palette %u unknown, first white palette used\n", (unsigned)palette);
    // Only the 32 sonar entries are replaced; the higher ones used here for text and lines, such
    // as 35 and 131, keep their colours.
    COLOR_vSetColorTableSection(0, 32, p);
    L_MUTEX_LockWait(RES_S_INFO);
    g_sHistory.BackGroundColor = white ? 0xFFFF : 0x0000;
    L_MUTEX_Unlock(RES_S_INFO);
    s_colorFrequencyIndicator = white ? 0x4208 : 0x8410;
}

void T_N_HISTORY_vDrawZavnDigitsScreenSonar(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    const WINDOW_SPECIFICATION& s = *psWindowSpec;
    SONAR_SNAPSHOT snap;
    if (!T_N_HISTORY_bTakeWindowSnapshot(ZAVN_DIGIT_VIEW_PRIORITY, 0, s.bExpedited, &snap)) return;
    const U32 w = rtsWidth(snap);
    // The strip is at most 400 wide, so the unsigned subtraction cannot wrap. A strip of 66 ends
    // the picture at column 730 and starts at 734.
    const U32 R = w ? 796 - w : 799;
    T_N_HISTORY_vUpdateIfTriggered(&snap, s.bExpedited, R, FALSE);
    vDrawSonarWindow(pBitmap, &snap.Window, 0, R, kRows, snap.unitsDepth, snap.u32DepthLines, snap.bPescal,
                     TRUE);
    if (snap.RTSBeam < STORED_BEAMS && w != 0) {
        T_N_HISTORY_vFillRtsValues(u8RtsValues, snap.RTSBeam, snap.Window.u32UpperSample,
                                   snap.Window.u32LowerSample, RTS_SOURCE_LIVE);
        T_N_HISTORY_vDrawRtsStyle(pBitmap, u8RtsValues, snap.u32RTSWidth, 800 - w, w, snap.s8RtsGain);
    }
    frequencyLabel(pBitmap, s);
}

// Window 0 is drawn on the right and window 1 on the left, both from one snapshot so that their
// set-up matches. The panes are drawn with no depth lines of their own; one set, using the right
// window's range, then runs across both.
void T_N_HISTORY_vDrawBivrelView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    const WINDOW_SPECIFICATION& s = *psWindowSpec;
    HISTORY_STATE& h = g_sHistory;
    L_MUTEX_LockWait(RES_S_INFO);
    const bool boxes = h.eDataBoxOption == DATA_BOXES_ON && h.bAnyDataBoxOn;
    const bool ice = h.bFlasherICEOn;
    L_MUTEX_Unlock(RES_S_INFO);
    // The picture moves right only while data boxes are shown, and the limit of 700 keeps at least
    // 100 columns for it. With an origin of 200, split is 500: the left pane covers 200 to 497,
    // which is W / 2 - 2 = 298 columns, and the right one 501 to 799, which is 299.
    const U32 o = boxes ? std::min<U32>(T_INFO_u32XOrigin(), 700) : 0;
    const U32 split = (o + 800) / 2, W = 800 - o;

    SONAR_SNAPSHOT right, left;
    const LAYER_ID layer = ice ? SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY : SONAR_DUAL_BEAM_VIEW_PRIORITY;
    if (!T_N_HISTORY_bTakeTwoWindowSnapshot(layer, 0, 1, s.bExpedited, &right, &left)) return;
    WINDOW_LOCATION cursor = s.drawWindow;
    cursor.s32ClipRight = 799;
    T_N_HISTORY_vSetCursorWindow(&cursor);

    T_N_HISTORY_vUpdateIfTriggered(&left, s.bExpedited, W / 2 - 2, FALSE);
    T_N_HISTORY_vUpdateIfTriggered(&right, s.bExpedited, W / 2 - 1, FALSE);
    vDrawSonarWindow(pBitmap, &left.Window, o, split - 3, kRows, left.unitsDepth, 0, left.bPescal, TRUE);
    vDrawSonarWindow(pBitmap, &right.Window, split + 1, 799, kRows, right.unitsDepth, 0, right.bPescal, TRUE);
    vDrawDepthLines(pBitmap, right.u32DepthLines, o, 799, kRows, 0, right.Window.u32UpperDigits,
                    right.Window.u32LowerDigits, FALSE);

    const U32 transducer = fetchU32("SSTS", 0);
    BOOLEAN chirpOn = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SCFE"), &chirpOn);
    const U32 chirpType = T_N_HISTORY_u32LabelChirpType();
    const U32 a = T_INFO_u32XOrigin(), b = (a + 800) / 2 + 1;
    // Plain frequency texts are used when chirp is off or has no label type; otherwise the
    // transducer number selects a chirp label for each side.
    if (!chirpOn || chirpType == 10) {
        const char* texts[2] = {T_N_HISTORY_pBivrelLeftText(S_TRANSDUCER_u32GetBeamsForTransducerAndSource(
                                                                (U8)transducer, SONAR_SOURCE_2D),
                                                            S_TRANSDUCER_u32GetBeamsSupportedByModel()),
                                "200 kHz"};
        const U32 xs[2] = {a, b};
        const FONT_DEF* f = T_N_HISTORY_pLabelFont(14);
        // Computed signed and raised to at least 1 below, because the font heights could give zero
        // or less, which the cast would turn into a huge height.
        const S32 boxH = (S32)G_FONTS_u32GetHeight(f) - (S32)G_FONTS_u32GetAscenderHeight(f) + 4;
        for (U32 i = 0; i < 2; i++) {
            char text[40];
            T_N_HISTORY_vLabelText(text, sizeof text, texts[i]);
            const U32 tw = G_STRING_u32GetWidth(f, text);
            T_N_HISTORY_vDrawLabelBox(pBitmap, (S32)xs[i], 0, tw + 5, (U32)std::max(1, boxH));
            POINT at = {(S32)xs[i] + 2, 3};
            G_STRING_vPut(pBitmap, COLOR_colEntry(35), &at, f, text);
        }
    } else {
        T_N_HISTORY_vDrawSonar2DFreqency(pBitmap, a, 0, h.u32ScaleBoxLeft,
                                         T_N_HISTORY_u32BivrelLeftChirpType(transducer));
        T_N_HISTORY_vDrawSonar2DFreqency(pBitmap, b, 0, h.u32ScaleBoxLeft,
                                         T_N_HISTORY_u32BivrelRightChirpType(transducer));
    }
    // Blanked last, so that anything drawn left of the panes is covered before the data boxes'
    // space is used.
    if (o > 0) {
        const POINT at = {0, 0};
        G_BOX_vDrawFilled(pBitmap, h.BackGroundColor, &at, o, kRows);
    }
}

// Any layer other than the chart's ice view is treated as the normal chart-plus-2D view. The sonar
// pane takes the C rightmost columns, and its strip may fill it completely.
void T_N_HISTORY_vDrawComboViewSonarOverlay(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    const WINDOW_SPECIFICATION& s = *psWindowSpec;
    HISTORY_STATE& h = g_sHistory;
    const LAYER_ID layer = s.currentLayer == CHART_PLUS_2D_ICE_VIEW_PRIORITY ? CHART_PLUS_2D_ICE_VIEW_PRIORITY
                                                                             : CHART_PLUS_2D_VIEW_PRIORITY;
    SONAR_SNAPSHOT snap;
    if (!T_N_HISTORY_bTakeWindowSnapshot(layer, 0, s.bExpedited, &snap)) return;
    const U32 w = rtsWidth(snap);
    // Pane sizes read back from storage are kept on the screen.
    const U32 C = std::min<U32>(fetchU32("CSCW", 400), 800), H = std::min<U32>(fetchU32("CSCH", 480), kRows);
    if (C == 0 || H == 0) return;
    const bool suppressed = C == 133 && w == 66;
    // The flag is shared state, set before the picture is drawn and cleared at the end. A return
    // added in between would leave it set for later drawing.
    if (suppressed) h.bSonarDoNotDisplayScale = TRUE;
    // This condition is the same as right >= left, so the unsigned width cannot wrap. With C = 400
    // and a strip of 66 the picture runs from 400 to 730, 331 columns; a pane with less room gets
    // no picture.
    if (w + 4 <= C) {
        const U32 left = 800 - C, right = 796 - w;
        T_N_HISTORY_vUpdateIfTriggered(&snap, s.bExpedited, right - left + 1, FALSE);
        vDrawSonarWindow(pBitmap, &snap.Window, left, right, H, snap.unitsDepth, snap.u32DepthLines,
                         snap.bPescal, TRUE);
    }
    if (snap.RTSBeam < STORED_BEAMS && w != 0 && w <= C) {
        T_N_HISTORY_vFillRtsValues(u8RtsValues, snap.RTSBeam, snap.Window.u32UpperSample,
                                   snap.Window.u32LowerSample, RTS_SOURCE_LIVE);
        // All styles but mono start one column further right and lose a column to stay on the
        // screen: a width of 66 gives 65 columns from 735 to 799.
        const U32 x0 = snap.u32RTSWidth == RTS_STYLE_MONO ? 800 - w : 801 - w;
        T_N_HISTORY_vDrawRtsStyle(pBitmap, u8RtsValues, snap.u32RTSWidth, x0, std::min(w, 800 - x0),
                                  snap.s8RtsGain);
    }
    // When the strip fills the pane, no picture was drawn, so lines and scale have to be added
    // here. In the suppressed case they are drawn over the whole pane, after the strip, so that it
    // cannot cover them.
    if (w == C || suppressed) {
        vDrawDepthLines(pBitmap, snap.u32DepthLines, 800 - C, 799, H, 0, snap.Window.u32UpperDigits,
                        snap.Window.u32LowerDigits, FALSE);
        vDrawDepthScale(pBitmap, (U32)std::max(0, s.drawWindow.s32ClipLeft), 799, snap.Window.u32UpperDigits,
                        snap.Window.u32LowerDigits, H, 0, snap.Window.bManualDepthRange, FALSE, FALSE);
        if (suppressed) {
            // For the strip of 66 this is column 732, between the picture's end at 730 and the
            // strip's start.
            POINT a = {(S32)(798 - w), (S32)(kRows - H)}, b = {(S32)(798 - w), (S32)kRows};
            G_LINE_vDraw(pBitmap, COLOR_colEntry(131), &a, &b);
        }
    }
    h.bSonarDoNotDisplayScale = FALSE;
}

// This pane has no real-time strip, so the picture takes all C columns up to 799.
void T_N_HISTORY_vDrawComboViewWKOverlay(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    const WINDOW_SPECIFICATION& s = *psWindowSpec;
    SONAR_SNAPSHOT snap;
    if (!T_N_HISTORY_bTakeWindowSnapshot(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, 0, s.bExpedited, &snap))
        return;
    const U32 C = std::min<U32>(fetchU32("CSCW", 400), 800), H = std::min<U32>(fetchU32("CSCH", 480), kRows);
    if (C == 0 || H == 0) return;
    // Fish symbols are left out when the snapshot is marked as true WK, whatever the fish setting
    // says.
    const BOOLEAN fish = snap.bPescal && !snap.bIsTrueWK;
    // Calls the rebuild directly because T_N_HISTORY_vUpdateIfTriggered always uses 480 rows,
    // while this ring must match the pane height H.
    if (!s.bExpedited && snap.Window.bTriggerTotalScreenUpdate)
        vTotalScreenUpdate(&snap.Window, H, C, snap.BottomView, FALSE);
    vDrawSonarWindow(pBitmap, &snap.Window, 800 - C, 799, H, snap.unitsDepth, snap.u32DepthLines, fish, TRUE);
}
