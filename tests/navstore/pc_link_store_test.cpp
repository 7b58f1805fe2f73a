// The whole store over the PC link: "e" sends it by XMODEM, "E" takes it back and replaces the
// store only when the transfer completes.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "nav_store_fixture.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "storage/t_pcc.h"
#include "storage/u_ccittcrc.h"

using namespace tessix_test;

namespace {

constexpr U8 STX = 0x02, EOT = 0x04, ACK = 0x06, NAK = 0x15, CAN = 0x18;

int take() {
    U8 b = 0;
    return L_QUEUE_GetWaitTicks(Q_TRANSMIT_UART2, &b, 20000) == 0 ? (int)b : -1;
}

void put(U8 b) {
    const U16 e = b;
    L_QUEUE_PutWait(Q_RECEIVE_UART2, &e);
}

std::string takeReply() {
    std::string s;
    for (int i = 0; i < 6; i++) s += (char)take();
    return s;
}

// The PC receiving: the blocks' data, empty after a fault. With cancelAt, the PC cancels (two
// CAN) in place of acknowledging that block, and returns what came before it.
std::vector<U8> receive(size_t cancelAt = 0) {
    std::vector<U8> data;
    put('C');
    for (U8 number = 1;; number++) {
        const int start = take();
        if (start == EOT) break;
        if (start != STX) return {};
        std::vector<U8> b;
        for (int i = 0; i < 1028; i++) b.push_back((U8)take());
        const U16 crc = ccittcrc_Update(b.data() + 2, 1024, 0);
        if (b[0] != number || b[1026] != (U8)(crc >> 8) || b[1027] != (U8)crc) return {};
        if (number == cancelAt) {
            put(CAN);
            put(CAN);
            return data;
        }
        data.insert(data.end(), b.begin() + 2, b.begin() + 1026);
        put(ACK);
    }
    put(NAK);
    if (take() != EOT) return {};
    put(ACK);
    return data;
}

// The PC sending the blocks, or only the first ones and then CAN.
bool send(const std::vector<U8>& data, size_t blocks) {
    if (take() != 'C') return false;
    U8 number = 1;
    for (size_t at = 0; at < data.size() && blocks > 0; at += 1024, number++, blocks--) {
        std::vector<U8> d(1024, 0x1A);
        std::copy(data.begin() + at, data.begin() + std::min(data.size(), at + 1024), d.begin());
        const U16 crc = ccittcrc_Update(d.data(), 1024, 0);
        put(STX);
        put(number);
        put((U8)(255 - number));
        for (U8 b : d) put(b);
        put((U8)(crc >> 8));
        put((U8)crc);
        if (take() != ACK) return false;
    }
    if (blocks == 0) {
        put(CAN);
        put(CAN);
        return true;
    }
    put(EOT);
    if (take() != NAK) return false;
    put(EOT);
    return take() == ACK;
}

class PcLinkStore : public navtest::NavTree {
protected:
    void SetUp() override {
        NavTree::SetUp();
        T_PCC_vResetForTest();
        L_QUEUE_Purge(Q_TRANSMIT_UART2);
        L_QUEUE_Purge(Q_RECEIVE_UART2);
    }
    void TearDown() override {
        T_PCC_vResetForTest();
        NavTree::TearDown();
    }
    static std::multiset<std::string> names() {
        std::multiset<std::string> out;
        for (U16 i = 0; i < 3000; i++)
            if (const WAYPOINT* w = T_NAV_pGetWaypoint(i))
                if (w->u8Status == WPT_STATUS_WAYPOINT)
                    out.insert(std::string(w->sName, strnlen(w->sName, 12)));
        return out;
    }
    // The request through the link on one task, the PC's side on another.
    static void exchange(const char* request, const std::function<void()>& pc,
                         TASK linkTask = kTestTasks[0]) {
        TaskRunner peer(kTestTasks[1], pc);
        TaskRunner link(linkTask, [request] {
            for (const char* p = request; *p; p++) T_PCC_bHandleRX((U8)*p);
        });
        link.Join();
        peer.Join();
    }
};

TEST_F(PcLinkStore, StoreGoesOutAndComesBack) {
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    navtest::newWaypoint(root, 1000, "PIKE");
    navtest::newWaypoint(root, 2000, "CARP");
    const std::multiset<std::string> before = names();
    ASSERT_EQ(before.count("PIKE"), 1u);

    std::vector<U8> stream;
    std::string reply;
    exchange("#e\r", [&] {
        reply = takeReply();
        stream = receive();
    });
    EXPECT_EQ(reply, "#ACK\n\r");
    ASSERT_FALSE(stream.empty());

    // A transfer cut off by the PC keeps the store.
    bool sent = false;
    exchange("#E\r", [&] {
        reply = takeReply();
        sent = send(stream, 1);
    });
    EXPECT_TRUE(sent);
    EXPECT_EQ(names(), before);

    T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
    ASSERT_EQ(names().count("PIKE"), 0u);
    exchange("#E\r", [&] {
        reply = takeReply();
        sent = send(stream, 1000);
    });
    EXPECT_EQ(reply, "#ACK\n\r");
    EXPECT_TRUE(sent);
    EXPECT_EQ(names(), before);
}

// A send the PC cancels before the end leaves neither the stream open nor the store locked: another
// task sends the whole store afterwards, the same bytes as before.
TEST_F(PcLinkStore, CancelledSendReleasesTheStore) {
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    navtest::newWaypoint(root, 1000, "PIKE");
    navtest::newWaypoint(root, 2000, "CARP");
    for (const char* request : {"#e\r", "#g\r"}) {
        SCOPED_TRACE(request);
        std::vector<U8> whole, cut, again;
        std::string reply;
        exchange(request, [&] {
            reply = takeReply();
            whole = receive();
        });
        ASSERT_EQ(reply, "#ACK\n\r");
        ASSERT_FALSE(whole.empty());
        exchange(request, [&] {
            reply = takeReply();
            cut = receive(1);
        });
        EXPECT_EQ(reply, "#ACK\n\r");
        EXPECT_TRUE(cut.empty());
        EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_NAV_DATA), 0);
        exchange(
            request,
            [&] {
                reply = takeReply();
                again = receive();
            },
            kTestTasks[2]);
        EXPECT_EQ(reply, "#ACK\n\r");
        EXPECT_EQ(again, whole);
    }
}

}  // namespace
