// Settings profiles.

#include "app/h_profile.h"

#include <initializer_list>

#include "chartsource/t_chart_layer.h"

namespace {

DB_DATA_TYPE dbS32(S32 v) {
    return DB_dbFromS32(v);
}

// Template for a chart profile, holding the values used until a default-value function takes
// others from the database. The position of an entry is part of the storage format, because
// u32ChartStorageNumber derives the key from it: "SLAY" is entry 8, so number 09 and key "S109" in
// profile 0. Moving or inserting a row would load saved values into other settings.
CHART_PROFILE_TYPE s_ChartProfileDefault = {{
    {FCC("SNWD"), dbS32(0)},  {FCC("SNCM"), dbS32(0)}, {FCC("SCLG"), dbS32(0)}, {FCC("SCSS"), dbS32(0)},
    {FCC("SCTC"), dbS32(0)},  {FCC("SNUP"), dbS32(0)}, {FCC("SAZM"), dbS32(0)}, {FCC("SARS"), dbS32(0)},
    {FCC("SLAY"), dbS32(-1)}, {FCC("SCOR"), dbS32(0)}, {FCC("SUHD"), dbS32(0)}, {FCC("SDTM"), dbS32(0)},
    {FCC("SCCP"), dbS32(0)},  {FCC("SCSN"), dbS32(0)}, {FCC("SCDL"), dbS32(0)}, {FCC("SCMB"), dbS32(0)},
    {FCC("SVOS"), dbS32(0)},  {FCC("SNGA"), dbS32(0)}, {FCC("SCSD"), dbS32(0)}, {FCC("SNOS"), dbS32(2)},
}};

// "SSSC" stands twice (entries 23 and 28); both keep their own storage key.
SONAR_PROFILE_TYPE s_SonarProfileDefault = {{
    {FCC("STVG"), dbS32(0)}, {FCC("SSIN"), dbS32(0)}, {FCC("SSBL"), dbS32(0)}, {FCC("SSNF"), dbS32(0)},
    {FCC("SSMD"), dbS32(0)}, {FCC("SSWA"), dbS32(0)}, {FCC("SRPS"), dbS32(0)}, {FCC("SSFI"), dbS32(0)},
    {FCC("SSFS"), dbS32(0)}, {FCC("SUDP"), dbS32(0)}, {FCC("SSSP"), dbS32(0)}, {FCC("SSS2"), dbS32(0)},
    {FCC("SSQL"), dbS32(0)}, {FCC("SSBV"), dbS32(0)}, {FCC("SSZW"), dbS32(0)}, {FCC("SSDL"), dbS32(0)},
    {FCC("SSCL"), dbS32(0)}, {FCC("SSPL"), dbS32(0)}, {FCC("SSWV"), dbS32(0)}, {FCC("SSSS"), dbS32(0)},
    {FCC("SSSN"), dbS32(0)}, {FCC("SSSL"), dbS32(0)}, {FCC("SITM"), dbS32(0)}, {FCC("SSSC"), dbS32(0)},
    {FCC("SDSS"), dbS32(0)}, {FCC("SDSN"), dbS32(0)}, {FCC("SDSL"), dbS32(0)}, {FCC("SDSC"), dbS32(0)},
    {FCC("SSSC"), dbS32(0)}, {FCC("SSS8"), dbS32(0)}, {FCC("SSS4"), dbS32(0)}, {FCC("SSRW"), dbS32(0)},
    {FCC("SSSR"), dbS32(0)}, {FCC("SSLD"), dbS32(0)}, {FCC("SDPO"), dbS32(0)}, {FCC("SSUD"), dbS32(0)},
    {FCC("SSBR"), dbS32(0)},
}};

// Where a menu item appears twice, the first pair is the one found.
const FCID_MENU_PRIORITY_PAIR s_SonarMenuMap[] = {
    {FCC("STVG"), (MENU_PRIORITY)429}, {FCC("SSIN"), (MENU_PRIORITY)254}, {FCC("SSBL"), (MENU_PRIORITY)52},
    {FCC("SSNF"), (MENU_PRIORITY)458}, {FCC("SRPS"), (MENU_PRIORITY)104}, {FCC("SSFI"), (MENU_PRIORITY)434},
    {FCC("SSFS"), (MENU_PRIORITY)435}, {FCC("SUDP"), (MENU_PRIORITY)126}, {FCC("SSSP"), (MENU_PRIORITY)439},
    {FCC("SSS2"), (MENU_PRIORITY)30},  {FCC("SSQL"), (MENU_PRIORITY)57},  {FCC("SSBV"), (MENU_PRIORITY)50},
    {FCC("SSZW"), (MENU_PRIORITY)445}, {FCC("SSDL"), (MENU_PRIORITY)453}, {FCC("SSCL"), (MENU_PRIORITY)428},
    {FCC("SSPL"), (MENU_PRIORITY)442}, {FCC("SSWV"), (MENU_PRIORITY)79},  {FCC("SSSS"), (MENU_PRIORITY)39},
    {FCC("SSSS"), (MENU_PRIORITY)75},  {FCC("SSSC"), (MENU_PRIORITY)499}, {FCC("SDSS"), (MENU_PRIORITY)26},
    {FCC("SDSC"), (MENU_PRIORITY)499}, {FCC("SDSC"), (MENU_PRIORITY)499}, {FCC("SSS8"), (MENU_PRIORITY)449},
    {FCC("SSS4"), (MENU_PRIORITY)451}, {FCC("SSRW"), (MENU_PRIORITY)437}, {FCC("SSSR"), (MENU_PRIORITY)76},
    {FCC("SSLD"), (MENU_PRIORITY)47},  {FCC("SDPO"), (MENU_PRIORITY)147}, {FCC("SSUD"), (MENU_PRIORITY)46},
    {FCC("SSBR"), (MENU_PRIORITY)51},  {FCC("SSMD"), (MENU_PRIORITY)459}, {FCC("SSWA"), (MENU_PRIORITY)460},
};

// "SCTC" and "SLAY" have no row here, so a menu edit cannot reach them; "SLAY" is kept through
// H_PROFILE_bSaveChartNonMenuSetting instead.
const FCID_MENU_PRIORITY_PAIR s_ChartMenuMap[] = {
    {FCC("SNWD"), (MENU_PRIORITY)228}, {FCC("SNCM"), (MENU_PRIORITY)252}, {FCC("SCLG"), (MENU_PRIORITY)243},
    {FCC("SCSS"), (MENU_PRIORITY)219}, {FCC("SCOR"), (MENU_PRIORITY)218}, {FCC("SUHD"), (MENU_PRIORITY)235},
    {FCC("SDTM"), (MENU_PRIORITY)242}, {FCC("SCCP"), (MENU_PRIORITY)246}, {FCC("SCSN"), (MENU_PRIORITY)233},
    {FCC("SCDL"), (MENU_PRIORITY)224}, {FCC("SCMB"), (MENU_PRIORITY)244}, {FCC("SNGA"), (MENU_PRIORITY)229},
    {FCC("SCSD"), (MENU_PRIORITY)217}, {FCC("SNUP"), (MENU_PRIORITY)236}, {FCC("SAZM"), (MENU_PRIORITY)237},
    {FCC("SARS"), (MENU_PRIORITY)238}, {FCC("SVOS"), (MENU_PRIORITY)239}, {FCC("SNOS"), (MENU_PRIORITY)240},
};

static_assert(sizeof(s_SonarMenuMap) / sizeof(s_SonarMenuMap[0]) == 33, "sonar menu map");
static_assert(sizeof(s_ChartMenuMap) / sizeof(s_ChartMenuMap[0]) == 18, "chart menu map");

// Working copies in memory. They hold zeroes until a load or a reset fills them, and edits reach
// the storage keys when a save function runs.
CHART_PROFILE_TYPE s_ChartProfiles[NUM_PROFILES];
SONAR_PROFILE_TYPE s_SonarProfiles[NUM_PROFILES];
// Null until the matching load function has run. Switching and saving a menu value return FALSE
// while it is null.
CHART_PROFILE_TYPE* s_pCurrentChartProfile = nullptr;
SONAR_PROFILE_TYPE* s_pCurrentSonarProfile = nullptr;
// Target of a switch in progress: bSwitch sets it, and the calling function then copies it to the
// current pointer.
CHART_PROFILE_TYPE* s_pNextChartProfile = nullptr;
SONAR_PROFILE_TYPE* s_pNextSonarProfile = nullptr;

// Two-digit number of a profile entry's storage key.
U32 u32ChartStorageNumber(U32 entry) {
    return entry + 1;
}

// Maps the 37 sonar entries to numbers 21 to 59, above the chart's 1 to 20, so both kinds share
// one key space per profile. The ranges are not in entry order: entries 4 and 5 go to 58 and 59,
// entry 6 follows entry 3 with 25, and 46 and 48 stay unused. Changing a result orphans values
// already stored.
U32 u32SonarStorageNumber(U32 entry) {
    if (entry <= 3) return 21 + entry;
    if (entry <= 5) return 58 + (entry - 4);
    if (entry <= 26) return 25 + (entry - 6);
    if (entry == 27) return 47;
    if (entry == 28) return 49;
    return 50 + (entry - 29);
}

// Builds 'S', the profile counted from 1, and two digits: profile 2 with number 59 gives "S359".
// The number must stay below 100 to fit its two characters.
FOURCHARID fcidStorageKey(U32 profile, U32 number) {
    return MAKE_FOURCHARID('S', (char)('1' + profile), (char)('0' + number / 10), (char)('0' + number % 10));
}

// Compares the value as one word, without needing to know which type the setting has.
bool bSame(const DB_DATA_TYPE& a, const DB_DATA_TYPE& b) {
    return a.uptrWord == b.uptrWord;
}

// A key listed twice is written from its first entry only, so a later copy never overwrites
// the value the profile holds for it.
template <typename PROFILE>
bool bFirstOfKey(const PROFILE& p, U32 entry) {
    for (U32 i = 0; i < entry; i++)
        if (p.Settings[i].fcid == p.Settings[entry].fcid) return false;
    return true;
}

// A key missing from the database leaves the template's present value in place.
template <typename PROFILE>
void vFetchIntoTemplate(PROFILE& tmpl, U32 entry) {
    DB_DATA_TYPE value;
    if (H_DATABASE_bFetch(tmpl.Settings[entry].fcid, &value)) tmpl.Settings[entry].dbValue = value;
}

// Fills the three profiles and picks the current one. Each profile starts as a copy of the
// template, so an entry with no stored key keeps the template value; the template must therefore
// be up to date before this runs. Loading again discards edits that were not saved.
template <typename PROFILE>
void vLoad(PROFILE* profiles, const PROFILE& tmpl, U32 (*pNumber)(U32), FOURCHARID fcidCurrent,
           PROFILE** ppCurrent) {
    constexpr U32 kEntries = sizeof(tmpl.Settings) / sizeof(tmpl.Settings[0]);
    for (U32 p = 0; p < NUM_PROFILES; p++) {
        profiles[p] = tmpl;
        for (U32 i = 0; i < kEntries; i++) {
            DB_DATA_TYPE value;
            if (H_DATABASE_bFetch(fcidStorageKey(p, pNumber(i)), &value))
                profiles[p].Settings[i].dbValue = value;
        }
    }
    U32 current = 0;
    // A stored index out of range would point past the profiles.
    if (!H_DATABASE_bFetchU32(fcidCurrent, &current) || current >= NUM_PROFILES) current = 0;
    *ppCurrent = &profiles[current];
}

// Writes every entry of all three profiles, changed or not: 60 keys for the charts, 111 for the
// sonar. Both entries of a doubled settings key are written, since their storage keys differ.
template <typename PROFILE>
void vSave(const PROFILE* profiles, U32 (*pNumber)(U32)) {
    constexpr U32 kEntries = sizeof(profiles[0].Settings) / sizeof(profiles[0].Settings[0]);
    for (U32 p = 0; p < NUM_PROFILES; p++)
        for (U32 i = 0; i < kEntries; i++)
            H_DATABASE_bUpdateValue(fcidStorageKey(p, pNumber(i)), profiles[p].Settings[i].dbValue, P_NORMAL);
}

// Writes every entry of `to` whose value differs from the same entry of `from`.
template <typename PROFILE>
void vWriteDifferences(const PROFILE& to, const PROFILE& from) {
    constexpr U32 kEntries = sizeof(to.Settings) / sizeof(to.Settings[0]);
    for (U32 i = 0; i < kEntries; i++) {
        // The comparison is with `from`, not with the database, so a setting the database holds
        // differently from `from` is left alone when the two profiles agree on it.
        if (bSame(to.Settings[i].dbValue, from.Settings[i].dbValue) || !bFirstOfKey(to, i)) continue;
        H_DATABASE_bUpdateValue(to.Settings[i].fcid, to.Settings[i].dbValue, P_NORMAL);
    }
}

// Writes the target profile's differing values into the settings database and notes the target in
// *ppNext. *ppCurrent stays as it was, so the caller can finish its own work before moving it.
// Choosing the profile that is already current writes nothing and still returns TRUE.
template <typename PROFILE>
BOOLEAN bSwitch(PROFILE* profiles, U32 n, PROFILE** ppCurrent, PROFILE** ppNext) {
    if (*ppCurrent == nullptr || n >= NUM_PROFILES) return FALSE;
    *ppNext = &profiles[n];
    vWriteDifferences(**ppNext, **ppCurrent);
    return TRUE;
}

// Changes the first entry with the key and stops. For the doubled "SSSC" that is entry 23, the
// same one bFirstOfKey lets vWriteDifferences write, so an edit is not lost at the next switch.
template <typename PROFILE>
BOOLEAN bSetEntry(PROFILE* pProfile, FOURCHARID key, DB_DATA_TYPE value) {
    if (pProfile == nullptr) return FALSE;
    for (auto& pair : pProfile->Settings) {
        if (pair.fcid == key) {
            pair.dbValue = value;
            return TRUE;
        }
    }
    return FALSE;
}

// Translates the menu item to its settings key, then stores the value under that key. Returns
// FALSE when the item is not in the map, the profile is not loaded or the key is not in the
// profile.
template <size_t N, typename PROFILE>
BOOLEAN bSaveMenuSetting(const FCID_MENU_PRIORITY_PAIR (&map)[N], PROFILE* pProfile, MENU_PRIORITY priority,
                         DB_DATA_TYPE value) {
    for (const auto& pair : map)
        if (pair.priority == priority) return bSetEntry(pProfile, pair.fcid, value);
    return FALSE;
}

// Overwrites the copies in memory; the storage keys and the settings database are untouched. The
// current pointer stays valid, as it points into the same array.
template <typename PROFILE>
void vReset(PROFILE* profiles, const PROFILE& tmpl) {
    for (U32 p = 0; p < NUM_PROFILES; p++) profiles[p] = tmpl;
}

}  // namespace

