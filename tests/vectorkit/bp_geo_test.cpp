// Queries through the geographic index: the nearest sites by rhumb-line distance (checked against
// GeographicLib's RhumbSolve) and by planar distance, the nearest offering a service, the sites
// inside an area page by page.

#include <math.h>
#include <stdio.h>

#include <algorithm>

#include "base/gp_navig.h"
#include "bp_fixture.h"

namespace kit_test {
namespace {

using tessix_test::vkit::buildPorts;
using tessix_test::vkit::kTownCode;

using PortGeo = PortsTest;

// The navigation maths' sphere: a nautical mile per arc minute. The maths take their course from
// the Mercator plane, whose latitudes are geocentric, so their distances differ from the sphere's
// rhumb line by a few parts in a thousand (as the navigation tests allow).
constexpr double kSphere = 1852.0 * 10800.0 / M_PI;

// RhumbSolve's distance in nautical miles between two Mercator positions on that sphere.
double rhumbMiles(const SLONG a[2], const SLONG b[2]) {
    POINT pa = {a[0], a[1]}, pb = {b[0], b[1]};
    POSITION da, db;
    nv_MeterToDegr(&pa, &da);
    nv_MeterToDegr(&pb, &db);
    char cmd[256];
    snprintf(cmd, sizeof cmd, "echo %.12f %.12f %.12f %.12f | RhumbSolve -e %.10f 0 -i -p 9", da.lat, da.lon, db.lat,
             db.lon, kSphere);
    FILE* p = popen(cmd, "r");
    double azimuth = 0, metres = -1;
    EXPECT_EQ(fscanf(p, "%lf %lf", &azimuth, &metres), 2);
    pclose(p);
    return metres / 1852.0;
}

// bp_LinearDistance agrees with RhumbSolve, and the nearest sites come in RhumbSolve's order.
TEST_F(PortGeo, RhumbDistancesAndTheirOrder) {
    const SLONG sites[][2] = {{1113000, 6000000},  {-2500000, 4200000}, {800000, 5100000},  {3000000, 7500000},
                              {-400000, 6900000},  {150000, 5700000},   {-1800000, 3000000}, {2200000, 5800000},
                              {19900000, 6000000}, {-19950000, 5900000}};
    const SLONG here[2] = {20000, 5500000};
    PortSpec s;
    std::vector<std::pair<double, SINT>> reference;
    for (size_t i = 0; i < sizeof sites / sizeof sites[0]; i++) {
        s.sites.push_back(sSite("Site " + std::to_string(i), 0, sites[i][0], sites[i][1]));
        double nm = 0;
        EXPECT_EQ(bp_LinearDistance(here, sites[i], &nm), BP_SUCCESS);
        const double want = rhumbMiles(here, sites[i]);
        EXPECT_NEAR(nm, want, 5e-3 * want) << i;
        reference.push_back({want, (SINT)i + 1});
    }
    std::sort(reference.begin(), reference.end());
    s.languages = sLanguages({"Fuel"});
    s.modes = sModes();
    ASSERT_EQ(load(buildPorts(s)), BP_SUCCESS);
    filters(GENERIC_SITE);
    BUFFER out;
    EXPECT_EQ(call([&] { return bp_GetClosestPortCodes(&t, here[0], here[1], &out, 50); }), BP_SUCCESS);
    std::vector<SINT> order;
    for (auto& r : reference) order.push_back(r.second);
    EXPECT_EQ(codes(out), order);
    double nm = 1;
    EXPECT_EQ(bp_LinearDistance(nullptr, here, &nm), BP_NO_POSITION);
    EXPECT_EQ(nm, 0.0);
}

// Ties keep the earlier entry; the 10800-mile limit; the planar distance the short way across
// 180 degrees; the site type filter in the closest queries but not in the service queries.
TEST_F(PortGeo, NearestSlotsLimitsAndFilters) {
    PortSpec s;
    s.languages = sLanguages({"Fuel"});
    s.modes = sModes();
    s.items = {{0, 1, 0}};
    s.sites = {sSite("East", 0, 1000, 0), sSite("West", 0, -1000, 0), sSite("Antipode", 0, NV_MAX_X, 0)};
    ASSERT_EQ(load(buildPorts(s)), BP_SUCCESS);
    filters(GENERIC_SITE);
    BUFFER out;
    for (auto query : {bp_GetClosestPortCodes, bp_SmartGetClosestPortCodes}) {
        EXPECT_EQ(call([&] { return query(&t, 0, 0, &out, 1); }), BP_SUCCESS);
        EXPECT_EQ(codes(out), (std::vector<SINT>{2}));  // West comes first in the index
    }
    const SLONG origin[2] = {0, 0}, antipode[2] = {NV_MAX_X, 0};
    double nm = 0;
    EXPECT_EQ(bp_LinearDistance(origin, antipode, &nm), BP_SUCCESS);
    EXPECT_EQ(nm, 10800.0);
    EXPECT_EQ(call([&] { return bp_GetClosestPortCodes(&t, 0, 0, &out, 50); }), BP_SUCCESS);
    EXPECT_EQ(codes(out), (std::vector<SINT>{2, 1}));

    s.sites = {sSite("Far east", 0, 20030000, 0), sSite("Near west", 0, -20000000, 0),
               sSite("Main", 0, -20010000, 100000), sSite("Quay", 0, -20031000, 50)};
    s.sites[3].main = 3;
    s.sites[3].services = {{1, 0}};
    s.sites[2].services = {{1, 0}};
    ASSERT_EQ(load(buildPorts(s)), BP_SUCCESS);
    filters(GENERIC_SITE);
    EXPECT_EQ(call([&] { return bp_SmartGetClosestPortCodes(&t, -20030000, 0, &out, 2); }), BP_SUCCESS);
    EXPECT_EQ(codes(out), (std::vector<SINT>{4, 1}));  // dx 1000, then 16600 across the meridian
    filters(GENERIC_SITE, PRIMARY_SITES);
    EXPECT_EQ(call([&] { return bp_SmartGetClosestPortCodes(&t, -20030000, 0, &out, 2); }), BP_SUCCESS);
    EXPECT_EQ(codes(out), (std::vector<SINT>{1, 2}));
    for (auto query : {bp_GetPortCodesByService, bp_SmartGetPortCodesByService}) {
        EXPECT_EQ(call([&] { return query(&t, -20030000, 0, 1, 1, &out, 50); }), BP_SUCCESS);
        EXPECT_EQ(codes(out), (std::vector<SINT>{4, 3}));
        EXPECT_EQ(call([&] { return query(&t, -20030000, 0, 0, 7, &out, 50); }), BP_NO_SITE);
    }
    filters(TOWN);
    EXPECT_EQ(call([&] { return bp_GetClosestPortCodes(&t, 0, 0, &out, 5); }), BP_NO_SITE);
    EXPECT_EQ(call([&] { return bp_CheckSitesForService(&t, 1, 1); }), BP_NO_SITE);
}

// The area query: bounds that exclude every site, pages of two, an area across 180 degrees; the
// nearest queries clamp their 50 slots.
TEST_F(PortGeo, AreasPageThroughTheRange) {
    PortSpec s;
    s.languages = sLanguages({"Fuel"});
    s.modes = sModes();
    for (int i = 0; i < 7; i++) s.sites.push_back(sSite("S" + std::to_string(i), i == 3 ? kTownCode : 0, i * 1000, i * 10));
    s.sites.push_back(sSite("Dateline", 0, 20000000, 0));
    s.sites.push_back(sSite("Beyond", 0, -20000000, 0));
    ASSERT_EQ(load(buildPorts(s)), BP_SUCCESS);
    filters(PORT);
    BUFFER out;
    UINT32 range[2] = {0, 0};
    BP_AREA none = {0, 100, 6000, 200};
    EXPECT_EQ(call([&] { return bp_GetPortCodesByArea(&t, &none, 1, range, &out, 10); }), BP_NONE_IN_AREA);
    EXPECT_EQ(out.Count, 0);
    BP_AREA nowhere = {7000, 0, 8000, 100};
    EXPECT_EQ(call([&] { return bp_GetPortCodesByArea(&t, &nowhere, 1, range, &out, 10); }), BP_NONE_IN_AREA);

    // Five ports (the town between them does not pass), then four.
    BP_AREA area = {0, 0, 5500, 100};
    const std::pair<ERRORCODE, std::vector<SINT>> pages[] = {
        {BP_MORE, {1, 2}}, {BP_MORE, {3, 5}}, {BP_SUCCESS, {6}}};
    SINT fresh = 1;
    for (auto& p : pages) {
        EXPECT_EQ(call([&] { return bp_GetPortCodesByArea(&t, &area, fresh, range, &out, 2); }), p.first);
        EXPECT_EQ(codes(out), p.second);
        fresh = 0;
    }
    area = {500, 0, 5500, 100};
    const std::pair<ERRORCODE, std::vector<SINT>> four[] = {
        {BP_MORE, {2, 3}}, {BP_MORE, {5, 6}}, {BP_NONE_IN_AREA, {}}};
    fresh = 1;
    for (auto& p : four) {
        EXPECT_EQ(call([&] { return bp_GetPortCodesByArea(&t, &area, fresh, range, &out, 2); }), p.first);
        EXPECT_EQ(codes(out), p.second);
        fresh = 0;
    }
    BP_AREA across = {19000000, -100, -19000000, 100};
    EXPECT_FALSE(BP_bIsError(call([&] { return bp_GetPortCodesByArea(&t, &across, 1, range, &out, 10); })));
    EXPECT_NE(across.East, -19000000);  // the first call rewrote the bounds
    EXPECT_EQ(codes(out), (std::vector<SINT>{8}));

    EXPECT_EQ(call([&] { return bp_GetClosestPortCodes(&t, 0, 0, &out, 500); }), BP_SUCCESS);
    EXPECT_EQ(out.Count, 8);

    // Sixty sites: a capacity beyond the 50 slots is clamped, and the ones left out answer list-full.
    PortSpec many;
    many.languages = sLanguages({"Fuel"});
    many.modes = sModes();
    for (int i = 0; i < 60; i++) many.sites.push_back(sSite("M" + std::to_string(i), 0, i * 1000, 0));
    ASSERT_EQ(load(buildPorts(many)), BP_SUCCESS);
    filters(GENERIC_SITE);
    for (auto query : {bp_GetClosestPortCodes, bp_SmartGetClosestPortCodes}) {
        EXPECT_EQ(call([&] { return query(&t, 0, 0, &out, 60); }), BP_LIST_FULL);
        EXPECT_EQ(out.Count, BP_NEAREST_SLOTS);
        EXPECT_EQ(out.Buff[49], 50);
        EXPECT_EQ(call([&] { return query(&t, 0, 0, &out, 50); }), BP_SUCCESS);
    }
}

}  // namespace
}  // namespace kit_test
