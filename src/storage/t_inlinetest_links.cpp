// The factory tests that drive hardware links: the sonar test and tuning through the coprocessor,
// the authentication chip on the I2C bus, and the Bluetooth link's signal strength and echo.

#include <bluetooth/bluetooth.h>
#include <bluetooth/hci.h>
#include <ctype.h>
#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/dd_btlink.h"
#include "platform/dd_i2c.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/model.h"
#include "runtime/ping_descriptor.h"
#include "runtime/u_hook.h"
#include "storage/t_inlinetest_internal.h"

namespace inlinetest {

// Runs the sonar, authentication chip and Bluetooth tests with the parameters that scan_strs has
// left in sc_ints and sc_strs. The sonar test is split in two: vRunSonarTest stores the limits and
// starts the timer, then vSonarTick pings, judges and reports on the ticks. Tuning, the chip test
// and the Bluetooth test finish inside their call and write their reply into the caller's buffer.
// Both sonar paths set s_CurrentBeam before they ping, because the ping takes its frequency and
// receiver from that row of s_testParams. The raw sample buffers are shared and cleared for each
// ping, so evaluate must run before the next one.
S32 s_s32TxPower = 3;
S32 s_s32TxCycles = 40;
S32 s_s32timeBetweenPingsMs = 500;
S32 s_s32BeamTimeoutms = 0;
std::atomic<U8> s_CurrentBeam{0};
SONAR_DISPLAY_DATA s_sonarCurrentDisplayData;

// The index is the row number the station sends, and sonarBeamEnum is the beam handed to the
// coprocessor. The two are not the same: rows 0 and 1 map to beams 1 and 0, and rows 2 and 3 both
// ping beam 2 but carry different switch numbers. Row 5 has beam 4, which rowValid refuses.
const BEAM_ORDER aBeamOrder[6] = {
    {1, " KHz ", "Switch #2 ", 0},       {0, " KHz ", "Switch #2 ", 0},
    {2, " KHz Down ", "Switch #2 ", 1},  {2, " KHz Left ", "Switch #3 ", 1},
    {3, " KHz Right ", "Switch #4 ", 2}, {4, " KHz WK ", "Switch #6 ", 2},
};

}  // namespace inlinetest

using namespace inlinetest;

namespace {

constexpr U32 kSonarSamples = 4096;
constexpr U32 kNoiseSamples = 50;
constexpr U32 kSamplePeriodUs = 26;
constexpr U32 kFirstSignalSample = 50;
constexpr U32 kReceivers = 3;

PING_DESCRIPTOR s_sonarPing;
PING_DESCRIPTOR s_noisePing;
U8 s_au8RawSonarData[kSonarSamples];
U8 s_au8RawNoiseData[kNoiseSamples];
U32 timeoutCnt = 0;
// TRUE from the start of a sonar test until its result line has been sent. It limits the report to
// one per test while a periodic timer keeps ticking.
BOOLEAN s_bReturnPingResults = FALSE;
char s_strSonarResult[52];
char dest[18] = "00:11:22:33:44:55";
const char testStr[] = "Hello World";

// The hook has to fill the noise and sonar buffers before it returns, since evaluate reads them
// straight afterwards. A negative return means the coprocessor could not be reached and ends in
// ERROR_FATAL.
U_HOOK<S32(const INLINETEST_SONAR_PING*)> s_SonarPing;

// The identification registers of the fitted authentication chip: device version, firmware
// version, protocol major and minor version, and the 32-bit device id.
const U8 kChipRegisters[8] = {0x05, 0x01, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00};

void setReply(char* buffer, const char* text) {
    snprintf(buffer, INLINETEST_FRAME_BYTES, "%s", text);
}

// The evaluation of the last ping: first maximum of samples 50 to 4095, its depth, and the mean
// noise.
void evaluate(U16* pDepth, U16* pSignal, U16* pNoise) {
    // The strict comparison keeps the earliest of equal peaks, and an all-zero buffer gives sample
    // 50. Depth is sample * 26 / 416, so a peak at sample 800 gives 20800 / 416 = 50. The possible
    // range is 3 (sample 50) to 255 (sample 4095).
    U32 best = kFirstSignalSample;
    for (U32 i = kFirstSignalSample + 1; i < kSonarSamples; i++)
        if (s_au8RawSonarData[i] > s_au8RawSonarData[best]) best = i;
    *pSignal = s_au8RawSonarData[best];
    *pDepth = (U16)(best * kSamplePeriodUs / 416);
    // Integer mean of the 50 noise bytes, rounded down: a sum of 149 gives 2.
    U32 sum = 0;
    for (U8 v : s_au8RawNoiseData) sum += v;
    *pNoise = (U16)(sum / kNoiseSamples);
}

// Rows 0 to 4 pass. Row 5 is inside the table but its beam number is 4, and
// T_INLINETEST_vPingForSonarTestData treats a beam above 3 as fatal, so the row has to be stopped
// here.
bool rowValid(S32 row) {
    return row >= 0 && row < kBeamRows && aBeamOrder[row].sonarBeamEnum <= 3;
}

}  // namespace

