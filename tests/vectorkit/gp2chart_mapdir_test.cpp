// The map directory and map headers of a chart database, with their derived scale and fields, and
// the port-database directory.

#include <math.h>

#include <memory>

#include "chartsource/u_chart_cache.h"
#include "kit_fixture.h"

namespace kit_test {
namespace {

using tessix_test::vkit::mapHeaderBody;

using MapDirectory = KitTest;

MapSpec sMap(U16 code, S32 resolutionY = 512) {
    MapSpec m;
    m.code = code;
    m.left = -1000000;
    m.bottom = 6000000;
    m.right = -900000;
    m.top = 6100000;
    m.resolutionX = 512;
    m.resolutionY = resolutionY;
    m.firstLayer = 1234;
    return m;
}

// A chart whose directory lists the headers of these maps, and the raw directory body appended to
// the list (extra bytes that make no whole address).
Bytes chartWithMaps(const std::vector<MapSpec>& maps, const Bytes& tail = {}) {
    Db db;
    Body list;
    const U32 dir = db.at();
    for (size_t i = 0; i < maps.size(); i++) list.u32(0);
    list.raw(tail);
    db.record(4, list, 0);
    for (size_t i = 0; i < maps.size(); i++) {
        db.set32(Db::bodyOf(dir, 0) + 4 * (U32)i, db.at());
        db.record(17, mapHeaderBody(maps[i]), 0);
    }
    return db.b;
}

struct Loaded {
    ERRORCODE status = 0;
    SINT count = -1;
    SINT listed = -1;
};

// A directory record of 7 bytes lists one map; a chart of 3 maps fills a directory of 2 and says
// so; the count output reports what the directory holds.
TEST_F(MapDirectory, LoadsUpToTheCapacity) {
    struct Case {
        std::vector<MapSpec> maps;
        Bytes tail;
        SINT capacity;
        ERRORCODE status;
        SINT count;
        SINT listed;
    };
    const Case cases[] = {
        {{sMap(1)}, {0xAA, 0xBB, 0xCC}, 4, CH2_SUCCESS, 1, 1},
        {{sMap(1), sMap(2), sMap(3)}, {}, 2, CH2_DIRECTORY_FULL, 2, 3},
        {{sMap(1), sMap(2)}, {}, 2, CH2_SUCCESS, 2, 2},
        {{}, {}, 2, CH2_SUCCESS, 0, 0},
    };
    for (const Case& c : cases) {
        const S32 slot = open(chartWithMaps(c.maps, c.tail));
        std::vector<MAPHEADER2> headers(4);
        MAPDIRECTORY2 dir = {0, c.capacity, headers.data()};
        CHARTCONFIG2 chart = {slot, 0, 1, {0, 0}};
        Loaded l;
        ASSERT_TRUE(read([&] {
            ch2_ClearMapDirectory(&dir);
            l.status = ch2_LoadMapDirectory(&chart, &dir, &l.count);
            ch2_GetMapDirectoryCount(&chart, &l.listed);
        }));
        SCOPED_TRACE(c.maps.size());
        EXPECT_EQ(l.status, c.status);
        EXPECT_EQ(l.count, c.count);
        EXPECT_EQ(dir.iNumOfMaps, c.count);
        EXPECT_EQ(l.listed, c.listed);
        for (SINT i = 0; i < c.count; i++) {
            EXPECT_EQ(headers[i].iChartDeviceId, slot);
            EXPECT_EQ(headers[i].iMapId, i);
            EXPECT_EQ(headers[i].usMapCode, c.maps[i].code);
        }
    }
}

// Several charts load into one directory, each header carrying its chart; a directory full on entry
// is not written past its capacity.
TEST_F(MapDirectory, AppendsChartsAndNeverWritesPastTheCapacity) {
    const S32 a = open(chartWithMaps({sMap(1)}));
    const S32 b = open(chartWithMaps({sMap(2), sMap(3)}));
    std::vector<MAPHEADER2> headers(4);
    headers[3].usMapCode = 0x5151;
    headers[3].iMapId = 77;
    MAPDIRECTORY2 dir = {0, 3, headers.data()};
    CHARTCONFIG2 first = {a, 0, 1, {0, 0}}, second = {b, 0, 1, {0, 0}};
    ERRORCODE s1 = 0, s2 = 0, s3 = 0;
    SINT count = -1;
    ASSERT_TRUE(read([&] {
        ch2_ClearMapDirectory(&dir);
        s1 = ch2_LoadMapDirectory(&first, &dir, nullptr);
        s2 = ch2_LoadMapDirectory(&second, &dir, nullptr);
        s3 = ch2_LoadMapDirectory(&second, &dir, &count);
    }));
    EXPECT_EQ(s1, CH2_SUCCESS);
    EXPECT_EQ(s2, CH2_SUCCESS);
    EXPECT_EQ(s3, CH2_DIRECTORY_FULL);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(headers[0].iChartDeviceId, a);
    EXPECT_EQ(headers[2].iChartDeviceId, b);
    EXPECT_EQ(headers[2].iMapId, 1);
    EXPECT_EQ(headers[3].usMapCode, 0x5151);
    EXPECT_EQ(headers[3].iMapId, 77);
}

// A listed record that is no map header (or too short to be one) stops the load; the headers
// before it stay.
TEST_F(MapDirectory, ARecordThatIsNoMapHeaderStopsTheLoad) {
    for (const bool shortHeader : {false, true}) {
        Db db;
        const U32 dir = db.record(4, Body().u32(0).u32(0).u32(0), 0);
        const U32 h0 = db.record(17, mapHeaderBody(sMap(1)), 0);
        const U32 bad =
            shortHeader ? db.record(17, Body().u32(1).u32(2), 0) : db.record(18, Body().u32(1), 0);
        db.set32(Db::bodyOf(dir, 0), h0);
        db.set32(Db::bodyOf(dir, 0) + 4, bad);
        db.set32(Db::bodyOf(dir, 0) + 8, h0);
        const S32 slot = open(db.b);
        std::vector<MAPHEADER2> headers(3);
        MAPDIRECTORY2 d = {0, 3, headers.data()};
        CHARTCONFIG2 chart = {slot, 0, 1, {0, 0}};
        Loaded l;
        ASSERT_TRUE(read([&] { l.status = ch2_LoadMapDirectory(&chart, &d, &l.count); }));
        EXPECT_EQ(l.status, CH2_NOT_A_MAP_HEADER) << shortHeader;
        EXPECT_EQ(d.iNumOfMaps, 1);
    }
}

// Every directory loader reports a chart whose presence word is wrong, and one without the record.
TEST_F(MapDirectory, AbsentChartsAndMissingDirectories) {
    const S32 absent = open(Db(0x12345678).b);
    Db bare;
    bare.link(0xFFFFFFFFu);
    const S32 noDirectories = open(bare.b);
    for (const S32 slot : {absent, noDirectories}) {
        std::vector<MAPHEADER2> headers(1);
        MAPDIRECTORY2 dir = {0, 1, headers.data()};
        CHARTCONFIG2 chart = {slot, 0, 1, {0, 0}};
        PORTPAGESCONTEXT2 ports;
        std::unique_ptr<RESOURCECONTEXT2> texts(new RESOURCECONTEXT2());
        ERRORCODE s[4] = {};
        SINT n = -1, languages = -1;
        ASSERT_TRUE(read([&] {
            s[0] = ch2_GetMapDirectoryCount(&chart, &n);
            s[1] = ch2_LoadMapDirectory(&chart, &dir, nullptr);
            s[2] = ch2_LoadPortPagesDirectory(slot, &ports);
            s[3] = ch2_LoadLanguageDirectory(slot, texts.get(), &languages);
        }));
        if (slot == absent) {
            for (ERRORCODE e : s) EXPECT_EQ(e, CH2_NOT_PRESENT);
        } else {
            EXPECT_EQ(s[0], CH2_NO_MAP_DIRECTORY);
            EXPECT_EQ(s[1], CH2_NO_MAP_DIRECTORY);
            EXPECT_EQ(s[2], CH2_NO_PORT_PAGES);
            EXPECT_EQ(ports.iChartId, -1);
            EXPECT_EQ(ports.ulBeginAddress, 0xFFFFFFFFu);
            EXPECT_EQ(s[3], CH2_NO_LANGUAGE_DIRECTORY);
            EXPECT_EQ(languages, 0);
        }
    }
}

double dMeridianDegrees(S32 y) {
    return atan(tan(2 * atan(exp(y * 1.5677942451917318e-07)) - 1.570796327) * 1.0067642927) * 57.29577951308;
}

// A map of 512 stored rows has iMaxScale 14; its fields are the meridian distance of its height,
// over 2^(c - d). Extents beyond the Mercator range leave the scale 0 and the fields 6 and -14.
TEST_F(MapDirectory, HeadersDeriveTheirScaleAndFields) {
    MapSpec outside = sMap(9);
    outside.top = 15433200;
    const S32 slot = open(chartWithMaps({sMap(1), sMap(2, 2048), outside}));
    std::vector<MAPHEADER2> h(3);
    MAPDIRECTORY2 dir = {0, 3, h.data()};
    CHARTCONFIG2 chart = {slot, 0, 1, {0, 0}};
    ASSERT_TRUE(read([&] { ch2_LoadMapDirectory(&chart, &dir, nullptr); }));
    EXPECT_EQ(h[0].iMaxScale, 14);
    EXPECT_EQ(h[1].iMaxScale, 16);
    EXPECT_EQ(h[0].slResolutionX, 512 << 14);
    EXPECT_EQ(h[1].slResolutionY, 2048 << 14);
    EXPECT_EQ(h[0].sEnvLim.iMaxScale, 6);
    EXPECT_EQ(h[0].sEnvLim.iMaxOvz, 14);
    EXPECT_EQ(h[0].ulAddrOfTheFirstMapLayerRec, 1234u);
    EXPECT_EQ(h[0].slRangeUpper, 100);
    // Map 0: square pixels, its height 100 km; map 1: rows four times as fine, so its field height is a
    // quarter of the map's.
    const double d0 = fabs(dMeridianDegrees(6100000) - dMeridianDegrees(6000000)) * 111136.2;
    EXPECT_EQ(h[0].fMaxField, (double)(float)d0);
    EXPECT_EQ(h[0].fMinField, (double)(float)(d0 / 16384));
    const double d1 = fabs(dMeridianDegrees(6000000 + 25000) - dMeridianDegrees(6000000)) * 111136.2;
    EXPECT_EQ(h[1].fMaxField, (double)(float)d1);
    EXPECT_EQ(h[1].fMinField, (double)(float)(d1 / 65536));
    EXPECT_EQ(h[2].iMaxScale, 0);
    EXPECT_EQ(h[2].fMaxField, 6.0);
    EXPECT_EQ(h[2].fMinField, -14.0);
}

TEST(MapFields, CalcFieldChecksItsNorthings) {
    FLOAT f = 1;
    EXPECT_EQ(ch2_CalcField(0, 15433199, 3, 3, &f), CH2_NORTHING_RANGE);
    EXPECT_EQ(f, 0.0);
    EXPECT_EQ(ch2_CalcField(-1000, 1000, 3, 0, &f), CH2_SUCCESS);
    FLOAT g = 0;
    ch2_CalcField(-1000, 1000, 5, 5, &g);
    EXPECT_EQ(f, (double)(float)(g / 8));
}

// A header at an address in the memory-resident block is read there, relative to the block's start,
// with reading type 1; one at the block's last address too.
TEST_F(MapDirectory, HeadersInTheAddressBlockAreReadFromIt) {
    Db db;
    db.raw(Bytes(40, 0));
    const U32 h0 = db.record(17, mapHeaderBody(sMap(21)), 0);
    const U32 h1 = db.record(17, mapHeaderBody(sMap(22)), 0);
    const S32 slot = open(db.b);
    const ADDRESSBLOCK2 block = {h0 - 8, h1};
    ASSERT_TRUE(U_CHART_CACHE_bLoadAddressBlock(slot, &block));
    for (const U32 at : {h0, h1}) {
        MAPHEADER2 h = {};
        CHARTCONTEXT2 c = {slot, at, 0};
        ERRORCODE s = 0;
        ASSERT_TRUE(read([&] { s = ch2_ReadMapHeader(&c, 4, &block, &h); }));
        EXPECT_EQ(s, CH2_SUCCESS);
        EXPECT_EQ(c.ReadingType, 1);
        EXPECT_EQ(c.Address, at - block.ulEBSA + 3 + 52);
        EXPECT_EQ(h.usMapCode, at == h0 ? 21 : 22);
        EXPECT_EQ(h.iMapId, 4);
    }
    MAPHEADER2 h = {};
    CHARTCONTEXT2 c = {slot, h1, 0};
    const ADDRESSBLOCK2 before = {0, h1 - 1};
    ASSERT_TRUE(read([&] { ch2_ReadMapHeader(&c, 0, &before, &h); }));
    EXPECT_EQ(c.ReadingType, 0);
    EXPECT_EQ(h.usMapCode, 22);
}

// Clearing keeps the 16-bit code, title and usage fields of the directory's slots and zeroes the
// rest; a cleared map context's header has ids -1.
TEST(MapHeaders, ClearingDirectoriesAndContexts) {
    MAPHEADER2 h[2];
    memset(h, 0x5A, sizeof h);
    MAPDIRECTORY2 dir = {2, 2, h};
    EXPECT_EQ(ch2_ClearMapDirectory(&dir), CH2_SUCCESS);
    EXPECT_EQ(dir.iNumOfMaps, 0);
    for (const MAPHEADER2& x : h) {
        EXPECT_EQ(x.usMapCode, 0x5A5A);
        EXPECT_EQ(x.usMapTitle, 0x5A5A);
        EXPECT_EQ(x.usUsageLimitations, 0x5A5A);
        EXPECT_EQ(x.iChartDeviceId, 0);
        EXPECT_EQ(x.slResolutionY, 0);
        EXPECT_EQ(x.fMinField, 0.0);
        EXPECT_EQ(x.ulAddrOfTheFirstMapLayerRec, 0u);
        EXPECT_EQ(x.sEnvLim.iMaxOvz, 0);
    }
    MAPCONTEXT2 m;
    memset(&m, 0x33, sizeof m);
    ch2_ClearMapHeader(&m);
    EXPECT_EQ(m.sMapHeader.iChartDeviceId, -1);
    EXPECT_EQ(m.sMapHeader.iMapId, -1);
    EXPECT_EQ(m.sMapHeader.usMapCode, 0);
    EXPECT_EQ(m.sMapHeader.fMaxField, 0.0);
    EXPECT_EQ(m.usNumberOfLayers, 0);
    EXPECT_EQ(m.usCurrentLayerNumber, 0);
    MAPHEADER2 out;
    h[0].usMapCode = 99;
    ch2_SetMapHeader(&m, &h[0]);
    ch2_GetMapHeader(&m, &out);
    EXPECT_EQ(out.usMapCode, 99);
}

// The port-database directory hands out its table addresses in turn; after the last one (also when
// the body ends in part of an address) 0x10008127 with the output 0xFFFFFFFF.
TEST_F(MapDirectory, PortPagesAddressesInTurn) {
    Db db;
    db.record(6, Body().u32(0x1111).u32(0x2222).u16(0x3333), 0);
    db.link(0xFFFFFFFFu);
    const S32 slot = open(db.b);
    PORTPAGESCONTEXT2 p = {};
    ERRORCODE load = 0;
    ERRORCODE s[4] = {};
    UINT32 a[4] = {};
    ASSERT_TRUE(read([&] {
        load = ch2_LoadPortPagesDirectory(slot, &p);
        s[0] = ch2_GetPortPagesAddress(&p, &a[0], 1);
        s[1] = ch2_GetPortPagesAddress(&p, &a[1], 0);
        s[2] = ch2_GetPortPagesAddress(&p, &a[2], 0);
        s[3] = ch2_GetPortPagesAddress(&p, &a[3], 1);
    }));
    EXPECT_EQ(load, CH2_SUCCESS);
    EXPECT_EQ(p.iChartId, slot);
    EXPECT_EQ(p.ulEndAddress - p.ulBeginAddress, 10u);
    EXPECT_EQ(s[0], CH2_SUCCESS);
    EXPECT_EQ(a[0], 0x1111u);
    EXPECT_EQ(s[1], CH2_SUCCESS);
    EXPECT_EQ(a[1], 0x2222u);
    EXPECT_EQ(s[2], CH2_NO_MORE_PORT_PAGES);
    EXPECT_EQ(a[2], 0xFFFFFFFFu);
    EXPECT_EQ(s[3], CH2_SUCCESS);
    EXPECT_EQ(a[3], 0x1111u);
    PORTPAGESCONTEXT2 none = {-1, 0, 0, 0};
    UINT32 out = 0;
    EXPECT_EQ(ch2_GetPortPagesAddress(&none, &out, 1), CH2_NO_PORT_PAGES);
    EXPECT_EQ(out, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace kit_test
