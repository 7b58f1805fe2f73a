/*
 * Checks how chart and sonar settings profiles move between three sets of numbered storage keys,
 * the live settings keys in the database and a template of defaults. Stored values are usually put
 * in the database first, then loaded, and a switch, edit or restore follows. Results are read back
 * from the storage keys after a save, or from the notices that a mailbox collects for writes to
 * the live keys. Profiles are counted from 0 in calls and in the stored index, but from 1 in the
 * storage keys.
 */
#include "app/h_profile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <string>

#include "fixtures/test_runtime.h"

namespace {

constexpr MBOX kBox = M_DEVELOPMENT;

// Reads exactly four characters, so the string must have at least that many.
FOURCHARID key(const char* s) {
    return MAKE_FOURCHARID(s[0], s[1], s[2], s[3]);
}

// Storage key of profile p (1 to 3), number n.
FOURCHARID storage(int p, int n) {
    // Two digits keep the key at four characters: profile 2, number 58 gives "S258", and number 9
    // gives "S209".
    return MAKE_FOURCHARID('S', (char)('0' + p), (char)('0' + n / 10), (char)('0' + n % 10));
}

// Inverse of key(): the first character sits in the lowest byte.
std::string name(FOURCHARID id) {
    return std::string{(char)id, (char)(id >> 8), (char)(id >> 16), (char)(id >> 24)};
}

// The order matters: position i holds the setting stored under number i + 1, so "SLAY" at 8 is
// number 9 and "SNOS" at 19 is number 20.
const char* const kChartKeys[] = {"SNWD", "SNCM", "SCLG", "SCSS", "SCTC", "SNUP", "SAZM",
                                  "SARS", "SLAY", "SCOR", "SUHD", "SDTM", "SCCP", "SCSN",
                                  "SCDL", "SCMB", "SVOS", "SNGA", "SCSD", "SNOS"};
// "SSSC" is listed once although a profile has two entries for it, so from the second one on
// positions here run one behind the entries: "SSBR" is 35 here and entry 36 there. Storage numbers
// do not follow this order.
const char* const kSonarKeys[] = {"STVG", "SSIN", "SSBL", "SSNF", "SSMD", "SSWA", "SRPS", "SSFI", "SSFS",
                                  "SUDP", "SSSP", "SSS2", "SSQL", "SSBV", "SSZW", "SSDL", "SSCL", "SSPL",
                                  "SSWV", "SSSS", "SSSN", "SSSL", "SITM", "SSSC", "SDSS", "SDSN", "SDSL",
                                  "SDSC", "SSS8", "SSS4", "SSRW", "SSSR", "SSLD", "SDPO", "SSUD", "SSBR"};

class Profiles : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_CWD", m_dir.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        // As the chart display task's start leaves it: a switch then lets the layer mask be.
        set("SLAY", -1);
    }

    // A FALSE return is the expected outcome of the update, the opposite of the fetch below.
    static void set(const char* k, S32 v) { EXPECT_FALSE(H_DATABASE_bUpdateValueS32(key(k), v, P_NORMAL)); }
    static S32 get(FOURCHARID k) {
        // No test expects this value, so a fetch that leaves it untouched also fails the
        // comparison that follows.
        S32 v = -12345;
        EXPECT_TRUE(H_DATABASE_bFetchS32(k, &v)) << name(k);
        return v;
    }
    static S32 get(const char* k) { return get(key(k)); }
    static bool exists(FOURCHARID k) {
        S32 v;
        return H_DATABASE_bFetchS32(k, &v);
    }

    // Every write to the profiles' settings keys from now on, in order, by key.
    void watch() {
        for (const char* k : kChartKeys) H_DATABASE_bRegisterForDataWithConditions(key(k), kBox, 0, 0, 1);
        for (const char* k : kSonarKeys) H_DATABASE_bRegisterForDataWithConditions(key(k), kBox, 0, 0, 1);
    }
    // Empties the mailbox, so a second call returns only what came in since the first. A multimap
    // keeps repeated writes to one key, so a setting written twice shows up as an extra entry. The
    // fields are copied out before the message is released.
    std::multimap<std::string, S32> writes() {
        std::multimap<std::string, S32> out;
        while (MsgHeader* m = L_MBOX_Receive(kBox)) {
            auto* n = reinterpret_cast<MESSAGE_NEW_DATA*>(m);
            out.emplace(name(n->FourCharId), n->dbValue.s32Val);
            H_MEMORY_vDumpMail(m);
        }
        return out;
    }

    tessix_test::TempDir m_dir;
};

