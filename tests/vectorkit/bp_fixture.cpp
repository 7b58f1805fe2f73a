/*
 * Opens a port database for a test, runs library calls on the descriptor through call(), and turns
 * result lists into vectors that tests can compare.
 */
#include "bp_fixture.h"

namespace kit_test {

ERRORCODE PortsTest::load(const Bytes& db, UCHAR kind, UINT32 address, SINT language) {
    slot = open(db);
    return call([&] {
        bp_ResetBPTable(&t);
        bp_SetPortPagesStatus(&t, kind, address);
        const ERRORCODE s = bp_ReadBPTableAddr(&t, slot);
        // Set even after a failed directory read, with its own status dropped; 0 skips it.
        if (language) bp_SetLanguage(&t, language);
        return s;
    });
}

ERRORCODE PortsTest::call(const std::function<ERRORCODE()>& f) {
    ERRORCODE s = 0;
    // A failed read fails the test without stopping it, so the caller still gets s.
    EXPECT_TRUE(read([&] { s = f(); }));
    return s;
}

void PortsTest::filters(SITE_QUALIFIER q, SITE_TYPE type) {
    EXPECT_FALSE(BP_bIsError(call([&] { return bp_SetSiteFilters(&t, q, type, nullptr); })));
}

PortSite sSite(const std::string& name, U16 qualifierCode, S32 x, S32 y) {
    PortSite s;
    s.name = name;
    s.qualifierCode = qualifierCode;
    s.x = x;
    s.y = y;
    return s;
}

std::vector<PortLanguage> sLanguages(const std::vector<std::string>& english) {
    std::vector<std::string> german;
    // "Fuel" becomes "de:Fuel", so the two languages' texts stay distinguishable.
    for (const std::string& e : english) german.push_back("de:" + e);
    return {{1, "English", english}, {3, "Deutsch", german}};
}

std::vector<PortGraphicMode> sModes() {
    return {{1, 4, {{1, {1, 2, 3, 4}}}}};
}

std::vector<SINT> codes(const BUFFER& b) {
    // A negative Count gives an empty list, not a reversed range.
    return std::vector<SINT>(b.Buff, b.Buff + (b.Count > 0 ? b.Count : 0));
}

std::vector<std::pair<SINT, SINT>> pairs(const BUFFER& b) {
    std::vector<std::pair<SINT, SINT>> p;
    // Count is in pairs here: 2 reads Buff[0] to Buff[3].
    for (SINT i = 0; i < b.Count; i++) p.push_back({b.Buff[2 * i], b.Buff[2 * i + 1]});
    return p;
}

}  // namespace kit_test
