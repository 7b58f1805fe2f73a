// The species file "fish.xml": species, seasons and times of day with their criteria entries and
// depth adjustments, read into the engine's fixed table. Parsed from memory without network access
// and without expanding entities: texts are taken from text and CDATA nodes only.

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <strings.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lakechart/vyd_fishsearch.h"
#include "runtime/fs.h"
#include "runtime/l_log.h"

namespace {

// Compares the local name only, since libxml2 keeps a namespace prefix out of name. The type test
// drops the blank text and comment nodes that lie between elements.
bool bIsElement(const xmlNode* n, const char* name) {
    return n->type == XML_ELEMENT_NODE && strcmp((const char*)n->name, name) == 0;
}

// The text of a node list, entity references left out.
std::string sText(const xmlNode* children) {
    std::string out;
    // Walks this one level of siblings and never goes down into child elements: "12<b>3</b>4"
    // gives "124". A null list gives an empty string.
    for (const xmlNode* c = children; c; c = c->next)
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            out += (const char*)c->content;
    return out;
}

// FALSE means the attribute is missing, and *out is then untouched. An attribute that is present
// but empty gives TRUE and an empty string, so callers that need a name test it further.
bool bAttribute(xmlNode* n, const char* name, std::string* out) {
    const xmlAttr* a = xmlHasProp(n, (const xmlChar*)name);
    // With a DTD, xmlHasProp can also return the declaration of a default value, which is a
    // different structure behind the same pointer type. Only a real attribute node has the
    // children read below.
    if (!a || a->type != XML_ATTRIBUTE_NODE) return false;
    *out = sText(a->children);
    return true;
}

// One "%d" as scanf reads it: blanks, a sign and digits; values beyond int are clamped.
bool bScanInt(const char** pp, int* out) {
    const char* p = *pp;
    while (isspace((unsigned char)*p)) p++;
    // Steps over one optional sign just for the digit test; strtoll starts again at p and reads
    // the sign itself. A lone "-" or an empty text fails here, with *pp and *out unchanged.
    const char* digits = p + (*p == '+' || *p == '-');
    if (!isdigit((unsigned char)*digits)) return false;
    errno = 0;
    char* end = nullptr;
    // strtoll stops at the limits of long long, so even a very long run of digits ends up clamped:
    // "3000000000" gives 2147483647.
    const long long v = strtoll(p, &end, 10);
    *out = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : (int)v);
    *pp = end;
    return true;
}

// The twelve comma-separated integers of a criteria entry; FALSE unless all twelve are there.
bool bScanEntry(const char* text, FISH_INFO_SPECIES_SINGLE_SEARCH_INFO* info) {
    // Collected locally first, so a text that breaks off halfway leaves *info as it was.
    int v[12];
    const char* p = text;
    for (int i = 0; i < 12; i++) {
        // The comma must directly follow the digits, while blanks after it are skipped by
        // bScanInt: "1, 2" passes and "1 ,2" fails. Whatever follows the twelfth number is not
        // looked at.
        if (i > 0 && *p++ != ',') return false;
        if (!bScanInt(&p, &v[i])) return false;
    }
    *info = FISH_INFO_SPECIES_SINGLE_SEARCH_INFO{v[0], v[1], v[2], v[3], v[4],  v[5],
                                                 v[6], v[7], v[8], v[9], v[10], v[11]};
    return true;
}

// The limit counts bytes, and libxml2 delivers UTF-8, so an accented letter uses up two or more.
// Comparing with strlen makes sure that the length checked is the length strcpy later copies.
bool bNameFits(const std::string& name, size_t limit) {
    return !name.empty() && name.size() <= limit && strlen(name.c_str()) == name.size();
}

}  // namespace

BOOLEAN CFishSearch::bParseXmlFile(const char* pGpxFilename) {
    // Cleared before the file is opened, so the old table is gone even when the new file cannot be
    // read. TRUE is returned in that case too; s32MaxFishInfo tells whether any species was
    // stored.
    memset(&m_sFishSearchInfo, 0, sizeof m_sFishSearchInfo);
    vParseFishSearchInfo(pGpxFilename);
    return TRUE;
}

