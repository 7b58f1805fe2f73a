// Charts written by the test writer and by an independent python writer (struct and zlib) are
// the same bytes, the source reads python's charts, and python's zlib inflates the compressed
// payloads our charts carry after their 4-byte length.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtCore/QDir>

#include "chart_test_util.h"
#include "fixtures/test_paths.h"

using namespace JubLib;
using chart_test::pattern;
using chart_test::qbytes;
using chart_test::qpath;
using tessix_test::ChainField;
using tessix_test::ChartBlock;
using tessix_test::ChartWriter;

namespace {

// Holds the C++ chart code against a Python script in both directions: the bytes of the files are
// compared, the engine reads Python's charts, and Python inflates payloads taken from ours. forms
// and segments describe the same two charts as the script, so a change to either has to be made on
// both sides. The fixture has the script fill the folder py before each test, and the tests write
// their own charts into cpp.
const char* const kPython = "/usr/bin/python3";
const std::string kScript = std::string(TESSIX_SOURCE_DIR) + "/tests/chartengine/tools/chart_py.py";

// The command goes through the shell, which splits args at spaces. The result is the raw status of
// std::system, so it is only compared with 0.
int run(const std::string& args) {
    return std::system((std::string(kPython) + " " + kScript + " " + args).c_str());
}

// Each block gets the UUID bytes 0x10 to 0x1F, whether or not its flags include kBlockUuid; the
// reading test counts on these values.
ChartBlock blk(uint16_t id, uint8_t flags, std::vector<uint8_t> data, std::optional<int64_t> at = {}) {
    ChartBlock b;
    b.id = id;
    b.flags = flags;
    b.data = std::move(data);
    for (int i = 0; i < 16; i++) b.uuid[i] = (uint8_t)(0x10 + i);
    b.at = at;
    return b;
}

// The charts the python script writes, described again here.
ChartWriter forms() {
    using namespace tessix_test;
    ChartWriter w;
    const uint8_t basemap[16] = {0xC9, 0x28, 0x50, 0xE4, 0x9D, 0x7C, 0xBF, 0x43,
                                 0xBF, 0x32, 0x5A, 0xC4, 0x13, 0x74, 0xC1, 0x92};
    std::copy(basemap, basemap + 16, w.header.uuid.begin());
    w.header.softwareVersion[0] = 2;
    w.header.softwareVersion[1] = 5;
    w.header.softwareVersion[2] = 77;
    w.header.softwareVersion[3] = 1;
    // The engine gives these two back as one text, "    42-7", with the major number padded by
    // spaces to six columns.
    w.header.partNumberMajor = 42;
    w.header.partNumberMinor = 7;
    w.header.productFamily = 0x20003;
    w.header.creationTime = 1262304000000LL;
    w.header.modificationTime = 1262304000001LL;
    w.header.chartNameIndex = 0;
    w.header.partNameIndex = 1;
    // offsetOf handles count the blocks from 0 across both chains: this one holds 0 to 3, so the
    // next chain starts at 4. A search for the dictionary has to pass over the leading block 2048
    // and return the first block with id 3, the 30 bytes of pattern 2.
    w.setChain(ChainField::Dictionary,
               w.chain({blk(2048, 0, pattern(40, 1)), blk(3, kBlockUuid, pattern(30, 2)),
                        blk(3, kBlockCompressed, pattern(1000, 3)),
                        blk(3, kBlockCompact | kBlockUuid, pattern(20, 4))}));
    w.setChain(ChainField::TidesAndCurrents,
               w.chain({blk(2304, kBlockCompressed | kBlockUuid, pattern(5000, 5)),
                        blk(2305, 0, pattern(10, 6)), blk(2307, kBlockCompact, pattern(7, 7))}));
    return w;
}

ChartWriter segments() {
    using namespace tessix_test;
    ChartWriter w(512);
    w.header.headerSize = 200;
    w.header.version = 5;
    w.header.minimumVersion = 12;
    std::vector<ChartBlock> chain;
    for (int i = 0; i < 4; i++) chain.push_back(blk((uint16_t)(512 + i), 0, pattern(300, (uint8_t)i)));
    // The last two blocks are given explicit positions, 256 x 512 + 40 = 131112 and 287 x 512 =
    // 146944, far beyond the four small blocks before them.
    chain.push_back(blk(530, kBlockCompressed, pattern(3000, 9), 256 * 512 + 40));
    chain.push_back(blk(531, kBlockUuid, pattern(100, 10), 287 * 512));
    w.setChain(ChainField::Feature, w.chain(chain));
    return w;
}

class PythonCharts : public ::testing::Test {
protected:
    // Without the system Python the tests are skipped, not failed, and the skip returns before the
    // script is needed.
    void SetUp() override {
        struct stat st;
        if (stat(kPython, &st) != 0) GTEST_SKIP() << "no system python";
        ASSERT_TRUE(QDir().mkpath(qpath(dir.file("py"))));
        ASSERT_TRUE(QDir().mkpath(qpath(dir.file("cpp"))));
        ASSERT_EQ(run("write " + dir.file("py")), 0);
    }
    tessix_test::TempDir dir;
};

TEST_F(PythonCharts, BothWritersGiveTheSameFiles) {
    const struct {
        const char* name;
        ChartWriter writer;
    } charts[] = {{"forms.jub", forms()}, {"segments.jub", segments()}};
    for (auto c : charts) {
        std::vector<std::string> files;
        ASSERT_TRUE(c.writer.write(dir.file(std::string("cpp/") + c.name), &files));
        for (const std::string& ours : files) {
            const std::string name = ours.substr(ours.rfind('/') + 1);
            const std::vector<U8> a = tessix_test::readBytes(ours);
            const std::vector<U8> b = tessix_test::readBytes(dir.file("py/" + name));
            ASSERT_EQ(a.size(), b.size()) << name;
            ASSERT_TRUE(a == b) << name;
        }
    }
    // The loop visits only the files our writer listed; comparing the folders also catches a file
    // that Python alone wrote.
    EXPECT_EQ(QDir(qpath(dir.file("py"))).entryList(QDir::Files),
              QDir(qpath(dir.file("cpp"))).entryList(QDir::Files));
}

TEST_F(PythonCharts, TheSourceReadsWhatPythonWrote) {
    auto f = JubFileSourceFile::Create(qpath(dir.file("py/forms.jub")));
    EXPECT_EQ(f->PartNumber(), "    42-7");
    EXPECT_EQ(f->ProductFamily(), JubProductFamily_InternalBaseMap);
    JubFileHeaderStruct h;
    f->GetFileHeader(&h, 272);
    EXPECT_EQ(f->GetBlock(h.DictionaryOffset, JubBlockId_Dictionary)->data(), qbytes(pattern(30, 2)));
    // With ANY the chain's first block is taken whatever its id. It is stored compressed, and
    // data() must give the 5000 bytes inflated.
    EXPECT_EQ(f->GetBlock(h.TidesAndCurrentsOffset, JubBlockId_ANY)->data(), qbytes(pattern(5000, 5)));

    auto s = JubFileSourceFile::Create(qpath(dir.file("py/segments.jub")));
    s->GetFileHeader(&h, 272);
    EXPECT_EQ(h.HeaderSize, 200);
    EXPECT_EQ(s->GetBlock(h.FeatureOffset, JubBlockId_EncFeatureValues)->data(), qbytes(pattern(3000, 9)));
    // The first three UUID fields are read as little-endian, so the bytes 10 11 12 13 become
    // 0x13121110, while the last eight bytes keep their order.
    EXPECT_EQ(s->GetBlock(h.FeatureOffset, JubBlockId_EncTile)->getUuid(),
              QUuid(0x13121110, 0x1514, 0x1716, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F));
}

TEST_F(PythonCharts, PythonsZlibInflatesOurPayloads) {
    ChartWriter w = forms();
    ASSERT_TRUE(w.write(dir.file("cpp/forms.jub")));
    auto source = JubFileSourceFile::Create(qpath(dir.file("cpp/forms.jub")));
    const struct {
        int handle;
        std::vector<uint8_t> data;
    } compressed[] = {{2, pattern(1000, 3)}, {4, pattern(5000, 5)}};
    for (const auto& c : compressed) {
        const JubBlockHeaderStruct h = source->GetBlockHeader(w.offsetOf(c.handle), JubBlockId_ANY);
        // Makes sure the case tests something: a block stored plain would leave Python nothing to
        // inflate.
        ASSERT_TRUE(h.CompactBlockHeader.Flags & 1);
        // These are the bytes as stored, still compressed, which is why both the script and
        // qUncompress can take them below.
        const QByteArray stored =
            source->GetBlockData(w.offsetOf(c.handle), h.CompactBlockHeader.DataSize, h.StoredSize());
        const std::string in = dir.file("payload"), out = dir.file("inflated");
        ASSERT_TRUE(tessix_test::writeFile(in, stored.toStdString()));
        ASSERT_EQ(run("inflate " + in + " " + out), 0);
        EXPECT_TRUE(tessix_test::readBytes(out) == c.data);
        // Qt's own framing agrees.
        EXPECT_EQ(qUncompress(stored), qbytes(c.data));
    }
}

}  // namespace
