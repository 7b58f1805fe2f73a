/*
 * Picks, formats and draws the frequency label of 2D and imaging sonar pictures from settings
 * fetched out of the database on each call. A 2D request goes through build2D and an imaging
 * request through imagingText; both collect their text in a LabelText, which appends narrow or
 * wide characters to suit the language. The drawing functions hand the finished text to drawLabel,
 * which measures it, draws it if it fits and reports the outcome under "CCLO". One 2D case puts a
 * bar icon, built at compile time, in place of text. The only state kept between calls is
 * fcidSideViewFreq, which imagingText writes and frequencyKey falls back on.
 */
#include "history/t_n_history_labels.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <array>
#include <cstddef>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_icon.h"
#include "graphics/g_string.h"
#include "history/t_n_history_scale.h"
#include "history/t_n_history_state.h"
#include "menu/t_info.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "sonar/s_transducer.h"
#include "texts/u_text_history.h"
#include "texts/u_text_menu.h"

// Ice-mode interference-rejection icons: a flasher dial with one bar per level, drawn per pixel
// (x right, y down from the top row) in icon-palette colours: 0 black, 4 white, 15 transparent.
namespace {

constexpr U8 T = 15, K = 0, W = 4;
constexpr U8 kTransparent = T;
constexpr int kIconW = 34, kIconH = 18;

// The tests run from the outside in: black rim, white ring, then the bars, so a later test can
// assume the frame is gone. Bars are 4 pixels wide with a 1 pixel gap. An unlit bar has the same
// black as the background and so does not show.
constexpr U8 levelIcon(int x, int y, int level) {
    if (x == 0 || y == 0 || x == kIconW - 1 || y == kIconH - 1) return K;
    if (x == 1 || y == 1 || x == kIconW - 2 || y == kIconH - 2) return W;
    // Six bars rising left to right; the first `level` are lit.
    const int bar = (x - 3) / 5, inBar = (x - 3) % 5;
    // The x < 3 test is needed because -1 / 5 truncates to 0, which would count column 2 as part
    // of bar 0.
    if (x < 3 || bar >= 6 || inBar >= 4) return K;
    // Bar 0 gives top 12 and bar 5 gives top 2; all end at row 14, so the heights run from 3 to 13
    // rows.
    const int top = kIconH - 4 - 2 * (bar + 1);
    if (y < top || y > kIconH - 4) return K;
    return bar < level ? W : K;
}

// Packs two 4-bit pixels into a byte, the even one in the high half. 34 x 18 = 612 pixels fill 306
// bytes, and as the width is even each row starts on a byte boundary.
template <int L>
constexpr std::array<U8, (kIconW * kIconH + 1) / 2> drawLevel() {
    std::array<U8, (kIconW * kIconH + 1) / 2> out{};
    for (int i = 0; i < kIconW * kIconH; i++) {
        const U8 v = levelIcon(i % kIconW, i / kIconW, L);
        out[(size_t)i / 2] = (U8)(out[(size_t)i / 2] | (i % 2 == 0 ? v << 4 : v));
    }
    return out;
}

constexpr auto kLevel1 = drawLevel<1>();
constexpr auto kLevel2 = drawLevel<2>();
constexpr auto kLevel3 = drawLevel<3>();
constexpr auto kLevel4 = drawLevel<4>();
constexpr auto kLevel5 = drawLevel<5>();
constexpr auto kLevel6 = drawLevel<6>();

}  // namespace

// The icon holds pointers to the pixels and to kTransparent, not copies, so both must have static
// storage.
#define TESSIX_ICON(name, pixels) \
    const ICON name = {pixels.data(), &kTransparent, kIconW, kIconH, ICON_TRANSPARENT_COLOR}
TESSIX_ICON(Ice_Flasher_CHIRP_Icon_2D_1, kLevel1);
TESSIX_ICON(Ice_Flasher_CHIRP_Icon_2D_2, kLevel2);
TESSIX_ICON(Ice_Flasher_CHIRP_Icon_2D_3, kLevel3);
TESSIX_ICON(Ice_Flasher_CHIRP_Icon_2D_4, kLevel4);
TESSIX_ICON(Ice_Flasher_CHIRP_Icon_2D_5, kLevel5);
TESSIX_ICON(Ice_Flasher_CHIRP_Icon_2D_6, kLevel6);
#undef TESSIX_ICON

