/*
 * Exercises the keyed value store through its calls: which writes a priority lets through, when a
 * value stops being valid, and which mailboxes are told. A typical test subscribes mailboxes to a
 * key, writes it and empties them with drain, which also frees the messages. An update returns
 * TRUE when it was refused and the stored value differs, so EXPECT_FALSE around one usually means
 * the write was accepted. A key that has subscriptions but no value yet is a placeholder, which
 * fetches do not find. Time-outs count in seconds, and tests that need one to pass use the test
 * clock.
 */
#include "runtime/h_database.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <set>
#include <thread>
#include <vector>

#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "runtime/l_clock.h"
#include "runtime/model.h"

namespace {

using tessix_test::TempDir;

// These mailboxes act as subscribers and are emptied by the test thread itself, so notices pile up
// in them until drain is called.
constexpr MBOX kBoxA = M_DEVELOPMENT;
constexpr MBOX kBoxB = M_DOWNRIGGER;
constexpr MBOX kBoxC = M_BATHYMETRY;

// A copy of what a notice said, kept because the message itself is freed on receipt. The value is
// just the 32-bit view of the slot, so two different pointers can look alike here.
struct Notice {
    FOURCHARID key;
    U32 value;
    BOOLEAN bValid;
};

// Takes every notice out of a mailbox.
std::vector<Notice> drain(MBOX mbox) {
    std::vector<Notice> out;
    while (MsgHeader* m = L_MBOX_Receive(mbox)) {
        // Each mail is taken for a new-data message before its command has been checked, so
        // nothing else may be sent to these mailboxes.
        auto* n = reinterpret_cast<MESSAGE_NEW_DATA*>(m);
        EXPECT_EQ(n->Header.Cmd, CMD_ID_NEW_DATA);
        EXPECT_EQ(m->MsgPriority, MSG_PRIORITY_NORMAL);
        EXPECT_EQ(m->sema, 0);
        out.push_back({n->FourCharId, n->dbValue.u32Val, n->bValid});
        // The receiver has to free the message, and only after its fields have been copied.
        H_MEMORY_vDumpMail(m);
    }
    return out;
}

// Attributes without text. A time-out of 0 is passed on as it is and does not mean DB_NO_TIMEOUT.
DB_ATTRIBUTES attrs(DATA_TYPE type, U32 timeOut) {
    return {type, nullptr, timeOut};
}

class Database : public ::testing::Test {
protected:
    void SetUp() override {
        // This style starts the test program anew for an exit test, running the fixture again,
        // instead of forking a process that may already have other threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        setenv("TESSIX_CWD", m_dir.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
    }
    TempDir m_dir;
};

const FOURCHARID kKey = FCC("STST");

TEST_F(Database, WriteAtEqualOrStrongerPriorityIsAccepted) {
    // The first write creates the key; the second has equal priority and the third a stronger one,
    // so all are accepted.
    EXPECT_FALSE(H_DATABASE_bUpdateValueU32(kKey, 1, P_NORMAL));
    EXPECT_FALSE(H_DATABASE_bUpdateValueU32(kKey, 2, P_NORMAL));
    EXPECT_FALSE(H_DATABASE_bUpdateValueU32(kKey, 3, P_HIGHEST));
    U32 v = 0;
    BOOLEAN bValid = FALSE;
    ASSERT_TRUE(H_DATABASE_bFetchU32(kKey, &v, &bValid));
    EXPECT_EQ(v, 3u);
    EXPECT_TRUE(bValid);
    // The stored priority is now the strongest: P_NORMAL is refused.
    EXPECT_TRUE(H_DATABASE_bUpdateValueU32(kKey, 4, P_NORMAL));
}

TEST_F(Database, FetchWithPriorityTellsWhoWroteTheValue) {
    DB_DATA_TYPE v;
    BOOLEAN bValid = TRUE;
    U32 priority = 99;
    // For an unknown key the fetch fails but still clears the validity flag, which started as
    // TRUE.
    EXPECT_FALSE(H_DATABASE_bFetchWithPriority(kKey, &v, &bValid, &priority));
    EXPECT_FALSE(bValid);
    H_DATABASE_bUpdateValueU32(kKey, 7, P_EXTERNAL_GPS);
    ASSERT_TRUE(H_DATABASE_bFetchWithPriority(kKey, &v, &bValid, &priority));
    EXPECT_EQ(v.u32Val, 7u);
    EXPECT_TRUE(bValid);
    EXPECT_EQ(priority, (U32)P_EXTERNAL_GPS);
    // Giving up ownership keeps the value and lowers its priority to P_UNOWNED. The fetch below
    // also shows that value and validity pointers may be null.
    H_DATABASE_vRelinquishOwnership(kKey);
    ASSERT_TRUE(H_DATABASE_bFetchWithPriority(kKey, nullptr, nullptr, &priority));
    EXPECT_EQ(priority, (U32)P_UNOWNED);
}

TEST_F(Database, LoadedValueWinsOverDefaultWhichStillSuppliesAttributes) {
    // Static, because the store keeps the pointer itself, as the address comparison below shows.
    // Languages other than the first are null.
    static const char* const text[NUMBER_OF_LANGUAGES] = {"Test"};
    EXPECT_FALSE(H_DATABASE_bUpdateValueU32(kKey, 7, P_NORMAL));
    // Refused, since the stored 7 has the stronger priority and differs from 9. The type, text and
    // time-out are taken over all the same because the key had none yet.
    EXPECT_TRUE(H_DATABASE_bUpdateEverythingU32(kKey, 9, P_DEFAULT_SETTING, D_DEPTH, text, DB_NO_TIMEOUT));
    U32 v = 0;
    DB_ATTRIBUTES a = {};
    ASSERT_TRUE(H_DATABASE_bFetchU32(kKey, &v, nullptr, &a));
    EXPECT_EQ(v, 7u);
    EXPECT_EQ(a.DataType, D_DEPTH);
    EXPECT_EQ(a.ppcText, text);
    // Attributes already present are not replaced by a refused write.
    EXPECT_TRUE(H_DATABASE_bUpdateEverythingU32(kKey, 9, P_DEFAULT_SETTING, D_SPEED, nullptr, 5));
    ASSERT_TRUE(H_DATABASE_bFetchU32(kKey, &v, nullptr, &a));
    EXPECT_EQ(a.DataType, D_DEPTH);
    EXPECT_EQ(a.u32TimeOut, DB_NO_TIMEOUT);
}

TEST_F(Database, RefusedWriteOfTheStoredValueReportsNoDifference) {
    H_DATABASE_bUpdateValueU32(kKey, 5, P_NORMAL);
    // The three flags ask for changes, invalidity and updates, in that order. All are set so that
    // a notice of any kind would show up.
    H_DATABASE_bRegisterForDataWithConditions(kKey, kBoxA, TRUE, TRUE, TRUE);
    EXPECT_FALSE(H_DATABASE_bUpdateValueU32(kKey, 5, P_DEFAULT_SETTING));
    EXPECT_TRUE(H_DATABASE_bUpdateValueU32(kKey, 6, P_DEFAULT_SETTING));
    EXPECT_TRUE(drain(kBoxA).empty()) << "a refused write notifies nobody";
}

TEST_F(Database, WeakerWriteIsAcceptedOnceTheValueExpiredAndKeepsItsPriority) {
    tessix_test::TestClock clock;
    H_DATABASE_bUpdateEverythingU32(kKey, 1, P_NORMAL, D_UNKNOWN, nullptr, 1);
    // While the value is still valid the weaker priority is refused as usual.
    EXPECT_TRUE(H_DATABASE_bUpdateValueU32(kKey, 2, P_DEFAULT_SETTING));
    // Validity goes by whole seconds, so a little over the one-second time-out is enough.
    clock.advance(1100);
    BOOLEAN bValid = TRUE;
    ASSERT_TRUE(H_DATABASE_bFetchU32(kKey, nullptr, &bValid));
    EXPECT_FALSE(bValid);
    // Expiry lifts the priority check, and the key then takes the priority of the new writer, not
    // the old P_NORMAL. From there P_UNOWNED is too weak again, while P_NVR gets through.
    EXPECT_FALSE(H_DATABASE_bUpdateValueU32(kKey, 2, P_DEFAULT_SETTING));
    EXPECT_TRUE(H_DATABASE_bUpdateValueU32(kKey, 3, P_UNOWNED)) << "the key now carries P_DEFAULT_SETTING";
    EXPECT_FALSE(H_DATABASE_bUpdateValueU32(kKey, 3, P_NVR));
}

TEST_F(Database, TimeOutZeroKeepsTheStoredTimeOutAndNewKeyWithZeroIsNeverValid) {
    H_DATABASE_bUpdateEverythingU32(kKey, 1, P_NORMAL, D_UNKNOWN, nullptr, 100);
    // Here 0 stands for keeping the stored 100, while the type is replaced by D_SPEED.
    H_DATABASE_bUpdateEverythingU32(kKey, 2, P_NORMAL, D_SPEED, nullptr, 0);
    DB_ATTRIBUTES a = {};
    BOOLEAN bValid = FALSE;
    ASSERT_TRUE(H_DATABASE_bFetchU32(kKey, nullptr, &bValid, &a));
    EXPECT_EQ(a.u32TimeOut, 100u);
    EXPECT_EQ(a.DataType, D_SPEED);
    EXPECT_TRUE(bValid);

    // A new key has no earlier time-out to keep, so the 0 is stored, and a value with time-out 0
    // counts as expired from the start.
    const FOURCHARID zero = FCC("IZER");
    H_DATABASE_bUpdateEverythingU32(zero, 1, P_NORMAL, D_UNKNOWN, nullptr, 0);
    ASSERT_TRUE(H_DATABASE_bFetchU32(zero, nullptr, &bValid, &a));
    EXPECT_EQ(a.u32TimeOut, 0u);
    EXPECT_FALSE(bValid);
}

TEST_F(Database, NoticesFollowTheEventsEachSubscriberWants) {
    H_DATABASE_bRegisterForDataWithConditions(kKey, kBoxA, TRUE, FALSE, FALSE);  // changes
    H_DATABASE_bRegisterForDataWithConditions(kKey, kBoxB, FALSE, FALSE, TRUE);  // updates
    H_DATABASE_bRegisterForDataWithConditions(kKey, kBoxC, FALSE, TRUE, FALSE);  // invalidity
    H_DATABASE_bUpdateValueU32(kKey, 4, P_NORMAL);
    // The first write ends the placeholder's invalidity: a change for A, an update for B.
    auto a = drain(kBoxA), b = drain(kBoxB);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].key, kKey);
    EXPECT_EQ(a[0].value, 4u);
    EXPECT_TRUE(a[0].bValid);
    EXPECT_EQ(b.size(), 1u);
    EXPECT_TRUE(drain(kBoxC).empty());

    H_DATABASE_bUpdateValueU32(kKey, 4, P_NORMAL);
    EXPECT_TRUE(drain(kBoxA).empty()) << "same value is no change";
    EXPECT_EQ(drain(kBoxB).size(), 1u);

    // Losing the owner counts as a change, an invalidity and an update at once, so each of the
    // three subscribers gets one notice. It carries the old value with bValid FALSE.
    H_DATABASE_vRelinquishOwnership(kKey);
    for (MBOX box : {kBoxA, kBoxB, kBoxC}) {
        auto n = drain(box);
        ASSERT_EQ(n.size(), 1u) << box;
        EXPECT_FALSE(n[0].bValid);
        EXPECT_EQ(n[0].value, 4u);
    }
    // After invalidity an equal value counts as a change.
    H_DATABASE_bUpdateValueU32(kKey, 4, P_DEFAULT_SETTING);
    EXPECT_EQ(drain(kBoxA).size(), 1u);
}

