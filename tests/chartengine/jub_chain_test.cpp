// Block chains of a file source: finding blocks by id, walking them with a processor, header
// forms, raw reads, private handles, chains over many segment files, and chains that loop.
#include <gtest/gtest.h>

#include <QtCore/QFileInfo>
#include <atomic>
#include <set>
#include <thread>

#include "chart_test_util.h"
#include "chartengine/files/jub_file_source.h"

using namespace JubLib;
using chart_test::pattern;
using chart_test::Probe;
using chart_test::qbytes;
using chart_test::qpath;
using chart_test::thrownText;
using tessix_test::ChartBlock;
using tessix_test::ChartWriter;
using tessix_test::kBlockCompact;
using tessix_test::kBlockCompressed;
using tessix_test::kBlockUuid;

namespace {

// The low byte of the id seeds the payload, so blocks with different ids usually differ in
// content. Blocks that share an id, such as the two with id 3, are told apart by size.
ChartBlock blk(uint16_t id, uint8_t flags = 0, size_t size = 24) {
    ChartBlock b;
    b.id = id;
    b.flags = flags;
    b.data = pattern(size, (uint8_t)id);
    for (int i = 0; i < 16; i++) b.uuid[i] = (uint8_t)(id + i);
    return b;
}

// The chains the tests walk, all in one chart.
class Chains : public ::testing::Test {
protected:
    // Each call to chain returns the handle of its first block, and the following blocks have the
    // next handles, so dict + 2 is the third block of that chain. The ASSERT comes before the
    // sources are made, and when it fails the test body does not run.
    void SetUp() override {
        // 2048, 3, 3: the first 3 is the second block.
        dict = w.chain({blk(2048), blk(3, 0, 30), blk(3, 0, 31)});
        encOnly = w.chain({blk(2048)});
        // 512 -> compact 513; a 515 follows in the file but is not in the chain.
        compactEnd = w.chain({blk(512), blk(513, kBlockCompact)});
        w.add(blk(515));
        // Id 2305 occurs twice, with 10 and 11 bytes, so a test can tell which of the two it was
        // given.
        tides = w.chain({blk(2304), blk(2305, 0, 10), blk(2306), blk(2305, 0, 11), blk(2307)});
        compressed = w.add(blk(3, kBlockCompressed, 1000));
        forms = w.chain({blk(768), blk(769, kBlockUuid), blk(770, kBlockCompact | kBlockUuid)});
        compact = w.add(blk(771, kBlockCompact));
        selfLoop = w.add(blk(7));
        w.link(selfLoop, selfLoop);
        twoLoop = w.chain({blk(7), blk(8)});
        w.link(twoLoop + 1, twoLoop);
        std::vector<ChartBlock> many;
        for (int i = 0; i < 40; i++) many.push_back(blk((uint16_t)(1000 + i)));
        longLoop = w.chain(many);
        // The last of the 40 blocks points back to the sixth, so five blocks lead into the loop
        // without being part of it. A check that only watched for the starting offset would never
        // fire here.
        w.link(longLoop + 39, longLoop + 5);
        // This has to stay the last block added: bytes of a later block would fill the missing
        // half of the payload and the read would succeed.
        ChartBlock cut = blk(2816, 0, 10);
        cut.dataSize = 20;  // the last block: its payload runs past the end of the file
        shortPayload = w.add(cut);
        w.setChain(tessix_test::ChainField::Dictionary, dict);
        ASSERT_TRUE(w.write(dir.file("c.jub")));
        source = JubFileSourceFile::Create(qpath(dir.file("c.jub")));
        probe = std::make_unique<Probe>(qpath(dir.file("c.jub")));
    }
    Int64 at(int handle) { return w.offsetOf(handle); }