namespace {

constexpr COLOR kBoxColor = 0x3A08;
constexpr U32 kAlphaVector = 3355443;  // 0x33 in each byte
// This chirp type turns chirp off for the 2D label even while "SCFE" is set.
constexpr U32 kChirpOff = 10;
constexpr U32 kCone170 = 1;

// Frequencies the imaging keys "SSF1" to "SSF5" hold, kHz.
constexpr U32 kF262 = 262, kF455 = 462, kF800 = 812, kF1200 = 1210;

// Indexed by level - 1, so the caller must bring the level into 1 to 6 first.
const ICON* const s_apIceIcons[6] = {&Ice_Flasher_CHIRP_Icon_2D_1, &Ice_Flasher_CHIRP_Icon_2D_2,
                                     &Ice_Flasher_CHIRP_Icon_2D_3, &Ice_Flasher_CHIRP_Icon_2D_4,
                                     &Ice_Flasher_CHIRP_Icon_2D_5, &Ice_Flasher_CHIRP_Icon_2D_6};

// Key of the imaging frequency last drawn; view task only.
FOURCHARID fcidSideViewFreq = FCC("SSF4");

// Taking the key as char[5] makes the compiler reject a key that is not four characters long. A
// failed fetch gives def, whatever the call left in v.
U32 u32Of(const char (&key)[5], U32 def = 0) {
    U32 v = def;
    return H_DATABASE_bFetchU32(FCC(key), &v) ? v : def;
}

// A key that can't be fetched counts as FALSE, so a missing setting turns its feature off.
BOOLEAN bOf(const char (&key)[5]) {
    BOOLEAN b = FALSE;
    return H_DATABASE_bFetchBoolean(FCC(key), &b) && b ? TRUE : FALSE;
}

// Limits kept in MHz as floats, in whole kHz.
U32 kHzOfMHz(const char (&key)[5]) {
    float v = 0;
    // The comparisons are written negated so that NaN, which fails both, is rejected as well. The
    // upper bound keeps the product below the range of a U32.
    if (!H_DATABASE_bFetchFloat(FCC(key), &v) || !(v > 0) || !(v < 4.0e6f)) return 0;
    // Rounding matters: 1.075 has no exact float, and a product just under 1075 would be cut to
    // 1074.
    return (U32)lroundf(v * 1000.0f);
}

void publishLabel(BOOLEAN bShown) {
    H_DATABASE_bUpdateValueBoolean(FCC("CCLO"), bShown, P_NORMAL);
}

// Uses the same language test as LabelText, so the font matches the character width of the text.
const FONT_DEF* labelFont() {
    return U_WSTRING_bIsUnicodeLanguage() ? wide_size17_font_def_ptr : sans_bold_size17_font_def_ptr;
}

// A label text of at most FREQUENCY_TEXT_BYTES bytes, narrow or wide as the language is; every
// append is cut to the room left, so the text stays terminated.
class LabelText {
public:
    LabelText() { memset(m_ac, 0, sizeof m_ac); }
    // Formats into a narrow buffer first and widens it if needed, so one append carries at most 47
    // characters. The attribute counts from 2 because the object itself is argument 1.
    void format(const char* pFormat, ...) __attribute__((format(printf, 2, 3))) {
        char narrow[48];
        va_list args;
        va_start(args, pFormat);
        vsnprintf(narrow, sizeof narrow, pFormat, args);
        va_end(args);
        if (m_bWide) {
            if (room()) U_WSTRING_vAscii2UnicodeCat(m_ac, narrow, room());
        } else if (room() > 1) {
            // strncat writes its terminator after the count it is given, hence room() - 1; the
            // test for more than 1 keeps that unsigned subtraction from wrapping.
            strncat(m_ac, narrow, room() - 1);
        }
    }
    // Takes a table with one string per language and appends the entry of the current one.
    void text(const char* const* ppText) {
        const char* s = ppText[nCurrentLanguage()];
        if (m_bWide) {
            if (room()) U_WSTRING_vw_strncat(m_ac, s, room(), FALSE);
        } else if (room() > 1) {
            strncat(m_ac, s, room() - 1);
        }
    }
    void clear() { memset(m_ac, 0, sizeof m_ac); }
    const char* c_str() const { return m_ac; }

private:
    // Bytes left, the terminator included.
    U32 room() const {
        // Returns 0 instead of a wrapped difference once the text has reached the limit, which
        // makes further appends do nothing.
        const U32 used = U_WSTRING_u32w_strlen(m_ac, FALSE);
        return used < FREQUENCY_TEXT_BYTES ? FREQUENCY_TEXT_BYTES - used : 0;
    }
    char m_ac[FREQUENCY_TEXT_BYTES + 2];  // two spare zero bytes end a wide text read past the limit
    // Set once at construction, so narrow and wide characters can't mix in one text, and clear()
    // leaves it alone.
    const bool m_bWide = U_WSTRING_bIsUnicodeLanguage();
};

bool inSet(U32 t, std::initializer_list<U32> set) {
    for (U32 v : set)
        if (v == t) return true;
    return false;
}

bool playback() {
    return u32Of("CCST") == STATE_PLAYBACK;
}

// Holds the database keys of the two limits, not their values; the limits are fetched when the
// band is appended.
struct Band {
    const char lower[5];
    const char upper[5];
};

// The 2D chirp band of a single-band chirp type; nullptr for the others.
const Band* chirpBand(U32 u32Type) {
    // Static, because the function returns pointers to these.
    static const Band low = {"SCLL", "SCLU"}, medium = {"SCML", "SCMU"}, high = {"SCHL", "SCHU"},
                      high455 = {"SCTL", "SCTU"};
    switch (u32Type) {
        case 11:
            return &low;
        case 12:
            return &medium;
        case 13:
            return &high;
        case 17:
            return &high455;
        default:
            return nullptr;
    }
}

// With limits of 150 and 240 and the separator "/", this appends "/150-240", then a blank and the
// unit if asked for.
void appendBand(LabelText& t, const Band& b, const char* pSeparator, BOOLEAN bAddUnits) {
    t.format("%s%d-%d", pSeparator, (int)u32Of(b.lower), (int)u32Of(b.upper));
    if (bAddUnits) {
        t.format(" ");
        t.text(Freq_kHz);
    }
}

// Both failure values make the caller keep its old text; only NoBeamRule also marks the label as
// not shown.
enum class Built { Text, NoChirpName, NoBeamRule };

// Chirp takes precedence over the beam. A replayed chirp shows its name, a live one its band
// limits, and without chirp a fixed figure follows from beam and transducer. It returns a failure
// before appending anything, so t is then still empty.
Built build2D(LabelText& t, U32 u32ChirpType, BOOLEAN bAddUnits) {
    const U32 transducer = u32Of("SSTS");
    const bool chirp = bOf("SCFE") && u32ChirpType != kChirpOff;
    const bool replay = playback();
    if (chirp && replay) {
        static const char* const* const names[] = {Low_Caps,        Medium_Caps,   High_Caps,
                                                   Low_Medium_Caps, Low_High_Caps, Medium_High_Caps,
                                                   High_455_Caps};
        // The range check has to come before the lookup, where type 11 maps to entry 0 and type 17
        // to entry 6.
        if (u32ChirpType < 11 || u32ChirpType > 17) return Built::NoChirpName;
        t.text(names[u32ChirpType - 11]);
        return Built::Text;
    }
    if (chirp) {
        static const Band low = {"SCLL", "SCLU"}, medium = {"SCML", "SCMU"}, high = {"SCHL", "SCHU"};
        // Types with one band end here; types 14 to 16 go on to print two bands, each with its own
        // unit.
        if (const Band* b = chirpBand(u32ChirpType)) {
            appendBand(t, *b, "", bAddUnits);
            return Built::Text;
        }
        const Band* first = nullptr;
        const Band* second = nullptr;
        switch (u32ChirpType) {
            case 14:
                first = &low, second = &medium;
                break;
            case 15:
                first = &low, second = &high;
                break;
            case 16:
                first = &medium, second = &high;
                break;
            default:
                return Built::NoChirpName;
        }
        appendBand(t, *first, "", bAddUnits);
        appendBand(t, *second, "/", bAddUnits);
        return Built::Text;
    }
    // Transducer 19 is in this set but not in the next one, so it shows 50 for beam value 0 and
    // 83/200 for value 5.
    const bool g50 = inSet(transducer, {4, 5, 8, 18, 19, 22, 25});
    const bool g50d = inSet(transducer, {4, 5, 8, 18, 22, 25});
    const bool cone = inSet(transducer, {27, 28, 29, 30, 31, 33, 34, 35, 36, 37});
    // High frequency of a live picture: 200 outside the cone set, otherwise 170 or 210 depending
    // on "SICA".
    auto liveHigh = [&]() -> U32 {
        if (!cone) return 200;
        (void)u32Of("CSF2");
        return u32Of("SICA") == kCone170 ? 170 : 210;
    };
    U32 L = 0, H = 0;
    // A missing "SSSV" reads as 0 and takes the first case. The value for 455 differs by mode: 2
    // counts only live and 3 only in playback.
    switch (u32Of("SSSV")) {
        case 0:
            if (transducer == 15)
                H = 455;
            else
                L = g50 ? 50 : 83;
            break;
        case 1:
            H = replay ? 200 : liveHigh();
            break;
        case 2:
            if (replay) return Built::NoBeamRule;
            H = 455;
            break;
        case 3:
            if (!replay) return Built::NoBeamRule;
            H = 455;
            break;
        case 5:
            L = g50d ? 50 : 83;
            H = replay ? 200 : liveHigh();
            break;
        default:
            return Built::NoBeamRule;
    }
    // Zero means that the frequency is absent. Transducer 4 with beam value 5 gives "50/200", with
    // beam value 0 just "50".
    if (L && H)
        t.format("%d/%d", (int)L, (int)H);
    else
        t.format("%d", (int)(L ? L : H));
    if (bAddUnits) {
        t.format(" ");
        t.text(Freq_kHz);
    }
    return Built::Text;
}

// Draws the box and the text, or publishes that the label was left out.
void drawLabel(BITMAP* pBitmap, U32 u32x, U32 u32y, U32 u32xEnd, const char* pText, S32 s32Drop) {
    const FONT_DEF* f = labelFont();
    const U32 w = G_STRING_u32GetWidth(f, pText);
    const S32 h = (S32)G_FONTS_u32GetHeight(f), a = (S32)G_FONTS_u32GetAscenderHeight(f);
    // Summed in 64 bits so a large x can't wrap and pass. At x = 100 a text 80 wide needs u32xEnd
    // to be at least 190.
    if ((U64)u32x + 10 + w > u32xEnd) {
        publishLabel(FALSE);
        return;
    }
    // Signed, because a font whose ascender exceeds h + 4 + s32Drop gives a negative height; the
    // box is then skipped and the text still drawn.
    const S32 boxHeight = h + 4 + s32Drop - a;
    const POINT at = {(S32)u32x, (S32)u32y};
    if (boxHeight > 0)
        G_BOX_vDrawFilledAlpha(pBitmap, kBoxColor, &at, w + 5, (U32)boxHeight,
                               T_INFO_u8ConvertAlphaVector(kAlphaVector));
    POINT pen = {(S32)u32x + 3, (S32)u32y + 3 + s32Drop};
    G_STRING_vPut(pBitmap, COLOR_colEntry(35), &pen, f, pText);
    publishLabel(TRUE);
}

// One imaging record's chirp band of a frequency, kHz; {0, 0} where the record has none.
struct Limits {
    U32 lower, upper;
};

enum class Record { WK, VK, Rotating };

// The 1200 limits are stored in MHz as floats and the others in whole kHz; both come back in kHz,
// so a caller can treat all bands alike.
Limits imagingBand(Record r, U32 f) {
    auto pair = [](const char(&l)[5], const char(&u)[5]) { return Limits{u32Of(l), u32Of(u)}; };
    auto mhz = [](const char(&l)[5], const char(&u)[5]) { return Limits{kHzOfMHz(l), kHzOfMHz(u)}; };
    if (r == Record::Rotating) {
        if (f == kF455) return pair("SM4L", "SM4U");
        if (f == kF1200) return mhz("SM1L", "SM1U");
        return {0, 0};
    }
    const bool side = r == Record::VK;
    switch (f) {
        case kF262:
            return side ? pair("SCBL", "SCBU") : pair("SC2L", "SC2U");
        case kF455:
            return side ? pair("SCEL", "SCEU") : pair("SC4L", "SC4U");
        case kF800:
            return side ? pair("SCFL", "SCFU") : pair("SC8L", "SC8U");
        case kF1200:
            return side ? mhz("SCAL", "SCAU") : mhz("SC1L", "SC1U");
        default:
            return {0, 0};
    }
}

// The key a frequency selection names; a stored value that is none of "SSF1" to "SSF5" falls
// back to "SSF4".
FOURCHARID frequencyKey(const char (&selection)[5]) {
    // The stored value is itself a key. If the selection can't be fetched, the key used last
    // stands in, which keeps the label steady.
    U32 key = fcidSideViewFreq;
    if (!H_DATABASE_bFetchU32(FCC(selection), &key)) return fcidSideViewFreq;
    for (FOURCHARID k : {FCC("SSF1"), FCC("SSF2"), FCC("SSF3"), FCC("SSF4"), FCC("SSF5")})
        if (key == k) return k;
    log_me("[%d]%s: frequency key %08x of %s is none of SSF1-SSF5, using SSF4\n", 30, __func__, key,
           selection);
    return FCC("SSF4");
}

// Second step of the lookup: the selection names a key, and that key holds the kHz value.
U32 frequencyOf(FOURCHARID key) {
    U32 f = 0;
    H_DATABASE_bFetchU32(key, &f);
    return f;
}

}  // namespace