TEST_F(Database, ExceptVariantSkipsOnlyTheNamedMailbox) {
    H_DATABASE_bRegisterForDataWithConditions(kKey, kBoxA, TRUE, TRUE, TRUE);
    H_DATABASE_bRegisterForDataWithConditions(kKey, kBoxB, TRUE, TRUE, TRUE);
    // Lets a writer avoid hearing of its own write while the other subscribers are still told.
    H_DATABASE_bUpdateValueU32Except(kKey, 1, P_NORMAL, kBoxA);
    EXPECT_TRUE(drain(kBoxA).empty());
    EXPECT_EQ(drain(kBoxB).size(), 1u);
}

// Only the plain variants pass over a subscription of mailbox 0; the except variant serves it, so
// its notice takes a message (that no mailbox accepts). With every pool empty that is a wait.
TEST_F(Database, ExceptVariantServesMailboxZero) {
    H_DATABASE_bRegisterForDataWithConditions(kKey, 0, TRUE, TRUE, TRUE);
    // Asking for single bytes until nothing is left empties all the pools. The first block comes
    // from the smallest class, which is why that one is given back below.
    std::vector<void*> held;
    while (void* p = H_MEMORY_pvMallocNoWait(1)) held.push_back(p);
    ASSERT_FALSE(held.empty());
    // Passes over mailbox 0. If it wanted a message, this thread would wait here for a block that
    // only it can free.
    H_DATABASE_bUpdateValueU32(kKey, 1, P_NORMAL);  // needs no message
    tessix_test::TaskRunner writer(tessix_test::kTestTasks[0],
                                   [] { H_DATABASE_bUpdateValueU32Except(kKey, 2, P_NORMAL, kBoxA); });
    // Still waiting after 200 ms, so the writer did ask for a message.
    EXPECT_FALSE(writer.WaitFor(200)) << "the notice for mailbox 0 was not made";
    H_MEMORY_vFree(held.front());  // the notice waits on the smallest class
    held.erase(held.begin());
    // One freed block is enough for the writer to finish; the rest are returned only afterwards so
    // that they cannot hide a second request.
    writer.Join();
    for (void* p : held) H_MEMORY_vFree(p);
}

