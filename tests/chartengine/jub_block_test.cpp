// Blocks read from files and byte arrays: the stored forms, compressed payloads in qCompress
// form, and payloads that are damaged, too large or not there.
#include "chartengine/files/jub_block.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QtCore/QBuffer>

#include "chart_test_util.h"

using namespace JubLib;
using chart_test::pattern;
using chart_test::qbytes;
using chart_test::thrownText;
using tessix_test::ChartBlock;
using tessix_test::qCompressed;

namespace {

// One block's bytes as the writer stores them, at offset 272 of a single-segment chart image.
std::vector<uint8_t> storedBlock(const ChartBlock& block, int64_t* offset = nullptr) {
    // Only one block is added, so everything from its offset to the end of the image belongs to
    // it, and the tests can append to or alter the bytes without meeting other blocks.
    tessix_test::ChartWriter w;
    const int h = w.add(block);
    const std::vector<uint8_t> image = w.image();
    if (offset) *offset = w.offsetOf(h);
    return std::vector<uint8_t>(image.begin() + w.offsetOf(h), image.end());
}

// Puts the bytes on disk and opens them for reading. Members are destroyed in reverse order, so
// this object lets go of its file handle before the directory object is destroyed.
class BlockFile {
public:
    explicit BlockFile(const std::vector<uint8_t>& bytes) {
        EXPECT_TRUE(tessix_test::writeBytes(m_dir.file("b"), bytes));
        m_file = JubQFilePtr(new QFile(chart_test::qpath(m_dir.file("b"))));
        EXPECT_TRUE(m_file->open(QIODevice::ReadOnly));
    }
    // Gives the same QFile each time, not a new handle, so a position moved by reading a block
    // through one copy is seen through the next.
    JubQFilePtr file() const { return m_file; }

private:
    tessix_test::TempDir m_dir;
    JubQFilePtr m_file;
};

struct Form {
    const char* name;
    uint8_t flags;
};
class BlockForms : public ::testing::TestWithParam<Form> {};

// Each form is read twice, from a file and from an array, and both must agree on every field.
TEST_P(BlockForms, FileAndArrayGiveTheInflatedPayloadAndKeepTheStoredSize) {
    const Form form = GetParam();
    ChartBlock b;
    b.id = JubBlockId_TideStations;
    b.flags = form.flags;
    b.revision = 3;
    b.data = pattern(1000);
    // Set for every form, but flag 4 selects a header without a next offset, so those forms must
    // report 0 instead of 4096.
    b.nextRaw = 4096;
    for (int i = 0; i < 16; i++) b.uuid[i] = (uint8_t)(i + 1);
    std::vector<uint8_t> bytes = storedBlock(b);
    // DataSize counts the bytes as stored. For a compressed block that is the four-byte length
    // plus the zlib stream, not the 1000 bytes that come out.
    const int32_t stored = (form.flags & 1) ? (int32_t)qCompressed(b.data).size() : 1000;
    bytes.push_back(0xEE);  // the next block's first byte

    BlockFile f(bytes);
    const JubBlock fromFile(f.file());
    // Five leading bytes make the offset argument matter: a reader that started at the front of
    // the array would take zeros for the header.
    std::vector<uint8_t> shifted(5, 0);
    shifted.insert(shifted.end(), bytes.begin(), bytes.end());
    const QByteArray array = qbytes(shifted);
    const JubBlock fromArray(array, 5);
    for (const JubBlock* block : {&fromFile, &fromArray}) {
        EXPECT_EQ(block->data(), qbytes(b.data));
        EXPECT_EQ(block->header().CompactBlockHeader.DataSize, stored);
        EXPECT_EQ(block->blockId(), JubBlockId_TideStations);
        EXPECT_EQ(block->header().CompactBlockHeader.Revision, 3);
        EXPECT_EQ(block->NextBlockOffset(), (form.flags & 4) ? 0 : 4096);
        EXPECT_EQ(block->IncludesUuid(), (form.flags & 32) != 0);
        EXPECT_EQ(block->getUuid().isNull(), !(form.flags & 32));
        EXPECT_EQ(block->Compressed(), (form.flags & 1) != 0);
        EXPECT_EQ(block->Opaque(), (form.flags & 64) != 0);
        EXPECT_EQ(block->IncludesFooter(), (form.flags & 128) != 0);
    }
    // Reading must leave the file directly behind the payload, which is one byte before the end
    // because of the extra 0xEE. A reader that ran on would end at bytes.size().
    EXPECT_EQ(f.file()->pos(), (qint64)bytes.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, BlockForms,
                         ::testing::Values(Form{"Next", 0}, Form{"NextUuid", 32}, Form{"Compact", 4},
                                           Form{"CompactUuid", 36}, Form{"CompressedNext", 1},
                                           Form{"CompressedCompactUuid", 37}, Form{"OpaqueFooter", 64 | 128}),
                         [](const auto& info) { return std::string(info.param.name); });

// A compressed payload whose stored form is replaced.
ChartBlock compressedWithPayload(const std::vector<uint8_t>& stored) {
    // The flags stay at their default here, because the writer compresses the payload itself when
    // the flag is set. The caller turns the flag on afterwards, in the finished bytes.
    ChartBlock b;
    b.id = 3;
    b.data = stored;  // written as it is, flagged compressed
    return b;
}

std::vector<uint8_t> withCompressedFlag(std::vector<uint8_t> bytes) {
    // The flags byte follows the two-byte block id, so it is at index 2.
    bytes[2] |= 1;
    return bytes;
}

// Overwrites the big-endian length in front of the zlib stream and leaves the stream intact. A
// stated 5000 is 0x1388 and gives the bytes 00 00 13 88.
std::vector<uint8_t> lengthThenDeflate(uint32_t stated, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> q = qCompressed(data);
    q[0] = (uint8_t)(stated >> 24);
    q[1] = (uint8_t)(stated >> 16);
    q[2] = (uint8_t)(stated >> 8);
    q[3] = (uint8_t)stated;
    return q;
}

TEST(BlockPayload, DamagedOrOversizedPayloadsAreErrorsNotEmptyBlocks) {
    const std::vector<uint8_t> data = pattern(3000);
    std::vector<uint8_t> truncated = qCompressed(data);
    truncated.resize(truncated.size() / 2);
    std::vector<uint8_t> garbage = qCompressed(data);
    // Starts at 4 so that the stated length of 3000 stays valid and only the stream is damaged.
    for (size_t i = 4; i < garbage.size(); i++) garbage[i] ^= 0x5A;
    struct Case {
        const char* name;
        std::vector<uint8_t> stored;
        bool ok;
        size_t inflated;
    };
    // The stated length does not decide the result: 10 and 5000 both yield the 3000 real bytes. It
    // is still refused above 64 MiB, even though this stream is small. Four zero bytes are a valid
    // empty payload, while no bytes at all are an error.
    const Case cases[] = {
        {"EmptyInQtForm", {0, 0, 0, 0}, true, 0},
        {"StatedLengthShortOfData", lengthThenDeflate(10, data), true, 3000},
        {"StatedLengthBeyondData", lengthThenDeflate(5000, data), true, 3000},
        {"LengthAloneButNotZero", {0, 0, 0, 9}, false, 0},
        {"ShorterThanLength", {0, 0}, false, 0},
        {"Nothing", {}, false, 0},
        {"TruncatedStream", truncated, false, 0},
        {"NotDeflate", garbage, false, 0},
        {"StatedAboveBound", lengthThenDeflate((64u << 20) + 1, data), false, 0},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = withCompressedFlag(storedBlock(compressedWithPayload(c.stored)));
        BlockFile f(bytes);
        JubBlock fromFile;
        // Read reports failure by its return value, whereas the constructor below throws for the
        // same bytes.
        EXPECT_EQ(fromFile.Read(f.file()), c.ok) << c.name;
        const std::string text = thrownText([&] { (void)JubBlock(qbytes(bytes), 0); });
        EXPECT_EQ(text, c.ok ? "" : "Error reading block") << c.name;
        if (c.ok) {
            EXPECT_EQ((size_t)fromFile.data().size(), c.inflated) << c.name;
        }
    }
}

// A stated length of 16, then a zlib stream of `zeros` zero bytes, made without holding them.
QByteArray smallStatedZeros(size_t zeros) {
    std::vector<uint8_t> out = {0, 0, 0, 16};
    const std::vector<uint8_t> chunk(1 << 20, 0);
    z_stream z = {};
    deflateInit(&z, Z_BEST_SPEED);
    std::vector<uint8_t> buf(1 << 16);
    size_t left = zeros;
    int status = Z_OK;
    // Feeds the same 1 MiB chunk again and again. For 64 MiB + 1 that is 64 full rounds and one of
    // a single byte. Since left is reduced before deflate runs, the last round is the one that
    // passes Z_FINISH.
    do {
        const size_t n = std::min(left, chunk.size());
        z.next_in = const_cast<Bytef*>(chunk.data());
        z.avail_in = (uInt)n;
        left -= n;
        // A full output buffer may mean that deflate holds more, so it is called again until it
        // leaves room.
        do {
            z.next_out = buf.data();
            z.avail_out = (uInt)buf.size();
            status = deflate(&z, left ? Z_NO_FLUSH : Z_FINISH);
            out.insert(out.end(), buf.data(), buf.data() + (buf.size() - z.avail_out));
        } while (z.avail_out == 0);
    } while (left || status != Z_STREAM_END);
    deflateEnd(&z);
    return qbytes(out);
}

// The stated 16 passes any check on the length alone, so the bound has to hold for the bytes
// actually produced. On failure the output argument keeps its old content.
TEST(BlockPayload, InflationPastTheBoundIsRefusedWhateverTheStatedLength) {
    QByteArray out("kept");
    EXPECT_FALSE(JubBlock::Inflate(smallStatedZeros((64u << 20) + 1), out));
    EXPECT_EQ(out, "kept");
}

TEST(BlockPayload, SizesOutsideTheDataFailBeforeAnythingIsRead) {
    struct Case {
        const char* name;
        int32_t dataSize;
        size_t payload;
    };
    // Ten payload bytes are present in each case, so 11 is the smallest size that runs past the
    // end.
    const Case cases[] = {{"Negative", -1, 10},
                          {"VeryNegative", INT32_MIN, 10},
                          {"BeyondTheFile", 11, 10},
                          {"Huge", INT32_MAX, 10}};
    for (const Case& c : cases) {
        ChartBlock b;
        b.id = 3;
        b.data = pattern(c.payload);
        b.dataSize = c.dataSize;
        const std::vector<uint8_t> bytes = storedBlock(b);
        BlockFile f(bytes);
        EXPECT_EQ(thrownText([&] { JubBlock block(f.file()); }), "Error reading block") << c.name;
        EXPECT_EQ(thrownText([&] { (void)JubBlock(qbytes(bytes), 0); }), "Error reading block") << c.name;
    }
    EXPECT_EQ(thrownText([] { (void)JubBlock(QByteArray(20, 0), -1); }), "Error reading block");
    EXPECT_EQ(thrownText([] { (void)JubBlock(QByteArray(20, 0), 21); }), "Error reading block");
    // Offset 13 leaves 7 of the 20 bytes, one fewer than the shortest header needs.
    EXPECT_EQ(thrownText([] { (void)JubBlock(QByteArray(20, 0), 13); }), "Error reading block");
    EXPECT_EQ(thrownText([] { (void)JubBlock(JubQFilePtr{}); }), "Error reading block");
}

TEST(BlockPayload, BufferSharesThePayloadReadOnly) {
    const JubBlock block(qbytes(pattern(40)), JubBlockId_Dictionary, JubBlockFlags_None, 0);
    // A block made from plain data has no stored size: DataSize is 0 although data() holds 40
    // bytes.
    EXPECT_EQ(block.header().CompactBlockHeader.DataSize, 0);
    JubQBufferPtr a = block.Buffer(), b = block.Buffer();
    // Equal pointers show that the buffer shares the block's bytes instead of copying them. Each
    // call returns its own buffer, so seeking in one leaves the other at 0.
    EXPECT_EQ(a->data().constData(), block.data().constData());
    EXPECT_FALSE(a->isWritable());
    a->seek(8);
    EXPECT_EQ(b->pos(), 0);
    DictionaryHeaderStruct h;
    // What remains of the 40 bytes after the seek to 8. The struct's first stored byte is
    // therefore byte 8 of the pattern.
    Int64 size = 32;
    ASSERT_TRUE(ReadStruct(h, size, a.staticCast<QIODevice>()));
    EXPECT_EQ(h.Uuid.data[0], pattern(40)[8]);
}

TEST(BlockPayload, MadeBlocksCarryTheGivenHeaderFields) {
    const JubBlock empty(JubBlockId_Metadata, JubBlockFlags_IncludesUuid, 999);
    EXPECT_EQ(empty.blockId(), JubBlockId_Metadata);
    EXPECT_EQ(empty.NextBlockOffset(), 999);
    EXPECT_TRUE(empty.IncludesUuid());
    EXPECT_TRUE(empty.data().isEmpty());
    const JubBlock copy(empty);
    EXPECT_EQ(copy.header().CompactBlockHeader.Flags, JubBlockFlags_IncludesUuid);
    const JubBlock none;
    EXPECT_EQ(none.blockId(), JubBlockId_Null);
    EXPECT_EQ(none.data().size(), 0);
}

}  // namespace