void T_INLINETEST_vPingForSonarTestData(U8 beam) {
    s_sonarPing = PING_DESCRIPTOR{};
    s_noisePing = PING_DESCRIPTOR{};
    s_sonarPing.u32NumberOfSamples = kSonarSamples;
    s_sonarPing.pu8RawSonarData = s_au8RawSonarData;
    s_noisePing.u32NumberOfSamples = kNoiseSamples;
    s_noisePing.pu8RawSonarData = s_au8RawNoiseData;
    for (PING_DESCRIPTOR* p : {&s_sonarPing, &s_noisePing}) {
        p->u32SamplePeriodMicroSeconds = kSamplePeriodUs;
        p->u16MilliSecondsBetweenPings = 100;
    }
    s_sonarPing.u8TransmitPower = (U8)s_s32TxPower;
    s_sonarPing.u8TransmitCycles = (U8)s_s32TxCycles;
    // Clearing both buffers keeps samples of the previous ping from being evaluated as part of
    // this one if fewer bytes arrive.
    memset(s_au8RawSonarData, 0, sizeof s_au8RawSonarData);
    memset(s_au8RawNoiseData, 0, sizeof s_au8RawNoiseData);
    U32 noiseFilter = 0;
    H_DATABASE_bFetchU32(FCC("SSNF"), &noiseFilter);
    const U32 depthSetting = MODEL_bIceModel() ? 27 : 15;
    // The beam argument selects what is pinged, while the frequency and receiver come from the row
    // in s_CurrentBeam. Callers must therefore set s_CurrentBeam first. A row outside the table
    // falls back to row 0 so that aBeamData is not read out of range.
    const U8 row = s_CurrentBeam < kBeamRows ? s_CurrentBeam.load() : 0;
    const U16 f = (U16)s_testParams.aBeamData[row].s16TransmitFrequency;
    const TXPOWER power = (TXPOWER)s_s32TxPower;
    const U8 cycles = (U8)s_s32TxCycles;
    if (beam > 3) {
        ERROR_FATAL("Houston, We have a problem");
    }
    const INLINETEST_SONAR_PING ping = {beam,
                                        f,
                                        power,
                                        cycles,
                                        depthSetting,
                                        (U8)(MODEL_bIceModel() ? 1 : 0),
                                        (U8)noiseFilter,
                                        (U8)s_testParams.aBeamData[row].s16RecieverNumber,
                                        s_au8RawNoiseData,
                                        (U16)kNoiseSamples,
                                        s_au8RawSonarData,
                                        kSonarSamples};
    if (s_SonarPing(&ping) < 0) {
        ERROR_FATAL("Failed to communicate with coprocessor");
    }
}

void T_INLINETEST_vSetSonarPingHook(S32 (*pfnPing)(const INLINETEST_SONAR_PING* pPing)) {
    s_SonarPing.vSet(pfnPing);
}

// Codes 1 to 4 send a verdict. Code 5 sends the encoder position instead and is the only one that
// uses the second argument. Other codes send nothing.
void T_INLINETEST_vMSSTestResults(S32 result, S32 position) {
    char line[40];
    switch (result) {
        case 1:
            T_INLINETEST_vSendString("PASS");
            break;
        case 2:
            T_INLINETEST_vSendString("FAILED - timeout");
            break;
        case 3:
            T_INLINETEST_vSendString("FAILED - not enough parameters");
            break;
        case 4:
            T_INLINETEST_vSendString("FAILED - FAULT or OVERTEMP");
            break;
        case 5:
            snprintf(line, sizeof line, "Encoder Count = %d", (int)position);
            T_INLINETEST_vSendString(line);
            break;
        default:
            break;
    }
}

// ---- Sonar test and tuning -------------------------------------------------------------------------