TEST_F(Database, SubscribingAgainReplacesTheWantedEvents) {
    H_DATABASE_bRegisterForDataWithConditions(kKey, kBoxA, TRUE, TRUE, TRUE);
    // Drops the wish for invalidity and updates. If it were added to the first subscription
    // instead, the second, equal write below would bring another notice.
    H_DATABASE_bRegisterForDataWithConditions(kKey, kBoxA, TRUE, FALSE, FALSE);
    H_DATABASE_bUpdateValueU32(kKey, 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(kKey, 1, P_NORMAL);
    EXPECT_EQ(drain(kBoxA).size(), 1u) << "one subscription, changes only";
}

TEST_F(Database, PlaceholderIsInvisibleAndKeepsItsSubscriptions) {
    H_DATABASE_bRegisterForDataWithConditions(kKey, kBoxA, TRUE, FALSE, FALSE);
    U32 v = 77;
    BOOLEAN bValid = TRUE;
    // The output value stays at 77, while the validity flag is cleared.
    EXPECT_FALSE(H_DATABASE_bFetchU32(kKey, &v, &bValid));
    EXPECT_EQ(v, 77u);
    EXPECT_FALSE(bValid);
    H_DATABASE_vUnregisterMailbox(kKey, kBoxA);  // no effect on a placeholder
    // Even the weakest writer can fill a placeholder. The notice proves that the earlier attempt
    // to unregister left the subscription alone.
    H_DATABASE_bUpdateValueU32(kKey, 3, P_UNOWNED);
    EXPECT_EQ(drain(kBoxA).size(), 1u);

    // The key now has a value, so unregistering takes effect.
    H_DATABASE_vUnregisterMailbox(kKey, kBoxA);
    H_DATABASE_bUpdateValueU32(kKey, 4, P_UNOWNED);
    EXPECT_TRUE(drain(kBoxA).empty());
}

TEST_F(Database, RelinquishedValueStillFetchesValidUntilItsTimeOut) {
    H_DATABASE_bUpdateValueU32(kKey, 8, P_HIGHEST);
    H_DATABASE_vRelinquishOwnership(kKey);
    U32 v = 0;
    BOOLEAN bValid = FALSE;
    // Unlike the notice sent on relinquishing, which says invalid, a fetch goes on reporting the
    // value as valid.
    ASSERT_TRUE(H_DATABASE_bFetchU32(kKey, &v, &bValid));
    EXPECT_EQ(v, 8u);
    EXPECT_TRUE(bValid);
    EXPECT_FALSE(H_DATABASE_bUpdateValueU32(kKey, 9, P_DEFAULT_SETTING)) << "any writer is accepted";
}

TEST_F(Database, RelinquishingAMissingKeyIsFatal) {
    H_DATABASE_bRegisterForDataWithConditions(kKey, kBoxA, TRUE, FALSE, FALSE);
    // kKey has only a subscription here, and such a placeholder counts as missing just like a key
    // never named. Either way the process ends with code 10.
    for (FOURCHARID key : {FCC("IABS"), kKey}) {
        EXPECT_EXIT(H_DATABASE_vRelinquishOwnership(key), ::testing::ExitedWithCode(10), "");
    }
}

TEST_F(Database, DeletedKeyIsHiddenAndComesBackWithItsSubscriptions) {
    H_DATABASE_bUpdateValueU32(kKey, 1, P_HIGHEST);
    H_DATABASE_bRegisterForDataWithConditions(kKey, kBoxA, FALSE, FALSE, TRUE);
    // Hides the value from fetches and from iteration but leaves the subscription in place.
    H_DATABASE_vDeleteEntry(kKey);
    EXPECT_FALSE(H_DATABASE_bFetchU32(kKey, nullptr));
    MULTI_FETCH_CONTROL_STRUCTURE it = {};
    it.cMatch = 'S';
    EXPECT_FALSE(H_DATABASE_bFetchNextBeginningWith(&it));

    // Accepted from P_UNOWNED although the deleted value had P_HIGHEST: the old priority does not
    // outlive the deletion.
    EXPECT_FALSE(H_DATABASE_bUpdateValueU32(kKey, 2, P_UNOWNED));
    U32 v = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(kKey, &v));
    EXPECT_EQ(v, 2u);
    EXPECT_EQ(drain(kBoxA).size(), 1u);
}

