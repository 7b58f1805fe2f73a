/*
 * Checks how database entries steer the model predicates, the current language and the version
 * record. The fixture starts the runtime and then the database before each test, and a test writes
 * entries and queries again, so a changed entry must show in the next answer. The tables are also
 * walked id by id to pin their names and product codes.
 */
#include "runtime/model.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"

namespace {

class Model : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
    }
    // Writes the entry that the model queries follow; call it before current(), which takes a
    // snapshot.
    void setModel(U32 model) { H_DATABASE_bUpdateValueU32(FCC("SMDL"), model, P_NORMAL); }
};

struct Predicates {
    bool intl1, intl2, intl3, intl4, domestic, color, nadrel, ice, charts;
};

// The results are filled in by position, so their order must stay that of the fields in
// Predicates.
Predicates current() {
    return {(bool)MODEL_bInternationalModel1(), (bool)MODEL_bInternationalModel2(),
            (bool)MODEL_bInternationalModel3(), (bool)MODEL_bInternationalModel4(),
            (bool)MODEL_bDomesticModel(),       (bool)MODEL_bIsColor(),
            (bool)MODEL_bIsNadrelImaging(),     (bool)MODEL_bIceModel(),
            (bool)MODEL_bSupportsCartography()};
}

TEST_F(Model, WithoutModelKeyTheDefaultModelApplies) {
    Predicates p = current();
    EXPECT_TRUE(p.intl1);
    EXPECT_FALSE(p.intl2);
    EXPECT_FALSE(p.domestic);
    EXPECT_TRUE(p.color);
    EXPECT_TRUE(p.nadrel);
    EXPECT_FALSE(p.ice);
    EXPECT_FALSE(p.charts);
    // Writing mode 1 explicitly selects the variant that already applied before the write.
    H_DATABASE_bUpdateValueU32(FCC("SIMT"), 1, P_NORMAL);
    EXPECT_TRUE(MODEL_bInternationalModel1());
}

TEST_F(Model, DomesticModelHasNoInternationalVariant) {
    setModel(MODEL_DOMESTIC);
    Predicates p = current();
    EXPECT_TRUE(p.domestic);
    EXPECT_FALSE(p.intl1 || p.intl2 || p.intl3 || p.intl4);
    EXPECT_TRUE(p.color && p.nadrel);
}

TEST_F(Model, InternationalModeSelectsTheVariant) {
    setModel(MODEL_DEFAULT);
    H_DATABASE_bUpdateValueU32(FCC("SIMT"), 2, P_NORMAL);
    EXPECT_TRUE(MODEL_bInternationalModel2());
    EXPECT_FALSE(MODEL_bInternationalModel1());
}

TEST_F(Model, ModelOutsideTheTableOrRowZeroHasNoFeatures) {
    // 999 lies past the table and 471 is its first row, which has a name but no features. Both
    // still answer as domestic.
    for (U32 model : {999u, 471u}) {
        setModel(model);
        Predicates p = current();
        EXPECT_TRUE(p.domestic) << model;
        EXPECT_FALSE(p.intl1 || p.intl2 || p.intl3 || p.intl4 || p.color || p.nadrel || p.ice || p.charts)
            << model;
        EXPECT_FALSE(MODEL_bFishFinderSeries() || MODEL_bDisplay160x240() || MODEL_bDisplay240x240() ||
                     MODEL_bDisplay240x320());
    }
    // A model without a name yields five blanks, not null; the walk over the table below relies on
    // that to skip gaps.
    EXPECT_STREQ(MODEL_pcFetchModelText(999), "     ");
    EXPECT_STREQ(MODEL_pcFetchModelText(0), "     ");
    EXPECT_STRNE(MODEL_pcFetchModelText(471), "     ");
}