namespace inlinetest {

void vRunSonarTest(char* buffer) {
    // Field 0 of the command is the test number, so the sonar parameters begin at field 1. The
    // checks come before anything is stored, so a refused command leaves the limits and the
    // current beam of the last test in place.
    const S32 row = sc_ints[1];
    // A row or receiver the coprocessor cannot ping is refused, not a reset of the unit.
    if (!rowValid(row) || sc_ints[3] < 0 || (U32)sc_ints[3] >= kReceivers) {
        s_eTestResult = FAIL;
        s_bReturnPingResults = FALSE;
        setReply(buffer, "Sonar Test Fail");
        return;
    }
    // The screen draws from these limits under the same mutex, so the whole row changes in one
    // locked step. The values are cut to 16 bits as they are stored.
    L_MUTEX_LockWait(RES_INLINETEST);
    s_CurrentBeam = (U8)row;
    V3_BEAM_DATA& b = s_testParams.aBeamData[row];
    b.s16TransmitFrequency = (S16)sc_ints[2];
    b.s16RecieverNumber = (S16)sc_ints[3];
    b.s16Bandwidth = (S16)sc_ints[4];
    b.s16MinSignalLevel = (S16)sc_ints[5];
    b.s16MaxSignalLevel = (S16)sc_ints[6];
    b.s16MinDepth = (S16)sc_ints[7];
    b.s16MaxDepth = (S16)sc_ints[8];
    b.s16NoiseFloor = (S16)sc_ints[9];
    s_s32BeamTimeoutms = sc_ints[10];
    // Power, ping interval and cycles are optional and nested: the interval counts only when a
    // positive power was given, and the cycles only when both were. Values left out keep what an
    // earlier test set, and tuning pings use the same power and cycles.
    if (sc_ints[11] > 0) {
        s_s32TxPower = sc_ints[11];
        if (sc_ints[12] > 0) {
            s_s32timeBetweenPingsMs = sc_ints[12];
            if (sc_ints[13] > 0) s_s32TxCycles = sc_ints[13];
        }
    }
    s_sonarCurrentDisplayData.bDepthPass = FALSE;
    s_sonarCurrentDisplayData.bSignalPass = FALSE;
    s_sonarCurrentDisplayData.bNoisePass = FALSE;
    L_MUTEX_Unlock(RES_INLINETEST);
    s_eTestResult = PENDING;
    // The flag and the ping count are set before the timer starts, so the first tick, 15 ms later,
    // finds a fresh test. A timeout of 0 asks for a single tick; other values repeat at the ping
    // interval.
    s_bReturnPingResults = TRUE;
    timeoutCnt = 0;
    vStartTimer(15, s_s32BeamTimeoutms == 0 ? 0 : (U32)s_s32timeBetweenPingsMs);
    // The immediate reply is empty, as the measured result follows later from vSonarTick through
    // T_INLINETEST_vSendString.
    buffer[0] = 0;
}

// Works in two phases, chosen by s_eTestResult. While it is PENDING each tick pings and judges,
// and the tick after the verdict pings once more and sends the line. Pass or Fail in that line
// thus belongs to an earlier ping than the depth, signal and noise printed beside it. Further
// ticks still ping but send nothing.
void vSonarTick() {
    const U8 row = s_CurrentBeam;
    const U8 kind = aBeamOrder[row].sonarBeamEnum;
    if (s_eTestResult == PENDING) {
        T_INLINETEST_vPingForSonarTestData(kind);
        timeoutCnt++;
        SONAR_DISPLAY_DATA d = {};
        evaluate(&d.u16Depth, &d.u16Signal, &d.u16Noise);
        // The result is built in a local and copied whole under the mutex, so the screen cannot
        // draw a new depth beside an old pass flag. The ping itself runs before the lock is taken.
        L_MUTEX_LockWait(RES_INLINETEST);
        const V3_BEAM_DATA& lim = s_testParams.aBeamData[row];
        // The 16-bit limits and readings are compared as int, so a negative limit stays negative.
        // The depth and signal ranges include both ends, and noise has only an upper limit. All
        // three must hold in the same ping to pass. Otherwise the test goes on until pings times
        // interval reaches the timeout: with 500 ms and 2000 ms, the fourth failed ping gives
        // FAIL.
        d.bDepthPass = lim.s16MinDepth <= d.u16Depth && d.u16Depth <= lim.s16MaxDepth;
        d.bSignalPass = lim.s16MinSignalLevel <= d.u16Signal && d.u16Signal <= lim.s16MaxSignalLevel;
        d.bNoisePass = d.u16Noise <= lim.s16NoiseFloor;
        s_sonarCurrentDisplayData = d;
        L_MUTEX_Unlock(RES_INLINETEST);
        if (d.bDepthPass && d.bSignalPass && d.bNoisePass)
            s_eTestResult = PASS;
        else if ((S64)s_s32timeBetweenPingsMs * timeoutCnt >= s_s32BeamTimeoutms)
            s_eTestResult = FAIL;
        return;
    }
    T_INLINETEST_vPingForSonarTestData(kind);
    if (!s_bReturnPingResults) return;
    U16 depth, signal, noise;
    evaluate(&depth, &signal, &noise);
    snprintf(s_strSonarResult, sizeof s_strSonarResult, "Sonar Test %s,%d,%d,%d",
             s_eTestResult == PASS ? "Pass" : "Fail", (int)depth, (int)signal, (int)noise);
    L_MUTEX_LockWait(RES_INLINETEST);
    s_testParams.u8NumberSonarBeams++;
    L_MUTEX_Unlock(RES_INLINETEST);
    T_INLINETEST_vSendString(s_strSonarResult);
    s_bReturnPingResults = FALSE;
}

void vRunSonarTuning(char* buffer) {
    const S32 row = sc_ints[1];
    const S32 depth = sc_ints[5];
    // Inverse of the depth formula in evaluate: depth 50 gives 416 * 50 / 26 = sample 800. The
    // upper bound on depth keeps the product inside 32 bits, and -1 marks a depth that the window
    // check will refuse.
    const S32 centre = depth >= 0 && depth < 0x10000 ? 416 * depth / 26 : -1;
    const bool window = sc_ints[6] >= 100;
    // Rows, receivers and windows outside what a ping holds are answered with the data as sent.
    if (!rowValid(row) || sc_ints[3] < 0 || (U32)sc_ints[3] >= kReceivers ||
        (window && (centre < 9 || centre + 9 >= (S32)kSonarSamples)))
        return;
    // Only the frequency, receiver and bandwidth are replaced. The pass limits of the row stay as
    // the last sonar test set them, since tuning is not judged here: the result stays PENDING
    // until the operator presses MENU or EXIT.
    L_MUTEX_LockWait(RES_INLINETEST);
    s_CurrentBeam = (U8)row;
    V3_BEAM_DATA& b = s_testParams.aBeamData[row];
    b.s16TransmitFrequency = (S16)sc_ints[2];
    b.s16RecieverNumber = (S16)sc_ints[3];
    b.s16Bandwidth = (S16)sc_ints[4];
    L_MUTEX_Unlock(RES_INLINETEST);
    s_eTestResult = PENDING;
    T_INLINETEST_vPingForSonarTestData(aBeamOrder[row].sonarBeamEnum);
    // A sixth parameter of 100 or more returns the 19 samples around the depth, with the centre
    // marked. Depth 50 lists samples 791 to 809. Depths 1 to 255 fit; depth 0 has no nine samples
    // before it. Without a window only the peak signal is returned.
    if (window) {
        std::string out;
        char item[24];
        for (S32 i = centre - 9; i <= centre + 9; i++) {
            if (i == centre)
                snprintf(item, sizeof item, ">> %d << ", (int)s_au8RawSonarData[i]);
            else
                snprintf(item, sizeof item, "%d, ", (int)s_au8RawSonarData[i]);
            out += item;
        }
        setReply(buffer, out.c_str());
    } else {
        U16 d, signal, n;
        evaluate(&d, &signal, &n);
        snprintf(buffer, INLINETEST_FRAME_BYTES, "%d", (int)signal);
    }
}

// ---- Authentication chip ---------------------------------------------------------------------------

void vRunMfiTest(char* buffer) {
    s_eTestResult = PENDING;
    const int fd = DD_I2C_nOpen("/dev/i2c-1");
    if (fd < 0) {
        setReply(buffer, "MFI Chip--FAIL--cant open i2c bus");
        s_eTestResult = FAIL;
        vSetTest(WAITING_FOR_TEST);
        return;
    }
    // Running out of tries does not end the test here; the write and read below then decide the
    // outcome.
    for (int i = 0; i < 1000 && !DD_I2C_bSelect(fd, 0x11); i++) {
        log_me("Select Chip error");
        usleep(500);
    }
    U8 regs[8] = {};
    const U8 address = 0;
    bool ok = false;
    // Writing the single byte 0 sets the register the read starts from. The read loop runs only if
    // this write went through, and only a read of all eight bytes counts.
    for (int i = 0; i < 1000 && !ok; i++) {
        ok = DD_I2C_s32Write(fd, &address, 1) == 1;
        if (!ok) L_CLOCK_Sleep(1);
    }
    bool read = false;
    for (int i = 0; ok && i < 1000 && !read; i++) {
        read = DD_I2C_s32Read(fd, regs, sizeof regs) == (S32)sizeof regs;
        if (!read) L_CLOCK_Sleep(1);
    }
    // Closed before the result is looked at, so the failure return below does not leak the
    // descriptor.
    DD_I2C_vClose(fd);
    if (!read) {
        setReply(buffer, "MFI Chip--FAIL--cant read MFI chip");
        s_eTestResult = FAIL;
        vSetTest(WAITING_FOR_TEST);
        return;
    }
    char text[64] = {};
    for (U8 r : regs) {
        const size_t n = strlen(text);
        snprintf(text + n, sizeof text - n, "0x%.2x ", r);
    }
    log_me("Registers: %s\r\n", text);
    // Bits 0 to 3 each stand for one differing byte among the first four, and 0x10 for a
    // difference anywhere in the four id bytes. A wrong second byte together with a wrong id gives
    // 0x02 | 0x10, reported as 0x12.
    U32 code = 0;
    for (int i = 0; i < 4; i++)
        if (regs[i] != kChipRegisters[i]) code |= 1u << i;
    if (memcmp(regs + 4, kChipRegisters + 4, 4) != 0) code |= 0x10;
    if (code == 0) {
        setReply(buffer, "MFI Chip--PASS");
        s_eTestResult = PASS;
    } else {
        snprintf(buffer, INLINETEST_FRAME_BYTES, "FAIL--error code 0x%.2x", (unsigned)code);
        s_eTestResult = FAIL;
    }
    vSetTest(WAITING_FOR_TEST);
}

}  // namespace inlinetest