    tessix_test::TempDir dir;
    ChartWriter w;
    int dict, encOnly, compactEnd, tides, compressed, forms, compact, selfLoop, twoLoop, longLoop,
        shortPayload;
    JubFileSourceFilePtr source;
    std::unique_ptr<Probe> probe;
};

// A search follows links, not file order: 515 lies right behind the compact 513 but is not found.
// It may start at any block of a chain, and JubBlockId_ANY takes the block at the start. Offsets
// of 0 or less mean no chain and give null, not an error.
TEST_F(Chains, GetBlockFindsTheFirstBlockOfTheIdOrNothing) {
    JubBlockPtr b = source->GetBlock(at(dict), JubBlockId_Dictionary);
    ASSERT_FALSE(b.isNull());
    EXPECT_EQ(b->data(), qbytes(pattern(30, 3)));
    EXPECT_TRUE(source->GetBlock(at(encOnly), JubBlockId_Dictionary).isNull());
    EXPECT_TRUE(source->GetBlock(at(compactEnd), (JubBlockId)515).isNull());
    EXPECT_EQ(source->GetBlock(at(compactEnd), (JubBlockId)513)->NextBlockOffset(), 0);
    EXPECT_EQ(source->GetBlock(at(dict), JubBlockId_ANY)->blockId(), JubBlockId_EncDictionary);
    EXPECT_EQ(source->GetBlock(at(dict + 2), JubBlockId_ANY)->data(), qbytes(pattern(31, 3)));
    for (Int64 none : {Int64(0), Int64(-5)}) {
        EXPECT_TRUE(source->GetBlock(none, JubBlockId_ANY).isNull());
        EXPECT_TRUE(source->GetBlock(none, JubBlockId_Dictionary).isNull());
    }
}

// When the id is missing, the header still holds the last block walked. Callers must therefore
// check the returned file, or compare the id in the header, before using it: asking the tides
// chain for 999 gives the header of 2307.
TEST_F(Chains, HeadersOfTheWalkAndTheLastBlockWhenTheIdIsMissing) {
    JubBlockHeaderStruct h;
    JubQFilePtr f = probe->findBlockHeader(&h, at(compactEnd), (JubBlockId)515);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(h.CompactBlockHeader.BlockId, 513);
    EXPECT_EQ(h.NextBlockOffset, 0);
    EXPECT_TRUE(h.Uuid.isNull());

    const JubBlockHeaderStruct last = source->GetBlockHeader(at(tides), (JubBlockId)999);
    EXPECT_EQ(last.CompactBlockHeader.BlockId, 2307);
    const JubBlockHeaderStruct none = source->GetBlockHeader(0, JubBlockId_Dictionary);
    EXPECT_EQ(none.CompactBlockHeader.BlockId + none.CompactBlockHeader.DataSize + none.NextBlockOffset, 0);
    const JubBlockHeaderStruct found = source->GetBlockHeader(at(tides), JubBlockId_TidePredictions);
    // TidePredictions is the third block of the chain, so its next offset is that of the fourth.
    EXPECT_EQ(found.NextBlockOffset, at(tides + 3));

    // With offset 0 no block is read and the caller's header is left as it was, unlike
    // GetBlockHeader, which returns a zeroed one.
    JubBlockHeaderStruct untouched;
    untouched.CompactBlockHeader.BlockId = 77;
    EXPECT_TRUE(probe->findBlockHeader(&untouched, 0, JubBlockId_ANY).isNull());
    EXPECT_EQ(untouched.CompactBlockHeader.BlockId, 77);
}

TEST_F(Chains, HeaderFormsGiveTheirSizesAndPayloadPositions) {
    const struct {
        int handle;
        int size;
    } cases[] = {{forms, 16}, {forms + 1, 32}, {forms + 2, 24}, {compact, 8}};
    // The base header takes 8 bytes, a next offset adds 8 and a uuid adds 16. That gives 8 + 8 =
    // 16, 8 + 8 + 16 = 32, 8 + 16 = 24 for compact with uuid, and 8 for compact alone.
    for (const auto& c : cases) {
        Int32 dataSize = -1, headerSize = -1;
        EXPECT_EQ(probe->getOffset(at(c.handle), JubBlockId_ANY, dataSize, headerSize), at(c.handle));
        EXPECT_EQ(headerSize, c.size);
        EXPECT_EQ(dataSize, 24);
        JubBlockHeaderStruct h;
        JubQFilePtr f = probe->findBlockHeader(&h, at(c.handle), JubBlockId_ANY);
        ASSERT_FALSE(f.isNull());
        // The file is left at the first payload byte, so a caller can read DataSize bytes without
        // seeking.
        EXPECT_EQ(f->pos(), at(c.handle) + c.size);
        EXPECT_EQ(f->read(24), source->GetBlock(at(c.handle), JubBlockId_ANY)->data());
    }
    Int32 dataSize = 0, headerSize = 0;
    EXPECT_EQ(probe->getOffset(at(forms), (JubBlockId)770, dataSize, headerSize), at(forms + 2));
    EXPECT_EQ(headerSize, 24);
    // Block 771 is in the file but not linked into this chain, so the answer is -1.
    EXPECT_EQ(probe->getOffset(at(forms), (JubBlockId)771, dataSize), -1);
    EXPECT_EQ(probe->getOffset(0, JubBlockId_ANY, dataSize), -1);
    EXPECT_EQ(probe->getOffset(at(forms), (JubBlockId)769), at(forms + 1));
    EXPECT_EQ(probe->getOffset(at(forms), (JubBlockId)771), -1);
    // Without size arguments, JubBlockId_ANY returns the start offset unchanged. 12345 comes from
    // no handle, so such a result does not prove that a block is there.
    EXPECT_EQ(probe->getOffset(12345, JubBlockId_ANY), 12345);
}

TEST_F(Chains, CompressedBlocksInflateButRawReadsDoNot) {
    JubBlockPtr b = source->GetBlock(at(compressed), JubBlockId_Dictionary);
    ASSERT_EQ(b->data().size(), 1000);
    EXPECT_EQ(b->data(), qbytes(pattern(1000, 3)));
    const std::vector<uint8_t> stored = tessix_test::qCompressed(pattern(1000, 3));
    EXPECT_EQ(b->header().CompactBlockHeader.DataSize, (Int32)stored.size());
    // The last argument counts from the start of the block, header included. Skipping 16 bytes
    // reaches the stored payload, whose first four bytes are the big-endian length 1000, or 00 00
    // 03 E8.
    EXPECT_EQ(source->GetBlockData(at(compressed), 4, 16),
              qbytes(std::vector<uint8_t>(stored.begin(), stored.begin() + 4)));
    EXPECT_EQ(source->GetBlockData(at(compressed), 4, 8), QByteArray(4, 0)) << "its next offset";
}

// Reads that run past the end are cut short, and those that start beyond it come back empty, as do
// reads of zero or negative length. Only the position itself can be an error: 10 - 10 gives 0,
// which is refused, and INT64_MAX + 10 would overflow.
TEST_F(Chains, RawReadsStopAtTheEndOfTheSegmentFile) {
    const Int64 size = QFileInfo(qpath(dir.file("c.jub"))).size();
    EXPECT_EQ(source->GetBlockData(size - 3, 100, 0).size(), 3);
    EXPECT_EQ(source->GetBlockData(size - 3, INT32_MAX, 0).size(), 3);
    EXPECT_EQ(source->GetBlockData(size + 10, 100, 0).size(), 0);
    EXPECT_EQ(source->GetBlockData(at(dict), 0, 0).size(), 0);
    EXPECT_EQ(source->GetBlockData(at(dict), -4, 0).size(), 0);
    EXPECT_EQ(thrownText([&] { source->GetBlockData(10, 4, -10); }), "Invalid offset");
    EXPECT_EQ(thrownText([&] { source->GetBlockData(INT64_MAX, 4, 10); }), "Invalid offset");
    EXPECT_EQ(thrownText([&] { source->GetBlockData(INT64_MAX - 4, 4, 0); }), "Invalid offset");
}

TEST_F(Chains, APayloadShorterThanItsSizeIsAnError) {
    EXPECT_EQ(thrownText([&] { source->GetBlock(at(shortPayload), JubBlockId_ANY); }), "Error reading block");
    // The header can still be read, and its size is reported as stored. A DataSize from
    // GetBlockHeader therefore does not promise that so many bytes exist.
    EXPECT_EQ(source->GetBlockHeader(at(shortPayload), JubBlockId_ANY).CompactBlockHeader.DataSize, 20);
}

// Notes each block before calling process, so inside the callback seen.size() already counts the
// current block. With no callback set it returns true, which lets the walk go on.
class Recorder : public JubBlockProcessorInterface {
public:
    std::function<bool(JubBlockId)> wants = [](JubBlockId) { return true; };
    std::function<bool(JubBlockPtr, Int64, QSharedPointer<JubFileSource>)> process;
    std::vector<std::pair<int, Int64>> seen;

