// The PC link's building blocks against plain references measured in the same run:
// - XMODEM: 256 KB over port 2's pseudo-terminal (driver, UART task, queues) with a PC on the far
//   end, sent by the unit (as "e" sends the store) and received by it (as "E" and "B"), against a
//   plain copy of the same bytes through the same path in the same direction (vs_plain_copy:
//   XMODEM time over copy time; blocks, CRCs and the wait for each answer add it). The PC's side
//   runs in a thread whose every wait is bounded: when it gives up it cancels, so the unit's side
//   ends at once instead of waiting out its time-outs;
// - AES-128 block encryption against OpenSSL's (EVP, ECB without padding) on 1 MB
//   (vs_openssl: our time over OpenSSL's);
// - the table-driven 16-bit CRC against a bitwise loop of the same polynomial on 1 MB
//   (vs_bitwise: table time over loop time).

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "base/u_crc16.h"
#include "platform/dd_uart.h"
#include "sensors/t_uart.h"
#include "serial_path.h"
#include "storage/u_aes.h"
#include "storage/u_ccittcrc.h"
#include "storage/u_xmodem.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<U8> randomBytes(size_t n) {
    std::mt19937 rng(122);
    std::vector<U8> v(n);
    for (U8& b : v) b = (U8)rng();
    return v;
}

constexpr int kPeerWaitMs = 10000;
constexpr U8 kStx = 0x02, kEot = 0x04, kAck = 0x06, kNak = 0x15, kCan = 0x18;

// Reads exactly n bytes, each wait bounded; false on silence or a closed port.
bool readFull(int fd, U8* out, size_t n) {
    size_t got = 0;
    while (got < n) {
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, kPeerWaitMs) <= 0) return false;
        const ssize_t r = read(fd, out + got, n - got);
        if (r <= 0) return false;
        got += (size_t)r;
    }
    return true;
}

bool writeFull(int fd, const U8* p, size_t n) {
    while (n > 0) {
        struct pollfd w = {fd, POLLOUT, 0};
        if (poll(&w, 1, kPeerWaitMs) <= 0) return false;
        const ssize_t r = write(fd, p, n);
        if (r <= 0) return false;
        p += r;
        n -= (size_t)r;
    }
    return true;
}

// The PC gives up: the unit's side ends on the two CAN at once.
void cancel(int fd) {
    const U8 can[2] = {kCan, kCan};
    writeFull(fd, can, sizeof can);
}

// The PC receiving as rx -c does: "C", an ACK per good block, NAK to the first EOT and ACK to the
// second. The data bytes received (pad included), 0 after a fault.
size_t receiveOnPeer(int fd) {
    const U8 c = 'C', ack = kAck, nak = kNak;
    size_t data = 0;
    bool ok = writeFull(fd, &c, 1);
    for (U8 number = 1; ok; number++) {
        U8 start = 0;
        if (!readFull(fd, &start, 1)) break;
        if (start == kEot) {
            U8 eot = 0;
            ok = writeFull(fd, &nak, 1) && readFull(fd, &eot, 1) && eot == kEot && writeFull(fd, &ack, 1);
            return ok ? data : 0;
        }
        U8 block[1028];
        ok = start == kStx && readFull(fd, block, sizeof block) && block[0] == number;
        if (ok) {
            const U16 crc = ccittcrc_Update(block + 2, 1024, 0);
            ok = block[1026] == (U8)(crc >> 8) && block[1027] == (U8)crc && writeFull(fd, &ack, 1);
        }
        data += 1024;
    }
    cancel(fd);
    return 0;
}

// The PC sending as sx -k does: STX blocks after the "C", EOT at the end. False after a fault.
bool sendFromPeer(int fd, const std::vector<U8>& data) {
    U8 b = 0;
    bool ok = readFull(fd, &b, 1) && b == 'C';
    U8 number = 1;
    for (size_t at = 0; ok && at < data.size(); at += 1024, number++) {
        U8 block[1029];
        block[0] = kStx;
        block[1] = number;
        block[2] = (U8)(255 - number);
        const size_t n = std::min<size_t>(1024, data.size() - at);
        memcpy(block + 3, data.data() + at, n);
        memset(block + 3 + n, 0x1A, 1024 - n);
        const U16 crc = ccittcrc_Update(block + 3, 1024, 0);
        block[1027] = (U8)(crc >> 8);
        block[1028] = (U8)crc;
        // The receiver's "C" may come again before the first block is there.
        ok = writeFull(fd, block, sizeof block);
        while (ok && (ok = readFull(fd, &b, 1)) && b == 'C') {
        }
        ok = ok && b == kAck;
    }
    const U8 eot = kEot;
    ok = ok && writeFull(fd, &eot, 1) && readFull(fd, &b, 1);
    if (ok && b == kNak) ok = writeFull(fd, &eot, 1) && readFull(fd, &b, 1);
    ok = ok && b == kAck;
    if (!ok) cancel(fd);
    return ok;
}

