#include "sonar/s_transducer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/registration_capture.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"
#include "texts/u_text_sonar.h"

using tessix_test::RegistrationCapture;

namespace {

// ---- The expected listing ----

struct Listing {
    std::map<std::string, std::vector<std::string>> panes;
    std::map<std::string, std::vector<std::string>> blocks;
    std::map<std::string, std::vector<std::string>> transducers;
};

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool bQuoted = false;
    for (char c : line) {
        if (c == '"') bQuoted = !bQuoted;
        if (c == ' ' && !bQuoted) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

std::string join(const std::vector<std::string>& w, size_t from) {
    std::string s;
    for (size_t i = from; i < w.size(); i++) s += (s.empty() ? "" : " ") + w[i];
    return s;
}

// One state line per pane for lines naming a pane list.
void expand(const Listing& l, const std::vector<std::string>& w, std::set<std::string>* out) {
    for (size_t i = 0; i < w.size(); i++) {
        if (w[i][0] != '@') continue;
        auto it = l.panes.find(w[i].substr(1));
        if (it == l.panes.end()) ADD_FAILURE() << "no pane list " << w[i];
        if (it == l.panes.end()) return;
        for (const std::string& p : it->second) {
            std::vector<std::string> one = w;
            one[i] = p;
            out->insert(join(one, 0));
        }
        return;
    }
    out->insert(join(w, 0));
}

void addBlock(const Listing& l, const std::vector<std::string>& body, std::set<std::string>* out) {
    for (const std::string& line : body) {
        const std::vector<std::string> w = words(line);
        if (w[0] == "use") {
            auto it = l.blocks.find(w[1]);
            if (it == l.blocks.end()) ADD_FAILURE() << "no block " << w[1];
            if (it != l.blocks.end()) addBlock(l, it->second, out);
        } else {
            expand(l, w, out);
        }
    }
}

const Listing& listing() {
    static const Listing s_listing = [] {
        Listing l;
        std::ifstream in(std::string(TESSIX_SOURCE_DIR) + "/tests/sonar/data/transducer_menus.txt");
        EXPECT_TRUE(in.good());
        std::string line;
        std::vector<std::string>* body = nullptr;
        std::vector<std::string> ids;
        while (std::getline(in, line)) {
            const std::vector<std::string> w = words(line);
            if (w.empty() || w[0][0] == '#') continue;
            if (w[0] == "panes") {
                std::vector<std::string>& list = l.panes[w[1]];
                for (size_t i = 3; i < w.size(); i++) {
                    if (w[i][0] == '@') {
                        const auto& other = l.panes[w[i].substr(1)];
                        list.insert(list.end(), other.begin(), other.end());
                    } else if (w[i][0] == '-') {
                        list.erase(std::remove(list.begin(), list.end(), w[i].substr(1)), list.end());
                    } else {
                        list.push_back(w[i]);
                    }
                }
            } else if (w[0] == "block") {
                body = &l.blocks[w[1]];
            } else if (w[0] == "transducer") {
                ids.clear();
                for (size_t i = 1; i < w.size(); i++) ids.push_back(w[i]);
                body = &l.blocks["#transducer " + join(w, 1)];
            } else if (w[0] == "end") {
                for (const std::string& id : ids) l.transducers[id] = *body;
                ids.clear();
                body = nullptr;
            } else if (body) {
                body->push_back(join(w, 0));
            }
        }
        return l;
    }();
    return s_listing;
}

// id: a transducer id, "ice:" before it for ice-fishing mode.
std::vector<std::string> expected(const std::string& id) {
    const Listing& l = listing();
    std::set<std::string> out;
    auto it = l.transducers.find(id);
    EXPECT_NE(it, l.transducers.end()) << "transducer " << id << " is not listed";
    if (it != l.transducers.end()) addBlock(l, it->second, &out);
    return std::vector<std::string>(out.begin(), out.end());
}

std::vector<std::string> expected(int id) {
    return expected(std::to_string(id));
}

// Lines only in a and lines only in b, for a readable failure.
std::string diff(const std::vector<std::string>& want, const std::vector<std::string>& got) {
    std::ostringstream s;
    std::vector<std::string> missing, extra;
    std::set_difference(want.begin(), want.end(), got.begin(), got.end(), std::back_inserter(missing));
    std::set_difference(got.begin(), got.end(), want.begin(), want.end(), std::back_inserter(extra));
    for (const auto& m : missing) s << "  missing: " << m << "\n";
    for (const auto& e : extra) s << "  extra:   " << e << "\n";
    return s.str();
}

// The history task's part: the selected transducer is written before the switch.
void select(RegistrationCapture& c, U8 id) {
    c.run([id] {
        H_DATABASE_bUpdateValueU32(FCC("SSTS"), id, P_NORMAL);
        S_TRANSDUCER_vEnable(id);
    });
}

#define EXPECT_STATE(capture, id)                                                     \
    do {                                                                              \
        const std::vector<std::string> want = expected(id);                           \
        const std::vector<std::string> got = (capture).lines();                       \
        EXPECT_TRUE(want == got) << "transducer " << (id) << "\n" << diff(want, got); \
    } while (0)

// ---- Listing per transducer ----

class TransducerMenus : public ::testing::TestWithParam<int> {};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(TransducerSwitch);
TESSIX_PROCESS_PER_TEST(TransducerMenus);

TEST_P(TransducerMenus, FirstSelectionRegistersTheListedItemsAndLayers) {
    RegistrationCapture c;
    select(c, (U8)GetParam());
    EXPECT_STATE(c, GetParam());
    EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(), GetParam());
}

// Every switch leaves exactly what a first selection of the new transducer leaves.
TEST_P(TransducerMenus, SwitchesLeaveNoStaleItem) {
    RegistrationCapture c;
    const U8 id = (U8)GetParam();
    for (U8 from : {(U8)15, (U8)31, (U8)27}) {
        select(c, from);
        select(c, id);
        EXPECT_STATE(c, id);
        select(c, from);
        select(c, 0);
        EXPECT_STATE(c, 0);
        select(c, id);
        EXPECT_STATE(c, id);
        select(c, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(AllIds, TransducerMenus, ::testing::Range(1, (int)S_TRANSDUCER_COUNT));

TEST(TransducerSwitch, NoneAtFirstAndTheSameTransducerAgainSendNothing) {
    RegistrationCapture c;
    EXPECT_EQ(c.run([] { S_TRANSDUCER_vEnable(0); }), 0u);
    select(c, 4);
    EXPECT_EQ(c.run([] { S_TRANSDUCER_vEnable(4); }), 0u);
    EXPECT_STATE(c, 4);
}

TEST(TransducerSwitch, DemoModeWaitsForADetectedTransducer) {
    RegistrationCapture c;
    H_DATABASE_bUpdateValueU32(FCC("SDEN"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ITXD"), -1, P_NORMAL);
    EXPECT_EQ(c.run([] { S_TRANSDUCER_vEnable(15); }), 0u);
    EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(), 0);
    H_DATABASE_bUpdateValueS32(FCC("ITXD"), 15, P_NORMAL);
    select(c, 15);
    EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(), 15);
    EXPECT_STATE(c, 15);
}

TEST(TransducerSwitch, IceFishingFormsAndSwitches) {
    RegistrationCapture c;
    H_DATABASE_bUpdateValueU32(FCC("SICE"), 1, P_NORMAL);
    for (U8 id : {27, 1, 0, 27, 0, 1}) {
        select(c, id);
        EXPECT_STATE(c, "ice:" + std::to_string(id));
    }
}

TEST(TransducerSwitch, LowerRangeHandlersSetTheDeepestRange) {
    RegistrationCapture c;
    const struct {
        U8 id;
        float metres;
    } kCases[] = {{11, 75.0f}, {4, 625.0f}, {7, 330.0f}, {0, 100.0f}};
    for (const auto& k : kCases) {
        select(c, k.id);
        EXPECT_EQ(S_TRANSDUCER_fMaximumDepthRangeMetres(), k.metres) << (int)k.id;
    }
}

// ---- Tables ----

TEST(TransducerTable, HandlerRowsPerTransducer) {
    U32 rows = 0;
    const TRANSDUCER_EVENT* t = S_TRANSDUCER_psEvents(&rows);
    ASSERT_EQ(rows, 323u);
    std::map<int, int> count;
    for (U32 i = 0; i < rows; i++) count[t[i].u8TransducerId]++;
    const std::map<int, int> kWant = {{255, 30}, {1, 9},   {2, 8},   {3, 5},  {4, 7},   {5, 17},  {7, 3},
                                      {8, 7},    {9, 17},  {10, 17}, {11, 6}, {15, 13}, {17, 11}, {18, 8},
                                      {19, 4},   {20, 4},  {21, 3},  {22, 7}, {24, 7},  {25, 17}, {26, 18},
                                      {27, 7},   {28, 9},  {29, 4},  {30, 9}, {31, 15}, {33, 9},  {34, 14},
                                      {35, 9},   {36, 15}, {37, 14}};
    EXPECT_EQ(count, kWant);
    for (int i = 0; i < 7; i++) EXPECT_EQ(t[i].u8TransducerId, 255) << "the first seven rows are common";
}

struct Beams {
    U8 id;
    U32 mask;
};

// The capability table's masks, by id.
const U32 kMasks[S_TRANSDUCER_COUNT] = {
    0x0,       0x63,       0x163,      0x263,      0x55,       0x1455,     0x10022,    0x41,
    0x55,      0x4000463,  0xC000C63,  0x63,       0x63,       0x63,       0x55,       0x603000C9,
    0x1000400, 0x60300063, 0x60300055, 0x14,       0x22,       0x41,       0x55,       0x36,
    0x63,      0x4001455,  0x6CF06C63, 0x41,       0x60F00041, 0x41,       0x60F00041, 0x6CF06C41,
    0x0,       0x40E00041, 0x4006441,  0x60F00041, 0x6CF06C41, 0x6CF06C41, 0x7066400};

// Every language slot of a transducer's name holds the same words: the narrow ones as written,
// the wide ones as their 2-byte form, ended by a 2-byte terminator; the names say "side-looking"
// and "down-looking" imaging.
TEST(TransducerTable, NamesAreTheSameWordsInEveryLanguageSlot) {
    for (U8 id = 0; id <= 38; id++) {
        const TRANSDUCER_TEXT name = S_TRANSDUCER_psSpecifics(id)->pString;
        if (!name) continue;
        const std::string english = name[0];
        std::string wide;
        for (char c : english) wide += std::string(1, '\0') + c;
        for (U32 lang = 1; lang < NUMBER_OF_LANGUAGES; lang++) {
            if (name[lang][0] != '\0') {
                EXPECT_EQ(name[lang], english) << "id " << id << " language " << lang;
                continue;
            }
            EXPECT_EQ(std::string(name[lang], wide.size() + 2), wide + std::string(2, '\0'))
                << "id " << id << " language " << lang;
        }
        for (const char* word : {"Side Imaging", "Down Imaging", "Side and Down Imaging"})
            EXPECT_EQ(english.find(word), std::string::npos) << english;
    }
}

TEST(TransducerBeams, MasksOfEveryIdAndSource) {
    RegistrationCapture c;
    for (int id = 0; id < 256; id++) {
        const U32 m = id < S_TRANSDUCER_COUNT ? kMasks[id] : 0;
        const U8 u8 = (U8)id;
        EXPECT_EQ(S_TRANSDUCER_u32GetBeamsForTransducer(u8), m) << id;
        EXPECT_EQ(S_TRANSDUCER_u32GetBeamsToDisplay(u8), m & 0x603000FF) << id;
        EXPECT_EQ(S_TRANSDUCER_u32GetBeamsForTransducerAndSource(u8, SONAR_SOURCE_2D), m & 0xF) << id;
        EXPECT_EQ(S_TRANSDUCER_u32GetBeamsForTransducerAndSource(u8, SONAR_SOURCE_WK),
                  m & (id == 2 ? 0x100 : 0x700000))
            << id;
        EXPECT_EQ(S_TRANSDUCER_u32GetBeamsForTransducerAndSource(u8, SONAR_SOURCE_VK),
                  m & (id == 2 ? 0x100 : 0x3C00))
            << id;
        EXPECT_EQ(S_TRANSDUCER_u32GetBeamsForTransducerAndSource(u8, SONAR_SOURCE_CHIRP), m & 0xF0) << id;
        EXPECT_EQ(S_TRANSDUCER_u32GetBeamsForTransducerAndSource(u8, SONAR_SOURCE_CHIRP_WK), m & 0x60800000)
            << id;
        EXPECT_EQ(S_TRANSDUCER_u32GetBeamsForTransducerAndSource(u8, SONAR_SOURCE_CHIRP_VK), m & 0x1C004000)
            << id;
        EXPECT_EQ(S_TRANSDUCER_u32GetBeamsForTransducerAndSource(u8, 3), m) << id;
        if (id < S_TRANSDUCER_COUNT) {
            EXPECT_EQ(S_TRANSDUCER_psSpecifics(u8)->u8TransducerID, id);
        } else {
            EXPECT_EQ(S_TRANSDUCER_pasGetTransducerName(u8), (TRANSDUCER_TEXT)Sonar_Unknown);
        }
    }
    for (int id : {0, 12, 13, 14, 32})
        EXPECT_EQ(S_TRANSDUCER_pasGetTransducerName((U8)id), (TRANSDUCER_TEXT)Sonar_Unknown) << id;
}

TEST(TransducerBeams, ModelMaskFollowsTheDefaultTransducer) {
    RegistrationCapture c;
    EXPECT_EQ(S_TRANSDUCER_u32GetDefaultTransducer(), 15u);
    EXPECT_EQ(S_TRANSDUCER_u32GetBeamsSupportedByModel(), 0x603000FFu);
    H_DATABASE_bUpdateValueU32(FCC("SICE"), 1, P_NORMAL);
    EXPECT_EQ(S_TRANSDUCER_u32GetDefaultTransducer(), 27u);
    EXPECT_EQ(S_TRANSDUCER_u32GetBeamsSupportedByModel(), 0x60300077u);
    EXPECT_EQ(S_TRANSDUCER_u32GetLocalBeamsSupportedByModel(), 0x60300077u);
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_POINT_OF_SALE, P_NORMAL);
    EXPECT_EQ(S_TRANSDUCER_u32GetDefaultTransducer(), MODEL_bIceModel() ? 27u : 15u);
}

TEST(TransducerBeams, CapabilityLookupAndSupportedList) {
    RegistrationCapture c;
    const std::pair<U32, U8> kCaps[] = {{0x63, 1}, {0x55, 4},       {0x41, 7},
                                        {0, 0},    {0x7066400, 38}, {0x12345, 0}};
    for (const auto& k : kCaps)
        EXPECT_EQ(S_TRANSDUCER_u8GetTransducerByCapability(k.first), k.second) << k.first;
    for (int id = 0; id < 40; id++) {
        const bool bListed = id == 15 || id == 17 || id == 18 || id == 29 || id == 4 || id == 1 ||
                             (id >= 19 && id <= 22) || id == 24 || id == 0;
        EXPECT_EQ(S_TRANSDUCER_bIsSupportedTransducer((U8)id), bListed) << id;
    }
}

TEST(TransducerBeams, SelectedTransducerQueries) {
    RegistrationCapture c;
    EXPECT_TRUE(S_TRANSDUCER_bIsDefaultTransducer()) << "no selection yet";
    EXPECT_FALSE(S_TRANSDUCER_bIsLatrelImaging());
    const std::set<int> kSide = {5, 9, 10, 16, 25, 26, 31, 34, 36, 37, 38};
    const std::set<int> kDown = {15, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37};
    for (int id = 0; id < 40; id++) {
        H_DATABASE_bUpdateValueU32(FCC("SSTS"), (U32)id, P_NORMAL);
        EXPECT_EQ(S_TRANSDUCER_bIsLatrelImaging(), kSide.count(id) == 1) << id;
        EXPECT_EQ(S_TRANSDUCER_bIsNadrelImaging(), kDown.count(id) == 1) << id;
        EXPECT_EQ(S_TRANSDUCER_bIsDefaultTransducer(), id == 15) << id;
    }
    H_DATABASE_bUpdateValueU32(FCC("SSTD"), 4, P_NORMAL);
    EXPECT_FALSE(S_TRANSDUCER_bIsDefaultTransducer());
    H_DATABASE_bUpdateValueU32(FCC("SSTS"), 4, P_NORMAL);
    EXPECT_TRUE(S_TRANSDUCER_bIsDefaultTransducer());
    H_DATABASE_bUpdateValueU32(FCC("CSFL"), 83, P_NORMAL);
    EXPECT_EQ(S_TRANSDUCER_u32LFBeamFrequencyHertz(), 83000u);
}

}  // namespace