// The text is built in a local and copied only when complete, so a failure can't leave half a
// label in sFreq.
void T_N_HISTORY_vGet2DFreqencyString(char* sFreq, U32 u32ChirpType, BOOLEAN bAddUnits) {
    if (!sFreq) return;
    LabelText t;
    const Built built = build2D(t, u32ChirpType, bAddUnits);
    if (built == Built::NoBeamRule) publishLabel(FALSE);
    if (built != Built::Text) return;
    U_WSTRING_vw_strncpy(sFreq, t.c_str(), FREQUENCY_TEXT_BYTES, FALSE);
}

void T_N_HISTORY_vDrawSonar2DFreqency(BITMAP* pBitmap, U32 u32x, U32 u32y, U32 u32xEnd, U32 u32ChirpType) {
    // Must start zeroed, since the text function leaves it untouched when it finds no rule.
    char text[FREQUENCY_TEXT_BYTES + 2] = {};
    if (!bOf("SCFB")) return;
    if (T_N_HISTORY_bSimplifiedSonar()) return;
    const U32 transducer = u32Of("SSTS");
    const U32 level = u32Of("SICR");
    if (bOf("SICE") && level != 0 && transducer == 27) {
        // Levels 1 to 6 map to entries 0 to 5. A level of 7 or more is logged and held to entry 0,
        // so the table is not read past its end. Level 0 never gets here and shows the text label.
        U32 index = level - 1;
        if (level > 6) {
            log_me("[%d]%s: interference rejection %u has no icon, using level 1\n", 30, __func__, level);
            index = 0;
        }
        const POINT at = {(S32)u32x, (S32)u32y};
        G_ICON_vPut(pBitmap, s_apIceIcons[index], &at);
        publishLabel(TRUE);
        return;
    }
    T_N_HISTORY_vGet2DFreqencyString(text, u32ChirpType, TRUE);
    drawLabel(pBitmap, u32x, u32y, u32xEnd, text, 0);
}

