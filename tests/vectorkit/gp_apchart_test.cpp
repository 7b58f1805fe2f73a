// The aerial photo index: presence and chart information, the box test across 180 degrees, the view
// and scale filters, sections passed over, batches of ten, file names checked against the card.

#include "vectorkit/gp_apchart.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "chartsource/u_chart_cache.h"
#include "fixtures/test_util.h"
#include "kit_fixture.h"

namespace kit_test {
namespace photo_test {

struct Photo {
    S32 l, b, r, t;
    std::string name;
    U32 lower = 0, upper = 30;
    U32 items = 0;  // 16-byte items before the name
};

struct Section {
    S32 l, b, r, t;
    std::vector<Photo> photos;
};

// A photo chart: the photos record at address 0 (its body begins with the presence word), the
// directory, then the entries: loose photos, sections with their photos, the end record.
struct PhotoDb {
    Db db;
    explicit PhotoDb(const std::vector<Photo>& loose, const std::vector<Section>& sections = {},
                     U32 infoLength = 130, U32 presence = AP_PRESENCE_WORD) {
        db.b.clear();
        Body info = Body().u32(presence);
        for (U32 k = 4; k < infoLength; k++) info.u8(k);
        db.record(16, info, 1);
        const U32 dir = db.record(4, Body().u32(0), 0);
        db.set32(Db::bodyOf(dir, 0), db.at());
        for (const Photo& p : loose) photo(p);
        for (const Section& s : sections) {
            const U32 at =
                db.record(19, Body().u32((U32)s.l).u32((U32)s.b).u32((U32)s.r).u32((U32)s.t).u32(0), 0);
            for (const Photo& p : s.photos) photo(p);
            db.set32(Db::bodyOf(at, 0) + 16, db.at());
        }
        db.link(0xFFFFFFFFu);
    }
    void photo(const Photo& p) {
        Body b =
            Body().u32(0).u32((U32)p.l).u32((U32)p.b).u32((U32)p.r).u32((U32)p.t).u32(0).u32(640).u32(480);
        b.u32(0).u32(p.upper).u32(p.lower).u32(0).u32(0).u8(p.items);
        for (U32 k = 0; k < 16 * p.items; k++) b.u8(0xEE);
        b.u8((U32)p.name.size()).text(p.name);
        db.record(17, b, 1);
    }
};

struct Batch {
    ERRORCODE status;
    std::vector<std::string> names;
};

enum Search { VIEW, BEST, VIEW_DEVICE, HANDLES };

class Photos : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        setenv("TESSIX_ROOT", m_dir.path().c_str(), 1);
        std::filesystem::create_directories(m_dir.file("mnt/mmc0/DEVEDIRO/CHARTS/TOPDOWN"));
    }
    void TearDown() override {
        KitTest::TearDown();
        unsetenv("TESSIX_ROOT");
    }
    S32 openCard(const Bytes& bytes) {
        const std::string path = m_dir.file("mnt/mmc0/DEVEDIRO/P" + std::to_string(m_files++) + ".ZV1");
        EXPECT_TRUE(tessix_test::writeBytes(path, bytes));
        return (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, path.c_str(), CHART_FILETYPE_ZV1);
    }
    // Calls of a search over the view until it stops asking to be called again (at most `calls`).
    std::vector<Batch> search(const Bytes& bytes, Search kind, S32 l, S32 b, S32 r, S32 t, double scale = 1,
                              int calls = 4, SINT maxCount = 100) {
        const S32 slot = openCard(bytes);
        std::vector<Batch> out;
        out.reserve(calls);
        auto photos = std::make_unique<AP_TOPDOWN_INFO_PHOTOS>();
        AP_SECTIONCONTEXT section = {};
        const AP_CHARTCONFIG config = {slot, {0, 0}};
        EXPECT_TRUE(read([&] {
            for (int i = 0; i < calls; i++) {
                const SINT first = i == 0;
                ERRORCODE st = 0;
                if (kind == VIEW)
                    st = ap_GetTopdownPhotosInfoInView(slot, &config, first, l, b, r, t, &section,
                                                       photos.get());
                else if (kind == BEST)
                    st = ap_GetBestTopdownPhotosInfoInView(slot, &config, first, scale, l, b, r, t, &section,
                                                           photos.get());
                else if (kind == VIEW_DEVICE)
                    st = ap_GetTopdownPhotosInfoInViewInDevice(slot, &config, first, l, b, r, t, &section,
                                                               photos.get());
                else
                    st = ap_GetAllTopDownHandles(slot, &config, maxCount, first, &section, photos.get());
                out.push_back({st, {}});
                for (int k = 0; k < photos->iNoOfPhotos; k++)
                    out.back().names.push_back((const char*)photos->sAp_TopDown_Info[k].ucFilePath);
                if (st != AP_BATCH_FULL) break;
            }
        }));
        return out;
    }
};