TEST_F(Database, IterationVisitsEveryKeyOfTheLetterOnce) {
    MULTI_FETCH_CONTROL_STRUCTURE it = {};
    it.cMatch = 's';
    H_DATABASE_bUpdateValueU32(kKey, 1, P_NORMAL);
    // The match is case-sensitive, so 's' does not find the key. A failed first call leaves the
    // structure unstarted.
    EXPECT_FALSE(H_DATABASE_bFetchNextBeginningWith(&it));
    EXPECT_FALSE(it.__bNotFirst);

    // Enough keys that buckets hold chains.
    std::set<FOURCHARID> want;
    // Makes 1296 keys for 'S' and as many for 'I'. The 'I' keys must not turn up in the walk over
    // 'S'.
    for (int i = 0; i < 36 * 36; i++) {
        const char* d = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        FOURCHARID s = MAKE_FOURCHARID('S', 'X', d[i / 36], d[i % 36]);
        H_DATABASE_bUpdateValueU32(s, (U32)i, P_NORMAL);
        H_DATABASE_bUpdateValueU32(MAKE_FOURCHARID('I', 'X', d[i / 36], d[i % 36]), 0, P_NORMAL);
        want.insert(s);
    }
    want.insert(kKey);
    // Begins with the right letter but has no value, so it is not among the wanted keys.
    H_DATABASE_bRegisterForDataWithConditions(FCC("SPLH"), kBoxA, TRUE, TRUE, TRUE);  // placeholder

    // A multiset keeps repeats. Comparing as sets finds missing or foreign keys, and comparing the
    // sizes then finds a key visited twice.
    std::multiset<FOURCHARID> seen;
    it = {};
    it.cMatch = 'S';
    while (H_DATABASE_bFetchNextBeginningWith(&it)) {
        seen.insert(it.id);
        EXPECT_TRUE(it.bValid);
    }
    EXPECT_EQ(std::set<FOURCHARID>(seen.begin(), seen.end()), want);
    EXPECT_EQ(seen.size(), want.size());
    EXPECT_FALSE(H_DATABASE_bFetchNextBeginningWith(&it)) << "stays at the end";
}