// What a test loads stays loaded for the life of the process; tests start from nothing loaded.
TESSIX_PROCESS_PER_TEST(Profiles);

TEST_F(Profiles, LoadWithoutStoredKeysGivesThreeTemplates) {
    EXPECT_TRUE(H_PROFILE_bLoadChartProfile());
    EXPECT_TRUE(H_PROFILE_bLoadSonarProfile());
    EXPECT_TRUE(H_PROFILE_bSaveChartProfile());
    EXPECT_TRUE(H_PROFILE_bSaveSonarProfile());
    for (int p = 1; p <= 3; p++) {
        for (int n = 1; n <= 59; n++) {
            // These two numbers belong to no entry: 1 to 20 are chart settings, and 21 to 59
            // without these two are the 37 sonar entries.
            if (n == 46 || n == 48) {
                EXPECT_FALSE(exists(storage(p, n))) << name(storage(p, n));
                continue;
            }
            EXPECT_EQ(get(storage(p, n)), n == 9 ? -1 : n == 20 ? 2 : 0) << name(storage(p, n));
        }
    }
}

TEST_F(Profiles, EntriesLiveInTheirStorageKeys) {
    // Profile 2 (index 1): "SSMD" is entry 4 (number 58), "SDSC" 27 (47), "SSSC" 23 (42) and its
    // second copy 28 (49), "SSBR" 36 (57); chart "SNOS" is entry 19 (20).
    set("S258", 3);
    set("S247", 5);
    set("S242", 4);
    set("S249", 9);
    set("S257", 6);
    set("S220", 1);
    H_PROFILE_bLoadSonarProfile();
    H_PROFILE_bLoadChartProfile();
    // Registered only after the loads, so that the notices show the switches alone.
    watch();
    EXPECT_TRUE(H_PROFILE_bUpdateSonarMenuSetting(1));
    EXPECT_TRUE(H_PROFILE_bUpdateChartMenuSetting(1));
    // The second "SSSC" never overwrites the first.
    std::multimap<std::string, S32> expect = {
        {"SSMD", 3}, {"SDSC", 5}, {"SSSC", 4}, {"SSBR", 6}, {"SNOS", 1}};
    EXPECT_EQ(writes(), expect);

    // And back: only the departures are written again.
    EXPECT_TRUE(H_PROFILE_bUpdateSonarMenuSetting(0));
    // "SNOS" is missing because only the sonar profile goes back; the chart stays on index 1.
    expect = {{"SSMD", 0}, {"SDSC", 0}, {"SSSC", 0}, {"SSBR", 0}};
    EXPECT_EQ(writes(), expect);
}

TEST_F(Profiles, SwitchingToAnIdenticalProfileWritesNothing) {
    EXPECT_FALSE(H_PROFILE_bUpdateSonarMenuSetting(1));  // none loaded yet
    EXPECT_FALSE(H_PROFILE_bUpdateChartMenuSetting(1));
    H_PROFILE_bLoadSonarProfile();
    H_PROFILE_bLoadChartProfile();
    watch();
    EXPECT_TRUE(H_PROFILE_bUpdateSonarMenuSetting(2));
    EXPECT_TRUE(H_PROFILE_bUpdateChartMenuSetting(2));
    EXPECT_TRUE(writes().empty());
    // Valid indexes are 0 to 2. An out-of-range index returns FALSE, while a switch that finds
    // nothing to write still returns TRUE.
    EXPECT_FALSE(H_PROFILE_bUpdateSonarMenuSetting(3));
    EXPECT_FALSE(H_PROFILE_bUpdateChartMenuSetting(3));
}

