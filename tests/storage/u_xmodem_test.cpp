// XMODEM over the queues of channel 2 against a scripted peer task on the other side of the
// queues: block layout, padding, retries, mixed block sizes, the end of a transfer and its
// time-outs (on the test clock).

#include "storage/u_xmodem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "runtime/l_clock.h"
#include "runtime/l_queue.h"
#include "storage/u_ccittcrc.h"

using namespace tessix_test;

namespace {

constexpr U8 SOH = 0x01, STX = 0x02, EOT = 0x04, ACK = 0x06, NAK = 0x15, CAN = 0x18;
constexpr U32 kLong = 200000;  // longer than any time-out of the unit

// The peer's end of channel 2, used from the peer task.
struct Peer {
    // The next byte the unit sent, or -1 after ms of silence.
    static int take(U32 ms = kLong) {
        U8 b = 0;
        if (L_QUEUE_GetWaitTicks(Q_TRANSMIT_UART2, &b, ms) != 0) return -1;
        return b;
    }
    static std::vector<U8> takeN(size_t n) {
        std::vector<U8> v;
        while (v.size() < n) {
            const int b = take();
            if (b < 0) break;
            v.push_back((U8)b);
        }
        return v;
    }
    static void put(U8 b) {
        const U16 e = b;
        L_QUEUE_PutWait(Q_RECEIVE_UART2, &e);
    }
    static void put(const std::vector<U8>& bytes) {
        for (U8 b : bytes) put(b);
    }
    // A block on the wire with its CRC (the table-free CRC as the reference).
    static std::vector<U8> block(U8 start, U8 number, const std::vector<U8>& data) {
        std::vector<U8> v(3 + data.size());
        v[0] = start;
        v[1] = number;
        v[2] = (U8)(255 - number);
        std::copy(data.begin(), data.end(), v.begin() + 3);
        const U16 crc = ccittcrc_Update(data.data(), (U16)data.size(), 0);
        v.push_back((U8)(crc >> 8));
        v.push_back((U8)crc);
        return v;
    }
    // Reads one STX block after its start byte; its data, empty when the frame is wrong.
    static std::vector<U8> readBlockBody(U8 expected) {
        const std::vector<U8> v = takeN(1028);
        if (v.size() != 1028 || v[0] != expected || v[1] != (U8)(255 - expected)) return {};
        std::vector<U8> data(v.begin() + 2, v.begin() + 1026);
        const U16 crc = ccittcrc_Update(data.data(), 1024, 0);
        if (v[1026] != (U8)(crc >> 8) || v[1027] != (U8)crc) return {};
        return data;
    }
};

std::vector<U8> randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<U8> v(n);
    for (U8& b : v) b = (U8)rng();
    return v;
}

class XmodemTest : public ::testing::Test {
protected:
    void SetUp() override {
        vInitRuntime();
        L_QUEUE_Purge(Q_TRANSMIT_UART2);
        L_QUEUE_Purge(Q_RECEIVE_UART2);
    }
    // Runs the unit's side and the peer as two tasks and waits for both.
    void run(const std::function<void()>& unit, const std::function<void()>& peer) {
        TaskRunner p(kTestTasks[1], peer);
        TaskRunner u(kTestTasks[0], unit);
        u.Join();
        p.Join();
    }
};

// A receiving peer as rx is: "C", ACK to every good block, NAK to the first EOT, ACK to the second.
struct ReceivingPeer {
    std::vector<std::vector<U8>> blocks;
    bool framesOk = true;
    void operator()() {
        Peer::put('C');
        U8 expected = 1;
        for (;;) {
            const int start = Peer::take();
            if (start == EOT) break;
            if (start != STX) {
                framesOk = false;
                return;
            }
            std::vector<U8> data = Peer::readBlockBody(expected);
            if (data.empty()) {
                framesOk = false;
                return;
            }
            blocks.push_back(data);
            expected++;
            Peer::put(ACK);
        }
        Peer::put(NAK);
        framesOk = framesOk && Peer::take() == EOT;
        Peer::put(ACK);
    }
};