TEST_F(Database, SweepMarksExpiredValuesOnceAndKeepsThem) {
    // Time stamps are whole seconds of the calendar clock: start just after a second begins, so
    // that the first sweep cannot already see the value as two seconds old.
    tessix_test::TestClock clock;
    // Steps by single milliseconds, so the loop ends exactly where a new second begins.
    for (const time_t t0 = L_CLOCK_tGetWallTime(); L_CLOCK_tGetWallTime() == t0;) clock.advance(1);
    H_DATABASE_bUpdateEverythingU32(kKey, 5, P_HIGHEST, D_UNKNOWN, nullptr, 2);
    H_DATABASE_bUpdateValueU32(FCC("SFOR"), 1, P_HIGHEST);  // never expires
    // Asks for invalidity only, so the write above could not have caused a notice in any case.
    H_DATABASE_bRegisterForDataWithConditions(kKey, kBoxA, FALSE, TRUE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SFOR"), kBoxA, TRUE, TRUE, TRUE);
    H_DATABASE_vSendAllInvalidData();
    EXPECT_TRUE(drain(kBoxA).empty());
    // Written at the start of second S, the value is read at S+1.999, which counts as S+1 and an
    // age of one. One millisecond later the age is two, and an age equal to the time-out is
    // expired.
    clock.advance(1999);
    H_DATABASE_vSendAllInvalidData();
    EXPECT_TRUE(drain(kBoxA).empty()) << "not two seconds old yet";
    clock.advance(1);
    H_DATABASE_vSendAllInvalidData();
    // The second sweep must find the value already marked and send nothing more.
    H_DATABASE_vSendAllInvalidData();
    auto n = drain(kBoxA);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].key, kKey);
    EXPECT_EQ(n[0].value, 5u);
    EXPECT_FALSE(n[0].bValid);
    // The expired value no longer defends its P_HIGHEST, so the weakest writer succeeds.
    EXPECT_FALSE(H_DATABASE_bUpdateValueU32(kKey, 6, P_UNOWNED));
}