TEST_F(Profiles, StoredIndexSelectsTheCurrentProfile) {
    const struct {
        S32 supc;
        S32 expect;
    } kCases[] = {{1, 11}, {2, 22}, {7, 0}, {-1, 0}};
    for (const auto& c : kCases) {
        set("S101", 0);
        set("S201", 11);
        set("S301", 22);
        set("SUPC", c.supc);
        // The load picks up both the stored index and the values, so they are set before it. The
        // 99 comes after, as a mark that shows whether the restore wrote: index 1 gives 11 from
        // "S201", while 7 and -1 fall back to profile 1, whose 0 equals the template and leaves
        // 99.
        H_PROFILE_bLoadChartProfile();
        set("SNWD", 99);
        EXPECT_TRUE(H_PROFILE_bRestoreChartMenuSetting());
        // Restore writes only departures from the template.
        EXPECT_EQ(get("SNWD"), c.expect == 0 ? 99 : c.expect) << c.supc;
    }
}

TEST_F(Profiles, MenuEditsLandInTheCurrentProfile) {
    EXPECT_FALSE(H_PROFILE_bSaveSonarMenuSetting((MENU_PRIORITY)499, DB_dbFromS32(1)));
    set("SUPS", 2);
    H_PROFILE_bLoadSonarProfile();
    H_PROFILE_bLoadChartProfile();
    // 499 stands three times; the first pair, "SSSC", is the one found.
    EXPECT_TRUE(H_PROFILE_bSaveSonarMenuSetting((MENU_PRIORITY)499, DB_dbFromS32(7)));
    EXPECT_TRUE(H_PROFILE_bSaveSonarMenuSetting((MENU_PRIORITY)460, DB_dbFromS32(8)));   // "SSWA"
    EXPECT_FALSE(H_PROFILE_bSaveSonarMenuSetting((MENU_PRIORITY)228, DB_dbFromS32(1)));  // a chart item
    EXPECT_TRUE(H_PROFILE_bSaveChartMenuSetting((MENU_PRIORITY)240, DB_dbFromS32(5)));   // "SNOS"
    EXPECT_FALSE(H_PROFILE_bSaveChartMenuSetting((MENU_PRIORITY)499, DB_dbFromS32(1)));
    H_PROFILE_bSaveSonarProfile();
    H_PROFILE_bSaveChartProfile();
    // Index 2 puts the sonar edits under "S3". The zeros at 49 and 47 show that the search stopped
    // at its first match, and "S242" that profile 2 was left alone.
    EXPECT_EQ(get("S342"), 7);
    EXPECT_EQ(get("S349"), 0);
    EXPECT_EQ(get("S347"), 0);
    EXPECT_EQ(get("S359"), 8);
    EXPECT_EQ(get("S242"), 0);
    EXPECT_EQ(get("S120"), 5);  // "SUPC" absent: chart profile 1
}

TEST_F(Profiles, NonMenuSettings) {
    EXPECT_FALSE(H_PROFILE_bSaveSonarNonMenuSetting(key("SSMD"), DB_dbFromS32(1)));
    // Unlike the sonar call above, this one returns TRUE even with nothing loaded.
    EXPECT_TRUE(H_PROFILE_bSaveChartNonMenuSetting(key("SLAY"), DB_dbFromS32(1)));
    H_PROFILE_bLoadSonarProfile();
    H_PROFILE_bLoadChartProfile();
    const struct {
        const char* key;
        const char* storage;
    } kSonar[] = {{"SSMD", "S158"}, {"SSWA", "S159"}, {"SSSS", "S138"}, {"SSSN", "S139"}, {"SSSL", "S140"},
                  {"SITM", "S141"}, {"SDSS", "S143"}, {"SDSN", "S144"}, {"SDSL", "S145"}, {"SDSC", "S147"}};
    // Values run from 10 to 19, one per key, so a value that lands under another setting's number
    // is noticed.
    S32 v = 10;
    for (const auto& k : kSonar)
        EXPECT_TRUE(H_PROFILE_bSaveSonarNonMenuSetting(key(k.key), DB_dbFromS32(v++)));
    // TRUE does not mean stored here: the 50 is dropped, and "S121" is still 0 after the save.
    EXPECT_TRUE(H_PROFILE_bSaveSonarNonMenuSetting(key("STVG"), DB_dbFromS32(50)));  // ignored
    EXPECT_TRUE(H_PROFILE_bSaveChartNonMenuSetting(key("SLAY"), DB_dbFromS32(3)));
    EXPECT_TRUE(H_PROFILE_bSaveChartNonMenuSetting(key("SNWD"), DB_dbFromS32(3)));  // ignored
    EXPECT_TRUE(H_PROFILE_bSaveChartNonMenuSetting(key("SCTC"), DB_dbFromS32(3)));  // ignored
    H_PROFILE_bSaveSonarProfile();
    H_PROFILE_bSaveChartProfile();
    v = 10;
    for (const auto& k : kSonar) EXPECT_EQ(get(k.storage), v++) << k.key;
    EXPECT_EQ(get("S121"), 0);
    EXPECT_EQ(get("S109"), 3);  // the "SLAY" entry
    EXPECT_EQ(get("S105"), 0);  // not "SCTC", which stands where the layer entry once stood
    EXPECT_EQ(get("S101"), 0);
}