using Names = std::vector<std::string>;

TEST(PhotoBoxes, CheckBoundingBoxes) {
    struct Case {
        S32 a[4], b[4];
        SINT want;
    };
    const S32 E = 20038300, W = -20038300;
    const Case cases[] = {
        {{10, 10, 20, 20}, {0, 0, 100, 100}, 2},                        // A inside B
        {{-10, -10, 200, 200}, {0, 0, 100, 100}, 1},                    // B inside A
        {{50, 50, 150, 150}, {0, 0, 100, 100}, 1},                      // overlapping
        {{200, 0, 300, 100}, {0, 0, 100, 100}, 0},                      // east of B
        {{0, 200, 100, 300}, {0, 0, 100, 100}, 0},                      // north of B
        {{E - 1000, 0, E - 500, 10}, {E - 2000, -5, W + 2000, 20}, 2},  // B across 180, A east of it
        {{W + 500, 0, W + 1000, 10}, {E - 2000, -5, W + 2000, 20}, 2},  // ... A west of it
        {{0, 0, 10, 10}, {E - 2000, -5, W + 2000, 20}, 0},              // ... A far from it
        {{300, 0, 250, 10}, {150, 0, 200, 10}, 1},  // A across 180 with both corners beyond one edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            ap_CheckBoundingBoxesInMeters(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3]),
            c.want)
            << c.a[0] << " " << c.b[0];
}

TEST_F(Photos, PresenceAndInfo) {
    struct Case {
        Bytes db;
        ERRORCODE want;
    };
    PhotoDb deleted({});
    deleted.db.b[1] &= 0x7F;  // the photos record deleted, none valid after it
    const Case cases[] = {
        {PhotoDb({}).db.b, AP_SUCCESS},
        {PhotoDb({}, {}, 130, 0x081273AB).db.b, AP_NOT_PRESENT},
        {PhotoDb({}, {}, 129).db.b, AP_SHORT_RECORD},
        {deleted.db.b, AP_NO_PHOTOS_RECORD},
    };
    for (const Case& c : cases) {
        const S32 slot = openCard(c.db);
        ERRORCODE st = 0;
        auto info = std::make_unique<AP_CHARTINFO>();
        EXPECT_TRUE(read([&] { st = ap_ChartInfo(slot, info.get()); }));
        EXPECT_EQ(st, c.want);
        if (st == AP_SUCCESS) {
            // The filler bytes count up from 4: the values are read in their stored order.
            EXPECT_EQ(info->ucValue0, 4);
            EXPECT_EQ(info->usValue1, 0x0605);
            EXPECT_EQ(std::string(info->cText1), std::string("\x19\x1a\x1b\x1c\x1d\x1e\x1f\x20"));
            EXPECT_EQ(info->usValue13, 0x7B7A);
        }
    }
}

// The view against each photo either way round; the scale filter's value floor(log2(2) + 3.5) = 4.
TEST_F(Photos, ViewAndScale) {
    const std::vector<Photo> photos = {
        {0, 0, 10000, 10000, "AROUND.JPG", 3, 4},      // holds the whole view
        {4000, 4000, 4500, 4500, "INSIDE.JPG", 5, 9},  // inside the view
        {20000, 0, 30000, 100, "EAST.JPG"},            // beyond it
        {3000, 3000, 3500, 3500, "", 0, 30},           // an empty name
    };
    const Bytes db = PhotoDb(photos).db.b;
    const std::vector<Batch> view = search(db, VIEW, 3000, 3000, 6000, 6000);
    ASSERT_EQ(view.size(), 1u);
    EXPECT_EQ(view[0].status, AP_SUCCESS);
    EXPECT_EQ(view[0].names, (Names{"AROUND.JPG", "INSIDE.JPG", ""}));
    const std::vector<Batch> best = search(db, BEST, 3000, 3000, 6000, 6000, 2.0);
    EXPECT_EQ(best[0].names, (Names{"AROUND.JPG", ""}));
    EXPECT_EQ(search(db, BEST, 3000, 3000, 6000, 6000, 64.0)[0].names, (Names{"INSIDE.JPG", ""}));
    EXPECT_EQ(search(db, VIEW, 50000, 0, 60000, 10)[0].status, AP_NO_PHOTOS);
}