    bool CheckBlockId(JubBlockId id) override { return wants(id); }
    bool ProcessBlock(JubBlockPtr block, Int64 offset, QSharedPointer<JubFileSource> source) override {
        seen.push_back({block->blockId(), offset});
        return process ? process(block, offset, source) : true;
    }
};

TEST_F(Chains, ProcessorsGetTheBlocksTheyWantInChainOrder) {
    auto r = QSharedPointer<Recorder>::create();
    r->wants = [](JubBlockId id) { return id == JubBlockId_TideStations; };
    QSharedPointer<JubFileSource> given;
    r->process = [&](JubBlockPtr b, Int64, QSharedPointer<JubFileSource> s) {
        given = s;
        // The first 2305 has 10 bytes and the second 11. Any other id compares with -1, which no
        // size equals, so an unwanted block fails the test.
        EXPECT_EQ(b->data().size(), b->blockId() == 2305 ? (r->seen.size() == 1 ? 10 : 11) : -1);
        return true;
    };
    source->GetBlocks(at(tides), r);
    ASSERT_EQ(r->seen.size(), 2u);
    EXPECT_EQ(r->seen[0], std::make_pair(2305, at(tides + 1)));
    EXPECT_EQ(r->seen[1], std::make_pair(2305, at(tides + 3)));
    EXPECT_EQ(given.data(), source.data());

    auto once = QSharedPointer<Recorder>::create();
    // Returning false ends the walk, so only the first of the five blocks is seen.
    once->process = [](JubBlockPtr, Int64, QSharedPointer<JubFileSource>) { return false; };
    source->GetBlocks(at(tides), once);
    EXPECT_EQ(once->seen.size(), 1u);

    // A source not made by Create hands its processors no reference to itself.
    auto orphan = QSharedPointer<Recorder>::create();
    // The result doubles as the check: a non-null source would return false and stop the walk
    // after one block instead of three.
    orphan->process = [](JubBlockPtr, Int64, QSharedPointer<JubFileSource> s) { return s.isNull(); };
    probe->GetBlocks(at(dict), orphan);
    EXPECT_EQ(orphan->seen.size(), 3u);

    // A null processor and an offset of 0 are both accepted quietly; an exception from either call
    // would fail the test.
    source->GetBlocks(at(tides), JubBlockProcessorPtr());
    source->GetBlocks(0, r);
}

// GetBlock runs on the walking thread from inside ProcessBlock, so the walk must not hold a lock
// that this thread cannot take again, or it would deadlock here.
TEST_F(Chains, AProcessorMayReadTheSameSourceWhileTheWalkGoesOn) {
    auto r = QSharedPointer<Recorder>::create();
    r->process = [&](JubBlockPtr, Int64, QSharedPointer<JubFileSource> s) {
        // Moves the shared segment file elsewhere; the walk must not rely on its position.
        EXPECT_EQ(s->GetBlock(at(compressed), JubBlockId_ANY)->data().size(), 1000);
        return true;
    };
    source->GetBlocks(at(tides), r);
    ASSERT_EQ(r->seen.size(), 5u);
    EXPECT_EQ(r->seen[4].first, 2307);

    auto thrower = QSharedPointer<Recorder>::create();
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not convert to a function returning bool.
    thrower->process = [](JubBlockPtr, Int64, QSharedPointer<JubFileSource>) -> bool {
        throw JubNotImplementedException("from the processor");
    };
    EXPECT_THROW(source->GetBlocks(at(tides), thrower), JubNotImplementedException);
    // The lock was given back: another thread gets it.
    std::atomic<bool> locked{false};
    std::thread([&] {
        locked = probe->m_fileMutex->tryLock();
        if (locked) probe->m_fileMutex->unlock();
    }).join();
    EXPECT_TRUE(locked);
}

// Id 999 is in none of these chains, so every search has to go round the loop. The processor gets
// each block once before the error: 1 for the self loop, 2 for the pair, and 40 for the long one,
// including its five lead-in blocks.
TEST_F(Chains, LoopingChainsEndWithAnErrorAndNoBlockTwice) {
    for (int start : {selfLoop, twoLoop, longLoop}) {
        const Int64 o = at(start);
        EXPECT_EQ(thrownText([&] { source->GetBlock(o, (JubBlockId)999); }), "Error reading block header");
        EXPECT_EQ(thrownText([&] { source->GetBlockHeader(o, (JubBlockId)999); }),
                  "Error reading block header");
        EXPECT_EQ(thrownText([&] { probe->getOffset(o, (JubBlockId)999); }), "Error reading block header");
        Int32 ds;
        EXPECT_EQ(thrownText([&] { probe->getOffset(o, (JubBlockId)999, ds); }),
                  "Error reading block header");
        auto r = QSharedPointer<Recorder>::create();
        EXPECT_EQ(thrownText([&] { source->GetBlocks(o, r); }), "Error reading block header");
        std::set<Int64> distinct;
        // Offsets identify the blocks, so equal counts mean that none was handed over twice.
        for (const auto& s : r->seen) distinct.insert(s.second);
        EXPECT_EQ(distinct.size(), r->seen.size());
        EXPECT_EQ(r->seen.size(), start == selfLoop ? 1u : start == twoLoop ? 2u : 40u);
    }
    // A loop behind the block looked for is never reached.
    EXPECT_EQ(source->GetBlock(at(longLoop), (JubBlockId)1039)->blockId(), 1039);
}

// Each call opens a separate handle, so building a block from one moves only that one and the
// other stays at the chain's start. Offsets of 0 or less give null.
TEST_F(Chains, PrivateHandlesAreNewAndPositioned) {
    EXPECT_TRUE(probe->getBlockQFilePtr(0).isNull());
    EXPECT_TRUE(probe->getBlockQFilePtr(-1).isNull());
    JubQFilePtr a = probe->getBlockQFilePtr(at(tides));
    JubQFilePtr b = probe->getBlockQFilePtr(at(tides));
    ASSERT_FALSE(a.isNull());
    EXPECT_NE(a.data(), b.data());
    EXPECT_EQ(a->pos(), at(tides));
    const JubBlock block(a);
    EXPECT_EQ(block.blockId(), JubBlockId_TideAndCurrents);
    EXPECT_EQ(b->pos(), at(tides));
}

// The expected sizes 30, 24 and 1000 all differ, so a thread that picked up another's file
// position would most likely show a wrong size or id.
TEST_F(Chains, ThreadsWalkingOneSourceEachSeeTheirOwnChain) {
    std::atomic<int> wrong{0};
    auto walker = [&](int handle, JubBlockId id, int size) {
        for (int i = 0; i < 200; i++) {
            JubBlockPtr b = source->GetBlock(at(handle), id);
            // The null test comes first so that a missing block is counted and not dereferenced.
            if (!b || (id != JubBlockId_ANY && b->blockId() != id) || b->data().size() != size) wrong++;
        }
    };
    std::thread t1(walker, dict, JubBlockId_Dictionary, 30);
    std::thread t2(walker, tides, JubBlockId_MoonPhaseTable, 24);
    std::thread t3(walker, compressed, JubBlockId_ANY, 1000);
    t1.join();
    t2.join();
    t3.join();
    EXPECT_EQ(wrong, 0);
}

// The chain is one block longer than the limit. Starting at the first block, the walk meets 65537
// blocks and throws; starting at the second, it meets exactly 65536, reaches the end and returns
// -1 for the missing id.
TEST(ChainBounds, AWalkGivesUpAfter65536Blocks) {
    tessix_test::TempDir dir;
    ChartWriter w;
    const int first = w.chain(std::vector<ChartBlock>(JubFileSourceFile::MaxChainBlocks + 1, blk(9, 0, 0)));
    ASSERT_TRUE(w.write(dir.file("long.jub")));
    Probe p(qpath(dir.file("long.jub")));
    EXPECT_EQ(thrownText([&] { p.getOffset(w.offsetOf(first), (JubBlockId)10); }), "Error reading block header");
    EXPECT_EQ(p.getOffset(w.offsetOf(first + 1), (JubBlockId)10), -1);
}

TEST(ChainSegments, ChainsRunThroughSegmentFilesPastKff) {
    tessix_test::TempDir dir;
    constexpr int64_t S = 512;
    ChartWriter w(S);
    // From 256 on, the file suffix is kx followed by the segment number less 256 in unpadded hex:
    // 271 gives kxf, 272 gives kx10 and 287 gives kx1f. The list has numbers on both sides of each
    // change in length.
    const int segments[] = {0, 1, 255, 256, 271, 272, 287};
    std::vector<ChartBlock> blocks;
    for (int seg : segments) {
        ChartBlock b = blk((uint16_t)(2000 + seg), 0, 100);
        if (seg > 0) b.at = seg * S + 40;
        blocks.push_back(b);
    }
    // The last block's header ends exactly where its segment ends, with no payload.
    ChartBlock edge = blk(2999, 0, 0);
    // 288 * 512 - 16 is 147440, so the 16-byte header fills the last bytes of segment 287. After
    // reading it the file stands at 512, its very end, and the empty payload must not be taken for
    // a short read.
    edge.at = 288 * S - 16;
    blocks.push_back(edge);
    const int first = w.chain(blocks);
    ASSERT_EQ(w.segmentCount(), 288);
    std::vector<std::string> files;
    ASSERT_TRUE(w.write(dir.file("big.jub"), &files));
    EXPECT_EQ(files.back(), dir.file("big.kx1f"));

    auto source = JubFileSourceFile::Create(qpath(dir.file("big.jub")));
    auto r = QSharedPointer<Recorder>::create();
    source->GetBlocks(w.offsetOf(first), r);
    ASSERT_EQ(r->seen.size(), 8u);
    for (size_t i = 0; i < 7; i++) EXPECT_EQ(r->seen[i].first, 2000 + segments[i]);
    EXPECT_EQ(source->ChartDataSize(), (int64_t)287 * S + S);

    Probe p(qpath(dir.file("big.jub")));
    JubBlockHeaderStruct h;
    JubQFilePtr f = p.findBlockHeader(&h, w.offsetOf(first), (JubBlockId)2999);
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(f->fileName(), qpath(dir.file("big.kx1f")));
    EXPECT_EQ(f->pos(), S);
    EXPECT_EQ(p.getBlockQFilePtr(w.offsetOf(first + 5))->fileName(), qpath(dir.file("big.kx10")));
    EXPECT_TRUE(source->GetBlock(w.offsetOf(first), (JubBlockId)2999)->data().isEmpty());

    // A missing segment file in the middle of the chain.
    ASSERT_TRUE(QFile::remove(qpath(dir.file("big.kxf"))));
    // A new source is needed because the earlier one may still hold the removed segment file open.
    auto fresh = JubFileSourceFile::Create(qpath(dir.file("big.jub")));
    EXPECT_EQ(thrownText([&] { fresh->GetBlock(w.offsetOf(first), (JubBlockId)2999); }),
              "can't open " + dir.file("big.kxf"));
    // The missing segment lowers the total by its 512 bytes, from 288 * 512 to 287 * 512, and
    // raises no error here, although walking the chain through it does.
    EXPECT_EQ(fresh->ChartDataSize(), (int64_t)287 * S);
}

}  // namespace