TEST_F(Database, ReadOrSetDefaultReturnsStoredValueOrCreatesSilently) {
    H_DATABASE_bUpdateEverythingU32(kKey, 3, P_NORMAL, D_UNKNOWN, nullptr, 100);
    H_DATABASE_bRegisterForDataWithConditions(kKey, kBoxA, TRUE, TRUE, TRUE);
    DB_DATA_TYPE v = DB_dbFromU32(9);
    DB_ATTRIBUTES a = attrs(D_DEPTH, 0);
    // The value argument works both ways: it brings the default 9 and comes back as the stored 3.
    // The attributes overwrite the stored ones, here even a time-out of 100 by 0.
    H_DATABASE_vReadOrSetDefault(kKey, &v, P_DEFAULT_SETTING, &a);
    EXPECT_EQ(v.u32Val, 3u);
    DB_ATTRIBUTES got = {};
    H_DATABASE_bFetchU32(kKey, nullptr, nullptr, &got);
    EXPECT_EQ(got.DataType, D_DEPTH);
    EXPECT_EQ(got.u32TimeOut, 0u) << "all three attributes are replaced";

    const FOURCHARID fresh = FCC("SNEW");
    // Subscribing first makes the key a placeholder, which the call below must treat as absent and
    // fill with the default.
    H_DATABASE_bRegisterForDataWithConditions(fresh, kBoxB, TRUE, FALSE, FALSE);
    v = DB_dbFromU32(4);
    a = attrs(D_SPEED, DB_NO_TIMEOUT);
    H_DATABASE_vReadOrSetDefault(fresh, &v, P_DEFAULT_SETTING, &a);
    U32 u = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(fresh, &u));
    EXPECT_EQ(u, 4u);
    EXPECT_TRUE(drain(kBoxA).empty());
    // The key went from nothing to 4, yet its subscriber has not been told so far.
    EXPECT_TRUE(drain(kBoxB).empty());
    // The pending change reaches the subscriber with the next call, even a refused one.
    EXPECT_TRUE(H_DATABASE_bUpdateValueU32(fresh, 5, P_UNOWNED));
    EXPECT_EQ(drain(kBoxB).size(), 1u);
}

