// The chart file source: which files it opens, its header values, segment keys and files, and
// what it does with paths, headers and segments that are wrong.
#include "chartengine/files/jub_file_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtCore/QDir>
#include <functional>

#include "chart_test_util.h"

using namespace JubLib;
using chart_test::pattern;
using chart_test::Probe;
using chart_test::qpath;
using chart_test::thrownText;
using tessix_test::ChartBlock;
using tessix_test::ChartWriter;
using tessix_test::TempDir;

namespace {

constexpr int64_t MiB = 1 << 20;

void setI64(std::vector<uint8_t>& bytes, size_t at, int64_t v) {
    for (int i = 0; i < 8; i++) bytes[at + i] = (uint8_t)((uint64_t)v >> (8 * i));
}

// A writer with one small block, so that the file is longer than its header.
ChartWriter oneBlock(int64_t segmentSize = MiB) {
    ChartWriter w(segmentSize);
    ChartBlock b;
    b.id = JubBlockId_Metadata;
    b.data = pattern(40);
    w.setChain(tessix_test::ChainField::Metadata, w.add(b));
    return w;
}

struct Validity {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> change;
    bool valid;
    const char* createText;  // "" when Create succeeds
};
class SourceValidity : public ::testing::TestWithParam<Validity> {};

TEST_P(SourceValidity, IsValidAndCreateAgree) {
    const Validity& v = GetParam();
    TempDir dir;
    std::vector<uint8_t> bytes = oneBlock().image();
    v.change(bytes);
    ASSERT_TRUE(tessix_test::writeBytes(dir.file("c.jub"), bytes));
    const QString path = qpath(dir.file("c.jub"));
    EXPECT_EQ(JubFileSourceFile::IsValid(path), v.valid);
    EXPECT_EQ(thrownText([&] { JubFileSourceFile::Create(path); }), v.createText);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, SourceValidity,
    ::testing::Values(
        Validity{"Good", [](auto&) {}, true, ""},
        Validity{"WrongMagic", [](auto& b) { b[6] = 'v'; }, false, "File/Version error."},
        Validity{"MagicWithoutItsZero", [](auto& b) { b[7] = ' '; }, false, "File/Version error."},
        Validity{"Version4", [](auto& b) { setI64(b, 56, 4); }, false, "File/Version error."},
        Validity{"Version5Minimum12",
                 [](auto& b) {
                     setI64(b, 56, 5);
                     setI64(b, 64, 12);
                 },
                 true, ""},
        Validity{"Minimum13",
                 [](auto& b) {
                     setI64(b, 56, 1000);
                     setI64(b, 64, 13);
                 },
                 false, "File/Version error."},
        Validity{"NegativeMinimumIsBelow13", [](auto& b) { setI64(b, 64, -1); }, true, ""},
        Validity{"NegativeVersion", [](auto& b) { setI64(b, 56, -5); }, false, "File/Version error."},
        Validity{"SegmentSizeZero", [](auto& b) { setI64(b, 24, 0); }, false, "File/Version error."},
        Validity{"SegmentSizeNegative", [](auto& b) { setI64(b, 24, -MiB); }, false, "File/Version error."},
        Validity{"SegmentSize4GiB", [](auto& b) { setI64(b, 24, int64_t(1) << 32); }, false,
                 "File/Version error."},
        Validity{"SegmentSizeBelow4GiB", [](auto& b) { setI64(b, 24, (int64_t(1) << 32) - 1); }, true, ""},
        Validity{"Only71Bytes", [](auto& b) { b.resize(71); }, false, "File/Version error."},
        Validity{"Empty", [](auto& b) { b.clear(); }, false, "File/Version error."},
        Validity{"Only72Bytes", [](auto& b) { b.resize(72); }, true, ""},
        Validity{"HeaderSizeBelowSourceHeader", [](auto& b) { setI64(b, 8, 71); }, true,
                 "Error retrieving header"},
        Validity{"HeaderSizeNegative", [](auto& b) { setI64(b, 8, -272); }, true, "Error retrieving header"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SourcePaths, FoldersMissingPathsAndPipesAreNotCharts) {
    TempDir dir;
    ASSERT_TRUE(oneBlock().write(dir.file("real.jub")));
    ASSERT_EQ(mkdir(dir.file("folder.jub").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(dir.file("pipe.jub").c_str(), 0600), 0);
    // A folder with settings that name a chart is refused all the same.
    ASSERT_TRUE(
        tessix_test::writeFile(dir.file("folder.jub/jub.ini"), "[JubLib]\ndefault_chart=../real.jub\n"));
    for (const char* name : {"folder.jub", "missing.jub", "pipe.jub", ""}) {
        const QString path = name[0] ? qpath(dir.file(name)) : QString();
        EXPECT_FALSE(JubFileSourceFile::IsValid(path)) << name;
        EXPECT_EQ(thrownText([&] { JubFileSourceFile::Create(path); }), "File/Version error.") << name;
    }
    EXPECT_TRUE(JubFileSourceFile::IsValid(qpath(dir.file("real.jub"))));
}

TEST(SourceHeader, AccessorsGiveTheStoredFieldsAndTheSourceItsOwnReference) {
    TempDir dir;
    ChartWriter w = oneBlock();
    w.header.softwareVersion[0] = 2;
    w.header.softwareVersion[1] = 5;
    w.header.softwareVersion[2] = 77;
    w.header.softwareVersion[3] = -1;
    w.header.buildNumber = 4321000;
    w.header.partNumberMajor = 123456;
    w.header.partNumberMinor = 2;
    w.header.productFamily = 0x20003;
    w.header.creationTime = 1262304000000LL;
    w.header.modificationTime = 1262304000001LL;
    ASSERT_TRUE(w.write(dir.file("c.jub")));
    JubFileSourceFilePtr s = JubFileSourceFile::Create(qpath(dir.file("c.jub")));
    EXPECT_EQ(s->GetFilename(), qpath(dir.file("c.jub")));
    EXPECT_EQ(s->SoftwareVersionMajor(), 2);
    EXPECT_EQ(s->SoftwareVersionMinor(), 5);
    EXPECT_EQ(s->SoftwareVersionBuild(), 77);
    EXPECT_EQ(s->SoftwareVersionRevision(), -1);
    EXPECT_EQ(s->BuildNumberTimes1000(), 4321000u);
    EXPECT_EQ(s->PartNumber(), "123456-2");
    EXPECT_EQ(s->ProductFamily(), (JubProductFamily)0x20003);
    EXPECT_EQ(s->CreationTime().MSecsSinceEpoch, 1262304000000LL);
    EXPECT_EQ(s->ModificationTime().MSecsSinceEpoch, 1262304000001LL);
    EXPECT_EQ(s->CardType(), "Vorlane QJ");
    // No dictionary is selected: every text is null.
    for (const QString& text : {s->ChartName(), s->PartName(), s->BuildNumber(), s->EngineeringRev(),
                                s->PartNumberText(), s->GetDictionaryEntry(5)})
        EXPECT_TRUE(text.isNull());
    EXPECT_FALSE(s->GetJubSettings()->jubIniFound());
}

TEST(SourceHeader, PartNumberRightAlignsTheMajorInSixPlaces) {
    const struct {
        uint32_t major, minor;
        const char* text;
    } cases[] = {
        {123456, 2, "123456-2"}, {42, 7, "    42-7"}, {0, 0, "     0-0"}, {1234567, 10, "1234567-10"}};
    for (const auto& c : cases) {
        TempDir dir;
        ChartWriter w = oneBlock();
        w.header.partNumberMajor = c.major;
        w.header.partNumberMinor = c.minor;
        ASSERT_TRUE(w.write(dir.file("c.jub")));
        EXPECT_EQ(JubFileSourceFile::Create(qpath(dir.file("c.jub")))->PartNumber(), c.text);
    }
}

TEST(SourceHeader, TheBaseMapOf2010IsAlwaysTheInternalBaseMap) {
    const uint8_t basemap[16] = {0xC9, 0x28, 0x50, 0xE4, 0x9D, 0x7C, 0xBF, 0x43,
                                 0xBF, 0x32, 0x5A, 0xC4, 0x13, 0x74, 0xC1, 0x92};
    for (bool isBasemap : {true, false}) {
        TempDir dir;
        ChartWriter w = oneBlock();
        std::copy(basemap, basemap + 16, w.header.uuid.begin());
        if (!isBasemap) w.header.uuid[15] ^= 1;
        w.header.productFamily = 0x20003;
        ASSERT_TRUE(w.write(dir.file("c.jub")));
        auto s = JubFileSourceFile::Create(qpath(dir.file("c.jub")));
        EXPECT_EQ(s->ProductFamily(),
                  isBasemap ? JubProductFamily_InternalBaseMap : (JubProductFamily)0x20003);
        JubFileHeaderStruct h;
        s->GetFileHeader(&h, 272);
        EXPECT_EQ(h.ProductFamily, isBasemap ? 0u : 0x20003u);
    }
}

TEST(SourceHeader, ShortHeadersKeepTheDefaultsOfWhatTheyLack) {
    TempDir dir;
    ChartWriter w = oneBlock();
    w.header.headerSize = 200;
    w.header.partNumberMajor = 9;      // at 164: stored
    w.header.creationTime = 5;         // at 248: beyond
    w.header.chartNameIndex = 3;       // at 264: beyond
    w.header.productFamily = 0x20003;  // at 240: beyond
    ASSERT_TRUE(w.write(dir.file("c.jub")));
    auto s = JubFileSourceFile::Create(qpath(dir.file("c.jub")));
    JubFileHeaderStruct h;
    s->GetFileHeader(&h, 272);
    EXPECT_EQ(h.HeaderSize, 200);
    EXPECT_EQ(h.PartNumberMajor, 9u);
    EXPECT_EQ(h.CreationTime.MSecsSinceEpoch, 0);
    EXPECT_EQ(h.ChartNameIndex, 0xFFFFFFFFu);
    EXPECT_EQ(s->ProductFamily(), JubProductFamily_InternalBaseMap);
    EXPECT_EQ(h.MetadataOffset, 0) << "beyond the stored header";
    EXPECT_EQ(w.offsetOf(0), 200);
    EXPECT_EQ(s->GetBlock(200, JubBlockId_ANY)->blockId(), JubBlockId_Metadata);

    // The caller's size limits the read, and a size beyond the record never writes past it.
    JubFileHeaderStruct partial;
    partial.PartNumberMajor = 77;
    s->GetFileHeader(&partial, 100);
    EXPECT_EQ(partial.MinimumVersion, 5);
    EXPECT_EQ(partial.PartNumberMajor, 77u);
    struct {
        JubFileHeaderStruct h;
        uint8_t guard[64];
    } padded;
    memset(padded.guard, 0xAB, sizeof padded.guard);
    s->GetFileHeader(&padded.h, 100000);
    for (uint8_t g : padded.guard) ASSERT_EQ(g, 0xAB);
}

TEST(SourceHeader, ChartDataSizeCountsTheSegmentFilesThatExistUpTo512) {
    TempDir dir;
    // Two blocks too large to share a segment with the header or each other: k01 and k02.
    ChartWriter w(512);
    for (int i = 0; i < 2; i++) {
        ChartBlock b;
        b.id = 2816;
        b.data = pattern(400);
        w.add(b);
    }
    ASSERT_EQ(w.segmentCount(), 3);
    std::vector<std::string> files;
    ASSERT_TRUE(w.write(dir.file("c.jub"), &files, {2}));
    const int64_t k00 = 512, k01 = 512;
    struct {
        int64_t count, expected;
    } cases[] = {{3, k00 + k01}, {1, k00}, {0, 0}, {-7, 0}, {1000, k00 + k01}, {INT64_MAX, k00 + k01}};
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = tessix_test::readBytes(files[0]);
        setI64(bytes, 32, c.count);
        ASSERT_TRUE(tessix_test::writeBytes(files[0], bytes));
        EXPECT_EQ(JubFileSourceFile::Create(qpath(files[0]))->ChartDataSize(), c.expected) << c.count;
    }
}

struct SegmentCase {
    int64_t offset;
    const char* key;  // "" for "Invalid offset"
    uint32_t position;
};

TEST(SourceSegments, KeysAndPositionsOf1MiBSegments) {
    TempDir dir;
    ASSERT_TRUE(oneBlock().write(dir.file("chart.jub")));
    Probe p(qpath(dir.file("chart.jub")));
    const SegmentCase cases[] = {
        {0, "k00", 0},
        {MiB - 1, "k00", MiB - 1},
        {MiB, "k01", 0},
        {MiB + 5, "k01", 5},
        {15 * MiB, "k0f", 0},
        {16 * MiB, "k10", 0},
        {255 * MiB + 1, "kff", 1},
        {256 * MiB, "kx0", 0},
        {266 * MiB, "kxa", 0},
        {271 * MiB, "kxf", 0},
        {272 * MiB, "kx10", 0},
        {287 * MiB + 9, "kx1f", 9},
        {512 * MiB - 1, "kxff", MiB - 1},
        {512 * MiB, "", 0},
        {INT64_MAX, "", 0},
        {-1, "", 0},
        {INT64_MIN, "", 0},
    };
    for (const SegmentCase& c : cases) {
        QString key;
        const std::string text = thrownText([&] { key = p.offsetToSegmentKey(c.offset); });
        if (!*c.key) {
            EXPECT_EQ(text, "Invalid offset") << c.offset;
            EXPECT_EQ(thrownText([&] { p.offsetToSegmentFileName(c.offset); }), "Invalid offset") << c.offset;
            EXPECT_EQ(thrownText([&] { p.createSegmentFile(c.offset); }), "Invalid offset") << c.offset;
            continue;
        }
        EXPECT_EQ(key, c.key) << c.offset;
        EXPECT_EQ(p.segmentPosition(c.offset), c.position) << c.offset;
        const QString expected =
            key == "k00" ? qpath(dir.file("chart.jub")) : qpath(dir.file("chart.")) + c.key;
        EXPECT_EQ(p.offsetToSegmentFileName(c.offset), expected) << c.offset;
    }
}

TEST(SourceSegments, SegmentFilesReplaceWhateverFollowsTheLastDot) {
    TempDir dir;
    ASSERT_TRUE(QDir().mkpath(qpath(dir.file("card.d"))));
    const struct {
        const char* chart;
        const char* segment;
    } cases[] = {
        {"chart.jub", "chart.k01"},    {"chart", "chart.k01"},
        {"card.d/chart", "card.k01"},  {"my.old.chart.JUB", "my.old.chart.k01"},
        {"trailing.", "trailing.k01"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(oneBlock().write(dir.file(c.chart)));
        Probe p(qpath(dir.file(c.chart)));
        EXPECT_EQ(p.offsetToSegmentFileName(MiB + 1), qpath(dir.file(c.segment))) << c.chart;
    }
}

TEST(SourceSegments, MissingOrUnusableSegmentsFailUntilTheyAreThere) {
    TempDir dir;
    ChartWriter w(512);
    ChartBlock b;
    b.id = 2816;
    b.data = pattern(300);
    for (int i = 0; i < 4; i++) w.add(b);
    std::vector<std::string> files;
    ASSERT_TRUE(w.write(dir.file("c.jub"), &files, {1, 2}));
    Probe p(qpath(dir.file("c.jub")));
    EXPECT_EQ(thrownText([&] { p.seek(0); }), "Invalid offset");
    EXPECT_EQ(thrownText([&] { p.seek(-512); }), "Invalid offset");
    EXPECT_EQ(thrownText([&] { p.seek(600); }), "can't open " + dir.file("c.k01"));
    EXPECT_TRUE(p.createSegmentFile(600).isNull());

    // A folder where a segment file should be cannot be opened.
    ASSERT_EQ(mkdir(dir.file("c.k02").c_str(), 0700), 0);
    EXPECT_EQ(thrownText([&] { p.seek(1100); }), "seek() failed");
    EXPECT_TRUE(p.createSegmentFile(1100).isNull());

    // Once the files are there, the same source reads them.
    ASSERT_EQ(rmdir(dir.file("c.k02").c_str()), 0);
    ASSERT_TRUE(w.write(dir.file("c.jub")));
    JubQFilePtr f = p.seek(600);
    EXPECT_EQ(f->fileName(), qpath(dir.file("c.k01")));
    EXPECT_EQ(f->pos(), 600 - 512);
    EXPECT_EQ(p.seek(1100)->pos(), 1100 - 1024);

    // A private handle is positioned too, but never past the file's end.
    JubQFilePtr own = p.createSegmentFile(1100);
    ASSERT_FALSE(own.isNull());
    EXPECT_NE(own.data(), p.seek(1100).data());
    EXPECT_EQ(own->pos(), 1100 - 1024);
    EXPECT_FALSE(p.createSegmentFile(4 * 512 + 316).isNull()) << "at the end of the last segment";
    EXPECT_TRUE(p.createSegmentFile(4 * 512 + 317).isNull()) << "past the end of the last segment";
}

TEST(SourceCopies, ACopyHasItsOwnFilesAndNoSharedState) {
    TempDir dir;
    ChartWriter w = oneBlock();
    ASSERT_TRUE(w.write(dir.file("c.jub")));
    ASSERT_TRUE(tessix_test::writeFile(dir.file("c.ini"), "[JubLib]\ndefault_chart=other.jub\n"));
    JubFileSourceFilePtr first = JubFileSourceFile::Create(qpath(dir.file("c.jub")));
    JubFileSourceFilePtr copy = JubFileSourceFile::Create(*first);
    EXPECT_NE(copy->GetJubSettings().data(), first->GetJubSettings().data());
    EXPECT_TRUE(copy->GetJubSettings()->jubIniFound());
    EXPECT_EQ(copy->GetJubSettings()->defaultChart(), "other.jub");
    const Int64 offset = w.offsetOf(0);
    first.reset();
    ASSERT_FALSE(copy->GetBlock(offset, JubBlockId_ANY).isNull());
    EXPECT_EQ(copy->GetBlock(offset, JubBlockId_ANY)->data(), chart_test::qbytes(pattern(40)));
}

}  // namespace