TEST_F(Model, TableNamesAndProductCodes) {
    std::set<std::string> names;
    int codes = 0;
    // The range spans 200 ids, of which 149 carry a name. Each name must lead back to its own id,
    // so a duplicate would fail both checks.
    for (U32 model = 471; model <= 670; model++) {
        const char* name = MODEL_pcFetchModelText(model);
        if (!strcmp(name, "     ")) continue;
        EXPECT_TRUE(names.insert(name).second) << "names are unique: " << name;
        EXPECT_EQ(MODEL_s32FindModel(name), (S32)model);
        // The product code query takes no argument and follows the stored model, so the model has
        // to be set first.
        setModel(model);
        if (MODEL_s32GetNMEA2000ProductCode() != -1) {
            codes++;
            EXPECT_FALSE(model == MODEL_DOMESTIC || model == MODEL_DEFAULT);
        }
    }
    EXPECT_EQ(names.size(), 149u);
    EXPECT_EQ(codes, 18);
    EXPECT_EQ(MODEL_s32FindModel(nullptr), -1);
    EXPECT_EQ(MODEL_s32FindModel("no such model"), -1);
    // The walk leaves the last named model set; the entry is deleted to reach the case without a
    // model.
    H_DATABASE_vDeleteEntry(FCC("SMDL"));
    EXPECT_EQ(MODEL_s32GetNMEA2000ProductCode(), -1);
    EXPECT_TRUE(MODEL_bRegisterModel(595) && MODEL_bRegisterModel(596));
    EXPECT_FALSE(MODEL_bRegisterModel(597) || MODEL_bRegisterModel(471));
}

TEST_F(Model, LanguageFromTheLanguageKey) {
    EXPECT_EQ(nCurrentLanguage(), 0);
    H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), 5, P_NORMAL, D_UNKNOWN, nullptr, 0);  // never valid
    EXPECT_EQ(nCurrentLanguage(), 0);
    H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), 26, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    EXPECT_EQ(nCurrentLanguage(), 26);
    // 26 is accepted as it stands while 27 falls back to language 0, so the upper bound lies
    // between them.
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 27, P_NORMAL);
    EXPECT_EQ(nCurrentLanguage(), 0);
}

// The first detection stores the running version under SFVR, so the second one finds nothing
// changed.
TEST_F(Model, VersionChangeIsDetectedOnce) {
    H_DATABASE_bUpdateValueU32(FCC("SAGS"), 4, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SAGE"), 4, P_NORMAL);
    EXPECT_TRUE(VERSION_bDetectVersionChange());
    EXPECT_TRUE(VERSION_bIsVersionChanged());
    EXPECT_TRUE(VERSION_bIsUpgradingToGroupedWaypointManagement()) << "no valid SFVR yet";
    U32 v = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("SFVR"), &v));
    EXPECT_EQ(v, 2320u);
    EXPECT_FALSE(VERSION_bDetectVersionChange());
    EXPECT_FALSE(VERSION_bIsUpgradingToGroupedWaypointManagement());
    // With the stored version now current, the two entries decide: 4 and 4 gave false, 4 and 5
    // give true.
    H_DATABASE_bUpdateValueU32(FCC("SAGE"), 5, P_NORMAL);
    VERSION_bDetectVersionChange();
    EXPECT_TRUE(VERSION_bIsUpgradingToGroupedWaypointManagement());
}

// Narrows the 2-byte big-endian form back for comparison.
std::string narrow(const char* wide, size_t size) {
    std::string out;
    // Stops at a pair of zero bytes or at the end of the field; i + 1 < size keeps the second byte
    // of a pair inside it. The bytes 0, '2', 0, '.' become "2.".
    for (size_t i = 0; i + 1 < size && (wide[i] || wide[i + 1]); i += 2) {
        // A nonzero high byte fails the test, but the walk goes on so that the whole text can
        // still be compared.
        EXPECT_EQ(wide[i], 0);
        out += wide[i + 1];
    }
    return out;
}

TEST_F(Model, VersionRecordIsWideText) {
    VERSION_INFO* info = VERSION_pversion_infoGetCurrentVersion();
    EXPECT_EQ(narrow(info->version, sizeof info->version), "2.320");
    EXPECT_EQ(narrow(info->date, sizeof info->date), "Jul 27 2020");
    EXPECT_EQ(narrow(info->speed, sizeof info->speed), "800Mhz");
    EXPECT_EQ(narrow(info->rev, sizeof info->rev), "---");
    // The five characters of "2.320" fill bytes 0 to 9, so the two-byte terminator sits at 10 and
    // 11.
    EXPECT_EQ(info->version[10], 0);
    EXPECT_EQ(info->version[11], 0);
    H_DATABASE_bUpdateValueU32(FCC("CREV"), 12, P_NORMAL);
    info = VERSION_pversion_infoGetCurrentVersion();
    EXPECT_EQ(narrow(info->rev, sizeof info->rev), "12");
}

}  // namespace