// Arg 0: the unit sends; 1: the unit receives.
void BM_XmodemOverPty(benchmark::State& state) {
    const bool unitSends = state.range(0) == 0;
    const int fd = bench::serialPeer(2);
    const std::vector<U8> data = randomBytes(256 * 1024);
    std::vector<U8> back(data.size() + 1024);
    double xmodem = 0, plain = 0;
    for (auto _ : state) {
        // XMODEM through the unit's path.
        bool peerOk = false;
        BOOLEAN unitOk = FALSE;
        const auto t0 = Clock::now();
        std::thread peer(
            [&] { peerOk = unitSends ? receiveOnPeer(fd) == data.size() : sendFromPeer(fd, data); });
        bench::run(true, [&] {
            if (unitSends) {
                unitOk =
                    U_XMODEM_bTransmit(2, const_cast<U8*>(data.data()), (S32)data.size(), nullptr, nullptr);
            } else {
                S32 size = (S32)back.size();
                unitOk = U_XMODEM_bReceive(2, back.data(), &size, nullptr, nullptr) &&
                         size == (S32)data.size() && std::equal(data.begin(), data.end(), back.begin());
            }
        });
        peer.join();
        const auto t1 = Clock::now();
        if (!unitOk || !peerOk) {
            state.SkipWithError("XMODEM transfer failed");
            break;
        }
        // The same bytes copied through the same path the same way.
        bool copied = false;
        const auto t2 = Clock::now();
        if (unitSends) {
            std::thread reader([&] { copied = readFull(fd, back.data(), data.size()); });
            // In pieces the driver's transmit queue holds: what it cannot take is dropped, as on a
            // wire nobody reads.
            bench::run(true, [&] {
                for (size_t at = 0; at < data.size(); at += DD_UART_TX_QUEUE_SIZE) {
                    U_UART_bTransmitData(2, data.data() + at,
                                         (S32)std::min<size_t>(DD_UART_TX_QUEUE_SIZE, data.size() - at));
                    while (L_QUEUE_Inquire(Q_TRANSMIT_UART2) > 0 || DD_UART_u32FetchTxCount(2) > 0)
                        sched_yield();
                }
            });
            reader.join();
        } else {
            // In binary mode, as the transfer: random bytes are no lines to wait for.
            T_UART_vSetBinary(2, TRUE);
            std::thread writer([&] { writeFull(fd, data.data(), data.size()); });
            bench::run(true, [&] {
                size_t got = 0;
                U16 element;
                while (got < data.size() && L_QUEUE_GetWaitTicks(Q_RECEIVE_UART2, &element, kPeerWaitMs) == 0)
                    back[got++] = (U8)element;
                copied = got == data.size();
            });
            writer.join();
            T_UART_vSetBinary(2, FALSE);
        }
        const auto t3 = Clock::now();
        if (!copied) {
            state.SkipWithError("plain copy failed");
            break;
        }
        xmodem += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    if (xmodem > 0 && plain > 0) {
        const double mb = data.size() / 1e6 * state.iterations();
        state.counters["MB_per_s"] = mb / xmodem;
        state.counters["plain_MB_per_s"] = mb / plain;
        state.counters["vs_plain_copy"] = xmodem / plain;
    }
}
BENCHMARK(BM_XmodemOverPty)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AesVsOpenssl(benchmark::State& state) {
    const std::vector<U8> key = randomBytes(16);
    const std::vector<U8> plain = randomBytes(1 << 20);
    std::vector<U8> ours(plain.size()), theirs(plain.size() + 16);
    U32 rk[U_AES_MAX_ROUND_KEY_WORDS];
    const int nr = U_AES_nSetupEncrypt(rk, key.data(), 128);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key.data(), nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    double a = 0, b = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (size_t i = 0; i < plain.size(); i += 16)
            U_AES_vEncrypt(rk, nr, plain.data() + i, ours.data() + i);
        const auto t1 = Clock::now();
        int len = 0;
        EVP_EncryptUpdate(ctx, theirs.data(), &len, plain.data(), (int)plain.size());
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(ours.data());
        if (len != (int)plain.size() || !std::equal(ours.begin(), ours.end(), theirs.begin()))
            state.SkipWithError("results differ");
        a += std::chrono::duration<double>(t1 - t0).count();
        b += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    EVP_CIPHER_CTX_free(ctx);
    state.counters["MB_per_s"] = plain.size() / 1e6 * state.iterations() / a;
    state.counters["openssl_MB_per_s"] = plain.size() / 1e6 * state.iterations() / b;
    state.counters["vs_openssl"] = a / b;
}
BENCHMARK(BM_AesVsOpenssl)->UseManualTime()->Unit(benchmark::kMillisecond);

U16 bitwiseCrc(const U8* p, size_t n) {
    U16 crc = 0;
    for (size_t i = 0; i < n; i++) {
        crc ^= (U16)(p[i] << 8);
        for (int k = 0; k < 8; k++) crc = (crc & 0x8000) ? (U16)((crc << 1) ^ 0x1021) : (U16)(crc << 1);
    }
    return crc;
}

void BM_Crc16TableVsBitwise(benchmark::State& state) {
    const std::vector<U8> data = randomBytes(1 << 20);
    const U8 zeros[2] = {0, 0};
    double a = 0, b = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        U16 table = 0;
        for (size_t i = 0; i < data.size(); i += 65535)
            U_CRC16_vCrc16(&table, data.data() + i, (U16)std::min<size_t>(65535, data.size() - i), FALSE);
        U_CRC16_vCrc16(&table, zeros, 2, FALSE);
        const auto t1 = Clock::now();
        const U16 loop = bitwiseCrc(data.data(), data.size());
        const auto t2 = Clock::now();
        if (table != loop) state.SkipWithError("results differ");
        a += std::chrono::duration<double>(t1 - t0).count();
        b += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["MB_per_s"] = data.size() / 1e6 * state.iterations() / a;
    state.counters["bitwise_MB_per_s"] = data.size() / 1e6 * state.iterations() / b;
    state.counters["vs_bitwise"] = a / b;
}
BENCHMARK(BM_Crc16TableVsBitwise)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
