/*
 * Checks the frequency labels drawn on sonar history panes: the text chosen for 2D and imaging
 * beams, and the box, text or icon put on the screen. The code under test takes most of its input
 * from a database keyed by four-character codes, so a test writes settings there, calls one
 * function, then compares the text or the pixels. The boolean "CCLO" is a second result: drawing
 * sets it when a label appears and clears it when the label does not fit. Labels supplies default
 * settings for the text tests, and LabelDrawing adds fonts and two canvases, one drawn by the code
 * under test and one by the test itself.
 */
#include "history/t_n_history_labels.h"

#include <string.h>

#include <memory>
#include <string>

#include "base/u_wstring.h"
#include "graphics/canvas.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_icon.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "history/history_fixture.h"
#include "menu/t_info.h"
#include "runtime/system_state.h"

namespace {

using history_test::HistoryTest;

// Background fill of both canvases. The blend check on the anchor pixel computes its expected
// colour from this value, so the fill and that check have to use the same constant.
constexpr COLOR kUntouched = 0x1234;
constexpr U32 kLive = STATE_NORMAL_RUN, kPlayback = STATE_PLAYBACK;

class Labels : public HistoryTest {
protected:
    // These defaults decide every input a test does not set itself: label on, chirp off, ice mode
    // off, not simplified. SZWK is 1 because 0 switches the imaging labels to fixed ranges per
    // transducer.
    void SetUp() override {
        HistoryTest::SetUp();
        setBool("SCFB", TRUE);
        setBool("SCFE", FALSE);
        setBool("SICE", FALSE);
        setU32("SICR", 0);
        setU32("SICA", 0);
        setU32("SICS", 0);
        setU32("SZWK", 1);
        // Lower and upper bounds of the chirp bands, in kHz as printed. Each pair is different, so
        // the expected text shows which record was read: "150-220 kHz" can only come from SCLL and
        // SCLU.
        setU32("SCLL", 150), setU32("SCLU", 220);
        setU32("SCML", 80), setU32("SCMU", 130);
        setU32("SCHL", 420), setU32("SCHU", 500);
        setU32("SCTL", 440), setU32("SCTU", 480);
        // The stored frequencies are not the printed ones: 462 is shown as "455 kHz", 812 as "800
        // kHz" and 262 as "262 kHz", while 1210 gives "Not Supported" unless a fixed range
        // applies. SSF2 and SSF4 hold the same number, so swapping those two keys does not change
        // the text.
        setU32("SSF1", 1210), setU32("SSF2", 462), setU32("SSF3", 262), setU32("SSF4", 462),
            setU32("SSF5", 812);
        s_bCompositeWKMode = FALSE;
    }
    // The composite flag and the current language live outside the fixture object, so they are put
    // back here. Writing SLNG alone is not enough: the update call makes the language code take up
    // the new value, and without it a wide language could carry over into later tests.
    void TearDown() override {
        s_bCompositeWKMode = FALSE;
        setU32("SLNG", 0);
        U_WSTRING_vUpdateCurrentLanguage();
        HistoryTest::TearDown();
    }
    // The array reference accepts just four characters plus the terminator, so a key of the wrong
    // length does not compile.
    static void setBool(const char (&key)[5], BOOLEAN v) {
        H_DATABASE_bUpdateValueBoolean(FCC(key), v, P_NORMAL);
    }
    static BOOLEAN labelShown() {
        // 2 is neither TRUE nor FALSE, so a fetch that leaves the variable unwritten fails
        // whichever value the test expects.
        BOOLEAN b = 2;
        H_DATABASE_bFetchBoolean(FCC("CCLO"), &b);
        return b;
    }
};

// ---- 2D text ----

struct Text2DCase {
    U32 state;
    bool chirp;
    // In live rows with chirp on, 10 means off, 11, 12, 13 and 17 name one band, and 14, 15 and 16
    // join two. For example 15 takes SCLL-SCLU and SCHL-SCHU and gives "150-220 kHz/420-500 kHz",
    // or "150-220/420-500" without units. Playback rows print names such as "LOW / HIGH" instead
    // of the stored bounds. Types outside 10 to 17, here 9 and 18, leave both text and flag alone.
    U32 chirpType;
    // Cone matters for transducer 29: on live beam 1, cones 0 and 2 give 210 kHz and cone 1 gives
    // 200 kHz. Playback does not make this distinction on beam 5, where 29 with cone 1 reads
    // "83/200 kHz" instead of "83/170 kHz". Beams 2 and 3 trade places between the states: 455 kHz
    // is beam 2 live and beam 3 in playback.
    U32 transducer, beam, cone;
    bool units;
    const char* expected;  // nullptr: untouched and "CCLO" cleared; "=": untouched, "CCLO" kept
};

TEST_F(Labels, TwoDTextForEachBeamFrequencyAndChirpCombination) {
    const Text2DCase cases[] = {
        {kLive, false, 10, 20, 5, 0, true, "83/200 kHz"},
        {kLive, false, 10, 4, 5, 0, true, "50/200 kHz"},
        {kLive, false, 10, 29, 5, 1, true, "83/170 kHz"},
        {kLive, false, 10, 29, 1, 0, true, "210 kHz"},
        {kLive, false, 10, 29, 1, 2, true, "210 kHz"},
        {kLive, false, 10, 20, 1, 1, true, "200 kHz"},
        {kLive, false, 10, 19, 0, 0, true, "50 kHz"},
        {kLive, false, 10, 19, 5, 0, true, "83/200 kHz"},  // 19 is 50 kHz on beam 0 only
        {kLive, false, 10, 15, 0, 0, true, "455 kHz"},
        {kLive, false, 10, 20, 0, 0, false, "83"},
        {kLive, false, 10, 20, 2, 0, true, "455 kHz"},
        {kLive, false, 10, 20, 3, 0, true, nullptr},
        {kLive, false, 10, 20, 4, 0, true, nullptr},
        {kLive, false, 10, 20, 6, 0, true, nullptr},
        {kPlayback, false, 10, 29, 1, 1, true, "200 kHz"},
        {kPlayback, false, 10, 29, 5, 1, true, "83/200 kHz"},
        {kPlayback, false, 10, 20, 3, 0, true, "455 kHz"},
        {kPlayback, false, 10, 20, 2, 0, true, nullptr},
        {kLive, true, 10, 20, 1, 0, true, "200 kHz"},  // type 10 is chirp off
        {kLive, true, 11, 20, 1, 0, true, "150-220 kHz"},
        {kLive, true, 12, 20, 1, 0, false, "80-130"},
        {kLive, true, 13, 20, 1, 0, true, "420-500 kHz"},
        {kLive, true, 17, 20, 1, 0, true, "440-480 kHz"},
        {kLive, true, 14, 20, 1, 0, true, "150-220 kHz/80-130 kHz"},
        {kLive, true, 15, 20, 1, 0, true, "150-220 kHz/420-500 kHz"},
        {kLive, true, 15, 20, 1, 0, false, "150-220/420-500"},
        {kLive, true, 16, 20, 1, 0, true, "80-130 kHz/420-500 kHz"},
        {kLive, true, 18, 20, 1, 0, true, "="},
        {kPlayback, true, 11, 20, 1, 0, true, "LOW"},
        {kPlayback, true, 12, 20, 1, 0, true, "MEDIUM"},
        {kPlayback, true, 13, 20, 1, 0, true, "HIGH"},
        {kPlayback, true, 14, 20, 1, 0, true, "LOW / MEDIUM"},
        {kPlayback, true, 15, 20, 1, 0, true, "LOW / HIGH"},
        {kPlayback, true, 16, 20, 1, 0, false, "MEDIUM / HIGH"},
        {kPlayback, true, 17, 20, 1, 0, true, "HIGH (455 kHz)"},
        {kPlayback, true, 9, 20, 1, 0, true, "="},
    };
    // The database is not reset between rows, so each pass writes all the stored inputs that vary
    // in the table. A new column needs its own write here, or a row would inherit the value of the
    // one before it.
    for (const Text2DCase& c : cases) {
        setU32("CCST", c.state);
        setBool("SCFE", c.chirp);
        setU32("SSTS", c.transducer);
        setU32("SSSV", c.beam);
        setU32("SICA", c.cone);
        // Raised before the call so that a FALSE afterwards can only come from the function. The
        // "before" text serves the same purpose for rows that must leave the buffer untouched.
        setBool("CCLO", TRUE);
        char text[FREQUENCY_TEXT_BYTES] = "before";
        T_N_HISTORY_vGet2DFreqencyString(text, c.chirpType, c.units);
        const std::string where = std::to_string(c.state) + "/" + std::to_string(c.chirp) + "/" +
                                  std::to_string(c.chirpType) + " t" + std::to_string(c.transducer) + " b" +
                                  std::to_string(c.beam);
        // The null test has to come first, because strcmp must not be given a null pointer. Both
        // kinds of row expect the text unchanged and differ only in whether CCLO survives.
        if (!c.expected || !strcmp(c.expected, "=")) {
            EXPECT_STREQ(text, "before") << where;
            EXPECT_EQ(labelShown(), c.expected ? TRUE : FALSE) << where;
        } else {
            EXPECT_STREQ(text, c.expected) << where;
            EXPECT_EQ(labelShown(), TRUE) << where;
        }
    }
    T_N_HISTORY_vGet2DFreqencyString(nullptr, 10, TRUE);  // does nothing
}

TEST_F(Labels, WideLanguageTextIsWideAndStaysWithinItsBuffer) {
    setU32("SLNG", 26);
    U_WSTRING_vUpdateCurrentLanguage();
    // Stops here if language 26 is not a wide one, since the byte comparisons below would then be
    // made against narrow text.
    ASSERT_TRUE(U_WSTRING_bIsUnicodeLanguage());
    setU32("CCST", kLive);
    setU32("SSTS", 20);
    setU32("SSSV", 5);
    // The 8 extra bytes lie beyond the size the function works with. Filled with 0x7F, they reveal
    // a write past the end.
    char text[FREQUENCY_TEXT_BYTES + 8];
    memset(text, 0x7F, sizeof text);
    text[0] = text[1] = 0;
    T_N_HISTORY_vGet2DFreqencyString(text, 10, TRUE);
    // Each character is two bytes, high byte first. The literal is split because an escape such as
    // "\03" or "\02" would be read as one octal character; pieces are joined only after their
    // escapes have been converted.
    const char expected[] =
        "\0"
        "8\0"
        "3\0/\0"
        "2\0"
        "0\0"
        "0\0 \0k\0H\0z\0";
    // The length is in bytes without the terminator. "83/200 kHz" has 10 characters, so 20 bytes;
    // the array holds those plus two zero bytes, 22 in all, hence the minus 2. The memcmp below
    // covers the terminator as well.
    ASSERT_EQ(U_WSTRING_u32w_strlen(text, TRUE), sizeof expected - 2);
    EXPECT_EQ(memcmp(text, expected, sizeof expected), 0);

    // The widest two-band text would need more than the buffer: it is cut and terminated.
    setBool("SCFE", TRUE);
    // Ten-digit bounds that still fit in a U32. Each band becomes "4000000000-4000000000 kHz", 25
    // characters, so two bands and the slash need 51 characters, or 104 bytes with the wide
    // terminator.
    for (const char* k : {"SCLL", "SCLU", "SCHL", "SCHU"})
        H_DATABASE_bUpdateValueU32(history_test::fourcc(k), 4000000000u, P_NORMAL);
    memset(text, 0x7F, sizeof text);
    T_N_HISTORY_vGet2DFreqencyString(text, 15, TRUE);
    const U32 len = U_WSTRING_u32w_strlen(text, TRUE);
    EXPECT_LE(len + 2, FREQUENCY_TEXT_BYTES);
    EXPECT_EQ(text[FREQUENCY_TEXT_BYTES], 0x7F);  // nothing written past the buffer
}

// ---- imaging text ----

struct ImagingCase {
    const char* name;
    U32 source;
    bool composite;
    U32 state;
    // The stored selection is itself a key, so the lookup takes two steps: SWKF holds the code
    // "SSF2", SSF2 holds 462, and that prints as "455 kHz". Source 1 starts from SWKF, source 2
    // from SVKF and source 3 from SMIF; in composite mode source 1 uses SVKF and its chirp
    // settings.
    const char* wkKey;  // "SWKF"
    const char* vkKey;  // "SVKF"
    // A live chirp range needs both the enabled and the chirpable flag of the same side; with
    // either one false the plain frequency is shown. In playback the same pair adds " CHIRP" to
    // the plain text instead of printing a range.
    bool wkChirp, wkChirpable, vkChirp, vkChirpable;
    U32 yst2, yst3, yst4;
    // With 0, certain transducer numbers in yst2 or yst3 replace the text with a fixed range,
    // which also wins over chirp. With 1 the same transducer is ignored: yst3 of 31 gives "400-500
    // kHz" at 0 but the chirp range "435-505 kHz" at 1.
    U32 maxWK;
    const char* expected;
    // Pixels by which the label is shifted. It follows the selected frequency and not the text:
    // 1210 gives 4 both for "Not Supported" and for a fixed MHz range.
    S32 drop;
};

TEST_F(Labels, ImagingTextForEachSourceFrequencyAndChirpCombination) {
    // Separate chirp bounds for the two sides: SC2, SC4 and SC8 serve source 1, while SCE serves
    // source 2 at 455. The numbers differ slightly, 430-510 against 435-505, so that reading the
    // wrong side's record changes the text.
    setU32("SC2L", 250), setU32("SC2U", 270);
    setU32("SC4L", 430), setU32("SC4U", 510);
    setU32("SC8L", 780), setU32("SC8U", 860);
    setU32("SCBL", 255), setU32("SCBU", 275);
    setU32("SCEL", 435), setU32("SCEU", 505);
    setU32("SCFL", 785), setU32("SCFU", 855);
    setU32("SM4L", 440), setU32("SM4U", 470);
    setU32("SMIF", FCC("SSF2"));
    const U32 L = kLive, P = kPlayback;
    const ImagingCase cases[] = {
        {"wk 455 plain", 1, false, L, "SSF2", "SSF5", false, true, false, false, 20, 20, 0, 1, "455 kHz", 0},
        {"wk 455 chirp", 1, false, L, "SSF2", "SSF5", true, true, false, false, 20, 20, 0, 1, "430-510 kHz",
         0},
        {"wk not chirpable", 1, false, L, "SSF2", "SSF5", true, false, false, false, 20, 20, 0, 1, "455 kHz",
         0},
        {"wk 800 chirp", 1, false, L, "SSF5", "SSF2", true, true, false, false, 20, 20, 0, 1, "780-860 kHz",
         0},
        {"wk 262 chirp", 1, false, L, "SSF3", "SSF2", true, true, false, false, 20, 20, 0, 1, "250-270 kHz",
         0},
        {"wk 262 plain", 1, false, L, "SSF3", "SSF2", false, true, false, false, 20, 20, 0, 1, "262 kHz", 0},
        {"wk 800 plain", 1, false, L, "SSF5", "SSF2", false, false, false, false, 20, 20, 0, 1, "800 kHz", 0},
        {"wk 1.2 not supported", 1, false, L, "SSF1", "SSF2", false, false, false, false, 20, 20, 0, 1,
         "Not Supported", 4},
        {"wk 1.2 chirp not supported", 1, false, L, "SSF1", "SSF2", true, true, false, false, 20, 20, 0, 1,
         "Not Supported", 4},
        {"vk 455 chirp", 2, false, L, "SSF5", "SSF4", false, false, true, true, 20, 20, 0, 1, "435-505 kHz",
         0},
        {"vk ignores wk chirp", 2, false, L, "SSF5", "SSF4", true, true, false, true, 20, 20, 0, 1, "455 kHz",
         0},
        {"composite wk follows vk", 1, true, L, "SSF5", "SSF4", false, false, true, true, 20, 20, 0, 1,
         "435-505 kHz", 0},
        {"playback wk chirp", 1, false, P, "SSF2", "SSF5", true, true, false, false, 20, 20, 0, 1,
         "455 kHz CHIRP", 0},
        {"playback vk chirp", 2, false, P, "SSF2", "SSF5", false, false, true, true, 20, 20, 0, 1,
         "800 kHz CHIRP", 0},
        {"playback vk not chirpable", 2, false, P, "SSF2", "SSF5", false, false, true, false, 20, 20, 0, 1,
         "800 kHz", 0},
        {"playback 1.2 no suffix", 1, false, P, "SSF1", "SSF5", true, true, false, false, 20, 20, 0, 1,
         "Not Supported", 4},
        {"fixed vk 455 beats chirp", 2, false, L, "SSF2", "SSF4", false, false, true, true, 20, 31, 0, 0,
         "400-500 kHz", 0},
        {"fixed wk 455", 1, false, L, "SSF2", "SSF4", false, false, false, false, 30, 20, 0, 0, "420-520 kHz",
         0},
        {"fixed wk 800", 1, false, L, "SSF5", "SSF4", false, false, false, false, 35, 20, 0, 0, "790-850 kHz",
         0},
        {"fixed vk 1.2 keeps drop", 2, false, L, "SSF5", "SSF1", false, false, false, false, 20, 36, 0, 0,
         "1.050-1.150 MHz", 4},
        {"fixed wk 1.2", 1, false, L, "SSF1", "SSF4", false, false, false, false, 36, 20, 0, 0,
         "1.075-1.175 MHz", 4},
        {"fixed composite wk takes right column", 1, true, L, "SSF5", "SSF4", false, false, false, false, 20,
         31, 0, 0, "420-520 kHz", 0},
        {"no fixed range with SZWK", 2, false, L, "SSF2", "SSF4", false, false, true, true, 20, 31, 0, 1,
         "435-505 kHz", 0},
        {"no fixed range at 262", 1, false, L, "SSF3", "SSF4", false, false, false, false, 30, 20, 0, 0,
         "262 kHz", 0},
        {"rotating 455 band", 3, false, L, "SSF5", "SSF5", false, false, false, false, 20, 20, 38, 1,
         "440-470 kHz", 0},
        {"rotating other transducer", 3, false, L, "SSF5", "SSF5", false, false, false, false, 20, 20, 37, 1,
         "455 kHz", 0},
    };
    for (const ImagingCase& c : cases) {
        s_bCompositeWKMode = c.composite;
        setU32("CCST", c.state);
        H_DATABASE_bUpdateValueU32(FCC("SWKF"), history_test::fourcc(c.wkKey), P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("SVKF"), history_test::fourcc(c.vkKey), P_NORMAL);
        setBool("SCIE", c.wkChirp), setBool("SCIC", c.wkChirpable);
        setBool("SCJE", c.vkChirp), setBool("SCJC", c.vkChirpable);
        setU32("YST2", c.yst2), setU32("YST3", c.yst3), setU32("YST4", c.yst4);
        setU32("SZWK", c.maxWK);
        char text[FREQUENCY_TEXT_BYTES] = "before";
        // No row expects -1, so the function has to write the drop in every case, including when
        // it is 0.
        S32 drop = -1;
        T_N_HISTORY_vGetImagingFreqencyString(text, c.source, &drop);
        EXPECT_STREQ(text, c.expected) << c.name;
        EXPECT_EQ(drop, c.drop) << c.name;
    }
}

TEST_F(Labels, RotatingBandsOutsideItsRecordAndUnknownFrequenciesReadZero) {
    // Transducer 38 is the one that prints a stored range for the rotating source. That range
    // exists for 455 only, so selecting SSF3 (262) or SSF5 (812) yields zeros. The null third
    // argument shows that a caller may leave out the drop.
    setU32("YST4", 38);
    setU32("CCST", kLive);
    char text[FREQUENCY_TEXT_BYTES];
    for (const char* key : {"SSF3", "SSF5"}) {
        H_DATABASE_bUpdateValueU32(FCC("SMIF"), history_test::fourcc(key), P_NORMAL);
        T_N_HISTORY_vGetImagingFreqencyString(text, LABEL_SOURCE_360, nullptr);
        EXPECT_STREQ(text, "0-0 kHz") << key;
    }
    // A frequency no key should hold: a range of nothing with chirp, nothing without.
    setU32("SSF2", 999);
    H_DATABASE_bUpdateValueU32(FCC("SMIF"), FCC("SSF2"), P_NORMAL);
    T_N_HISTORY_vGetImagingFreqencyString(text, LABEL_SOURCE_360, nullptr);
    EXPECT_STREQ(text, "0-0 kHz");
    H_DATABASE_bUpdateValueU32(FCC("SWKF"), FCC("SSF2"), P_NORMAL);
    setBool("SCIE", FALSE);
    T_N_HISTORY_vGetImagingFreqencyString(text, LABEL_SOURCE_WK, nullptr);
    EXPECT_STREQ(text, "");
    // A stored selection that is no frequency key falls back to "SSF4".
    setU32("SWKF", 12345);
    // Changed from the default 462 so that the fallback is visible: "800 kHz" can only come from
    // SSF4 here, as SSF2 now holds 999.
    setU32("SSF4", 812);
    T_N_HISTORY_vGetImagingFreqencyString(text, LABEL_SOURCE_WK, nullptr);
    EXPECT_STREQ(text, "800 kHz");
}

// ---- drawing ----

class LabelDrawing : public Labels {
protected:
    void SetUp() override {
        Labels::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test measures or draws
        // text without the font engine.
        ASSERT_TRUE(G_TRUETYPE_bInit());
        // The label text takes its colour from this table entry. It must match the 0xFFFF that
        // reference() draws with, or the canvases differ.
        gCOLOR_pcolColorTable[35] = 0xFFFF;
        setU32("CCST", kLive);
        setU32("SSTS", 20);
        setU32("SSSV", 5);
        setU32("CVEW", SONAR_VIEW_PRIORITY);
    }
    BITMAP* screen() { return m_screen.bitmap(); }
    COLOR at(S32 x, S32 y) { return m_screen.At(x, y); }
    size_t changed() { return m_screen.Changed().size(); }
    // The label as its geometry says: the box from the anchor up, the text 3 pixels in and up,
    // both lowered by drop.
    void reference(S32 x, S32 y, const char* text, S32 drop) {
        // Width and height come from the font at run time, so the expected picture follows the
        // font metrics. The box is 5 pixels wider than the text, and a drop of 4 makes it 4 pixels
        // higher while moving the pen by the same amount.
        const S32 w = (S32)G_STRING_u32GetWidth(font(), text);
        const S32 h = (S32)G_FONTS_u32GetHeight(font()), a = (S32)G_FONTS_u32GetAscenderHeight(font());
        const POINT at = {x, y};
        G_BOX_vDrawFilledAlpha(m_expected.bitmap(), 0x3A08, &at, (U32)w + 5, (U32)(h + 4 + drop - a),
                               T_INFO_u8ConvertAlphaVector(0x333333));
        POINT pen = {x + 3, y + 3 + drop};
        G_STRING_vPut(m_expected.bitmap(), 0xFFFF, &pen, font(), text);
    }
    // Compares the whole screen, so a stray pixel far from the label fails too. Equal canvases can
    // also mean that neither was drawn on, which is why some tests check a pixel or changed() as
    // well.
    bool same() { return memcmp(m_screen.Raw(), m_expected.Raw(), 800 * 480 * sizeof(COLOR)) == 0; }
    void clear() {
        m_screen.Clear();
        m_expected.Clear();
    }
    static const FONT_DEF* font() { return sans_bold_size17_font_def_ptr; }
    tessix_test::Canvas m_screen{800, 480, kUntouched};
    tessix_test::Canvas m_expected{800, 480, kUntouched};
};

TEST_F(LabelDrawing, TwoDLabelSitsInItsBoxAtTheAnchorAndIsLeftOutWhenItDoesNotFit) {
    const U32 w = G_STRING_u32GetWidth(font(), "83/200 kHz");
    const U32 x = 20, y = 40;
    // Exactly room for it: drawn.
    T_N_HISTORY_vDrawSonar2DFreqency(screen(), x, y, x + 10 + w, 10);
    reference((S32)x, (S32)y, "83/200 kHz", 0);
    EXPECT_TRUE(same());
    EXPECT_EQ(labelShown(), TRUE);
    // Checked without the box routine that reference() shares with the label code: the anchor
    // pixel belongs to the box and is mixed with the background instead of painted solid.
    EXPECT_EQ(at(20, 40), G_PIXEL_colorBlend(0x3A08, kUntouched, T_INFO_u8ConvertAlphaVector(0x333333)));

    // One pixel short: nothing drawn and "CCLO" cleared.
    m_screen.Clear();
    T_N_HISTORY_vDrawSonar2DFreqency(screen(), x, y, x + 9 + w, 10);
    EXPECT_EQ(changed(), 0u);
    EXPECT_EQ(labelShown(), FALSE);
}

TEST_F(LabelDrawing, SwitchedOffOrSimplifiedDrawsNothingAndLeavesTheFlag) {
    struct {
        BOOLEAN labelOn;
        U32 simplified, view;
    } cases[] = {{FALSE, 0, SONAR_VIEW_PRIORITY}, {TRUE, 1, SONAR_ICE_VIEW_PRIORITY}};
    for (auto& c : cases) {
        setBool("SCFB", c.labelOn);
        setU32("SICS", c.simplified);
        setU32("CVEW", c.view);
        // Both starting values are tried, because a call that wrote a fixed TRUE or FALSE would go
        // unnoticed with just one of them.
        for (BOOLEAN before : {TRUE, FALSE}) {
            setBool("CCLO", before);
            T_N_HISTORY_vDrawSonar2DFreqency(screen(), 20, 40, 799, 10);
            EXPECT_EQ(labelShown(), before);
        }
        EXPECT_EQ(changed(), 0u);
    }
    // Simplified counts in the ice views only.
    setBool("SCFB", TRUE);
    setU32("SICS", 1);
    setU32("CVEW", SONAR_VIEW_PRIORITY);
    T_N_HISTORY_vDrawSonar2DFreqency(screen(), 20, 40, 799, 10);
    EXPECT_GT(changed(), 0u);
}

TEST_F(LabelDrawing, BeamWithoutRuleDrawsAnEmptyFivePixelBox) {
    // For playback on beam 2 the text function writes nothing and clears CCLO, as the 2D table
    // shows. Drawing still puts up a box for an empty string, 0 + 5 pixels wide, and leaves the
    // flag TRUE.
    setU32("CCST", kPlayback);
    setU32("SSSV", 2);
    setBool("CCLO", FALSE);
    T_N_HISTORY_vDrawSonar2DFreqency(screen(), 100, 60, 799, 10);
    reference(100, 60, "", 0);
    EXPECT_TRUE(same());
    EXPECT_EQ(labelShown(), TRUE);
}

TEST_F(LabelDrawing, IceModeShowsTheInterferenceRejectionIconInsteadOfText) {
    setBool("SICE", TRUE);
    // The icon needs three things at once: ice mode, transducer 27 and a rejection level other
    // than 0. The last loop of this test takes away the transducer and then the level, and gets
    // text each time.
    setU32("SSTS", 27);
    const POINT p = {30, 50};
    struct {
        U32 level;
        const ICON* icon;
    } cases[] = {{1, &Ice_Flasher_CHIRP_Icon_2D_1},
                 {3, &Ice_Flasher_CHIRP_Icon_2D_3},
                 {6, &Ice_Flasher_CHIRP_Icon_2D_6},
                 {9, &Ice_Flasher_CHIRP_Icon_2D_1}};
    for (auto& c : cases) {
        setU32("SICR", c.level);
        clear();
        setBool("CCLO", FALSE);
        T_N_HISTORY_vDrawSonar2DFreqency(screen(), 30, 50, 799, 10);
        G_ICON_vPut(m_expected.bitmap(), c.icon, &p);
        EXPECT_TRUE(same()) << c.level;
        EXPECT_GT(changed(), 0u);
        EXPECT_EQ(labelShown(), TRUE);
    }
    // The levels look different.
    m_expected.Clear();
    // The screen still holds the last pass of the loop, level 9 with icon 1, so comparing it with
    // icon 2 must fail. This proves that the matches above can tell the icons apart; clearing the
    // screen first would make the check meaningless.
    G_ICON_vPut(m_expected.bitmap(), &Ice_Flasher_CHIRP_Icon_2D_2, &p);
    EXPECT_FALSE(same());
    // Text on other transducers and with rejection off.
    for (auto [transducer, level] : {std::pair<U32, U32>{28, 3}, {27, 0}}) {
        setU32("SSTS", transducer);
        setU32("SICR", level);
        clear();
        T_N_HISTORY_vDrawSonar2DFreqency(screen(), 30, 50, 799, 10);
        reference(30, 50, "83/210 kHz", 0);
        EXPECT_TRUE(same()) << transducer;
    }
}

TEST_F(LabelDrawing, ImagingLabelDropsTheNotSupportedTextByFour) {
    // A transducer number without a fixed range. With SZWK at 1 from SetUp the label shows the
    // plain text of the selected frequency.
    setU32("YST2", 20);
    struct {
        const char* key;
        const char* text;
        S32 drop;
    } cases[] = {{"SSF1", "Not Supported", 4}, {"SSF2", "455 kHz", 0}};
    for (auto& c : cases) {
        H_DATABASE_bUpdateValueU32(FCC("SWKF"), history_test::fourcc(c.key), P_NORMAL);
        clear();
        T_N_HISTORY_vDrawImagingFreqency(screen(), 10, 30, 799, LABEL_SOURCE_WK);
        reference(10, 30, c.text, c.drop);
        EXPECT_TRUE(same()) << c.key;
        EXPECT_EQ(labelShown(), TRUE);
    }
    // Too narrow a pane.
    m_screen.Clear();
    // SSF2 is still selected from the loop, so the text is "455 kHz". From 10 to the limit of 60
    // there are 50 pixels, which leaves 40 for the text after the 10 that a label needs.
    T_N_HISTORY_vDrawImagingFreqency(screen(), 10, 30, 60, LABEL_SOURCE_WK);
    EXPECT_EQ(changed(), 0u);
    EXPECT_EQ(labelShown(), FALSE);
    // Switched off: nothing, flag kept.
    setBool("SCFB", FALSE);
    // The narrow pane above left the flag FALSE, so it is raised again to show that a switched-off
    // label does not clear it.
    setBool("CCLO", TRUE);
    T_N_HISTORY_vDrawImagingFreqency(screen(), 10, 30, 799, LABEL_SOURCE_WK);
    EXPECT_EQ(changed(), 0u);
    EXPECT_EQ(labelShown(), TRUE);
}

}  // namespace