void CFishSearch::vParseFishSearchInfo(const char* docname) {
    // The scratch buffer holds the whole file; a larger one is refused (and named), not cut.
    FILE* f = FS_pOpenCardFile(docname, VYD_RESULT_BYTES);
    if (!f) return;
    // The file's bytes overwrite the start of VydResult, so nothing that must survive a parse may
    // be kept there. The tree built below has its own copies of names and texts.
    const size_t size = fread(VydResult, 1, VYD_RESULT_BYTES, f);
    fclose(f);
    xmlDoc* doc = xmlReadMemory((const char*)VydResult, (int)size, nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // Without the recover option libxml2 returns no partial tree: one unclosed tag at the end of
    // the file, or an empty file, means that no species is read at all.
    if (!doc) {
        FS_vCardFileRefused(docname, "not an XML document");
        return;
    }
    xmlNode* root = xmlDocGetRootElement(doc);
    // A well-formed document with another root is passed over without a message and leaves the
    // table empty.
    if (root && bIsElement(root, "fish")) {
        for (xmlNode* cur = root->children; cur; cur = cur->next) {
            std::string name;
            if (!bIsElement(cur, "species") || !bAttribute(cur, "name", &name)) continue;
            // Seasons of a species that was not stored would land on another one: skipped.
            if (!bNameFits(name, VYD_SPECIES_NAME_CHARS) ||
                m_sFishSearchInfo.s32MaxFishInfo >= VYD_MAX_SPECIES)
                continue;
            // The tests above are the ones vAddSpeciesName makes itself, so this call does store
            // the entry. That keeps the index s32MaxFishInfo - 1 valid and pointing at this
            // species, both in vParseSpecies and below.
            vAddSpeciesName(name.c_str());
            vParseSpecies(doc, cur);
            SINGLE_FISH_INFO& sp = m_sFishSearchInfo.sFishInfo[m_sFishSearchInfo.s32MaxFishInfo - 1];
            // Judged only after the children are read, because the season count is not known
            // earlier. The entry dropped is the last one, so the table stays without gaps: with
            // four stored the count goes back to 3, and the next species takes index 3 again.
            if (bCheckInvalidSpecies(sp.cFishSpeciesName) || sp.s32FishSeason == 0) {
                memset(&sp, 0, sizeof sp);
                m_sFishSearchInfo.s32MaxFishInfo--;
            }
        }
    }
    xmlFreeDoc(doc);
}

void CFishSearch::vParseSpecies(xmlDoc* doc, xmlNode* cur) {
    if (m_sFishSearchInfo.s32MaxFishInfo < 1) return;
    // The "current" species is simply the last one stored. The reference holds through the loop
    // because nothing called from here changes the species count.
    SINGLE_FISH_INFO& sp = m_sFishSearchInfo.sFishInfo[m_sFishSearchInfo.s32MaxFishInfo - 1];
    for (xmlNode* n = cur->children; n; n = n->next) {
        std::string name;
        if (!bIsElement(n, "season") || !bAttribute(n, "name", &name)) continue;
        // Names are not compared with those already stored: two seasons of the same name become
        // two entries. Once the table is full, further seasons are skipped together with
        // everything inside them.
        if (!bNameFits(name, VYD_SEASON_NAME_CHARS) || sp.s32FishSeason >= VYD_MAX_SEASONS) continue;
        vAddSeasonName(name.c_str());
        vParseTimeofDay(doc, n);
        FISH_INFO_SEASON& season = sp.sFishSeason[sp.s32FishSeason - 1];
        // A season without a stored time of day is taken back. If that happens to all seasons of a
        // species, its count is 0 and vParseFishSearchInfo drops the species as well.
        if (season.s32FishTimeofDay == 0) {
            memset(&season, 0, sizeof season);
            sp.s32FishSeason--;
        }
    }
}

void CFishSearch::vParseTimeofDay(xmlDoc* doc, xmlNode* cur) {
    if (m_sFishSearchInfo.s32MaxFishInfo < 1) return;
    SINGLE_FISH_INFO& sp = m_sFishSearchInfo.sFishInfo[m_sFishSearchInfo.s32MaxFishInfo - 1];
    if (sp.s32FishSeason < 1) return;
    FISH_INFO_SEASON& season = sp.sFishSeason[sp.s32FishSeason - 1];
    for (xmlNode* n = cur->children; n; n = n->next) {
        std::string name;
        if (!bIsElement(n, "time_of_day") || !bAttribute(n, "name", &name)) continue;
        // Times of day share the name limit of seasons. Skipping the whole element matters: its
        // conditions would otherwise be added to the time of day stored before it.
        if (!bNameFits(name, VYD_SEASON_NAME_CHARS) || season.s32FishTimeofDay >= VYD_MAX_TIMES_OF_DAY)
            continue;
        vAddTimeofDayName(name.c_str());
        // The conditions carry no reference to their time of day; they reach it through
        // pCurrentTime, so the name must have been added first. A time of day stays in the table
        // even if no condition follows.
        vParseCondition(doc, n);
    }
}

void CFishSearch::vParseCondition(xmlDoc* doc, xmlNode* cur) {
    for (xmlNode* n = cur->children; n; n = n->next) {
        std::string name;
        // A condition without a name is neither the regular one nor an adjustment.
        if (!bIsElement(n, "condition") || !bAttribute(n, "name", &name)) continue;
        // The comparison is exact, so "None" is treated as the name of an adjustment.
        if (name == "none")
            vParseSearchCondition(doc, n);
        else
            vParseSearchAdjustCondition(name.c_str(), doc, n);
    }
}

void CFishSearch::vParseSearchCondition(xmlDoc*, xmlNode* cur) {
    for (xmlNode* n = cur->children; n; n = n->next) {
        std::string name;
        if (!bIsElement(n, "str")) continue;
        // Only the name "message" sets a text apart. A "str" with another name, or with none, is
        // read as a criteria entry.
        if (bAttribute(n, "name", &name) && name == "message") {
            vAddRegularConditionMsg(sText(n->children).c_str());
            continue;
        }
        FISH_INFO_SPECIES_SINGLE_SEARCH_INFO info;
        // Fewer than twelve numbers would leave fields of no entry: such a text is skipped.
        if (bScanEntry(sText(n->children).c_str(), &info)) vAddRegularCondition(info);
    }
}

void CFishSearch::vParseSearchAdjustCondition(const char* conditionName, xmlDoc*, xmlNode* cur) {
    bool found = false;
    int change = 0;
    for (xmlNode* n = cur->children; n; n = n->next) {
        std::string name;
        // If changeInDepth occurs more than once, the last one counts. Without it the condition
        // stores nothing.
        if (!bIsElement(n, "str") || !bAttribute(n, "name", &name) || name != "changeInDepth") continue;
        found = true;
        const std::string text = sText(n->children);
        const char* p = text.c_str();
        // Reset explicitly because change may still hold the value of an earlier element. Text
        // without a leading number therefore counts as 0 and is still stored; "-5 ft" gives -5.
        if (!bScanInt(&p, &change)) change = 0;
    }
    if (found && strlen(conditionName) <= (size_t)VYD_ADJUSTMENT_NAME_CHARS)
        vAddOtherConditionMsg(conditionName, change);
}

namespace {

// Follows the last entry on each level: last species, its last season, that season's last time of
// day. Null as soon as one level is empty. The pointer leads into the table itself, so writing
// through it changes the stored entry.
FISH_INFO_TIME_OF_DAY* pCurrentTime(VYD_FISH_SEARCH_INFO& t) {
    if (t.s32MaxFishInfo < 1) return nullptr;
    SINGLE_FISH_INFO& sp = t.sFishInfo[t.s32MaxFishInfo - 1];
    if (sp.s32FishSeason < 1) return nullptr;
    FISH_INFO_SEASON& se = sp.sFishSeason[sp.s32FishSeason - 1];
    if (se.s32FishTimeofDay < 1) return nullptr;
    return &se.sFishTimeofDay[se.s32FishTimeofDay - 1];
}

}  // namespace

void CFishSearch::vAddSpeciesName(const char* name) {
    VYD_FISH_SEARCH_INFO& t = m_sFishSearchInfo;
    if (t.s32MaxFishInfo >= VYD_MAX_SPECIES || !bNameFits(name, VYD_SPECIES_NAME_CHARS)) return;
    SINGLE_FISH_INFO& sp = t.sFishInfo[t.s32MaxFishInfo++];
    // Clearing the slot also sets its nested counts to 0, on which the season and time-of-day
    // methods rely when they append.
    memset(&sp, 0, sizeof sp);
    // The array needs room for VYD_SPECIES_NAME_CHARS bytes and the closing NUL; raise the limit
    // and the array together.
    strcpy(sp.cFishSpeciesName, name);
}

void CFishSearch::vAddSeasonName(const char* name) {
    VYD_FISH_SEARCH_INFO& t = m_sFishSearchInfo;
    if (t.s32MaxFishInfo < 1) return;
    SINGLE_FISH_INFO& sp = t.sFishInfo[t.s32MaxFishInfo - 1];
    // Checked before the count goes up, so a refused name leaves neither a gap nor an unnamed
    // season.
    if (sp.s32FishSeason >= VYD_MAX_SEASONS || !bNameFits(name, VYD_SEASON_NAME_CHARS)) return;
    FISH_INFO_SEASON& se = sp.sFishSeason[sp.s32FishSeason++];
    memset(&se, 0, sizeof se);
    strcpy(se.cFishInfoSeasonName, name);
}

void CFishSearch::vAddTimeofDayName(const char* name) {
    VYD_FISH_SEARCH_INFO& t = m_sFishSearchInfo;
    if (t.s32MaxFishInfo < 1) return;
    SINGLE_FISH_INFO& sp = t.sFishInfo[t.s32MaxFishInfo - 1];
    if (sp.s32FishSeason < 1) return;
    FISH_INFO_SEASON& se = sp.sFishSeason[sp.s32FishSeason - 1];
    if (se.s32FishTimeofDay >= VYD_MAX_TIMES_OF_DAY || !bNameFits(name, VYD_SEASON_NAME_CHARS)) return;
    FISH_INFO_TIME_OF_DAY& td = se.sFishTimeofDay[se.s32FishTimeofDay++];
    memset(&td, 0, sizeof td);
    strcpy(td.cFishInfoTimeofDay, name);
}

void CFishSearch::vAddRegularCondition(FISH_INFO_SPECIES_SINGLE_SEARCH_INFO info) {
    FISH_INFO_TIME_OF_DAY* td = pCurrentTime(m_sFishSearchInfo);
    if (!td) return;
    FISH_INFO_SPECIES_SEARCH_INFO& s = td->sSpeciesCondition.sFishSpeciesSearchInfo;
    // Entries beyond VYD_MAX_ENTRIES are dropped silently; the first ones read are kept.
    if (s.s32SearchInfo >= VYD_MAX_ENTRIES) return;
    s.sSearchInfo[s.s32SearchInfo++] = info;
}

void CFishSearch::vAddRegularConditionMsg(const char*) {}

void CFishSearch::vAddOtherConditionMsg(const char* name, int changeInDepth) {
    FISH_INFO_TIME_OF_DAY* td = pCurrentTime(m_sFishSearchInfo);
    // The length is tested here again because strcpy below depends on it, whoever the caller is.
    if (!td || strlen(name) > (size_t)VYD_ADJUSTMENT_NAME_CHARS) return;
    FISH_INFO_SPECIES_CONDITION& c = td->sSpeciesCondition;
    if (c.s32SearchInfoOthers >= VYD_MAX_ADJUSTMENTS) return;
    FISH_INFO_SPECIES_SEARCH_INFO_OTHERS& o = c.sOtherInfo[c.s32SearchInfoOthers++];
    memset(&o, 0, sizeof o);
    strcpy(o.cSearchInfoName, name);
    o.s32ChangeInDepth = changeInDepth;
}

// Refuses "Walleye1" to "Walleye15" in upper or lower case. The whole name is compared, so
// "walleye7" is refused, while "Walleye", "Walleye07" and "Walleye16" pass.
BOOLEAN CFishSearch::bCheckInvalidSpecies(const char* name) {
    for (int i = 1; i <= 15; i++) {
        char refused[24];
        snprintf(refused, sizeof refused, "Walleye%d", i);
        if (strcasecmp(name, refused) == 0) return TRUE;
    }
    return FALSE;
}

void CFishSearch::vPrintSearchInfo() {
    const VYD_FISH_SEARCH_INFO& t = m_sFishSearchInfo;
    // Each loop runs to the stored count, not to the array size, so unused slots are not printed.
    for (int i = 0; i < t.s32MaxFishInfo; i++) {
        const SINGLE_FISH_INFO& sp = t.sFishInfo[i];
        printf("SpeciesName %s\n", sp.cFishSpeciesName);
        for (int j = 0; j < sp.s32FishSeason; j++) {
            const FISH_INFO_SEASON& se = sp.sFishSeason[j];
            printf("SeasonName %s\n", se.cFishInfoSeasonName);
            for (int k = 0; k < se.s32FishTimeofDay; k++) {
                const FISH_INFO_TIME_OF_DAY& td = se.sFishTimeofDay[k];
                printf("TimeofDay %s\n", td.cFishInfoTimeofDay);
                const FISH_INFO_SPECIES_SEARCH_INFO& s = td.sSpeciesCondition.sFishSpeciesSearchInfo;
                for (int e = 0; e < s.s32SearchInfo; e++) {
                    const FISH_INFO_SPECIES_SINGLE_SEARCH_INFO& q = s.sSearchInfo[e];
                    printf("regural condition %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d\n", q.m_minDepth,
                           q.m_maxDepth, q.m_minPlaniform, q.m_maxPlaniform, q.m_minProfile, q.m_maxProfile,
                           q.m_minSlope, q.m_maxSlope, q.m_minProximityType, q.m_maxProximityValue,
                           q.m_minRegion, q.m_maxRegion);
                }
                for (int o = 0; o < td.sSpeciesCondition.s32SearchInfoOthers; o++) {
                    printf("other info name %s\n", td.sSpeciesCondition.sOtherInfo[o].cSearchInfoName);
                    printf("other info adjust depth %d\n",
                           td.sSpeciesCondition.sOtherInfo[o].s32ChangeInDepth);
                }
            }
        }
    }
}