TEST_F(XmodemTest, SendsBufferInStxBlocksPaddedAtTheEnd) {
    const std::vector<U8> data = randomBytes(1500, 1);
    ReceivingPeer peer;
    BOOLEAN ok = FALSE;
    run([&] { ok = U_XMODEM_bTransmit(2, const_cast<U8*>(data.data()), 1500, nullptr, nullptr); },
        [&] { peer(); });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(peer.framesOk);
    ASSERT_EQ(peer.blocks.size(), 2u);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 1024, peer.blocks[0].begin()));
    EXPECT_TRUE(std::equal(data.begin() + 1024, data.end(), peer.blocks[1].begin()));
    EXPECT_EQ(std::count(peer.blocks[1].begin() + 476, peer.blocks[1].end(), 0x1A), 548);
}

TEST_F(XmodemTest, SizeZeroSendsOnePadBlock) {
    U8 buffer[1] = {0x55};
    ReceivingPeer peer;
    BOOLEAN ok = FALSE;
    run([&] { ok = U_XMODEM_bTransmit(2, buffer, 0, nullptr, nullptr); }, [&] { peer(); });
    EXPECT_TRUE(ok);
    ASSERT_EQ(peer.blocks.size(), 1u);
    EXPECT_EQ(peer.blocks[0], std::vector<U8>(1024, 0x1A));
}

struct Filler {
    std::vector<U8> data;
    size_t pos = 0;
    size_t piece = 1024;
    static U32 fill(U8* buffer, void* p) {
        Filler* f = static_cast<Filler*>(p);
        const size_t n = std::min(f->piece, f->data.size() - f->pos);
        std::copy(f->data.begin() + f->pos, f->data.begin() + f->pos + n, buffer);
        f->pos += n;
        return (U32)n;
    }
};

TEST_F(XmodemTest, SendsWhatTheCallbackFills) {
    Filler filler;
    filler.data = randomBytes(3000, 2);
    filler.piece = 700;  // each call one block, the rest padded
    std::vector<U8> buffer(1024);
    ReceivingPeer peer;
    BOOLEAN ok = FALSE;
    run([&] { ok = U_XMODEM_bTransmit(2, buffer.data(), 1024, Filler::fill, &filler); }, [&] { peer(); });
    EXPECT_TRUE(ok);
    ASSERT_EQ(peer.blocks.size(), 5u);
    for (size_t i = 0; i < 5; i++) {
        const size_t n = std::min<size_t>(700, 3000 - 700 * i);
        EXPECT_TRUE(
            std::equal(peer.blocks[i].begin(), peer.blocks[i].begin() + n, filler.data.begin() + 700 * i));
        EXPECT_EQ((size_t)std::count(peer.blocks[i].begin() + n, peer.blocks[i].end(), 0x1A), 1024 - n);
    }
}

TEST_F(XmodemTest, CallbackWithNothingSendsOnlyEot) {
    TestClock clock;
    Filler filler;  // empty
    std::vector<U8> buffer(1024);
    std::vector<int> seen;
    BOOLEAN ok = FALSE;
    run([&] { ok = U_XMODEM_bTransmit(2, buffer.data(), 1024, Filler::fill, &filler); },
        [&] {
            Peer::put('C');
            seen.push_back(Peer::take());
            Peer::put(ACK);
            seen.push_back(Peer::take(2000));
        });
    EXPECT_TRUE(ok);
    EXPECT_EQ(seen, (std::vector<int>{EOT, -1}));
}