TEST_F(Database, SendAllOperationsReportCurrentValues) {
    H_DATABASE_bUpdateValueU32(FCC("SAAA"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SBBB"), 2, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("CCCC"), 3, P_NORMAL);
    // Wants invalidity only and still gets its current value, so the send-all call goes by
    // subscription and not by the wanted events.
    H_DATABASE_bRegisterForDataWithConditions(FCC("SAAA"), kBoxA, FALSE, TRUE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("CCCC"), kBoxA, TRUE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SPLH"), kBoxA, TRUE, TRUE, TRUE);
    H_DATABASE_vSendMailboxAllRegisteredItems(kBoxA);
    std::set<FOURCHARID> keys;
    for (const Notice& n : drain(kBoxA)) keys.insert(n.key);
    EXPECT_EQ(keys, (std::set<FOURCHARID>{FCC("SAAA"), FCC("CCCC")}));

    // The mailbox named here has no subscriptions at all; this call sends to it regardless. The
    // placeholder SPLH is left out, which makes two keys for 'S'.
    H_DATABASE_vSendMailboxAllItemsBeginningWith('S', kBoxB);
    EXPECT_EQ(drain(kBoxB).size(), 2u);
    // A letter of 0 matches every key that has a value, so CCCC is added.
    H_DATABASE_vSendMailboxAllItemsBeginningWith(0, kBoxB);
    EXPECT_EQ(drain(kBoxB).size(), 3u);
}

TEST_F(Database, ValueSlotHoldsAWholePointer) {
    int a = 0, b = 0;
    H_DATABASE_bUpdateValueVoidPointer(kKey, &a, P_NORMAL);
    H_DATABASE_bRegisterForDataWithConditions(kKey, kBoxA, TRUE, FALSE, FALSE);
    void* p = nullptr;
    ASSERT_TRUE(H_DATABASE_bFetchVoidPointer(kKey, &p));
    EXPECT_EQ(p, &a);
    // A pointer differing only above bit 31 is a change.
    H_DATABASE_bUpdateValueVoidPointer(kKey, reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(&b)),
                                       P_NORMAL);
    EXPECT_EQ(drain(kBoxA).size(), 1u);
    if (sizeof(void*) > 4) {
        // Sets bit 40 so that the pointer and the number 5 share the same low 32 bits. A
        // comparison of just those bits would take the later write of 5 for no change.
        uintptr_t high = (uintptr_t)1 << 40;
        H_DATABASE_bUpdateValueVoidPointer(kKey, reinterpret_cast<void*>(high | 5), P_NORMAL);
        EXPECT_EQ(drain(kBoxA).size(), 1u);
        EXPECT_FALSE(H_DATABASE_bUpdateValueU32(kKey, 5, P_NORMAL));
        EXPECT_EQ(drain(kBoxA).size(), 1u) << "the number 5 differs from a pointer with 5 in its low word";
    }
}

TEST_F(Database, TypedFetches) {
    // One key is rewritten as different types; a fetch reads the slot as the type it is asked for.
    H_DATABASE_bUpdateValueS32(kKey, -2, P_NORMAL);
    S32 s = 0;
    H_DATABASE_bFetchS32(kKey, &s);
    EXPECT_EQ(s, -2);
    H_DATABASE_bUpdateValueFloat(kKey, 1.5f, P_NORMAL);
    float f = 0;
    H_DATABASE_bFetchFloat(kKey, &f);
    EXPECT_EQ(f, 1.5f);
    // Fetching as boolean cuts 0x1FF down to 0xFF, so the result can be nonzero without being
    // equal to TRUE.
    H_DATABASE_bUpdateValueU32(kKey, 0x1FF, P_NORMAL);
    BOOLEAN b = 0;
    H_DATABASE_bFetchBoolean(kKey, &b);
    EXPECT_EQ(b, 0xFF) << "the low byte";
    // Writing a boolean normalises it, so 7 is stored as 1.
    H_DATABASE_bUpdateValueBoolean(kKey, 7, P_NORMAL);
    U32 u = 0;
    H_DATABASE_bFetchU32(kKey, &u);
    EXPECT_EQ(u, 1u);
    b = 42;
    // A missing key leaves the caller's 42 untouched, so a preset default survives a failed fetch.
    EXPECT_FALSE(H_DATABASE_bFetchBoolean(FCC("INON"), &b));
    EXPECT_EQ(b, 42);
}

TEST_F(Database, CallerHoldingTheDatabaseMutexMayCallTheStore) {
    tessix_test::vRunAsTask(tessix_test::kTestTasks[0], [] {
        // The store locks the same mutex inside its calls, so the lock has to nest for its owner.
        // The unlock succeeding afterwards shows that the inner calls released only what they took
        // themselves.
        ASSERT_EQ(L_MUTEX_LockWait(RES_DATABASE), lsSUCCESS);
        EXPECT_FALSE(H_DATABASE_bUpdateValueU32(kKey, 1, P_NORMAL));
        EXPECT_TRUE(H_DATABASE_bFetchU32(kKey, nullptr));
        EXPECT_EQ(L_MUTEX_Unlock(RES_DATABASE), lsSUCCESS);
    });
}

TEST_F(Database, HoldKeepsOtherTasksOutUntilItEnds) {
    // Tried from a plain thread of its own lock identity: starting a task from inside a task that
    // holds the database is not what this test is about.
    auto othersLocked = [] {
        BOOLEAN taken = FALSE;
        std::thread other([&] {
            // Tries without waiting. The helper returns TRUE when the mutex was free for another
            // thread, and frees it again so that the check leaves no trace.
            taken = L_MUTEX_Lock(RES_DATABASE) == lsSUCCESS;
            if (taken) L_MUTEX_Unlock(RES_DATABASE);
        });
        other.join();
        return taken;
    };
    H_DATABASE_bRegisterForDataWithConditions(kKey, kBoxA, TRUE, FALSE, FALSE);
    tessix_test::vRunAsTask(tessix_test::kTestTasks[0], [&] {
        {
            H_DATABASE_Hold hold;
            {
                // Its end must only undo its own level; releasing the mutex outright would let
                // other tasks in while the outer hold still runs.
                H_DATABASE_Hold nested;
                EXPECT_FALSE(H_DATABASE_bUpdateEverythingU32(kKey, 5, P_NORMAL, D_UNKNOWN, nullptr, 4));
            }
            U32 v = 0;
            EXPECT_TRUE(H_DATABASE_bFetchU32(kKey, &v));
            EXPECT_EQ(v, 5u);
            EXPECT_FALSE(othersLocked()) << "the nested hold ended, the outer one still counts";
        }
        EXPECT_TRUE(othersLocked());
    });
    const auto n = drain(kBoxA);
    // A single notice with the final value, read after the task has finished.
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].value, 5u);
}