TEST_F(Profiles, TemplateTakesDatabaseValuesByGroup) {
    for (int i = 0; i < 20; i++) set(kChartKeys[i], 100 + i);
    const struct {
        void (*fn)(void);
        // Ends at -1 unless all twelve places are used. Without the mark, the zeros that fill the
        // rest of the array would count as entry 0.
        int entries[12];
    } kGroups[] = {
        {H_PROFILE_vSetChartLayerDefaultValue, {4, -1}},
        {H_PROFILE_vSetChartDefaultValue, {2, 3, 9, 10, 11, 13, 14, -1}},
        {H_PROFILE_vSetNavDefaultValue, {0, 1, 5, 6, 7, 8, 12, 15, 16, 17, 18, 19}},
    };
    // Carried over from round to round, because the template keeps what earlier groups took in.
    // The groups hold 1, 7 and 12 entries, which together cover the 20 settings once.
    bool taken[20] = {};
    for (const auto& g : kGroups) {
        g.fn();
        for (int e : g.entries) {
            if (e < 0) break;
            taken[e] = true;
        }
        EXPECT_TRUE(H_PROFILE_bResetChartMenuSetting());
        H_PROFILE_bSaveChartProfile();
        for (int i = 0; i < 20; i++) {
            // Entry 8 is the clearest case: the database holds 108 from the start, yet -1 is
            // expected until the third group takes it in.
            S32 tmpl = i == 8 ? -1 : i == 19 ? 2 : 0;
            EXPECT_EQ(get(storage(3, i + 1)), taken[i] ? 100 + i : tmpl) << kChartKeys[i];
        }
    }
    // Keys missing from the database leave the template as it is.
    set("SSIN", 4);
    H_PROFILE_vSetSonarDefaultValue();
    EXPECT_TRUE(H_PROFILE_bResetSonarMenuSetting());
    H_PROFILE_bSaveSonarProfile();
    EXPECT_EQ(get("S121"), 0);
    EXPECT_EQ(get("S122"), 4);
}

TEST_F(Profiles, RestoreWritesDeparturesFromTheTemplateOnce) {
    H_PROFILE_bLoadSonarProfile();
    EXPECT_TRUE(H_PROFILE_bSaveSonarMenuSetting((MENU_PRIORITY)499, DB_dbFromS32(5)));  // "SSSC"
    set("SSSC", 8);
    set("STVG", 2);
    // Has to follow the load: the profile keeps the old template's zeros while the template moves
    // on, and that difference is what the restore writes. "STVG" is 0 against 2, and the first
    // "SSSC" is 5 against 8.
    H_PROFILE_vSetSonarDefaultValue();  // both "SSSC" entries of the template become 8
    watch();
    EXPECT_TRUE(H_PROFILE_bRestoreSonarMenuSetting());
    // The second "SSSC" entry still holds 0 but must not undo the profile's 5.
    std::multimap<std::string, S32> expect = {{"SSSC", 5}, {"STVG", 0}};
    EXPECT_EQ(writes(), expect);
    EXPECT_EQ(get("SSSC"), 5);
}

}  // namespace