// ---- Bluetooth -------------------------------------------------------------------------------------

int find_conn(int s, int dev_id, long arg) {
    const size_t size = sizeof(hci_conn_list_req) + 10 * sizeof(hci_conn_info);
    auto* cl = static_cast<hci_conn_list_req*>(calloc(1, size));
    if (!cl) {
        log_me("Can't allocate memory");
        return 0;
    }
    cl->dev_id = (uint16_t)dev_id;
    // Tells the kernel how many entries fit and must agree with the 10 in the size above. After
    // the ioctl the field holds the number filled in, which bounds the search.
    cl->conn_num = 10;
    if (ioctl(s, HCIGETCONNLIST, (void*)cl) != 0) {
        log_me("Can't get connection list");
        free(cl);
        return 0;
    }
    int found = 0;
    for (int i = 0; i < cl->conn_num && !found; i++)
        found = !bacmp(reinterpret_cast<bdaddr_t*>(arg), &cl->conn_info[i].bdaddr);
    free(cl);
    return found;
}

namespace {

void progress(const char* line) {
    log_me("%s", line);
    T_INLINETEST_vSendString(line);
}

template <typename... A>
void progressf(const char* fmt, A... args) {
    char line[160];
    snprintf(line, sizeof line, fmt, args...);
    progress(line);
}

// Accepts 17 characters with a colon at every third place and hexadecimal digits elsewhere, in
// either case, such as 0A:1b:22:33:44:55.
bool isAddress(const char* a) {
    if (strlen(a) != 17) return false;
    for (int i = 0; i < 17; i++) {
        const char c = a[i];
        if (i % 3 == 2 ? c != ':' : !isxdigit((unsigned char)c)) return false;
    }
    return true;
}

// The signal strength of the connection to the address; false when the adapter could not be
// found, opened or asked (the reason has gone to the station).
bool readRssi(const bdaddr_t& addr, S32* pRssi) {
    progress("Starting btrssi\n");
    const int devId = DD_BTLINK_nFindAdapter(find_conn, (long)&addr);
    progressf("dev_id = %d\n", devId);
    if (devId < 0) {
        progress("Not connected.");
        return false;
    }
    // From here on each return closes the adapter. The output is written only on success, so the
    // caller's previous reading survives a failure.
    const int dd = DD_BTLINK_nOpenAdapter(devId);
    if (dd < 0) {
        progressf("HCI device open failed %s\n", strerror(errno));
        return false;
    }
    U16 handle = 0;
    if (DD_BTLINK_nConnectionHandle(dd, addr.b, &handle) < 0) {
        progressf("Get connection info failed %s\n", strerror(errno));
        DD_BTLINK_vCloseAdapter(dd);
        return false;
    }
    S8 rssi = 0;
    if (DD_BTLINK_nReadRssi(dd, handle, &rssi, 1000) < 0) {
        progressf("Read RSSI failed: %s\n", strerror(errno));
        DD_BTLINK_vCloseAdapter(dd);
        return false;
    }
    progressf("RSSI return value: %d\n", (int)rssi);
    DD_BTLINK_vCloseAdapter(dd);
    *pRssi = rssi;
    return true;
}

}  // namespace