TEST_F(Database, WritersInOtherTasksWaitForTheLock) {
    // Two tasks writing the same key concurrently: every notice arrives, in write order per task.
    H_DATABASE_bRegisterForDataWithConditions(kKey, kBoxA, FALSE, FALSE, TRUE);
    // Stays below 0x10000 so that the low 16 bits hold the running number and the bits above tell
    // the writer.
    constexpr U32 kWrites = 2000;
    {
        tessix_test::TaskRunner t1(tessix_test::kTestTasks[0], [] {
            for (U32 i = 0; i < kWrites; i++) H_DATABASE_bUpdateValueU32(kKey, i, P_NORMAL);
        });
        tessix_test::TaskRunner t2(tessix_test::kTestTasks[1], [] {
            for (U32 i = 0; i < kWrites; i++) H_DATABASE_bUpdateValueU32(kKey, 0x10000 + i, P_NORMAL);
        });
    }
    // Both runners have gone out of scope by now, and the count below depends on their tasks
    // having finished all writes.
    auto n = drain(kBoxA);
    ASSERT_EQ(n.size(), 2 * kWrites);
    U32 next[2] = {0, 0};
    for (const Notice& x : n) {
        // For example 0x10005 is write 5 of the second task.
        U32 who = x.value >> 16;
        // The two tasks may interleave in any way, so each has its own counter; a lost, repeated
        // or swapped notice breaks the sequence of its writer.
        EXPECT_EQ(x.value & 0xFFFF, next[who]++);
    }
}

}  // namespace