// The numbers are positions in s_ChartProfileDefault. This list, the one in
// H_PROFILE_vSetNavDefaultValue and entry 4 together cover the 20 entries once each, so a new
// entry must be added to one of them.
void H_PROFILE_vSetChartDefaultValue(void) {
    for (U32 entry : {2, 3, 9, 10, 11, 13, 14}) vFetchIntoTemplate(s_ChartProfileDefault, entry);
}

void H_PROFILE_vSetNavDefaultValue(void) {
    for (U32 entry : {0, 1, 5, 6, 7, 8, 12, 15, 16, 17, 18, 19})
        vFetchIntoTemplate(s_ChartProfileDefault, entry);
}

void H_PROFILE_vSetChartLayerDefaultValue(void) {
    vFetchIntoTemplate(s_ChartProfileDefault, 4);
}

// Entries 23 and 28 share the key "SSSC", so both take the same database value here.
void H_PROFILE_vSetSonarDefaultValue(void) {
    for (U32 entry = 0; entry < NUM_SONAR_PROFILE_SETTINGS; entry++)
        vFetchIntoTemplate(s_SonarProfileDefault, entry);
}

// Take the template values first: vLoad copies the template into the profiles, and later changes
// to it do not reach them.
BOOLEAN H_PROFILE_bLoadChartProfile(void) {
    vLoad(s_ChartProfiles, s_ChartProfileDefault, u32ChartStorageNumber, FCC("SUPC"),
          &s_pCurrentChartProfile);
    return TRUE;
}