// A photo across 180 degrees meets views on either side of it.
TEST_F(Photos, PhotoAcross180) {
    const S32 E = 20038300, W = -20038300;
    const std::vector<Photo> photos = {{E - 3000, 0, W + 3000, 100, "ACROSS.JPG"},
                                       {0, 0, 1000, 100, "AWAY.JPG"}};
    const Bytes db = PhotoDb(photos).db.b;
    EXPECT_EQ(search(db, VIEW, E - 2500, 10, E - 2000, 50)[0].names, (Names{"ACROSS.JPG"}));
    EXPECT_EQ(search(db, VIEW, W + 2000, 10, W + 2500, 50)[0].names, (Names{"ACROSS.JPG"}));
    // Far from it the reverse test still says "may meet": a box across 180 degrees is taken then.
    EXPECT_EQ(search(db, VIEW, 200, 10, 300, 50)[0].names, (Names{"ACROSS.JPG", "AWAY.JPG"}));
}

// Eleven photos: ten and "call again", then the eleventh and done; a section beyond the view is
// passed over whole, one that meets it is entered.
TEST_F(Photos, BatchesAndSections) {
    std::vector<Photo> eleven;
    for (int k = 0; k < 11; k++) eleven.push_back({0, 0, 100, 100, "P" + std::to_string(k)});
    const std::vector<Batch> b = search(PhotoDb(eleven).db.b, VIEW, 0, 0, 50, 50);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].status, AP_BATCH_FULL);
    EXPECT_EQ(b[0].names.size(), 10u);
    EXPECT_EQ(b[1].status, AP_SUCCESS);
    EXPECT_EQ(b[1].names, (Names{"P10"}));

    const std::vector<Section> sections = {
        {50000, 50000, 60000, 60000, {{0, 0, 100, 100, "HIDDEN.JPG"}}},  // its photo meets the view,
        {0, 0, 1000, 1000, {{0, 0, 100, 100, "SHOWN.JPG"}}},             // but only this section does
    };
    EXPECT_EQ(search(PhotoDb({}, sections).db.b, VIEW, 0, 0, 50, 50)[0].names, (Names{"SHOWN.JPG"}));
    // Handle searches list every photo, sections or not, up to the count.
    EXPECT_EQ(search(PhotoDb({}, sections).db.b, HANDLES, 0, 0, 0, 0)[0].names,
              (Names{"HIDDEN.JPG", "SHOWN.JPG"}));
    const std::vector<Batch> two = search(PhotoDb(eleven).db.b, HANDLES, 0, 0, 0, 0, 1, 4, 2);
    EXPECT_EQ(two[0].status, AP_SUCCESS);
    EXPECT_EQ(two[0].names, (Names{"P0", "P1"}));
}

// Files on the card; names that would lead out of the photo folder are never listed.
TEST_F(Photos, FileNames) {
    EXPECT_TRUE(tessix_test::writeBytes(m_dir.file("mnt/mmc0/DEVEDIRO/CHARTS/TOPDOWN/HERE.JPG"), {0xFF}));
    EXPECT_TRUE(tessix_test::writeBytes(m_dir.file("mnt/mmc0/DEVEDIRO/CHARTS/OUT.JPG"), {0xFF}));
    const std::vector<Photo> photos = {{0, 0, 100, 100, "HERE.JPG", 0, 30, 3},
                                       {0, 0, 100, 100, "GONE.JPG"},
                                       {0, 0, 100, 100, "../OUT.JPG"},
                                       {0, 0, 100, 100, "A\\B.JPG"},
                                       {0, 0, 100, 100, ""}};
    const Bytes db = PhotoDb(photos).db.b;
    EXPECT_EQ(search(db, VIEW_DEVICE, 0, 0, 50, 50)[0].names, (Names{"HERE.JPG"}));
    EXPECT_EQ(search(db, VIEW, 0, 0, 50, 50)[0].names, (Names{"HERE.JPG", "GONE.JPG", ""}));
}

// A section whose address leads back ends the search instead of walking for ever.
TEST_F(Photos, BackwardSectionEnds) {
    PhotoDb p({{0, 0, 100, 100, "FIRST"}}, {{50000, 50000, 60000, 60000, {}}});
    const U32 dir = 4 + 130;
    const U32 first =
        p.db.b[dir + 3] | p.db.b[dir + 4] << 8 | p.db.b[dir + 5] << 16 | (U32)p.db.b[dir + 6] << 24;
    // The section follows the first photo: point its skip back at the first entry.
    U32 at = first;
    at += 2 + 2 + (p.db.b[at + 2] | p.db.b[at + 3] << 8);
    p.db.set32(at + 3 + 16, first);
    const std::vector<Batch> b = search(p.db.b, VIEW, 0, 0, 50, 50);
    EXPECT_EQ(b[0].status, AP_SUCCESS);
    EXPECT_EQ(b[0].names, (Names{"FIRST"}));
}

}  // namespace photo_test
}  // namespace kit_test
