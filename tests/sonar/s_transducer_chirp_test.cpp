/*
 * Checks which menu entries and database values the sonar module leaves behind for a given
 * transducer number, chirp switch and mode. A test writes its inputs to the database under
 * four-character keys, calls a module function, then compares the captured menu lines or the
 * values read back. Calls that touch menus go through the capture's run, and its lines show what
 * is left after removals as well as registrations. Several tests therefore call the same function
 * twice under changed settings, since the second call must also take away what the first one
 * added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures/registration_capture.h"
#include "runtime/h_database.h"
#include "sonar/s_transducer.h"
#include "sonar/s_transducer_menus.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_view.h"

using tessix_test::RegistrationCapture;

namespace {

// Packs the first character into the lowest byte, so "SCFT" becomes 0x54464353. Going through U8
// keeps a negative char from spreading its sign bits over the other bytes. Four bytes are read
// without a length check, so the key must have four characters.
FOURCHARID fcc(const char* key) {
    return (FOURCHARID)((U32)(U8)key[0] | (U32)(U8)key[1] << 8 | (U32)(U8)key[2] << 16 |
                        (U32)(U8)key[3] << 24);
}

void set(const char* key, U32 v) {
    H_DATABASE_bUpdateValueU32(fcc(key), v, P_NORMAL);
}

U32 get(const char* key) {
    // The fetch result is not looked at. The start value 0xDEAD (57005) equals no value expected
    // here, so a fetch that leaves v alone fails the comparison.
    U32 v = 0xDEAD;
    H_DATABASE_bFetchU32(fcc(key), &v);
    return v;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<std::string> withPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test.
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

// The "Sonar" tab as a selected transducer leaves it.
void sonarTab(RegistrationCapture& c) {
    c.run([] { U_MENU_bRegisterTab(Sonar, SONAR_TAB_PRIORITY, nullptr, M_BASIC); });
}

// The inputs go to SCFE (chirp), SCFT (band) and SCMS (saved); wantBand is what SCFT must hold
// after the call. In the first case band 10 with 16 saved ends at 16, while with 11 saved the same
// transducer ends at 13.
struct BeamCase {
    U8 transducer;
    U32 chirp, band, saved;
    U32 wantBand;
    const char* wantItem;  // the display-frequency item left in "Sonar", or none
};

class BeamSelect : public ::testing::TestWithParam<BeamCase> {};

TEST_P(BeamSelect, ChirpBandAndSelectorFollowTheTransducer) {
    const BeamCase& k = GetParam();
    RegistrationCapture c;
    sonarTab(c);
    set("SCFE", k.chirp);
    set("SCFT", k.band);
    set("SCMS", k.saved);
    c.run([&] { S_TRANSDUCER_vUpdateBeamSelect(k.transducer); });
    EXPECT_EQ(get("SCFT"), k.wantBand);
    // The prefix covers both the chirp and the plain title, so an item of the wrong kind left
    // beside the right one breaks the comparison.
    const auto items = withPrefix(c.lines(), "main \"Sonar\" \"2D ");
    // A null wantItem means that neither selector may exist. The failure message may index
    // items[0] because it is evaluated only when the list is not empty.
    if (k.wantItem)
        EXPECT_EQ(items, std::vector<std::string>{k.wantItem});
    else
        EXPECT_TRUE(items.empty()) << items[0];
}

// The two items differ in their database key as well as their title: SCFT holds the chirp band,
// SSSV the plain choice.
const char* const kChirpItem = "main \"Sonar\" \"2D CHIRP Display Frequency\" SCFT";
const char* const kPlainItem = "main \"Sonar\" \"2D Display Frequency\" SSSV";

// With chirp on, a band the transducer accepts stays and another is replaced: transducer 4 keeps
// 15 but turns 16 into 13. With chirp off the band ends at 10 whatever it was.
INSTANTIATE_TEST_SUITE_P(
    Bands, BeamSelect,
    ::testing::Values(BeamCase{9, 1, 10, 16, 16, kChirpItem}, BeamCase{9, 1, 10, 11, 13, kChirpItem},
                      BeamCase{4, 1, 16, 0, 13, kChirpItem}, BeamCase{4, 1, 15, 0, 15, kChirpItem},
                      BeamCase{15, 1, 17, 0, 17, kChirpItem}, BeamCase{15, 1, 12, 0, 13, kChirpItem},
                      BeamCase{23, 1, 14, 0, 14, kChirpItem}, BeamCase{23, 1, 13, 0, 12, kChirpItem},
                      BeamCase{19, 1, 13, 0, 11, nullptr}, BeamCase{20, 1, 13, 0, 12, nullptr},
                      BeamCase{21, 1, 11, 0, 13, nullptr}, BeamCase{29, 1, 11, 0, 13, nullptr},
                      BeamCase{4, 0, 16, 0, 10, kPlainItem}, BeamCase{15, 0, 13, 0, 10, kPlainItem},
                      BeamCase{21, 0, 13, 0, 10, nullptr}));

TEST(BeamSelectIce, IceTransducerTogglesInterferenceRejectionAndDefaultLosesItsSelector) {
    RegistrationCapture c;
    sonarTab(c);
    set("SSTS", 27);
    set("SCFE", 1);
    c.run([] { S_TRANSDUCER_vUpdateBeamSelect(27); });
    EXPECT_EQ(withPrefix(c.lines(), "hot SONAR_VIEW_PRIORITY/full").size(), 2u) << "Cone Angle and CHIRP IR";
    EXPECT_TRUE(has(c.lines(), "hot VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY/right \"CHIRP IR\" SICR"));
    set("SCFE", 0);
    // Same transducer with chirp now off: "CHIRP IR" has to go while "Cone Angle" stays, so the
    // update must remove one item without clearing the whole view.
    c.run([] { S_TRANSDUCER_vUpdateBeamSelect(27); });
    EXPECT_EQ(withPrefix(c.lines(), "hot SONAR_VIEW_PRIORITY/full"),
              std::vector<std::string>{"hot SONAR_VIEW_PRIORITY/full \"Cone Angle\" SICA"});

    set("SICE", 1);
    set("SSTS", 15);
    // The pings selector is registered by hand first, so that the empty "Sonar" list below proves
    // it was removed and not merely never added.
    c.run([] {
        U_MENU_bRegisterMainSelectorMenu(Sonar_WK_Pings, Sonar, MENU_WK_PINGS_SOURCE, FCC("SDIP"), 0, nullptr,
                                         nullptr, M_ADVANCED);
        S_TRANSDUCER_vUpdateBeamSelect(15);
    });
    EXPECT_TRUE(withPrefix(c.lines(), "main \"Sonar\"").empty());
}

// The fields ir and spectrum are written to SICR and SICA before the reset. The two lists name
// only the keys to check, split by type because the first are fetched as U32 and the second as
// float.
struct ResetCase {
    U8 transducer;
    U32 ir, spectrum;
    std::vector<std::pair<const char*, U32>> kHz;
    std::vector<std::pair<const char*, float>> MHz;
};

class ChirpReset : public ::testing::TestWithParam<ResetCase> {};

TEST_P(ChirpReset, WritesTheBandsOfTheTransducer) {
    const ResetCase& k = GetParam();
    RegistrationCapture c;
    set("SSTS", k.transducer);
    set("SICR", k.ir);
    set("SICA", k.spectrum);
    // The reset takes no argument, so the transducer and both settings have to be in the database
    // before this call.
    S_TRANSDUCER_vChirpConfigReset();
    for (const auto& p : k.kHz) EXPECT_EQ(get(p.first), p.second) << p.first;
    for (const auto& p : k.MHz) {
        float f = 0;
        H_DATABASE_bFetchFloat(fcc(p.first), &f);
        EXPECT_FLOAT_EQ(f, p.second) << p.first;
    }
    // The three mode switches must read 1 after the reset, whichever transducer is set.
    for (const char* mode : {"SCFE", "SCIE", "SCJE"}) EXPECT_EQ(get(mode), 1u);
}

// Transducer 27 appears three times because its bands also depend on the other two inputs: ir 3
// gives SCHL to SCHU as 220 to 250, ir 7 gives 140 to 240, and ir 0 with spectrum 2 gives 180 to
// 240.
INSTANTIATE_TEST_SUITE_P(
    Transducers, ChirpReset,
    ::testing::Values(
        ResetCase{15,
                  0,
                  0,
                  {{"SCHL", 185}, {"SCHU", 225}, {"SCTL", 440}, {"SCTU", 490}, {"SCLL", 40}, {"SCMU", 95}},
                  {{"SC1L", 1.150f}, {"SC1U", 1.275f}}},
        ResetCase{4, 0, 0, {{"SCHL", 180}, {"SCHU", 220}, {"SC4L", 420}, {"SC8U", 850}, {"SC2L", 210}}, {}},
        ResetCase{27,
                  3,
                  0,
                  {{"SCHL", 220}, {"SCHU", 250}, {"SSSV", 1}, {"SCFT", 13}, {"SCF1", 180}, {"SCF6", 220}},
                  {}},
        ResetCase{27, 7, 0, {{"SCHL", 140}, {"SCHU", 240}}, {}},
        ResetCase{27, 0, 2, {{"SCHL", 180}, {"SCHU", 240}, {"SCTL", 410}, {"SCTU", 500}}, {}},
        ResetCase{29, 5, 1, {{"SCHL", 140}, {"SCHU", 200}}, {}},
        ResetCase{33,
                  0,
                  0,
                  {{"SC4L", 440}, {"SC4U", 500}, {"SCHL", 150}, {"SCHU", 220}},
                  {{"SC1L", 1.075f}, {"SC1U", 1.150f}}},
        ResetCase{31,
                  0,
                  0,
                  {{"SCEL", 405}, {"SCEU", 505}, {"SCFL", 780}, {"SC8L", 800}},
                  {{"SCAL", 1.050f}, {"SCAU", 1.175f}, {"SC1L", 1.100f}}},
        ResetCase{
            37, 0, 0, {{"SCEL", 400}, {"SCEU", 500}}, {{"SCAL", 1.025f}, {"SCAU", 1.125f}, {"SC1U", 1.175f}}},
        ResetCase{34, 0, 0, {{"SCEL", 440}, {"SCEU", 500}}, {{"SCAL", 1.075f}, {"SCAU", 1.150f}}}));

struct SpectrumCase {
    U8 transducer;
    std::vector<std::string> keys;  // start keys of the bands, in registration order
};

class ChirpSpectrum : public ::testing::TestWithParam<SpectrumCase> {};

TEST_P(ChirpSpectrum, TwoDimensionalBandsOfTheTransducer) {
    const SpectrumCase& k = GetParam();
    RegistrationCapture c;
    set("SCFE", 1);
    set("SSTS", k.transducer);
    c.run([] { S_TRANSDUCER_vUpdateChirpFreqMenu(); });
    const auto sliders = withPrefix(c.lines(), "sub \"2D CHIRP Frequency Spectrum\"");
    // Each band has two sliders, a start and an end, so the two keys of transducer 15 mean four
    // lines.
    EXPECT_EQ(sliders.size(), 2 * k.keys.size());
    for (const std::string& key : k.keys) {
        EXPECT_TRUE(std::any_of(sliders.begin(), sliders.end(), [&](const std::string& l) {
            // The key is the last thing on a captured line. The length test comes first because
            // size() - 4 would wrap around on a shorter line and make substr throw.
            return l.size() > 4 && l.substr(l.size() - 4) == key;
        })) << key;
    }
    // The entry leading to the spectrum sub menu may exist only when there are bands to put in it.
    EXPECT_EQ(has(c.lines(), "sub \"CHIRP Configuration\" \"2D CHIRP Frequency Spectrum\" -"),
              !k.keys.empty());
    set("SCFE", 0);
    c.run([] { S_TRANSDUCER_vUpdateChirpFreqMenu(); });
    EXPECT_TRUE(withPrefix(c.lines(), "sub ").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Transducers, ChirpSpectrum,
    ::testing::Values(SpectrumCase{15, {"SCHL", "SCTL"}}, SpectrumCase{1, {"SCML", "SCHL"}},
                      SpectrumCase{25, {"SCLL", "SCHL"}}, SpectrumCase{23, {"SCLL", "SCML"}},
                      SpectrumCase{27, {"SCF1", "SCF3", "SCF5"}}, SpectrumCase{36, {"SCF5"}},
                      SpectrumCase{3, {}}, SpectrumCase{16, {}}, SpectrumCase{38, {}}, SpectrumCase{0, {}}));

TEST(ChirpImaging, SpectraOfTheImagingBeams) {
    RegistrationCapture c;
    set("SCIC", 1);
    set("SCIE", 1);
    set("SCJC", 1);
    set("SCJE", 1);
    c.run([] { S_TRANSDUCER_vUpdateChirpImagingWKFreqMenu(33); });
    EXPECT_EQ(withPrefix(c.lines(), "sub \"WK CHIRP Frequency Spectrum\"").size(), 4u) << "455 kHz and ZAVN";
    EXPECT_TRUE(has(c.lines(), "sub \"WK CHIRP Frequency Spectrum\" \"ZAVN WK Start Frequency\" SC1L"));
    c.run([] { S_TRANSDUCER_vUpdateChirpImagingVKFreqMenu(26); });
    EXPECT_EQ(withPrefix(c.lines(), "sub \"VK CHIRP Frequency Spectrum\"").size(), 6u);
    // Transducer 10 has no such bands, so this call must also clear the four sliders left by
    // transducer 33.
    c.run([] { S_TRANSDUCER_vUpdateChirpImagingWKFreqMenu(10); });
    EXPECT_TRUE(withPrefix(c.lines(), "sub \"WK CHIRP Frequency Spectrum\"").empty());
    c.run([] { S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(38); });
    EXPECT_EQ(withPrefix(c.lines(), "sub \"360 CHIRP Frequency Spectrum\"").size(), 4u);
    c.run([] { S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(39); });
    EXPECT_TRUE(withPrefix(c.lines(), "sub \"360 CHIRP Frequency Spectrum\"").empty()) << "there is no id 39";
    set("CCST", STATE_PLAYBACK);
    c.run([] { S_TRANSDUCER_vUpdateChirpImagingVKFreqMenu(26); });
    // This covers all three imaging menus: the WK and 360 sliders went with the calls for 10 and
    // 39, and playback has to remove the VK ones.
    EXPECT_TRUE(withPrefix(c.lines(), "sub ").empty());
}

TEST(ChirpImaging, DownLookingSelectorOfTheHighFrequencyTransducerIsAlwaysChirp) {
    RegistrationCapture c;
    sonarTab(c);
    c.run([] { vMenuWKFrequency(33); });
    EXPECT_EQ(withPrefix(c.lines(), "main \"Sonar\" \"WK"),
              std::vector<std::string>{"main \"Sonar\" \"WK CHIRP Display Frequency\" SDIF"});
    // Both forms use the key SDIF, and exactly one line is expected, so the new title must replace
    // the old one.
    c.run([] { vMenuWKFrequency(26); });
    EXPECT_EQ(withPrefix(c.lines(), "main \"Sonar\" \"WK"),
              std::vector<std::string>{"main \"Sonar\" \"WK Display Frequency\" SDIF"});
}

TEST(ChirpConfiguration, ExistsOnlyWhileInterferenceRejectionIsOff) {
    RegistrationCapture c;
    set("SCHC", 1);
    const std::string kMenu = "main \"Setup\" \"CHIRP Configuration\" -";
    // Registers nothing as long as the module's rejection setting is not 0, even though SCHC marks
    // a chirp transducer.
    c.run([] { vMenuChirpConfig(TRUE); });
    EXPECT_FALSE(has(c.lines(), kMenu)) << "rejection starts at setting 1";
    // Setting rejection to 0 brings the menu up by itself, with no further call to
    // vMenuChirpConfig.
    c.run([] { S_TRANSDUCER_vUpdateICEMenus(1, TRUE, 0); });
    EXPECT_TRUE(has(c.lines(), kMenu));
    EXPECT_TRUE(has(c.lines(), "sub \"CHIRP Configuration\" \"Local CHIRP Configuration Reset\" -"));
    // The return value of run is compared here: a repeated registration must produce no menu
    // traffic at all.
    EXPECT_EQ(c.run([] { vMenuChirpConfig(TRUE); }), 0u) << "already registered";
    c.run([] { S_TRANSDUCER_vUpdateICEMenus(1, TRUE, 3); });
    EXPECT_FALSE(has(c.lines(), kMenu));
    EXPECT_TRUE(withPrefix(c.lines(), "sub \"CHIRP Configuration\"").empty());
}

TEST(IceMode, TwoDimensionalItemsTakeTheirIceForms) {
    RegistrationCapture c;
    set("SICE", 1);
    sonarTab(c);
    c.run([] {
        vMenuSensitivity(TRUE);
        vMenuRTSWindow(TRUE);
        vMenuSurfaceClutter(TRUE);
    });
    const auto lines = c.lines();
    // The sum is 70 hot entries over the three functions; a change to any one of their ICE lists
    // has to be carried into it.
    EXPECT_EQ(withPrefix(lines, "hot ").size(), 22u + 22u + 10u * 2 + 2u * 2 + 2u) << "Gain, clutter and RTS";
    EXPECT_TRUE(has(lines, "hot SONAR_FLASHER_ICE_PRIORITY/full \"Gain\" SSS2"));
    EXPECT_TRUE(has(lines, "main \"Sonar\" \"2D Contrast\" S2SG"));
    EXPECT_TRUE(has(lines, "hot SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY/right \"Zoom RTS Mode\" SFRT"));
    EXPECT_FALSE(has(lines, "main \"Sonar\" \"Water Column Sensitivity\" SISF"));
    set("SICE", 0);
    // SICE is already 0 here, so the teardown runs in a different mode from the registration.
    // Removing only the current mode's items would leave ICE entries behind.
    c.run([] {
        vMenuSensitivity(FALSE);
        vMenuRTSWindow(FALSE);
        vMenuSurfaceClutter(FALSE);
    });
    EXPECT_TRUE(withPrefix(c.lines(), "hot ").empty()) << "removal does not depend on the mode";
    EXPECT_TRUE(withPrefix(c.lines(), "main ").empty());
}

}  // namespace