BOOLEAN H_PROFILE_bLoadSonarProfile(void) {
    vLoad(s_SonarProfiles, s_SonarProfileDefault, u32SonarStorageNumber, FCC("SUPS"),
          &s_pCurrentSonarProfile);
    return TRUE;
}

BOOLEAN H_PROFILE_bSaveChartProfile(void) {
    vSave(s_ChartProfiles, u32ChartStorageNumber);
    return TRUE;
}

BOOLEAN H_PROFILE_bSaveSonarProfile(void) {
    vSave(s_SonarProfiles, u32SonarStorageNumber);
    return TRUE;
}

BOOLEAN H_PROFILE_bUpdateChartMenuSetting(U32 n) {
    if (!bSwitch(s_ChartProfiles, n, &s_pCurrentChartProfile, &s_pNextChartProfile)) return FALSE;
    // Runs once the new profile's values are in the database and before the current pointer moves,
    // so a value saved during this call still goes to the old profile.
    T_CHART_LAYER_vSetupDatabaseItems(FALSE);
    s_pCurrentChartProfile = s_pNextChartProfile;
    return TRUE;
}

BOOLEAN H_PROFILE_bUpdateSonarMenuSetting(U32 n) {
    if (!bSwitch(s_SonarProfiles, n, &s_pCurrentSonarProfile, &s_pNextSonarProfile)) return FALSE;
    s_pCurrentSonarProfile = s_pNextSonarProfile;
    return TRUE;
}