namespace {

// Works in three stages: choose keys and transducer by source, write the text for playback, live
// chirp or plain frequency, then replace it for certain transducers. Returns how far the text is
// to be moved from its usual place.
S32 imagingText(LabelText& t, U32 eSourceType) {
    const bool composite = s_bCompositeWKMode.load();
    const bool sideSource = eSourceType == LABEL_SOURCE_VK;
    bool chirp = false, chirpable = false;
    Record record = Record::WK;
    U32 transducer = 0;
    FOURCHARID key;
    // Composite mode reads the side-looking settings for any source, but sideSource stays false,
    // so the later choices that test it still take the other branch.
    if (sideSource || composite) {
        chirp = bOf("SCJE");
        key = frequencyKey("SVKF");
        transducer = u32Of("YST3");
        chirpable = bOf("SCJC");
        record = Record::VK;
    } else if (eSourceType == LABEL_SOURCE_360) {
        transducer = u32Of("YST4");
        // Only transducer 38 has its own frequency selection here, and it always counts as
        // chirping. The others are fixed to "SSF4" and, live, get the plain text.
        if (transducer == 38) {
            key = frequencyKey("SMIF");
            chirp = chirpable = true;
            record = Record::Rotating;
        } else {
            key = FCC("SSF4");
        }
    } else {
        chirp = bOf("SCIE");
        key = frequencyKey("SWKF");
        transducer = u32Of("YST2");
        chirpable = bOf("SCIC");
    }
    // Remembered so that the next frequencyKey call has something to return if its fetch fails.
    fcidSideViewFreq = key;
    U32 f = frequencyOf(key);

    const bool zavn = S_TRANSDUCER_bZavnImagingSupportedByModel();
    S32 drop = 0;
    bool notSupported = false;
    // Captures f by reference, so the value playback stores in f later is the one printed.
    auto plain = [&]() {
        switch (f) {
            // The label shows a rounded name, not the stored value: 462 prints as 455, 812 as 800
            // and 1210 as 1.200.
            case kF455:
                t.format("455 "), t.text(Freq_kHz);
                break;
            case kF800:
                t.format("800 "), t.text(Freq_kHz);
                break;
            case kF262:
                t.format("%d ", 262), t.text(Freq_kHz);
                break;
            case kF1200:
                if (zavn) {
                    t.format("%.3f ", 1.2), t.text(Freq_MHz);
                } else {
                    t.text(Not_Supported);
                    drop = 4;
                    notSupported = true;
                }
                break;
            default:
                break;
        }
    };
    if (playback()) {
        // Playback picks the chirp flag and the key again by source alone, ignoring composite
        // mode; transducer and chirpable keep their earlier values.
        chirp = bOf(sideSource ? "SCJE" : "SCIE");
        key = frequencyKey(sideSource ? "SVKF" : "SWKF");
        fcidSideViewFreq = key;
        f = frequencyOf(key);
        plain();
        // Without the notSupported test the chirp word would follow the "not supported" text.
        if (!notSupported && chirp && chirpable) {
            t.format(" ");
            t.text(Chirp);
        }
    } else if (chirp && chirpable) {
        const Limits b = imagingBand(record, f);
        if (f == kF1200) {
            if (zavn) {
                // The limits arrive in kHz, so 1150 prints as 1.150.
                t.format("%.3f-%.3f ", b.lower * 0.001, b.upper * 0.001);
                t.text(Freq_MHz);
            } else {
                t.text(Not_Supported);
                drop = 4;
            }
        } else {
            t.format("%d-%d ", (int)b.lower, (int)b.upper);
            t.text(Freq_kHz);
        }
    } else {
        plain();
    }

    // For these transducers fixed ranges replace the text composed above. A missing "SZWK" also
    // reads as 0 and so applies them. The 262 label is left as it is.
    if (u32Of("SZWK") == 0 && inSet(transducer, {30, 31, 35, 36}) &&
        (f == kF455 || f == kF800 || f == kF1200)) {
        // Needed because format() and text() only append.
        t.clear();
        if (f == kF455)
            t.format("%s", sideSource ? "400-500 " : "420-520 "), t.text(Freq_kHz);
        else if (f == kF800)
            t.format("790-850 "), t.text(Freq_kHz);
        else
            t.format("%s", sideSource ? "1.050-1.150 " : "1.075-1.175 "), t.text(Freq_MHz);
    }
    return drop;
}

}  // namespace

// Either pointer may be null. Unlike the 2D function it copies in every case, so an empty text
// also overwrites sFreq.
void T_N_HISTORY_vGetImagingFreqencyString(char* sFreq, U32 eSourceType, S32* ps32Drop) {
    LabelText t;
    const S32 drop = imagingText(t, eSourceType);
    if (ps32Drop) *ps32Drop = drop;
    if (sFreq) U_WSTRING_vw_strncpy(sFreq, t.c_str(), FREQUENCY_TEXT_BYTES, FALSE);
}

void T_N_HISTORY_vDrawImagingFreqency(BITMAP* pBitmap, U32 u32x, U32 u32y, U32 u32xEnd, U32 eSourceType) {
    if (!bOf("SCFB")) return;
    LabelText t;
    // The drop goes on to drawLabel, which moves the text and makes the box taller by the same
    // amount.
    const S32 drop = imagingText(t, eSourceType);
    drawLabel(pBitmap, u32x, u32y, u32xEnd, t.c_str(), drop);
}
