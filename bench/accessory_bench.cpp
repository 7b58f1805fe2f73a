// The accessory protocols' JSON: reading a 4 KB message into its tree against the character
// checker's table walk alone over the same text (counter vs_checker); composing an anchor message
// into memory against snprintf of the same text from one format (counter vs_snprintf).

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>

#include <chrono>
#include <string>
#include <vector>

#include "accessory/u_JSON_decoder.h"
#include "accessory/u_bluetooth_anchor.h"

namespace {

// A device listing answer padded with further entries to 4 KB.
std::string message4k() {
    std::string s = R"({"apiver":2,"id":1234,"type":"vantleMsgRsp","method":"getDeviceInfo",)"
                    R"("result":"vantleResultSuccess","output":{"list":[)";
    // The size is tested before each entry, so the last one may run past 4000: with entries of
    // about 150 characters, the text ends somewhat above 4000 bytes.
    for (int i = 0; s.size() < 4000; i++) {
        char item[256];
        // The first entry gets no comma and later ones start with theirs, so the list never ends
        // in a comma. For i = 1 the address ends in 01, the version is 1001 and the battery 1.5.
        snprintf(item, sizeof item,
                 R"(%s{"designation":"vantleDesignationLeft","macAddress":"00:11:22:33:44:%02X","version":%d,)"
                 R"("connected":true,"battery":%d.5,"deviceName":"anchor \u00e9 %d"})",
                 i ? "," : "", i, 1000 + i, i % 100, i);
        s += item;
    }
    return s + "]}}";
}

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_AccessoryReadMessage(benchmark::State& state) {
    const std::string text = message4k();
    double tree = 0, walk = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        JSON_decoder root = new_JSON_decoder(text.c_str());
        // Taken before the tree is released, so the counter holds the building of the tree but not
        // its release.
        tree += seconds(t0);
        if (!root) state.SkipWithError("refused");
        JSON_decoder_done(root);
        t0 = std::chrono::steady_clock::now();
        // A new checker for each pass, its creation and its end timed with the walk.
        JSON_checker jc = new_JSON_checker(JSON_DECODER_DEPTH);
        for (unsigned char c : text) JSON_checker_char(jc, c, nullptr);
        benchmark::DoNotOptimize(JSON_checker_done(jc));
        walk += seconds(t0);
    }
    // The benchmark's own time spans both halves of the loop, so this byte rate covers reading and
    // walking together; only the counter separates them.
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
    // Both sums run over the same iterations, so their count cancels out: 30 ms against 10 ms
    // gives 3.
    state.counters["vs_checker"] = tree / walk;
}
BENCHMARK(BM_AccessoryReadMessage);

void BM_AccessoryComposeMessage(benchmark::State& state) {
    vantleMessage m;
    memset(&m, 0, sizeof m);
    m.u32ApiVer = 2;
    m.u32MsgId = 1234;
    m.eMsgType = vantleMsgRsp;
    m.eVantleMethod = vantleMethodGetDeviceInfo;
    m.eVantleResult = vantleResultNoMoreDevices;
    m.eVantleHeaderMask = vantleHeaderMaskRsp;
    vantleParams& p = m.sVantleParams;
    // These eight bits match the eight members of output in the format below; adding one needs its
    // bit, its value, its place in the format and its argument.
    p.eVantleParamMask = vantleParamDesignation | vantleParamMacAddress | vantleParamPeerType | vantleParamDeviceName |
                         vantleParamVersion | vantleParamConnected | vantleParamBattery | vantleParamSerialNumber;
    p.eDesignation = vantleDesignationPeripheral;
    p.tBdMacAddress = {0x55, 0x44, 0x33, 0x22, 0x11, 0x00};
    p.ePeerType = vantlePeerTypeZorvu;
    strcpy(p.cDeviceName, "Helm unit");
    strcpy(p.cSerialNumber, "SN12345");
    p.nVersion = 2500;
    p.bConnected = TRUE;
    p.nBattery = 0;
    // The texts are compared byte for byte, so spaces, line ends and member order here must equal
    // the composer's.
    static const char* const format =
        "{\n   \"apiver\" : %d,\n   \"id\" : %u,\n   \"type\" : \"%s\",\n   \"method\" : \"%s\",\n"
        "   \"result\" : \"%s\",\n   \"output\" : {\n      \"designation\" : \"%s\",\n      \"macAddress\" : \"%s\",\n"
        "      \"peerType\" : \"%s\",\n      \"deviceName\" : \"%s\",\n      \"version\" : %d,\n"
        "      \"connected\" : %s,\n      \"battery\" : %d,\n      \"serialNumber\" : \"%s\"\n   }\n}\n";
    U8 buffer[2048];
    char plain[2048];
    double compose = 0, reference = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const int n = U_BLUETOOTH_ANCHOR_nComposeVantleMessage(&m, buffer, sizeof buffer);
        compose += seconds(t0);
        t0 = std::chrono::steady_clock::now();
        // The enum names are literals here, so changing an enum field of m means changing its
        // literal too.
        const int k = snprintf(plain, sizeof plain, format, (int)m.u32ApiVer, m.u32MsgId, "vantleMsgRsp",
                               "getDeviceInfo", "vantleResultNoMoreDevices", "vantleDesignationPeripheral",
                               U_BLUETOOTH_ANCHOR_pcComposeMacAddress(&p.tBdMacAddress), "vantlePeerTypeZorvu",
                               p.cDeviceName, p.nVersion, p.bConnected ? "true" : "false", p.nBattery,
                               p.cSerialNumber);
        reference += seconds(t0);
        // Checked outside both timings. Differing lengths end the test before memcmp, which
        // therefore runs only on equal counts.
        if (n != k || memcmp(buffer, plain, (size_t)n) != 0) state.SkipWithError("texts differ");
    }
    state.counters["vs_snprintf"] = compose / reference;
}
BENCHMARK(BM_AccessoryComposeMessage);

}  // namespace
