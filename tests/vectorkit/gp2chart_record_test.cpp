// The record chain of a chart database: headers of every width, the cursor's tests, the chain walk
// with deleted and link records, and the presence word.

#include "kit_fixture.h"

namespace kit_test {
namespace {

using Records = KitTest;

struct HeaderCase {
    U32 widthCode;
    U32 length;
    U16 flags;
    U32 bytesForLengths;
};

// Width codes 0 to 3 (3 reads four bytes like 2), a record of length 0, a deleted one.
TEST_F(Records, HeadersOfEveryWidth) {
    const HeaderCase cases[] = {
        {0, 5, tessix_test::vkit::kValid, 1},
        {1, 300, tessix_test::vkit::kValid | tessix_test::vkit::kGroupFlag, 2},
        {2, 70000, tessix_test::vkit::kValid, 4},
        {3, 9, tessix_test::vkit::kValid | 0x0300, 4},
        {1, 0, tessix_test::vkit::kValid, 2},
        {0, 2, 0, 1},
    };
    for (const HeaderCase& c : cases) {
        Db db;
        const U32 at = db.record(23, Body().raw(Bytes(c.length, 0xEE)), c.widthCode, c.flags);
        db.record(0, Body().u32(0xFFFFFFFF));
        const S32 slot = open(db.b);
        RECORDCONTEXT2 r;
        SINT type = -1;
        BOOL end = 0, notEnd = 0, valid = 0, deleted = 0;
        ASSERT_TRUE(read([&] {
            SetRecordContext(&r, slot, at);
            type = GetRecordTypeAndLength(&r);
            end = IsEndOfRecord(&r);
            notEnd = NotEndOfRecord(&r);
            valid = IsRecordValid(&r);
            deleted = IsRecordDeleted(&r);
        }));
        SCOPED_TRACE(c.widthCode * 1000000 + c.length);
        EXPECT_EQ(type, 23);
        EXPECT_EQ(r.usRecordType, (U16)(c.flags | (c.widthCode << 6) | 23));
        EXPECT_EQ(r.ucNoOfBytesForLengthsWithinRecord, c.bytesForLengths);
        EXPECT_EQ(r.ulRecordLength, c.length);
        EXPECT_EQ(r.ulRecordAddress, at + 2 + c.bytesForLengths);
        EXPECT_EQ(r.sChartContext.Address, r.ulRecordAddress);
        EXPECT_EQ(r.ulNextRecordAddress, r.ulRecordAddress + c.length);
        EXPECT_EQ(end != 0, c.length == 0);
        EXPECT_EQ(notEnd != 0, c.length != 0);
        EXPECT_EQ(valid != 0, (c.flags & 0x8000) != 0);
        EXPECT_EQ(deleted != 0, (c.flags & 0x8000) == 0);
    }
}

// The end tests compare addresses unsigned: 0x80000000 lies beyond 0x10.
TEST_F(Records, CursorArithmeticIsUnsigned) {
    RECORDCONTEXT2 r = {};
    SetRecordContext(&r, 3, 0x80000000u);
    r.ulNextRecordAddress = 0x10;
    EXPECT_TRUE(IsEndOfRecord(&r));
    EXPECT_FALSE(NotEndOfRecord(&r));
    MoveRecordPointer(&r, -0x7FFFFFF8);
    EXPECT_EQ(r.sChartContext.Address, 8u);
    EXPECT_FALSE(IsEndOfRecord(&r));
    SetRecordReadingType(&r, 4);
    EXPECT_EQ(r.sChartContext.ReadingType, 4);
    ResetRecordPointer(&r);
    EXPECT_EQ(r.sChartContext.Address, 0u);
    SetRecordContext(&r, 5, 77);
    EXPECT_EQ(r.sChartContext.ChartId, 5);
    EXPECT_EQ(r.sChartContext.ReadingType, 0);
}

TEST_F(Records, SkipBlockWithinRecordReadsALengthAndMovesPastIt) {
    Db db;
    const U32 at = db.at();
    db.raw({3, 0, 'a', 'b', 'c', 0x2A});
    const S32 slot = open(db.b);
    UINT16 length = 0;
    UCHAR after = 0;
    ASSERT_TRUE(read([&] {
        CHARTCONTEXT2 c = {slot, at, 0};
        length = SkipBlockWithinRecord(&c);
        after = ch2_ReadByte(&c);
    }));
    EXPECT_EQ(length, 3);
    EXPECT_EQ(after, 0x2A);
}

// A chain with a deleted record of the wanted type, links (one of them deleted, still followed) and
// filler between them; the walk ends at a link to 0xFFFFFFFF.
TEST_F(Records, FindRecordPassesDeletedRecordsAndFollowsLinks) {
    Db db;
    db.record(9, Body().u8(1));
    db.record(12, Body().u32(1), 2, 0);  // deleted record of the wanted type
    const U32 link = db.link(0, 0);      // deleted link: followed all the same
    db.raw(Bytes(17, 0xCC));             // not records
    const U32 wanted = db.record(12, Body().u32(2), 3);
    db.set32(Db::bodyOf(link, 0), wanted);
    const U32 tail = db.link(0xFFFFFFFFu);
    const S32 slot = open(db.b);
    SINT found = -1, missing = -1;
    RECORDCONTEXT2 r;
    UINT32 value = 0;
    ASSERT_TRUE(read([&] {
        SetRecordContext(&r, slot, 0);
        found = FindRecord(&r, 12);
        value = ch2_ReadLong(&r.sChartContext);
        RECORDCONTEXT2 other;
        SetRecordContext(&other, slot, 0);
        missing = FindRecord(&other, 13);
    }));
    EXPECT_EQ(found, 12);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(r.ulRecordAddress, Db::bodyOf(wanted, 3));
    EXPECT_EQ(missing, 0);
    (void)tail;
}

// A chain that comes back on itself through its links, or whose record length wraps the address
// space, ends the walk (0) instead of running for ever.
TEST_F(Records, FindRecordEndsOnChainsThatLoop) {
    for (int form = 0; form < 3; form++) {
        Db db;
        const U32 first = db.record(9, Body().u8(1));
        db.record(10, Body().u8(2));
        if (form == 0) db.link(first);                                     // back to an earlier record
        if (form == 1) db.link(db.at());                                   // to itself
        if (form == 2) db.raw({0x80 | 11, 0x80, 0xF0, 0xFF, 0xFF, 0xFF});  // width code 2, length wraps
        db.raw(Bytes(8, 0));
        const S32 slot = open(db.b);
        SINT found = -1;
        ASSERT_TRUE(read([&] {
            RECORDCONTEXT2 r;
            SetRecordContext(&r, slot, 0);
            found = FindRecord(&r, 4);
        })) << form;
        EXPECT_EQ(found, 0) << form;
    }
}

// A chain running off the end of the file abandons the call through the recovery point.
TEST_F(Records, AChainRunningOffTheFileAbandonsTheCall) {
    Db db;
    db.record(9, Body().u8(1));
    const S32 slot = open(db.b);
    bool after = false;
    EXPECT_FALSE(read([&] {
        RECORDCONTEXT2 r;
        SetRecordContext(&r, slot, 0);
        FindRecord(&r, 4);
        after = true;
    }));
    EXPECT_FALSE(after);
}

TEST_F(Records, PresenceWordAtAddressFour) {
    const S32 present = open(Db().b);
    const S32 absent = open(Db(0x081273AA).b);
    ERRORCODE a = 0, b = 0;
    ASSERT_TRUE(read([&] {
        a = ch2_ChartPresence(present);
        b = ch2_ChartPresence(absent);
    }));
    EXPECT_EQ(a, CH2_SUCCESS);
    EXPECT_EQ(b, CH2_NOT_PRESENT);
}

}  // namespace
}  // namespace kit_test