BOOLEAN H_PROFILE_bSaveSonarMenuSetting(MENU_PRIORITY priority, DB_DATA_TYPE value) {
    return bSaveMenuSetting(s_SonarMenuMap, s_pCurrentSonarProfile, priority, value);
}

BOOLEAN H_PROFILE_bSaveChartMenuSetting(MENU_PRIORITY priority, DB_DATA_TYPE value) {
    return bSaveMenuSetting(s_ChartMenuMap, s_pCurrentChartProfile, priority, value);
}

// Stores by fixed position instead of searching. A key outside the table is ignored, yet the
// result is TRUE; FALSE means that no sonar profile is loaded.
BOOLEAN H_PROFILE_bSaveSonarNonMenuSetting(FOURCHARID key, DB_DATA_TYPE value) {
    if (s_pCurrentSonarProfile == nullptr) return FALSE;
    static const struct {
        FOURCHARID key;
        // Position in s_SonarProfileDefault, which must be kept in step with that table: "SDSC" is
        // entry 27 there.
        U32 entry;
    } kNonMenu[] = {
        {FCC("SSMD"), 4},  {FCC("SSWA"), 5},  {FCC("SSSS"), 19}, {FCC("SSSN"), 20}, {FCC("SSSL"), 21},
        {FCC("SITM"), 22}, {FCC("SDSS"), 24}, {FCC("SDSN"), 25}, {FCC("SDSL"), 26}, {FCC("SDSC"), 27},
    };
    for (const auto& k : kNonMenu)
        if (k.key == key) s_pCurrentSonarProfile->Settings[k.entry].dbValue = value;
    return TRUE;
}

