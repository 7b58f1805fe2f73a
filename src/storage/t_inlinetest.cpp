#include "storage/t_inlinetest.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/u_wstring.h"
#include "chartsource/u_chart_cache.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "platform/dd_path.h"
#include "platform/h_coproc.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_nvram.h"
#include "runtime/h_shutdown.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_utils.h"
#include "runtime/lsvc_codes.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/t_nvram.h"
#include "runtime/u_hook.h"
#include "runtime/u_mail.h"
#include "runtime/u_reset.h"
#include "runtime/u_shutdown.h"
#include "storage/h_inlinetest.h"
#include "storage/t_inlinetest_internal.h"
#include "storage/u_serial.h"
#include "view/t_view.h"
#include "view/u_keyboard.h"

extern char** environ;

namespace inlinetest {

char s_strStartingTest[200];
std::atomic<TEST_TYPE> s_eCurrentTest{WAITING_FOR_TEST};
std::atomic<TEST_RESULT> s_eTestResult{PENDING};
std::atomic<TEST_CONTROL> s_eTestControl{USER_TEST};
BOOLEAN s_bInInlineTest = FALSE;
U32 s_u32PassedTests = 0;
TIMER_INFO* s_pUpdateTimer = nullptr;
char s_strLastKeyAction[200];
char s_strPrevKeyAction[200];
std::atomic<S32> s_s32DisplaySplash{0};
std::atomic<S32> s_s32DisplayColor{-1};

void vStopTimer() {
    if (s_pUpdateTimer) L_TIMER_Stop(s_pUpdateTimer);
}

void vStartTimer(U32 firstMs, U32 periodMs) {
    if (!s_pUpdateTimer) return;
    L_TIMER_Stop(s_pUpdateTimer);
    L_TIMER_Start(s_pUpdateTimer, firstMs, periodMs, SEMA_TIMER_SONAR_TEST);
}

void vGoodTone() {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void vBadTone() {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

void vRedraw() {
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void vSetTest(TEST_TYPE test) {
    s_eCurrentTest = test;
}

namespace {
INLINETEST_PROGRAM_RUNNER s_pfnRunner = nullptr;
U_HOOK<void()> s_GpsFactoryReset;
U_HOOK<void(char*, U32)> s_GpsEfuseData;
U_HOOK<U32(U32)> s_GpsAvgCno;
}  // namespace

void vGpsFactoryReset() {
    s_GpsFactoryReset();
}

void vGpsEfuseData(char* pBuffer, U32 which) {
    s_GpsEfuseData(pBuffer, which);
}

U32 u32GpsAvgCno(U32 satNum) {
    return s_GpsAvgCno(satNum);
}

int nRunProgram(const char* const* argv, const char* stdoutPath, const char* workDir) {
    if (s_pfnRunner) return s_pfnRunner(argv);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (stdoutPath) posix_spawn_file_actions_addopen(&fa, 1, stdoutPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (workDir) posix_spawn_file_actions_addchdir_np(&fa, workDir);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void vSetProgramRunner(INLINETEST_PROGRAM_RUNNER pfn) {
    s_pfnRunner = pfn;
}

}  // namespace inlinetest

void T_INLINETEST_vSetProgramRunner(INLINETEST_PROGRAM_RUNNER pfnRunner) {
    inlinetest::vSetProgramRunner(pfnRunner);
}

void T_INLINETEST_vSetGpsHooks(const INLINETEST_GPS_HOOKS* pHooks) {
    inlinetest::s_GpsFactoryReset.vSet(pHooks ? pHooks->pfnFactoryReset : nullptr);
    inlinetest::s_GpsEfuseData.vSet(pHooks ? pHooks->pfnEfuseData : nullptr);
    inlinetest::s_GpsAvgCno.vSet(pHooks ? pHooks->pfnAvgCno : nullptr);
}

using namespace inlinetest;

namespace {

constexpr U8 kPort = 2;
constexpr MBOX kKeyboardMailbox = 10;
constexpr MBOX kNmeaMailbox = 19;
constexpr U32 kAckTicks = 1000;
// A busy unit's ping and history tasks may end their work in hand after the second they are
// given: they have shut down once they acknowledge, so only a task silent this long failed.
constexpr U32 kShutdownAckTicks = 10000;
constexpr U32 kPersonalBytes = 252;
// A coprocessor that never comes up must not hold the station for ever.
constexpr U32 kCoprocessorPolls = 300;
constexpr U32 kAllKeysButPower = 0x3FE;

enum RX_STATE { RX_WAIT_PREFIX = 1, RX_WAIT_COMMAND = 2, RX_WAIT_DATA = 3, RX_WAIT_CR = 4 };

typedef BOOLEAN (*INLINE_FUNCTION)(U8* pBuffer);
struct LOOKUP_COMMAND {
    INLINE_FUNCTION pFunction;
    U8 u8FunctionCode;
    BOOLEAN bHasData;
};

const LOOKUP_COMMAND s_tLookupCommand[15] = {
    {T_INLINETEST_bWriteDatabaseItem, 'w', TRUE}, {T_INLINETEST_bReadDatabaseItem, 'r', TRUE},
    {T_INLINETEST_bClearUserInfo, 'c', FALSE},    {T_INLINETEST_bReturnSoftwareVersion, 'v', TRUE},
    {T_INLINETEST_bResetGps, 'g', FALSE},         {T_INLINETEST_bHandleScratchNVR, 'e', FALSE},
    {T_INLINETEST_bStopPing, 'S', FALSE},         {T_INLINETEST_bExitTest, 'x', FALSE},
    {T_INLINETEST_bDisplayMsg, 'd', TRUE},        {T_INLINETEST_bRunTest, 't', TRUE},
    {T_INLINETEST_bChecksumMaps, 'm', FALSE},     {T_INLINETEST_bLinuxCommand, 'l', TRUE},
    {T_INLINETEST_bLinuxGPUCheck, 'p', FALSE},    {T_INLINETEST_bCustomScreen, 'i', TRUE},
    {T_INLINETEST_bReadEfuse, 'f', TRUE},
};

RX_STATE s_eRxState = RX_WAIT_PREFIX;
U8* s_pFrame = nullptr;
U32 s_u32Write = 0;
int s_nCommand = 0;

SEMA s_wait_list[7] = {SEMA_MBOX_INLINETEST,
                       SEMA_TEST_CONNECT,
                       SEMA_USER_TEST,
                       SEMA_TIMER_SONAR_TEST,
                       SEMA_QUEUE_MSSBCAST_RX,
                       0,
                       0};
constexpr int kFreeSlot = 5;

void put(U8 byte) {
    L_QUEUE_PutWait(Q_TRANSMIT_UART2, &byte);
}

void send(const char* text) {
    while (*text) put((U8)*text++);
}

char* text(U8* buffer) {
    return reinterpret_cast<char*>(buffer);
}

void setReply(U8* buffer, const char* reply) {
    snprintf(text(buffer), INLINETEST_FRAME_BYTES, "%s", reply);
}

U32 fetchU32(const char* key, U32 fallback) {
    U32 v = fallback;
    H_DATABASE_bFetchU32(MAKE_FOURCHARID(key[0], key[1], key[2], key[3]), &v);
    return v;
}

void resetGpsTwice() {
    vGpsFactoryReset();
    L_CLOCK_Sleep(500);
    vGpsFactoryReset();
}

// An acknowledged message whose wait ran out stays the receiver's: it is not freed here. False when
// the task did not acknowledge in time, so it may still be running.
bool shutdownTask(MBOX mbox) {
    auto* m = U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_SHUTDOWN);
    const S32 rc = L_MBOX_SendWaitTicks(mbox, &m->msghdr, 3, SEMA_SONAR_SHUTDOWN, kShutdownAckTicks);
    if (rc == 0 || rc == -lsMBOX_INVALID) {
        H_MEMORY_vFree(m);
        return true;
    }
    log_me("inline test: mailbox %d did not acknowledge its shutdown", (int)mbox);
    return false;
}

void waitForKey(const char* key, U32 pollMs) {
    while (!H_DATABASE_bFetchU32(MAKE_FOURCHARID(key[0], key[1], key[2], key[3]), nullptr))
        L_CLOCK_Sleep(pollMs);
}

// The chart task is ended only while none of the locks it takes is held by it.
void endChartTask() {
    pthread_mutex_lock(&g_U_CHART_CACHE_mutex);
    static const MUTEX kLocks[] = {RES_FS_FOP, RES_NAND_HDWR, RES_MMC_HDWR, RES_CHART_IMAGES, RES_DATABASE};
    for (MUTEX m : kLocks) L_MUTEX_LockWait(m);
    L_TASK_Terminate(CHARTTASK);
    for (int i = (int)(sizeof kLocks / sizeof kLocks[0]) - 1; i >= 0; i--) L_MUTEX_Unlock(kLocks[i]);
    pthread_mutex_unlock(&g_U_CHART_CACHE_mutex);
}

void sendResetToAllTasks() {
    MULTI_FETCH_CONTROL_STRUCTURE it = {};
    it.cMatch = 'T';
    std::vector<MBOX> boxes;
    while (H_DATABASE_bFetchNextBeginningWith(&it)) {
        if (it.data.u32Val == (U32)kKeyboardMailbox) continue;
        boxes.push_back((MBOX)it.data.u32Val);
    }
    for (MBOX b : boxes) U_MAIL_bPost(b, U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_RESET_POS), 3);
}

// ---- Frames ------------------------------------------------------------------------------------

void runFrame() {
    T_INLINETEST_vSendString("Command received--processing");
    s_s32DisplaySplash = 0;
    s_s32DisplayColor = -1;
    s_tLookupCommand[s_nCommand].pFunction(s_pFrame);
    T_INLINETEST_vSendString(text(s_pFrame));
    H_MEMORY_vFree(s_pFrame);
    s_pFrame = nullptr;
    s_eRxState = RX_WAIT_PREFIX;
}

void dropFrame() {
    H_MEMORY_vFree(s_pFrame);
    s_pFrame = nullptr;
    s_eRxState = RX_WAIT_PREFIX;
}

bool isEnd(U8 ch) {
    return ch == '\r' || ch == '\n';
}

// ---- Start and takeover ------------------------------------------------------------------------

void T_INLINETEST_vInit() {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_INLINETEST_vMain", (long)syscall(SYS_gettid));
    snprintf(s_strStartingTest, sizeof s_strStartingTest, "%s", "Waiting for Test Command");
    if (H_DATABASE_bUpdateEverythingU32(FCC("TTST"), M_INLINETEST, 1, D_MAILBOX, nullptr, DB_NO_TIMEOUT)) {
        ERROR_error(__FILE__, __LINE__, "Somebody else registered the Inline Test Task Maibox");
        U_RESET_vReset(FALSE, FALSE);
    }
    s_eCurrentTest = WAITING_FOR_TEST;
    s_bInInlineTest = FALSE;
    L_MUTEX_LockWait(RES_INLINETEST);
    s_strLastKeyAction[0] = 0;
    s_strPrevKeyAction[0] = 0;
    L_MUTEX_Unlock(RES_INLINETEST);
    U_SERIAL_bRegisterForChannelToldWhileHeld(kPort, '?', SEMA_TEST_CONNECT);
    s_pUpdateTimer = L_TIMER_Allocate();
    if (!s_pUpdateTimer) {
        ERROR_error(__FILE__, __LINE__, "NO TIMERS");
        U_RESET_vReset(FALSE, FALSE);
    }
    DB_DATA_TYPE passed = DB_dbFromU32(0);
    const DB_ATTRIBUTES attrs = {D_UNKNOWN, nullptr, DB_NO_TIMEOUT};
    H_DATABASE_vReadOrSetDefault(FCC("STTP"), &passed, 1, &attrs);
    s_u32PassedTests = passed.u32Val;
    s_s32TxPower = 3;
    s_s32TxCycles = 40;
    s_s32timeBetweenPingsMs = 500;
}

}  // namespace

BOOLEAN T_INLINETEST_bTakeOverAllowed(void) {
    if (fetchU32("CCST", 0) == STATE_BURN_IN) return TRUE;
    return fetchU32("SENU", 0xFFFFFFFF) == 0xFFFFFFFF;
}

void T_INLINETEST_vTakeOver(void) {
    if (s_bInInlineTest) return;
    const TASK holder = U_SERIAL_taskChannelOwner(kPort);
    if (holder != 0 && holder != INLINETESTTASK) {
        // The wake-up came while another task holds the port (the NMEA task looks for a receiver
        // there for its first 20 seconds): the station hears that it must wake the unit again.
        log_me("inline test: wake-up while task %d holds port 2: not ready", (int)holder);
        T_INLINETEST_vSendString("#NAK");
        T_INLINETEST_vSendString("Not Ready for Test--port in use, send ? again");
        return;
    }
    if (!T_INLINETEST_bTakeOverAllowed()) {
        // A unit that left the factory says no and gives the service port back as it found it:
        // what the station sent after "?" is dropped, and the port keeps its rate, so that a PC
        // talking there next is understood.
        log_me("inline test: takeover refused, the unit has left the factory");
        L_QUEUE_Purge(Q_RECEIVE_UART2);
        T_INLINETEST_vSendString("#NAK");
        U_SERIAL_bReleaseChannelKeepRate(kPort);
        return;
    }
    s_bInInlineTest = TRUE;
    U32 start = 0;
    L_TIMER_GetElapsed(&start);
    T_INLINETEST_vSendString("#ACK");
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_INLINE_TEST, 1);
    T_INLINETEST_vSendString("Waiting for Coprocessor");
    U32 polls = 0;
    while (!H_COPROC_bCoprocessorReady() && polls++ < kCoprocessorPolls) L_CLOCK_Sleep(100);
    if (H_COPROC_bCoprocessorReady())
        T_INLINETEST_vSendString("Coprocessor Ready");
    else
        log_me("inline test: coprocessor not ready, going on without it");
    resetGpsTwice();
    U_KEYBOARD_bRegisterKeys(M_INLINETEST, kAllKeysButPower, KEY_CHANGE, FALSE, FALSE, CURSOR_4,
                             REGISTER_DIAGNOSTIC);
    U_KEYBOARD_bRegisterKeys(M_INLINETEST, KEYBIT_POWER, KEY_CHANGE, FALSE, FALSE, NOT_CURSOR_KEY,
                             REGISTER_DIAGNOSTIC);
    if (U_WSTRING_bIsUnicodeLanguage()) H_DATABASE_bUpdateValueU32(FCC("SLNG"), 0, 1);
    sendResetToAllTasks();
    if (!U_VIEW_bRegisterLayer(T_INLINETEST_vDrawTestLayer, IN_LINE_TEST_LAYER, USED_BY_NONE, 0, 0, TRUE,
                               nullptr, nullptr, nullptr)) {
        ERROR_error(__FILE__, __LINE__, "Unable to register IN_LINE_TEST_LAYER");
        U_RESET_vReset(FALSE, FALSE);
    }
    H_DATABASE_bUpdateValueU32(FCC("CVEW"), IN_LINE_TEST_LAYER, 1);
    L_SEMA_Signal(SEMA_CLEAR_ALARMS);
    T_INLINETEST_vSendString("Shutting down Tasks");
    waitForKey("TSMG", 1);
    static const MBOX kDisturbing[] = {M_PING, M_PROCESS, M_HISTORY, M_QUARVIS_LIVE, M_MMC};
    // The station is told which tasks may still be running, never that all ended when some did not.
    std::string running;
    for (MBOX b : kDisturbing)
        if (!shutdownTask(b)) running += (running.empty() ? " " : ", ") + std::to_string((int)b);
    endChartTask();
    waitForKey("TNME", 5);
    {
        auto* m = U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_RUN_SYSTEM);
        const S32 rc = L_MBOX_SendWaitTicks(kNmeaMailbox, &m->msghdr, 3, SEMA_SONAR_SHUTDOWN, kAckTicks);
        if (rc == 0 || rc == -lsMBOX_INVALID) H_MEMORY_vFree(m);
    }
    L_TASK_SetPriority(NMEATASK, 2);
    {
        auto* m = U_MAIL_pNew<MESSAGE_NEW_DATA>(CMD_ID_NEW_DATA);
        m->FourCharId = FCC("CVEW");
        m->dbValue = DB_dbFromU32(IN_LINE_TEST_LAYER);
        m->bValid = TRUE;
        U_MAIL_bPost(kNmeaMailbox, m, 1);
    }
    if (running.empty())
        T_INLINETEST_vSendString("All Conflicting tasks shut down");
    else
        T_INLINETEST_vSendString(("Conflicting tasks not shut down: mailboxes" + running).c_str());
    L_TASK_SetPriority(UARTTASK, 1);
    s_eTestControl = PC_DRIVEN_TEST;
    U_SERIAL_bRegisterForChannel(kPort, 0, (SEMA)-1);
    T_VIEW_vSetBackgroundLayer(IN_LINE_TEST_LAYER);
    vRedraw();
    T_INLINETEST_vGrabRecieveQueue();
    char ready[80];
    snprintf(ready, sizeof ready, "Unit Ready for Test--%f seconds", L_TIMER_GetElapsed(&start) * 0.001);
    T_INLINETEST_vSendString(ready);
}

void T_INLINETEST_vSendString(const char* pText) {
    send(pText);
    send("\r\n");
}

void T_INLINETEST_vGrabRecieveQueue(void) {
    s_wait_list[kFreeSlot] = SEMA_QUEUE_RX2;
}

void T_INLINETEST_vReleaseRecieveQueue(void) {
    s_wait_list[kFreeSlot] = 0;
}

void T_INLINETEST_vHandleRX(U8 ch) {
    switch (s_eRxState) {
        case RX_WAIT_PREFIX:
            if (ch != '#') break;
            s_pFrame = static_cast<U8*>(H_MEMORY_pvMalloc(INLINETEST_FRAME_BYTES));
            s_pFrame[0] = 0;
            s_u32Write = 0;
            s_eRxState = RX_WAIT_COMMAND;
            break;
        case RX_WAIT_COMMAND: {
            int found = -1;
            for (int i = 0; i < 15; i++)
                if (s_tLookupCommand[i].u8FunctionCode == ch) found = i;
            if (found < 0) {
                dropFrame();
                break;
            }
            s_nCommand = found;
            s_eRxState = s_tLookupCommand[found].bHasData ? RX_WAIT_DATA : RX_WAIT_CR;
            break;
        }
        case RX_WAIT_DATA:
            if (isEnd(ch) || s_u32Write >= INLINETEST_FRAME_BYTES - 1) {
                runFrame();
                break;
            }
            s_pFrame[s_u32Write++] = ch;
            s_pFrame[s_u32Write] = 0;
            break;
        case RX_WAIT_CR:
            if (isEnd(ch))
                runFrame();
            else
                dropFrame();
            break;
    }
}

// ---- Commands ----------------------------------------------------------------------------------

BOOLEAN T_INLINETEST_bWriteDatabaseItem(U8* pBuffer) {
    const char* data = text(pBuffer);
    const size_t len = strlen(data);
    if (len < 4) {
        setReply(pBuffer, "#NAK");
        return TRUE;
    }
    const FOURCHARID id = MAKE_FOURCHARID(data[0], data[1], data[2], data[3]);
    // The serial number and the unit's make-up are the factory's programming step's alone.
    if (H_NVRAM_bIsFactoryKey(id)) {
        log_me("inline test: %.4s is written by the factory's programming only: refused", data);
        setReply(pBuffer, "#NAK");
        return TRUE;
    }
    // The fifth character is a separator of any kind; a digit there is lost.
    const U32 value = (U32)strtoll(data + (len > 5 ? 5 : len), nullptr, 10);
    H_DATABASE_bUpdateValueU32(id, value, 1);
    U32 stored = ~value;
    if (H_DATABASE_bFetchU32(id, &stored) && stored == value) {
        L_SEMA_Signal(SEMA_NVRAM_UPDATE);
        setReply(pBuffer, "#ACK");
    } else {
        setReply(pBuffer, "#NAK");
    }
    return TRUE;
}

BOOLEAN T_INLINETEST_bReadDatabaseItem(U8* pBuffer) {
    const char* data = text(pBuffer);
    if (strlen(data) < 4) {
        setReply(pBuffer, "#NAK");
        return TRUE;
    }
    U32 v = 0;
    if (!H_DATABASE_bFetchU32(MAKE_FOURCHARID(data[0], data[1], data[2], data[3]), &v)) {
        setReply(pBuffer, "#NAK");
        return TRUE;
    }
    snprintf(text(pBuffer), INLINETEST_FRAME_BYTES, "%d", (int)(S32)v);
    return TRUE;
}

BOOLEAN T_INLINETEST_bClearUserInfo(U8* pBuffer) {
    const MBOX nvr = U_MAIL_mbxTaskMailbox(FCC("TNVR"));
    if (nvr != 0) {
        U8* record = static_cast<U8*>(H_MEMORY_pvCalloc(1, kPersonalBytes));
        auto* m = U_MAIL_pNew<MSG_WRITE_PERSONALIZED>(CMD_ID_WRITE_PERSONALIZED);
        m->pPersonData = reinterpret_cast<PERSONALIZATION_DATA_BLOCK*>(record);
        L_MBOX_SendWait(nvr, &m->Header.msghdr, 3, SEMA_TEST_CONNECT);
        H_MEMORY_vFree(m);
        H_MEMORY_vFree(record);
    }
    T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
    setReply(pBuffer, "#ACK");
    return TRUE;
}

namespace {

// The boot loader's version text in the partition: after "U-", up to 60 characters or a zero byte;
// the first that names the boot loader with a date in brackets, else the last one collected.
std::string bootLoaderVersion() {
    const std::string path = DD_PATH_sDevicePath("/dev/mtd1");
    FILE* f = fopen(path.c_str(), "rbe");
    if (!f) return "";
    std::string last;
    int c, prev = -1;
    while ((c = fgetc(f)) != EOF) {
        if (prev == 'U' && c == '-') {
            std::string found = "U-";
            while (found.size() < 60 && (c = fgetc(f)) != EOF && c != 0) found += (char)c;
            last = found;
            if (found.find("U-Boot") != std::string::npos && found.find('(') != std::string::npos) break;
            prev = c;
            if (c == EOF) break;
            continue;
        }
        prev = c;
    }
    fclose(f);
    return last;
}

std::string rootFsVersion() {
    const std::string file = std::string(L_UTILS_cpGetPathnamePtr()) + "/root_fsVersion.txt";
    const char* argv[] = {"/bin/uname", "-v", nullptr};
    nRunProgram(argv, file.c_str(), nullptr);
    std::string line;
    if (FILE* f = fopen(file.c_str(), "re")) {
        char buf[256];
        if (fgets(buf, sizeof buf, f)) line = buf;
        fclose(f);
    }
    remove(file.c_str());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

BOOLEAN T_INLINETEST_bReturnSoftwareVersion(U8* pBuffer) {
    const char* data = text(pBuffer);
    const U8 first = (U8)data[0];
    const bool visible = first > 0x20 && first < 0x7F;
    const char* part = visible ? data + 1 : "";
    if (visible && !strcmp(part, "spi")) {
        setReply(pBuffer, bootLoaderVersion().c_str());
    } else if (visible && !strcmp(part, "fs")) {
        setReply(pBuffer, ("root_fs version " + rootFsVersion()).c_str());
    } else if (!visible || !strcmp(part, "app")) {
        char plain[48];
        U_WSTRING_vUnicode2Ascii(plain, VERSION_pversion_infoGetCurrentVersion()->version, sizeof plain - 1,
                                 TRUE);
        plain[sizeof plain - 1] = 0;
        snprintf(text(pBuffer), INLINETEST_FRAME_BYTES, "app version %s", plain);
    }
    return TRUE;
}

BOOLEAN T_INLINETEST_bResetGps(U8* pBuffer) {
    resetGpsTwice();
    setReply(pBuffer, "GPS Reset");
    return TRUE;
}

BOOLEAN T_INLINETEST_bHandleScratchNVR(U8* pBuffer) {
    pBuffer[0] = 0;
    if (!s_bInInlineTest) return TRUE;
    L_MUTEX_LockWait(RES_INLINETEST);
    s_eCurrentTest = WAITING_FOR_TEST;
    snprintf(s_strStartingTest, sizeof s_strStartingTest, "%s", "Erasing NVR");
    L_MUTEX_Unlock(RES_INLINETEST);
    vRedraw();
    L_CLOCK_Sleep(10);
    static const FOURCHARID kKeep[] = {FCC("TTST"), FCC("TVUE"), FCC("TDSP"), 0};
    U_SHUTDOWN_vShutdown(kKeep);
    H_NVRAM_bScratchKeepingFactoryKeys(NVR_SCRATCH_GUARD1, NVR_SCRATCH_GUARD2);
    T_NAV_NVRAM_vErase();
    T_NAV_NVRAM_vInit();
    T_NVRAM_vInitHardware();
    H_NVRAM_vFlashWriteBack();
    L_MUTEX_LockWait(RES_INLINETEST);
    snprintf(s_strStartingTest, sizeof s_strStartingTest, "%s", "NVR Erased");
    L_MUTEX_Unlock(RES_INLINETEST);
    vRedraw();
    return TRUE;
}

BOOLEAN T_INLINETEST_bStopPing(U8* pBuffer) {
    vStopTimer();
    pBuffer[0] = 0;
    return TRUE;
}

BOOLEAN T_INLINETEST_bExitTest(U8* pBuffer) {
    T_INLINETEST_vSendString("#ACK");
    // The answer leaves before the power goes.
    for (int i = 0; i < 100 && L_QUEUE_Inquire(Q_TRANSMIT_UART2) > 0; i++) L_CLOCK_Sleep(10);
    L_CLOCK_Sleep(50);
    (void)pBuffer;
    H_SHUTDOWN_vShutdown();
}

BOOLEAN T_INLINETEST_bDisplayMsg(U8* pBuffer) {
    L_MUTEX_LockWait(RES_INLINETEST);
    if (pBuffer[0] == 0)
        snprintf(s_strStartingTest, sizeof s_strStartingTest, "%s", "Waiting for Test Command");
    else
        snprintf(s_strStartingTest, sizeof s_strStartingTest, "%s", text(pBuffer));
    L_MUTEX_Unlock(RES_INLINETEST);
    vRedraw();
    return TRUE;
}

BOOLEAN T_INLINETEST_bChecksumMaps(U8* pBuffer) {
    H_INLINETEST_bVerifyMapChecksums(INLINETEST_MD5_FILE);
    pBuffer[0] = 0;
    return TRUE;
}

namespace {

// A program named without a folder is looked up where the unit keeps its programs.
std::string findProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    for (const char* dir : {"/bin/", "/usr/bin/", "/sbin/", "/usr/sbin/"}) {
        const std::string p = dir + name;
        if (access(p.c_str(), X_OK) == 0) return p;
    }
    return name;
}

}  // namespace

BOOLEAN T_INLINETEST_bLinuxCommand(U8* pBuffer) {
    // The station's words are an argument list: nothing in them is read by a shell.
    std::vector<std::string> words;
    const char* p = text(pBuffer);
    while (*p) {
        while (*p == ' ' || *p == '\t') p++;
        if (!*p) break;
        const char* start = p;
        while (*p && *p != ' ' && *p != '\t') p++;
        words.emplace_back(start, (size_t)(p - start));
    }
    int status = -1;
    if (!words.empty()) {
        words[0] = findProgram(words[0]);
        std::vector<const char*> argv;
        for (const std::string& w : words) argv.push_back(w.c_str());
        argv.push_back(nullptr);
        status = nRunProgram(argv.data(), nullptr, nullptr);
    }
    setReply(pBuffer, status == 0 ? "Command Completed Successfully!" : "Error in system command!");
    return TRUE;
}

BOOLEAN T_INLINETEST_bLinuxGPUCheck(U8* pBuffer) {
    struct stat st;
    const bool gpu = stat(DD_PATH_sDevicePath("/sys/devices/platform/sgx").c_str(), &st) == 0;
    setReply(pBuffer, gpu ? "GPU present" : "No GPU");
    return TRUE;
}

BOOLEAN T_INLINETEST_bCustomScreen(U8*) {
    return TRUE;
}

BOOLEAN T_INLINETEST_bReadEfuse(U8* pBuffer) {
    const int which = atoi(text(pBuffer));
    static const U8 kPoll1[8] = {0xB5, 0x62, 0x06, 0x41, 0x00, 0x00, 0x47, 0xDB};
    static const U8 kPoll2[8] = {0xB5, 0x62, 0x0A, 0x0D, 0x00, 0x00, 0x17, 0x4F};
    if (which == 1 || which == 2) {
        U_SERIAL_bTransmitData(1, which == 1 ? kPoll1 : kPoll2, 8);
        L_CLOCK_Sleep(50);
        char captured[412] = {};
        vGpsEfuseData(captured, (U32)which);
        captured[sizeof captured - 1] = 0;
        setReply(pBuffer, captured);
    } else if (which == 3) {
        // A message of its own each time: one the NMEA task has not answered in time is still its
        // own, and must not be sent again while it waits in its mailbox.
        auto* m = U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_PROGRAM_EFUSE);
        const S32 rc = L_MBOX_SendWaitTicks(kNmeaMailbox, &m->msghdr, 1, SEMA_USER_TEST, 5000);
        const U32 outcome = rc == 0 ? (U32)m->Cmd : 0xFFFFFFFF;
        if (rc == 0 || rc == -lsMBOX_INVALID) H_MEMORY_vFree(m);
        const char* reply = outcome == 2   ? "Programing E-fuse successful, Resetting uBlox\r\n"
                            : outcome == 1 ? "Programing E-fuse Failure\r\n"
                            : outcome == 0 ? "GPS not ready for E-fuse Programming\r\n"
                                           : "Something went horribly wrong with E-fuse Programming\r\n";
        setReply(pBuffer, reply);
    }
    return TRUE;
}

// ---- The task ----------------------------------------------------------------------------------

void T_INLINETEST_vMain(void) {
    T_INLINETEST_vInit();
    for (;;) {
        const S32 fired = L_SEMA_WaitMultiple(s_wait_list);
        if (fired == SEMA_MBOX_INLINETEST) {
            while (MsgHeader* h = L_MBOX_Receive(M_INLINETEST)) {
                T_INLINETEST_vHandleMessage(h);
                H_MEMORY_vDumpMail(h);
            }
        } else if (fired == SEMA_TEST_CONNECT) {
            T_INLINETEST_vTakeOver();
        } else if (fired == SEMA_TIMER_SONAR_TEST) {
            T_INLINETEST_vHandleTimer();
        } else if (fired == SEMA_QUEUE_RX2) {
            U16 element;
            while (L_QUEUE_Get(Q_RECEIVE_UART2, &element) == 0) T_INLINETEST_vHandleRX((U8)element);
        }
    }
}

void T_INLINETEST_vResetForTest(void) {
    if (s_pFrame) H_MEMORY_vFree(s_pFrame);
    s_pFrame = nullptr;
    s_eRxState = RX_WAIT_PREFIX;
    s_wait_list[kFreeSlot] = 0;
    snprintf(s_strStartingTest, sizeof s_strStartingTest, "%s", "Waiting for Test Command");
    s_eCurrentTest = WAITING_FOR_TEST;
    s_eTestResult = PENDING;
    s_eTestControl = USER_TEST;
    s_bInInlineTest = FALSE;
    s_u32PassedTests = 0;
    s_pUpdateTimer = nullptr;
    s_strLastKeyAction[0] = s_strPrevKeyAction[0] = 0;
    s_s32DisplaySplash = 0;
    s_s32DisplayColor = -1;
    vResetRunForTest();
    vResetLinksForTest();
}

TEST_TYPE T_INLINETEST_eCurrentTest(void) {
    return s_eCurrentTest;
}

TEST_RESULT T_INLINETEST_eTestResult(void) {
    return s_eTestResult;
}