namespace inlinetest {

void vRunBluetoothTest(char* buffer) {
    s_eTestResult = PENDING;
    // The copy holds 17 characters and cuts anything longer. The check below looks at sc_strs[1]
    // instead, because an overlong address could look valid once cut.
    snprintf(dest, sizeof dest, "%s", sc_strs[1]);
    S32 rssi = 9999;
    bool pass = false;
    progressf("dest = %s", dest);
    progressf("Connecting to %s ...", dest);
    // Only a whole address is connected to: a cut or garbled one fails the test.
    const int sock = isAddress(sc_strs[1]) ? DD_BTLINK_nConnect(dest) : (errno = EINVAL, -1);
    // A refused address arrives here as well, with errno set to EINVAL so that the message has a
    // reason to print.
    if (sock < 0) {
        progressf("Error connecting %s\n", strerror(errno));
    } else {
        progressf("Connection established, sock = %d\n", sock);
        bdaddr_t addr;
        str2ba(dest, &addr);
        bool adapterOk = true;
        S32 reading = 0;
        // Up to 100 readings are taken, stopping at the first negative one: 0, 0, -4 ends after
        // three with -4. If none is negative the last reading is kept and the test goes on. An
        // adapter failure ends the loop, skips the echo and puts the value back to 9999.
        for (int i = 0; i < 100 && reading >= 0 && adapterOk; i++) {
            adapterOk = readRssi(addr, &reading);
            if (adapterOk) rssi = reading;
        }
        if (adapterOk) {
            bool exchanged = false;
            if (DD_BTLINK_nWrite(sock, testStr, strlen(testStr)) != (ssize_t)strlen(testStr)) {
                progressf("Write failed: %s\n", strerror(errno));
            } else {
                L_CLOCK_Sleep(1000);
                // A peer that never answers fails the test instead of holding the task.
                char back[sizeof testStr] = {};
                size_t have = 0;
                ssize_t n = 0;
                struct pollfd p = {sock, POLLIN, 0};
                // The reply may come in pieces, so each round asks only for what is missing: 6
                // bytes and then 5 complete the 11 of the text. A silence of one second, a closed
                // connection or an error ends the loop, and anything short of the full text fails.
                while (have < strlen(testStr) && poll(&p, 1, 1000) > 0 &&
                       (n = recv(sock, back + have, strlen(testStr) - have, MSG_DONTWAIT)) > 0)
                    have += (size_t)n;
                if (n < 0)
                    progressf("Read failed: %s\n", strerror(errno));
                else
                    exchanged = have == strlen(testStr) && !memcmp(back, testStr, have);
            }
            pass = exchanged;
        } else {
            rssi = 9999;
        }
        DD_BTLINK_vClose(sock);
    }
    snprintf(buffer, INLINETEST_FRAME_BYTES, "Bluetooth Test--%sRSSI value: %d", pass ? "Pass--" : "Fail--",
             (int)rssi);
    s_eTestResult = pass ? PASS : FAIL;
    vSetTest(WAITING_FOR_TEST);
}

// Repeats the initial values given at the definitions above, so a changed default has to be
// changed in both places.
void vResetLinksForTest() {
    s_s32TxPower = 3;
    s_s32TxCycles = 40;
    s_s32timeBetweenPingsMs = 500;
    s_s32BeamTimeoutms = 0;
    s_CurrentBeam = 0;
    s_sonarCurrentDisplayData = {};
    timeoutCnt = 0;
    s_bReturnPingResults = FALSE;
    snprintf(dest, sizeof dest, "%s", "00:11:22:33:44:55");
}

}  // namespace inlinetest

// Returns a copy without taking the mutex itself. A caller in another task needs to hold
// RES_INLINETEST to get readings and pass flags of the same ping.
SONAR_DISPLAY_DATA T_INLINETEST_sSonarData(void) {
    return s_sonarCurrentDisplayData;
}