// Returns TRUE whether or not a value was kept; keys other than "SLAY" are ignored.
BOOLEAN H_PROFILE_bSaveChartNonMenuSetting(FOURCHARID key, DB_DATA_TYPE value) {
    // Found by key: entry 4 is "SCTC", and a layer value kept there would be written into it.
    if (key == FCC("SLAY")) bSetEntry(s_pCurrentChartProfile, key, value);
    return TRUE;
}

// Writes the current profile's values where they differ from the template, so it gives the full
// profile back when the database holds the template values beforehand. With no profile loaded it
// does nothing and still returns TRUE.
BOOLEAN H_PROFILE_bRestoreSonarMenuSetting(void) {
    if (s_pCurrentSonarProfile != nullptr) vWriteDifferences(*s_pCurrentSonarProfile, s_SonarProfileDefault);
    return TRUE;
}

BOOLEAN H_PROFILE_bRestoreChartMenuSetting(void) {
    if (s_pCurrentChartProfile != nullptr) vWriteDifferences(*s_pCurrentChartProfile, s_ChartProfileDefault);
    return TRUE;
}

// Call the matching save function afterwards to make the reset last, since vReset changes memory
// alone.
BOOLEAN H_PROFILE_bResetSonarMenuSetting(void) {
    vReset(s_SonarProfiles, s_SonarProfileDefault);
    return TRUE;
}

BOOLEAN H_PROFILE_bResetChartMenuSetting(void) {
    vReset(s_ChartProfiles, s_ChartProfileDefault);
    return TRUE;
}
