// The container records read against bytes written from the stored layout: the header fields at
// their offsets and defaults, the chain table, the four block header forms and the tolerant reader.
#include "chartengine/files/jub_file_structs.h"

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <functional>

#include "chart_test_util.h"

using namespace JubLib;
using chart_test::qbytes;
using chart_test::thrownText;
using tessix_test::ChartHeader;

namespace {

JubQBufferPtr bufferOf(const QByteArray& bytes) {
    JubQBufferPtr buffer(new QBuffer);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

JubQBufferPtr bufferOf(const std::vector<uint8_t>& bytes) {
    return bufferOf(qbytes(bytes));
}

TEST(FileHeader, EveryFieldLiesAtItsStoredOffset) {
    ChartHeader h;
    h.headerSize = 272;
    h.blockHeaderSize = 24;
    h.fileSegmentSize = 1 << 20;
    h.fileSegmentCount = 3;
    for (int i = 0; i < 16; i++) h.uuid[i] = (uint8_t)(0xA0 + i);
    h.version = 12;
    h.minimumVersion = 7;
    h.flags = 0x1122334455667788LL;
    h.tileSize = 256;
    for (int i = 0; i < 4; i++) h.softwareVersion[i] = 10 + i;
    h.buildNumberIndex = 21;
    h.engineeringRevIndex = 22;
    h.partNumberTextIndex = 23;
    h.buildNumber = 1234000;
    h.partNumberMinor = 2;
    h.partNumberMajor = 123456;
    h.productFamily = 0x20003;
    h.creationTime = 1600000000000LL;
    h.modificationTime = -5;
    h.chartNameIndex = 31;
    h.partNameIndex = 32;
    std::vector<uint8_t> bytes = h.bytes();
    // The chain fields, which the writer fills from its chains.
    const int chainOffsets[] = {88, 96, 104, 112, 120, 192, 200, 208, 216, 224, 232};
    for (int i = 0; i < 11; i++) bytes[chainOffsets[i]] = (uint8_t)(i + 1);

    JubFileHeaderStruct r;
    memcpy(static_cast<void*>(&r), bytes.data(), sizeof r);
    EXPECT_EQ(r.FormatId, JubFileFormatId);
    EXPECT_EQ(r.HeaderSize, 272);
    EXPECT_EQ(r.BlockHeaderSize, 24);
    EXPECT_EQ(r.FileSegmentSize, 1 << 20);
    EXPECT_EQ(r.FileSegmentCount, 3);
    EXPECT_EQ(r.Uuid.data[0], 0xA0);
    EXPECT_EQ(r.Uuid.data[15], 0xAF);
    EXPECT_EQ(r.Version, 12);
    EXPECT_EQ(r.MinimumVersion, 7);
    EXPECT_EQ(r.Flags, 0x1122334455667788LL);
    EXPECT_EQ(r.TileSize, 256);
    const Int64 chains[] = {r.TileOffset,
                            r.PresentationOffset,
                            r.FeatureOffset,
                            r.DictionaryOffset,
                            r.InfoOffset,
                            r.DownloadStateOffset,
                            r.EmbeddedFilesOffset,
                            r.ReservedSegmentsOffset,
                            r.TidesAndCurrentsOffset,
                            r.BuildInfoOffset,
                            r.MetadataOffset};
    for (int i = 0; i < 11; i++) EXPECT_EQ(chains[i], i + 1) << "chain field at " << chainOffsets[i];
    EXPECT_EQ(r.SoftwareVersionMajor, 10);
    EXPECT_EQ(r.SoftwareVersionMinor, 11);
    EXPECT_EQ(r.SoftwareVersionBuild, 12);
    EXPECT_EQ(r.SoftwareVersionRevision, 13);
    EXPECT_EQ(r.BuildNumberIndex, 21u);
    EXPECT_EQ(r.EngineeringRevIndex, 22u);
    EXPECT_EQ(r.PartNumberTextIndex, 23u);
    EXPECT_EQ(r.BuildNumber, 1234000u);
    EXPECT_EQ(r.PartNumberMinor, 2u);
    EXPECT_EQ(r.PartNumberMajor, 123456u);
    EXPECT_EQ(r.ProductFamily, 0x20003u);
    EXPECT_EQ(r.CreationTime.MSecsSinceEpoch, 1600000000000LL);
    EXPECT_EQ(r.ModificationTime.MSecsSinceEpoch, -5);
    EXPECT_EQ(r.ChartNameIndex, 31u);
    EXPECT_EQ(r.PartNameIndex, 32u);
}

TEST(FileHeader, DefaultsAreTheMagicTheSizeAndNoTexts) {
    const JubFileHeaderStruct h;
    const uint8_t magic[] = {0x74, 0x72, 0x61, 0x73, 0x73, 0x6F, 0x56, 0x00};
    EXPECT_EQ(memcmp(&h, magic, 8), 0);
    EXPECT_EQ(h.HeaderSize, 272);
    EXPECT_EQ(h.ChartNameIndex, 0xFFFFFFFFu);
    EXPECT_EQ(h.PartNameIndex, 0xFFFFFFFFu);
    EXPECT_EQ(h.PartNumberTextIndex, 0xFFFFFFFFu);
    EXPECT_EQ(h.BuildNumberIndex, 0u);
    EXPECT_EQ(h.TileOffset + h.DictionaryOffset + h.MetadataOffset, 0);
    const JubFileSourceHeaderStruct s;
    EXPECT_EQ(s.FormatId + s.HeaderSize + s.FileSegmentSize + s.Version + s.MinimumVersion, 0);
}

TEST(FileHeader, ChainTableCoversTheTabledIdsAndNoOthers) {
    JubFileHeaderStruct h;
    Int64* fields[] = {&h.DictionaryOffset,    &h.TileOffset,
                       &h.FeatureOffset,       &h.PresentationOffset,
                       &h.InfoOffset,          &h.DownloadStateOffset,
                       &h.EmbeddedFilesOffset, &h.TidesAndCurrentsOffset,
                       &h.MetadataOffset,      &h.ReservedSegmentsOffset};
    for (int i = 0; i < 10; i++) *fields[i] = 1000 + i;
    h.BuildInfoOffset = 2000;
    struct Range {
        int first, last;
        Int64 expected;
    };
    const Range table[] = {
        {3, 3, 1000},       {2048, 2048, 1000}, {4, 4, 1001},         {6, 6, 1001},       {512, 515, 1002},
        {517, 518, 1002},   {528, 530, 1002},   {752, 754, 1002},     {768, 781, 1003},   {784, 793, 1003},
        {800, 800, 1003},   {1024, 1031, 1004}, {1279, 1279, 1004},   {1536, 1536, 1005}, {1792, 1793, 1006},
        {2304, 2307, 1007}, {2816, 2816, 1008}, {65025, 65025, 1009},
    };
    // Every id of the groups the table touches (0x0000 to 0x0BFF and 0xFE00 up).
    std::vector<int> ids;
    for (int id = 0; id < 0x0C00; id++) ids.push_back(id);
    for (int id = 0xFE00; id <= 0xFFFF; id++) ids.push_back(id);
    int mapped = 0;
    for (int id : ids) {
        Int64 expected = -1;
        for (const Range& r : table) {
            if (id >= r.first && id <= r.last) expected = r.expected;
        }
        Int64 got = -1;
        const std::string text = thrownText([&] { got = h.getChainOffset((UInt16)id); });
        if (expected < 0) {
            ASSERT_EQ(text, "Unrecognized block ID") << "id " << id;
        } else {
            ASSERT_EQ(text, "") << "id " << id;
            ASSERT_EQ(got, expected) << "id " << id;
            mapped++;
        }
    }
    EXPECT_EQ(mapped, 59);
}

// The four stored header forms, each followed by a payload byte 0x5A.
struct HeaderForm {
    uint8_t flags;
    int size;
};
class BlockHeaderForms : public ::testing::TestWithParam<HeaderForm> {};

std::vector<uint8_t> storedHeader(uint8_t flags) {
    std::vector<uint8_t> b = {0x01, 0x09, flags, 7, 0x10, 0x00, 0x00, 0x00};
    if (!(flags & 4)) {
        for (uint8_t v : {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}) b.push_back(v);
    }
    if (flags & 32) {
        for (int i = 0; i < 16; i++) b.push_back((uint8_t)(0xC0 + i));
    }
    b.push_back(0x5A);
    return b;
}

void expectHeader(const JubBlockHeaderStruct& h, uint8_t flags) {
    EXPECT_EQ(h.CompactBlockHeader.BlockId, 0x0901);
    EXPECT_EQ(h.CompactBlockHeader.Flags, flags);
    EXPECT_EQ(h.CompactBlockHeader.Revision, 7);
    EXPECT_EQ(h.CompactBlockHeader.DataSize, 16);
    EXPECT_EQ(h.NextBlockOffset, (flags & 4) ? 0 : 0x1122334455667788LL);
    if (flags & 32) {
        EXPECT_EQ(h.Uuid, QUuid(0xC3C2C1C0, 0xC5C4, 0xC7C6, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF));
    } else {
        EXPECT_TRUE(h.Uuid.isNull());
    }
}

TEST_P(BlockHeaderForms, FileAndBufferReadTheStoredFormAndStopAtThePayload) {
    const HeaderForm form = GetParam();
    const std::vector<uint8_t> bytes = storedHeader(form.flags);
    ASSERT_EQ((int)bytes.size(), form.size + 1);

    JubQBufferPtr buffer = bufferOf(bytes);
    JubBlockHeaderStruct fromBuffer;
    ASSERT_TRUE(fromBuffer.Read(buffer));
    expectHeader(fromBuffer, form.flags);
    EXPECT_EQ(buffer->pos(), form.size);
    EXPECT_EQ(fromBuffer.StoredSize(), form.size);

    tessix_test::TempDir dir;
    ASSERT_TRUE(tessix_test::writeBytes(dir.file("h"), bytes));
    JubQFilePtr file(new QFile(chart_test::qpath(dir.file("h"))));
    ASSERT_TRUE(file->open(QIODevice::ReadOnly));
    const JubBlockHeaderStruct fromFile(file);
    expectHeader(fromFile, form.flags);
    EXPECT_EQ(file->pos(), form.size);
}

TEST_P(BlockHeaderForms, StreamFormReadsTheFormItsFlagsGiveWhereverTheBlockStarts) {
    const HeaderForm form = GetParam();
    for (int offset : {0, 5}) {
        std::vector<uint8_t> bytes(offset, 0xEE);
        const std::vector<uint8_t> header = storedHeader(form.flags);
        bytes.insert(bytes.end(), header.begin(), header.end());
        const QByteArray array = qbytes(bytes);
        QDataStream stream(array);
        stream.device()->seek(offset);
        const JubBlockHeaderStruct h(stream, offset);
        EXPECT_EQ(stream.status(), QDataStream::Ok);
        expectHeader(h, form.flags);
        quint8 payload = 0;
        stream >> payload;
        EXPECT_EQ(payload, 0x5A) << "offset " << offset;
    }
}

TEST_P(BlockHeaderForms, AHeaderCutShortKeepsZeroInWhatDidNotArrive) {
    const HeaderForm form = GetParam();
    std::vector<uint8_t> bytes = storedHeader(form.flags);
    for (int cut = 0; cut < form.size; cut++) {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
        JubBlockHeaderStruct h;
        const bool ok = h.Read(bufferOf(part));
        EXPECT_EQ(ok, cut >= 8) << "cut at " << cut;
        if (cut < 16 && !(form.flags & 4)) {
            EXPECT_EQ(h.NextBlockOffset, 0) << "cut at " << cut;
        }
        EXPECT_TRUE(h.Uuid.isNull()) << "cut at " << cut;

        const QByteArray array = qbytes(part);
        QDataStream stream(array);
        const JubBlockHeaderStruct s(stream, 0);
        EXPECT_NE(stream.status(), QDataStream::Ok) << "cut at " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, BlockHeaderForms,
                         ::testing::Values(HeaderForm{0, 16}, HeaderForm{32, 32}, HeaderForm{4, 8},
                                           HeaderForm{4 | 32, 24}, HeaderForm{1 | 64 | 128, 16}),
                         [](const auto& info) { return "flags" + std::to_string(info.param.flags); });

TEST(BlockHeader, NullOrClosedDevicesFail) {
    JubBlockHeaderStruct h;
    EXPECT_FALSE(h.Read(JubQFilePtr{}));
    EXPECT_FALSE(h.Read(JubQBufferPtr(new QBuffer)));
    JubBlockCompactHeaderStruct c;
    EXPECT_FALSE(c.Read(JubQFilePtr{}));
    EXPECT_EQ(thrownText([] { (void)JubBlockHeaderStruct(JubQFilePtr{}); }), "Error reading block header");
    EXPECT_EQ(thrownText([] { (void)JubFileSourceHeaderStruct(JubQFilePtr{}); }),
              "Unable to read JubFileSourceHeaderStruct");
    EXPECT_EQ(thrownText([] { (void)DictionaryHeaderStruct(JubQFilePtr{}); }),
              "Error reading dictionary header");
    EXPECT_EQ(thrownText([] { (void)DictionaryIndexStruct(QSharedPointer<QIODevice>{}); }),
              "Error reading dictionary index");
}

// ReadStruct over the 32-byte dictionary header: how much of the record and of the device a
// stored size takes.
struct Tolerant {
    const char* name;
    Int64 stored;
    int available;  // bytes in the device
    bool ok;
    int filled;  // record bytes taken from the device
    qint64 pos;  // device position afterwards
};
class TolerantRead : public ::testing::TestWithParam<Tolerant> {};

TEST_P(TolerantRead, FillsSkipsOrFails) {
    const Tolerant t = GetParam();
    const std::vector<uint8_t> bytes = chart_test::pattern(t.available, 0x31);
    DictionaryHeaderStruct defaults;
    memset(static_cast<void*>(&defaults), 0xD5, sizeof defaults);

    // The size types of the member table read alike.
    auto check = [&](auto size, const char* type) {
        DictionaryHeaderStruct r = defaults;
        JubQBufferPtr buffer = bufferOf(bytes);
        const bool ok = ReadStruct(r, size, buffer.template staticCast<QIODevice>());
        EXPECT_EQ(ok, t.ok) << type;
        if (!t.ok) return;
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(&r);
        for (int i = 0; i < (int)sizeof r; i++) {
            if (i < t.filled) {
                ASSERT_EQ(raw[i], bytes[i]) << type << " byte " << i;
            } else {
                ASSERT_EQ(raw[i], 0xD5) << type << " byte " << i << " keeps its default";
            }
        }
        EXPECT_EQ(buffer->pos(), t.pos) << type;
    };
    check((Int64)t.stored, "Int64");
    if (t.stored >= INT32_MIN && t.stored <= INT32_MAX) check((Int32)t.stored, "Int32");
    if (t.stored >= 0 && t.stored <= 0xFFFF) check((UInt16)t.stored, "UInt16");
    if (t.stored >= 0 && t.stored <= 0xFF) check((byte)t.stored, "byte");

    if (t.ok) return;
    const std::string text =
        thrownText([&] { DictionaryHeaderStruct(bufferOf(bytes).staticCast<QIODevice>(), t.stored); });
    EXPECT_EQ(text, "Error reading Dictionary.");
}

INSTANTIATE_TEST_SUITE_P(Sizes, TolerantRead,
                         ::testing::Values(Tolerant{"Equal", 32, 40, true, 32, 32},
                                           Tolerant{"Shorter", 20, 40, true, 20, 20},
                                           Tolerant{"Zero", 0, 40, true, 0, 0},
                                           Tolerant{"LongerSkipsExcess", 40, 48, true, 32, 40},
                                           Tolerant{"CutInsideRecord", 32, 12, false, 0, 0},
                                           Tolerant{"CutInsideShortRecord", 20, 12, false, 0, 0},
                                           Tolerant{"SkipPastTheEndIsNotChecked", 64, 40, true, 32, 32},
                                           Tolerant{"MinusOne", -1, 40, false, 0, 0},
                                           Tolerant{"Negative", -40, 40, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TolerantRead, NullOrClosedDeviceReadsNothing) {
    DictionaryHeaderStruct r;
    r.Count = 77;
    Int64 size = 32;
    EXPECT_FALSE(ReadStruct(r, size, QSharedPointer<QIODevice>()));
    EXPECT_FALSE(ReadStruct(r, size, QSharedPointer<QIODevice>(new QBuffer)));
    EXPECT_EQ(r.Count, 77);
}

// A record whose first field is its own stored size.
struct SizeFirst {
    UInt16 Size = 0;
    UInt16 A = 0xAAAA;
    UInt32 B = 0xBBBBBBBB;
};

TEST(TolerantRead, PeekedSizesAreReadAgainAsTheFirstField) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool ok;
        UInt16 a;
        UInt32 b;
        qint64 pos;
    };
    const Case cases[] = {
        {{8, 0, 1, 2, 3, 4, 5, 6, 9}, true, 0x0201, 0x06050403, 8},
        {{4, 0, 1, 2, 3, 4, 5, 6}, true, 0x0201, 0xBBBBBBBB, 4},
        {{10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true, 0x0201, 0x06050403, 10},
        {{2, 0, 1, 2}, true, 0xAAAA, 0xBBBBBBBB, 2},
        {{1, 0, 1, 2}, false, 0, 0, 0},  // smaller than the size field: the device would not move
        {{0, 0, 1, 2}, false, 0, 0, 0},
        {{8, 0, 1, 2}, false, 0, 0, 0},
        {{8}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SizeFirst r;
        JubQBufferPtr buffer = bufferOf(c.bytes);
        const bool ok = ReadStructPeeked<SizeFirst, UInt16>(r, buffer.staticCast<QIODevice>());
        EXPECT_EQ(ok, c.ok) << "size byte " << (int)c.bytes[0];
        if (!ok) continue;
        EXPECT_EQ(r.Size, c.bytes[0]);
        EXPECT_EQ(r.A, c.a);
        EXPECT_EQ(r.B, c.b);
        EXPECT_EQ(buffer->pos(), c.pos);
    }
}

}  // namespace