// The end's answer as receivers give it: at once, after more than a second (rx waits for more
// before it acknowledges), after a stray byte; a receiver that never answers or cancels fails it.
// A receiver whose ACK was lost (rx flushes its terminal as it exits, which loses it on a
// pseudo-terminal) is gone, and its PC sends its next request: the sender stops waiting at that
// line, which it hands on whole, rather than sending EOT into it for ten gap time-outs.
TEST_F(XmodemTest, EndOfTransmissionAnswers) {
    const struct {
        const char* what;
        std::vector<int> answer;  // a byte, or -ms of silence, or -1: EOT again
        bool ok;
        std::string line;  // handed on after the end
    } cases[] = {
        {"ACK", {ACK}, true, ""},
        {"late ACK", {-1500, ACK}, true, ""},
        {"stray byte, then ACK", {'C', ACK}, true, ""},
        {"NAK, then ACK to the second EOT", {NAK, -1, ACK}, true, ""},
        {"silence", {}, false, ""},
        {"CAN", {CAN}, false, ""},
        {"a request instead of ACK", {'C', '#', 'T', '\r'}, false, "C#T\r"},
        {"a request after the second EOT", {-1, '#', 'T', '\n'}, false, "#T\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The EOTs a case's sender sent after its peer stopped reading are no part of the next.
        L_QUEUE_Purge(Q_TRANSMIT_UART2);
        L_QUEUE_Purge(Q_RECEIVE_UART2);
        TestClock clock;
        Filler filler;  // empty: "C", then EOT at once
        std::vector<U8> buffer(1024);
        BOOLEAN ok = !c.ok;
        int next = 0;
        run([&] { ok = U_XMODEM_bTransmit(2, buffer.data(), 1024, Filler::fill, &filler); },
            [&] {
                Peer::put('C');
                EXPECT_EQ(Peer::take(), EOT);
                for (int a : c.answer) {
                    if (a >= 0)
                        Peer::put((U8)a);
                    else if (a == -1)
                        EXPECT_EQ(Peer::take(), EOT);
                    else
                        L_CLOCK_Sleep((TICKS)-a);
                }
                // What the sender does next, once it has ended.
                next = Peer::take(20000);
            });
        EXPECT_EQ(ok, c.ok ? TRUE : FALSE);
        if (!c.line.empty()) EXPECT_EQ(next, -1) << "EOT sent on into the line";
        U16 kept[16];
        const U32 n = U_XMODEM_u32TakeLineAfterEnd(kept, 16);
        EXPECT_EQ(std::string(kept, kept + n), c.line);
        EXPECT_EQ(U_XMODEM_u32TakeLineAfterEnd(kept, 16), 0u) << "handed on once";
    }
}

TEST_F(XmodemTest, SenderGivesUpAfterTenAttempts) {
    TestClock clock;
    std::vector<U8> data = randomBytes(100, 3);
    int attempts = 0;
    bool sameBlock = true, cancelled = false;
    BOOLEAN ok = TRUE;
    run([&] { ok = U_XMODEM_bTransmit(2, data.data(), 100, nullptr, nullptr); },
        [&] {
            Peer::put('C');
            for (;;) {
                const int start = Peer::take(5000);
                if (start < 0) break;
                if (start == CAN) cancelled = true;
                if (start != STX) continue;
                sameBlock = sameBlock && !Peer::readBlockBody(1).empty();
                attempts++;
                Peer::put(NAK);
            }
        });
    EXPECT_FALSE(ok);
    EXPECT_EQ(attempts, 10);
    EXPECT_TRUE(sameBlock);
    EXPECT_TRUE(cancelled) << "the receiver is told";
}

TEST_F(XmodemTest, SenderStopsAtCan) {
    std::vector<U8> data = randomBytes(2048, 4);
    BOOLEAN ok = TRUE;
    int blocks = 0;
    run([&] { ok = U_XMODEM_bTransmit(2, data.data(), 2048, nullptr, nullptr); },
        [&] {
            Peer::put('C');
            if (Peer::take() == STX && !Peer::readBlockBody(1).empty()) blocks++;
            Peer::put(CAN);
            Peer::put(CAN);
        });
    EXPECT_FALSE(ok);
    EXPECT_EQ(blocks, 1);
}

TEST_F(XmodemTest, SenderWithoutReceiverTimesOut) {
    TestClock clock;
    std::vector<U8> data(10);
    BOOLEAN ok = TRUE;
    run([&] { ok = U_XMODEM_bTransmit(2, data.data(), 10, nullptr, nullptr); }, [] {});
    EXPECT_FALSE(ok);
    EXPECT_GE(TestClock::nowMs(), 120000u);
}

// A receiver that asks with NAK (checksum mode, as plain rx does) gets 128-byte SOH blocks with the
// 8-bit sum of their data, the last padded; each chunk of a callback goes in blocks of its own.
TEST_F(XmodemTest, ChecksumReceiverGetsSohBlocks) {
    for (bool callback : {false, true}) {
        SCOPED_TRACE(callback ? "callback" : "buffer");
        L_QUEUE_Purge(Q_TRANSMIT_UART2);
        L_QUEUE_Purge(Q_RECEIVE_UART2);
        const std::vector<U8> data = randomBytes(1500, 21);
        struct Chunks {
            const std::vector<U8>* data;
            size_t at = 0;
            static U32 fill(U8* out, void* p) {
                Chunks* c = static_cast<Chunks*>(p);
                const size_t n = std::min<size_t>(700, c->data->size() - c->at);
                std::copy(c->data->begin() + c->at, c->data->begin() + c->at + n, out);
                c->at += n;
                return (U32)n;
            }
        } chunks{&data};
        std::vector<U8> buffer(data);
        buffer.resize(2048);
        BOOLEAN ok = FALSE;
        std::vector<std::vector<U8>> got;
        bool framesOk = true;
        run(
            [&] {
                ok = callback ? U_XMODEM_bTransmit(2, buffer.data(), 1024, Chunks::fill, &chunks)
                              : U_XMODEM_bTransmit(2, buffer.data(), 1500, nullptr, nullptr);
            },
            [&] {
                Peer::put(NAK);
                for (U8 n = 1;; n++) {
                    const int start = Peer::take();
                    if (start == EOT) break;
                    const std::vector<U8> v = Peer::takeN(131);
                    U8 sum = 0;
                    for (size_t i = 2; i < 130 && v.size() == 131; i++) sum = (U8)(sum + v[i]);
                    if (start != SOH || v.size() != 131 || v[0] != n || v[1] != (U8)(255 - n) ||
                        v[130] != sum) {
                        framesOk = false;
                        return;
                    }
                    got.emplace_back(v.begin() + 2, v.begin() + 130);
                    Peer::put(ACK);
                }
                Peer::put(ACK);
            });
        EXPECT_TRUE(ok);
        EXPECT_TRUE(framesOk);
        // 1500 bytes: twelve blocks; in chunks of 700 and 100: six, then six, then one.
        ASSERT_EQ(got.size(), callback ? 13u : 12u);
        std::vector<U8> joined;
        for (const std::vector<U8>& b : got) joined.insert(joined.end(), b.begin(), b.end());
        std::vector<U8> want;
        if (callback) {
            for (size_t at = 0; at < data.size(); at += 700) {
                std::vector<U8> piece(data.begin() + at, data.begin() + std::min(data.size(), at + 700));
                piece.resize((piece.size() + 127) / 128 * 128, 0x1A);
                want.insert(want.end(), piece.begin(), piece.end());
            }
        } else {
            want = data;
            want.resize(12 * 128, 0x1A);
        }
        EXPECT_EQ(joined, want);
    }
}

// The sender sends a block again at once when it is refused, and after 10 s without an answer.
TEST_F(XmodemTest, SenderRepeatsAtNakAndAfterSilence) {
    TestClock clock;
    std::vector<U8> data = randomBytes(1024, 22);
    BOOLEAN ok = FALSE;
    std::vector<U64> sent;
    run([&] { ok = U_XMODEM_bTransmit(2, data.data(), 1024, nullptr, nullptr); },
        [&] {
            Peer::put('C');
            for (int i = 0; i < 3; i++) {
                if (Peer::take() != STX || Peer::readBlockBody(1) != data) return;
                sent.push_back(TestClock::nowMs());
                if (i == 0) Peer::put(NAK);  // then silence after the second
            }
            Peer::put(ACK);
            if (Peer::take() != EOT) return;
            Peer::put(ACK);
        });
    EXPECT_TRUE(ok);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_LT(sent[1] - sent[0], 1000u) << "at once after the NAK";
    EXPECT_GE(sent[2] - sent[1], 10000u) << "after 10 s of silence";
    EXPECT_LT(sent[2] - sent[1], 11000u);
}

// The receiving side.

struct Collector {
    std::vector<std::vector<U8>> blocks;
    int ends = 0;
    static void take(U32 count, U8* buffer, void* p) {
        Collector* c = static_cast<Collector*>(p);
        if (count == 0) {
            c->ends += buffer == nullptr;
            return;
        }
        c->blocks.emplace_back(buffer, buffer + count);
    }
};

// A sending peer's ending: EOT, NAK expected, EOT again, ACK expected.
bool sendEnd() {
    Peer::put(EOT);
    if (Peer::take() != NAK) return false;
    Peer::put(EOT);
    return Peer::take() == ACK;
}

TEST_F(XmodemTest, ReceivesMixedBlockSizes) {
    const std::vector<U8> a = randomBytes(128, 5), b = randomBytes(1024, 6), c = randomBytes(128, 7);
    std::vector<U8> buffer(4096);
    S32 size = 4096;
    BOOLEAN ok = FALSE;
    std::vector<int> answers;
    bool ended = false;
    run([&] { ok = U_XMODEM_bReceive(2, buffer.data(), &size, nullptr, nullptr); },
        [&] {
            if (Peer::take() != 'C') return;
            Peer::put(Peer::block(SOH, 1, a));
            answers.push_back(Peer::take());
            Peer::put(Peer::block(STX, 2, b));
            answers.push_back(Peer::take());
            Peer::put(Peer::block(SOH, 3, c));
            answers.push_back(Peer::take());
            ended = sendEnd();
        });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(ended);
    EXPECT_EQ(answers, (std::vector<int>{ACK, ACK, ACK}));
    ASSERT_EQ(size, 128 + 1024 + 128);
    std::vector<U8> all(a);
    all.insert(all.end(), b.begin(), b.end());
    all.insert(all.end(), c.begin(), c.end());
    EXPECT_TRUE(std::equal(all.begin(), all.end(), buffer.begin()));
}

TEST_F(XmodemTest, ReceivesThroughCallbackWithBadAndRepeatedBlocks) {
    const std::vector<U8> a = randomBytes(1024, 8), b = randomBytes(1024, 9);
    std::vector<U8> buffer(1024);
    S32 size = 1024;
    Collector collector;
    BOOLEAN ok = FALSE;
    std::vector<int> answers;
    bool ended = false;
    run([&] { ok = U_XMODEM_bReceive(2, buffer.data(), &size, Collector::take, &collector); },
        [&] {
            if (Peer::take() != 'C') return;
            std::vector<U8> bad = Peer::block(STX, 1, a);
            bad[100] ^= 1;  // CRC mismatch
            Peer::put(bad);
            answers.push_back(Peer::take());
            std::vector<U8> wrongComplement = Peer::block(STX, 1, a);
            wrongComplement[2] ^= 0xFF;
            Peer::put(wrongComplement);
            answers.push_back(Peer::take());
            Peer::put(Peer::block(STX, 1, a));
            answers.push_back(Peer::take());
            // Our ACK "lost": the same block again is acknowledged and dropped.
            Peer::put(Peer::block(STX, 1, a));
            answers.push_back(Peer::take());
            Peer::put(Peer::block(STX, 3, b));  // out of order
            answers.push_back(Peer::take());
            Peer::put(0x55);  // noise between blocks is ignored
            Peer::put(Peer::block(STX, 2, b));
            answers.push_back(Peer::take());
            ended = sendEnd();
        });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(ended);
    EXPECT_EQ(answers, (std::vector<int>{NAK, NAK, ACK, ACK, NAK, ACK}));
    ASSERT_EQ(collector.blocks.size(), 2u);
    EXPECT_EQ(collector.blocks[0], a);
    EXPECT_EQ(collector.blocks[1], b);
    EXPECT_EQ(collector.ends, 1);
    EXPECT_EQ(size, 1024);  // with a callback: the last block
}

// A block lost on the line: the receiver asks for it again after 10 s and takes it when it comes.
TEST_F(XmodemTest, ReceiverAsksAgainForALostBlock) {
    TestClock clock;
    const std::vector<U8> a = randomBytes(1024, 23), b = randomBytes(1024, 24);
    std::vector<U8> buffer(4096);
    S32 size = 4096;
    BOOLEAN ok = FALSE;
    std::vector<int> answers;
    U64 sentB = 0, asked = 0;
    bool ended = false;
    run([&] { ok = U_XMODEM_bReceive(2, buffer.data(), &size, nullptr, nullptr); },
        [&] {
            if (Peer::take() != 'C') return;
            Peer::put(Peer::block(STX, 1, a));
            answers.push_back(Peer::take());
            sentB = TestClock::nowMs();  // block 2 lost
            answers.push_back(Peer::take(20000));
            asked = TestClock::nowMs();
            std::vector<U8> half = Peer::block(STX, 2, b);
            half.resize(500);  // cut off in the middle: asked for again once the line is quiet
            Peer::put(half);
            answers.push_back(Peer::take(20000));
            Peer::put(Peer::block(STX, 2, b));
            answers.push_back(Peer::take());
            ended = sendEnd();
        });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(ended);
    EXPECT_EQ(answers, (std::vector<int>{ACK, NAK, NAK, ACK}));
    EXPECT_GE(asked - sentB, 10000u);
    ASSERT_EQ(size, 2048);
    EXPECT_TRUE(std::equal(a.begin(), a.end(), buffer.begin()));
    EXPECT_TRUE(std::equal(b.begin(), b.end(), buffer.begin() + 1024));
}

TEST_F(XmodemTest, EotFirstIsAnEmptyTransfer) {
    std::vector<U8> buffer(1024);
    S32 size = 1024;
    Collector collector;
    BOOLEAN ok = FALSE;
    bool ended = false;
    run([&] { ok = U_XMODEM_bReceive(2, buffer.data(), &size, Collector::take, &collector); },
        [&] {
            if (Peer::take() != 'C') return;
            ended = sendEnd();
        });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(ended);
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(collector.blocks.empty());
    EXPECT_EQ(collector.ends, 1);
}

// Endings that do not confirm the transfer fail it, with eight CAN bytes.
TEST_F(XmodemTest, UnconfirmedEndFails) {
    for (int variant = 0; variant < 2; variant++) {
        TestClock clock;
        L_QUEUE_Purge(Q_TRANSMIT_UART2);
        L_QUEUE_Purge(Q_RECEIVE_UART2);
        std::vector<U8> buffer(1024);
        S32 size = 1024;
        BOOLEAN ok = TRUE;
        std::vector<U8> tail;
        run([&] { ok = U_XMODEM_bReceive(2, buffer.data(), &size, nullptr, nullptr); },
            [&] {
                if (Peer::take() != 'C') return;
                Peer::put(Peer::block(SOH, 1, randomBytes(128, 10)));
                if (Peer::take() != ACK) return;
                Peer::put(EOT);
                if (Peer::take() != NAK) return;
                if (variant == 1) Peer::put(CAN);
                tail = Peer::takeN(8);
            });
        EXPECT_FALSE(ok) << variant;
        EXPECT_EQ(tail, std::vector<U8>(8, CAN)) << variant;
    }
}

TEST_F(XmodemTest, BlockLargerThanBufferAborts) {
    std::vector<U8> buffer(1000);
    S32 size = 1000;
    BOOLEAN ok = TRUE;
    std::vector<U8> answer;
    run([&] { ok = U_XMODEM_bReceive(2, buffer.data(), &size, nullptr, nullptr); },
        [&] {
            if (Peer::take() != 'C') return;
            Peer::put(STX);
            answer = Peer::takeN(8);
        });
    EXPECT_FALSE(ok);
    EXPECT_EQ(answer, std::vector<U8>(8, CAN));
    EXPECT_EQ(size, 0);
}

TEST_F(XmodemTest, ReceiverTimeOuts) {
    // Silence at the start: "C" about once a second until two minutes have passed.
    {
        TestClock clock;
        std::vector<U8> buffer(1024);
        S32 size = 1024;
        BOOLEAN ok = TRUE;
        int requests = 0;
        run([&] { ok = U_XMODEM_bReceive(2, buffer.data(), &size, nullptr, nullptr); },
            [&] {
                while (Peer::take(5000) == 'C') requests++;
            });
        EXPECT_FALSE(ok);
        EXPECT_GE(requests, 100);
        EXPECT_LE(requests, 121);
    }
    // Silence after a block: NAK after each 10 s of it, ten times, then CAN.
    {
        TestClock clock;
        L_QUEUE_Purge(Q_TRANSMIT_UART2);
        std::vector<U8> buffer(1024);
        S32 size = 1024;
        BOOLEAN ok = TRUE;
        U64 acked = 0;
        std::vector<U64> naks;
        std::vector<U8> tail;
        run([&] { ok = U_XMODEM_bReceive(2, buffer.data(), &size, nullptr, nullptr); },
            [&] {
                if (Peer::take() != 'C') return;
                Peer::put(Peer::block(SOH, 1, randomBytes(128, 11)));
                if (Peer::take() == ACK) acked = TestClock::nowMs();
                for (;;) {
                    const int b = Peer::take(20000);
                    if (b != NAK) {
                        if (b >= 0) tail.push_back((U8)b);
                        break;
                    }
                    naks.push_back(TestClock::nowMs());
                }
                const std::vector<U8> rest = Peer::takeN(7);
                tail.insert(tail.end(), rest.begin(), rest.end());
            });
        EXPECT_FALSE(ok);
        EXPECT_EQ(size, 128);
        ASSERT_EQ(naks.size(), 10u);
        for (size_t i = 0; i < naks.size(); i++) {
            EXPECT_GE(naks[i], acked + 10000 * (i + 1)) << i;
            EXPECT_LT(naks[i], acked + 10000 * (i + 1) + 1000) << i;
        }
        EXPECT_EQ(tail, std::vector<U8>(8, CAN));
    }
    // A double CAN at the start.
    {
        L_QUEUE_Purge(Q_TRANSMIT_UART2);
        std::vector<U8> buffer(1024);
        S32 size = 1024;
        BOOLEAN ok = TRUE;
        run([&] { ok = U_XMODEM_bReceive(2, buffer.data(), &size, nullptr, nullptr); },
            [&] {
                if (Peer::take() != 'C') return;
                Peer::put(CAN);
                Peer::put(CAN);
            });
        EXPECT_FALSE(ok);
    }
}

TEST_F(XmodemTest, ReceiverAbortsAfterTenRetries) {
    TestClock clock;
    std::vector<U8> buffer(1024);
    S32 size = 1024;
    BOOLEAN ok = TRUE;
    int naks = 0;
    std::vector<U8> tail;
    run([&] { ok = U_XMODEM_bReceive(2, buffer.data(), &size, nullptr, nullptr); },
        [&] {
            if (Peer::take() != 'C') return;
            std::vector<U8> bad = Peer::block(SOH, 1, randomBytes(128, 12));
            bad.back() ^= 1;
            for (;;) {
                Peer::put(bad);
                const int a = Peer::take();
                if (a != NAK) {
                    tail.push_back((U8)a);
                    break;
                }
                naks++;
            }
            const std::vector<U8> rest = Peer::takeN(7);
            tail.insert(tail.end(), rest.begin(), rest.end());
        });
    EXPECT_FALSE(ok);
    EXPECT_EQ(naks, 10);
    EXPECT_EQ(tail, std::vector<U8>(8, CAN));
}

}  // namespace
