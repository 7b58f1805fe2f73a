// Software update from a card or the download folder: finds update files, checks model, version
// and signature, asks the user twice and hands the file over to the installer outside the program
// by a hand-over file and the exit status.

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <mutex>
#include <string>

#include "base/u_file.h"
#include "base/u_wstring.h"
#include "graphics/g_bmp.h"
#include "graphics/g_color.h"
#include "menu/u_dialog.h"
#include "menu/u_menu_fonts.h"
#include "platform/dd_path.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_tick.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "runtime/u_shutdown.h"
#include "storage/t_mmc.h"
#include "storage/t_mmc_internal.h"
#include "texts/u_text_card.h"
#include "texts/u_text_menu.h"
#include "view/t_keyboard.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

namespace {

// Scans a folder for BIN files, checks each one's model, version and signature, copies a good one
// into the unit and asks the user two questions before the installer gets the copy. Control runs
// from T_MMC_vUpdateFlash through checkFile to ask, which loops on T_MMC_vReflashWait while the
// key messages handled there move s_eReflashState on. A confirmed update leaves through handOver,
// which ends the program; a refusal returns to the folder scan. The draw callbacks work from the
// same state and from s_cMessage, which s_messageLock guards.
enum REFLASH_STATUS : U32 {
    REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE = 1,
    REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE = 2,
    REFLASH_ABORT = 3,
    REFLASH_PROCEED = 4,
    REFLASH_STARTING = 5,
    REFLASH_IN_PROGRESS = 6,
    REFLASH_COMPLETING = 7,
    REFLASH_MMC_READ_FAILURE = 8,
};

constexpr const char* kDownloadFolder = "/usr/tessix/download/";
constexpr const char* kPublicKeyFile = "/usr/tessix/sbin/PublicKey.key";
constexpr const char* kHandOverFile = "/tmp/up_fname.txt";
// The unit's own copy of an update that is about to be asked about: what is verified there is
// what the installer gets, whatever becomes of the card meanwhile.
constexpr const char* kStagedUpdate = "/tmp/tessix/update.bin";
constexpr U32 kQuestionKeys = 0x1FBFE;  // all but POWER and 0x400
constexpr U32 kAllKeys = 0x1FFFF;
constexpr U32 kMessageSize = 600;
constexpr U32 kColourPeriod = 5000;

// Starts at 0, which is none of the REFLASH_STATUS values: key answers are refused and the
// progress screen draws nothing until ask or handOver sets a state.
std::atomic<U32> s_eReflashState{0};
std::atomic<BOOLEAN> s_bUpdateQueried{FALSE};
// In thousandths, so 4070 stands for 4.070. checkFile sets it before ask and handOver read it, and
// the next file examined overwrites it.
U32 s_u32NewVersion = 0;
// The view task draws the text while the card task composes it.
std::mutex s_messageLock;
char s_cMessage[kMessageSize];
// -1 marks the text as being composed and makes T_MMC_vDrawConfirmMessage skip the drawing; 0
// marks it as ready.
int s_numLines = 0;
std::atomic<U32> s_u32ColourStart{0};

// The cast turns a negative language number into a huge one, so a single comparison catches both
// ends of the range and falls back to entry 0.
const char* text(const char* const* table) {
    const int lang = nCurrentLanguage();
    return table[(U32)lang < NUMBER_OF_LANGUAGES ? lang : 0];
}

// The zero padding keeps three decimals: 4070 gives "4.070" and 12005 gives "12.005".
std::string versionText(U32 v) {
    char buf[24];
    snprintf(buf, sizeof buf, "%1d.%03d", (int)(v / 1000), (int)(v % 1000));
    return buf;
}

// Each "#.###" of the English template takes the next version; the text is widened in a
// wide-text language, as the untranslated card texts are shown there.
void compose(char* out, U32 size, const char* const* table, U32 v1, U32 v2 = 0) {
    const U32 versions[2] = {v1, v2};
    const char* t = table[0];
    std::string s;
    U32 next = 0;
    for (const char* p = t; *p;) {
        // The test on next keeps the index inside versions; a third "#.###" in a template would be
        // copied as it stands.
        if (next < 2 && strncmp(p, "#.###", 5) == 0) {
            s += versionText(versions[next++]);
            p += 5;
        } else {
            s += *p++;
        }
    }
    const bool wide = U_WSTRING_bIsUnicodeLanguage() != FALSE;
    // The text is widened in its own buffer, so a wide language may use only half of it: with 600
    // bytes, 299 characters and a two-byte terminator. Otherwise 599 characters and the NUL fit.
    const size_t limit = wide ? size / 2 - 1 : size - 1;
    if (s.size() > limit) s.resize(limit);
    memcpy(out, s.c_str(), s.size() + 1);
    if (wide) U_WSTRING_vReplaceNarrowWithWide(out);
}

void setMessage(const char* const* table, U32 v1, U32 v2 = 0) {
    std::lock_guard<std::mutex> lock(s_messageLock);
    s_numLines = -1;
    compose(s_cMessage, sizeof s_cMessage, table, v1, v2);
    s_numLines = 0;
}

// Composes into a local buffer, so a note leaves the question text in s_cMessage alone.
void note(const char* const* table, U32 v1 = 0, U32 v2 = 0) {
    char msg[kMessageSize];
    compose(msg, sizeof msg, table, v1, v2);
    T_MMC_vNavNote(msg);
}

void redraw() {
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    sched_yield();
}

// The running version x 1000, from the plain text of the version record.
U32 runningVersion() {
    char plain[40];
    U_WSTRING_vUnicode2Ascii(plain, VERSION_pversion_infoGetCurrentVersion()->version, sizeof plain - 1,
                             TRUE);
    plain[sizeof plain - 1] = 0;
    // atof reads the leading number and ignores what follows it; text that does not start with a
    // number gives 0.
    const double v = atof(plain);
    // The conversion cuts off the fraction, and a decimal is often stored slightly below its true
    // value: 2.345 could come out as 2344.999 and become 2344. The small addition lifts it over
    // the whole number first.
    return (U32)((v + 0.000001) * 1000);
}

bool superUser() {
    BOOLEAN su = FALSE;
    return H_DATABASE_bFetchBoolean(FCC("SMSU"), &su) && su;
}

// The trailer value, from the start of the tail, else (super-user mode) from file offset S - 512.
bool trailerValue(const char* tail, const char* key, char value[64]) {
    if (T_MMC_bTrailerValue(tail, 0, key, value)) return true;
    // The scan from 0 ends at the first empty string, so entries behind such a gap are found only
    // by this second start.
    return superUser() && T_MMC_bTrailerValue(tail, 128, key, value);
}

// A regular file, never through a link, of a size a card's file may have; its size, or -1 with
// nothing open (a refusal is named in the log).
int openRegular(const char* path, U64* size) {
    const int fd = FS_nOpenCardFile(path, FS_CARD_FILE_BYTES);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    *size = (U64)st.st_size;
    return fd;
}

// Fills the whole buffer or fails: short reads are continued, and the end of the file before n
// bytes counts as an error. pread leaves the file position alone, so the tail, the signature and
// the copy can be read from one descriptor in any order.
bool readAt(int fd, void* buf, size_t n, U64 offset) {
    size_t done = 0;
    while (done < n) {
        const ssize_t r = pread(fd, (char*)buf + done, n - done, (off_t)(offset + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        done += (size_t)r;
    }
    return true;
}

// The caller frees the key. A missing file, unreadable PEM text or a key that is not RSA gives
// null, and T_MMC_bVerifyUpdateSignature then refuses the update.
EVP_PKEY* readPublicKey() {
    const std::string path = DD_PATH_sDevicePath(kPublicKeyFile);
    FILE* f = fopen(path.c_str(), "re");
    if (!f) return nullptr;
    EVP_PKEY* key = PEM_read_PUBKEY(f, nullptr, nullptr, nullptr);
    fclose(f);
    if (key && EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        EVP_PKEY_free(key);
        key = nullptr;
    }
    return key;
}

void registerKeys(U32 keys) {
    U_KEYBOARD_bRegisterKeys(M_MMC, keys, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_REFLASH);
}

// Used on both ways out of ask, so that the layer and the question keys are released whether the
// user stopped at the first question or answered the second.
void closeQuestion() {
    H_DATABASE_bUpdateValueU32(FCC("CCST"), T_MMC_u32ReturnState(), P_NORMAL);
    U_VIEW_bUnRegisterLayer(MMC_MESSAGE_LAYER);
    U_KEYBOARD_bUnregisterKeys(M_MMC, kQuestionKeys);
}

// Both questions; true when the user confirmed the update.
bool ask(U32 running) {
    s_bUpdateQueried = TRUE;
    registerKeys(kQuestionKeys);
    // The text is composed before the layer is registered, so the draw callback finds the finished
    // question when it first runs.
    setMessage(flash_update_long1, running, s_u32NewVersion);
    U_VIEW_bRegisterLayer(T_MMC_vDrawConfirmMessage, MMC_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                          nullptr, nullptr);
    s_eReflashState = REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE;
    redraw();
    log_me("\33[33m  Update question 1 up        \33[0m");
    while (s_eReflashState == REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE) T_MMC_vReflashWait();
    // Reached by EXIT or "No" on the first question, and also by a shutdown message, which sets
    // the same state to end the wait.
    if (s_eReflashState == REFLASH_ABORT) {
        closeQuestion();
        log_me("\33[33m  Update aborted        \33[0m");
        return false;
    }
    // checkFile has already turned away an equal version, so what is not a downgrade here is
    // newer. Either text asks whether to abort, which is why "No" is the answer that proceeds.
    if (s_u32NewVersion < running)
        setMessage(Abort_Flash_Downgrade, running, s_u32NewVersion);
    else
        setMessage(Abort_Flash_Update, s_u32NewVersion);
    redraw();
    log_me("\33[33m  Update question 2 up        \33[0m");
    while (s_eReflashState == REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE) T_MMC_vReflashWait();
    closeQuestion();
    const bool proceed = s_eReflashState == REFLASH_PROCEED;
    log_me("\33[33m  Update %s        \33[0m", proceed ? "confirmed" : "aborted");
    return proceed;
}

// Does not return. The caller must have written the hand-over file before, because the factory
// defaults are restored here and the program then exits.
[[noreturn]] void handOver(int source) {
    H_DATABASE_bUpdateValueBoolean(FCC("SSRD"), TRUE, P_NORMAL);
    T_KEYBOARD_vRestoreFactoryDefaults();
    // Set before the progress layer is registered: T_MMC_vDrawReflashProgressScreen returns
    // without drawing in the question states.
    s_eReflashState = REFLASH_STARTING;
    setMessage(Updating_Flash, s_u32NewVersion);
    registerKeys(kAllKeys);
    H_DATABASE_bUpdateEverythingBoolean(FCC("CMMC"), TRUE, P_HIGHEST, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    U_VIEW_bRegisterLayer(T_MMC_vDrawReflashProgressScreen, MMC_FULL_SCREEN, USED_BY_NONE, 0, FCC("CMMC"),
                          TRUE, nullptr, nullptr, nullptr);
    H_DATABASE_bUpdateValueU32(FCC("CVEW"), MMC_FULL_SCREEN, P_HIGHEST);
    redraw();
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    // Gives the view task a second to put up the progress screen before the shutdown begins.
    L_CLOCK_Sleep(1000);
    static const FOURCHARID kKeep[] = {FCC("TMMC"), FCC("TVUE"), FCC("TDSP"), 0};
    U_SHUTDOWN_vShutdown(kKeep);
    // The exit status carries the source: 20 for slot 0, 21 for slot 1, and 20 plus
    // UPDATE_SOURCE_DOWNLOAD for the download folder.
    lm_exit(__FILE__, __LINE__, 20 + source);
}

// write may take only part of the data, so the rest is offered again. A return of 0 counts as
// failure, which keeps the loop from spinning without progress.
bool writeAll(int fd, const U8* p, size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= (size_t)w;
    }
    return true;
}

// Copies the update into the unit's own storage and verifies the copy: -1 (logged, the copy
// removed) when it cannot be copied whole or does not verify, else the copy, open for reading.
int stageUpdate(int fromFd, U64 size, const std::string& staged) {
    const int folder = FS_nMakeFolderAt(AT_FDCWD, staged.substr(0, staged.rfind('/')).c_str());
    if (folder >= 0) close(folder);
    // Opened for reading as well, because the copy is verified and returned through this same
    // descriptor. O_TRUNC drops the remains of an earlier, longer copy, and 0600 limits access to
    // the owner.
    const int out = FS_nOpenRegularForWritingAt(AT_FDCWD, staged.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    bool ok = out >= 0;
    // Static to keep 64 KiB off the task's stack; the buffer is therefore shared, and two calls
    // must not overlap.
    static U8 s_block[65536];
    for (U64 at = 0; ok && at < size; at += sizeof s_block) {
        // The last block takes what is left: 100000 bytes go as 65536 and then 34464.
        const size_t n = (size_t)(size - at < sizeof s_block ? size - at : sizeof s_block);
        ok = readAt(fromFd, s_block, n, at) && writeAll(out, s_block, n);
    }
    struct stat st;
    // fsync brings out write errors that were held back, and the size must match exactly before
    // the signature is computed over the copy.
    ok = ok && fsync(out) == 0 && fstat(out, &st) == 0 && (U64)st.st_size == size;
    ok = ok && T_MMC_bVerifyUpdateSignature(out, size);
    if (!ok) {
        log_me("\33[31m Update could not be copied to %s whole and verified    \33[0m", staged.c_str());
        if (out >= 0) close(out);
        unlink(staged.c_str());
        return -1;
    }
    return out;
}

// One update file; returns only when it is not handed over.
void checkFile(const std::string& path, int source) {
    U64 size = 0;
    const int fd = openRegular(path.c_str(), &size);
    if (fd < 0) return;
    char tail[UPDATE_TAIL_BYTES];
    // The size is compared first because it is unsigned: for a shorter file the subtraction would
    // wrap to a huge offset.
    if (size < UPDATE_TAIL_BYTES || !readAt(fd, tail, sizeof tail, size - UPDATE_TAIL_BYTES)) {
        close(fd);
        return;
    }
    log_me("\33[33m  Read in file %s        \33[0m", path.c_str());
    if (!T_MMC_bVerifyNewCodeModel(tail)) {
        close(fd);
        return;
    }
    const U32 running = runningVersion();
    s_u32NewVersion = T_MMC_u32FetchNewCodeVersion(tail);
    if (s_u32NewVersion == 0) {
        close(fd);
        return;
    }
    log_me("\33[33m  File ver %d Cur ver %d        \33[0m", (int)s_u32NewVersion, (int)running);
    // Verified in super-user mode too: that mode is only a setting, which anyone may change.
    const bool valid = T_MMC_bVerifyUpdateSignature(fd, size);
    if (!valid) {
        close(fd);
        log_me("\33[31m Update signature does not verify    \33[0m");
        note(Update_Invalid);
        return;
    }
    // Tested after the signature, so the "no update" note is shown only for a file that verified.
    if (s_u32NewVersion == running) {
        close(fd);
        note(Flash_no_update, running, s_u32NewVersion);
        return;
    }
    // The card may change while the questions are up: the bytes verified are copied first, and
    // that copy, verified again, is what is handed over.
    const std::string staged = DD_PATH_sDevicePath(kStagedUpdate);
    const int stagedFd = stageUpdate(fd, size, staged);
    close(fd);
    if (stagedFd < 0) return;
    // The preset value is what gets restored below if CCST cannot be fetched.
    U32 state = T_MMC_u32ReturnState();
    H_DATABASE_bFetchU32(FCC("CCST"), &state);
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_UPDATING_CODE, P_NORMAL);
    U32 cbmi = 0;
    H_DATABASE_bFetchU32(FCC("CBMI"), &cbmi);
    // A card just back from a chart-data update is not asked about.
    if (cbmi != 1 && ask(running)) {
        // Written before anything changes, so that a failed write leaves the unit as it was.
        if (T_MMC_bWriteHandOverFile(staged.c_str())) handOver(source);
        log_me("\33[31m Update not handed over: %s could not be written    \33[0m", kHandOverFile);
    }
    close(stagedFd);
    // Reached when the user declined, the question was skipped or the hand-over file failed. After
    // a successful hand-over this line is never run, so the copy stays for the installer.
    unlink(staged.c_str());
    // closeQuestion has set CCST to the return state; this puts back the value it had before the
    // file was considered.
    H_DATABASE_bUpdateValueU32(FCC("CCST"), state, P_NORMAL);
    // ask sets this too, but it is not called when CBMI is 1, and such a file must also count as
    // dealt with.
    s_bUpdateQueried = TRUE;
}

// The table of model names update files carry, made from the model table once: its display
// names with blanks as "_" (a trailer value has no blanks).
struct ModelNames {
    // Both ends belong to the range, which makes 200 entries: model 471 is at index 0 and model
    // 670 at index 199.
    static constexpr MODEL_TYPE kFirst = 471, kLast = 670;
    char names[kLast - kFirst + 1][24] = {};
    ModelNames() {
        for (MODEL_TYPE m = kFirst; m <= kLast; m++) {
            const char* t = MODEL_pcFetchModelText(m);
            // Five blanks mark a model without a name. Its entry stays empty, and
            // T_MMC_pcUpdateModelName returns null for it.
            if (!strcmp(t, "     ")) continue;
            char* out = names[m - kFirst];
            // Names longer than 23 characters are cut to fit the entry with its NUL.
            snprintf(out, sizeof names[0], "%s", t);
            for (char* p = out; *p; p++)
                if (*p == ' ') *p = '_';
        }
    }
};

}  // namespace

void T_MMC_vSetUpdateQueried(BOOLEAN bQueried) {
    s_bUpdateQueried = bQueried;
}

U32 T_MMC_u32ReflashState(void) {
    return s_eReflashState.load();
}

BOOLEAN T_MMC_bUpdateQueried(void) {
    return s_bUpdateQueried.load();
}

const char* T_MMC_pcUpdateModelName(MODEL_TYPE eModel) {
    // Built on the first call and kept for the life of the program, so the returned pointers stay
    // valid.
    static const ModelNames sLinuxModelNames;
    if (eModel < ModelNames::kFirst || eModel > ModelNames::kLast) return nullptr;
    const char* name = sLinuxModelNames.names[eModel - ModelNames::kFirst];
    return name[0] ? name : nullptr;
}

// The tail is a row of NUL-terminated "key=value" strings, tried one after the other from
// u32Start. pcValue is written only when the key is found.
BOOLEAN T_MMC_bTrailerValue(const char* pcTail, U32 u32Start, const char* pcKey, char pcValue[64]) {
    if (!pcTail || !pcKey || u32Start >= UPDATE_TAIL_BYTES) return FALSE;
    char format[40];
    // For the key "model" the format becomes "model=%63s", where 63 characters and the NUL fill
    // the 64-byte value. The key becomes part of a scanf format, so it must not contain a percent
    // sign; one longer than 34 characters is refused.
    if (snprintf(format, sizeof format, "%s=%%63s", pcKey) >= (int)sizeof format) return FALSE;
    // The scan stays inside the tail: a string without its NUL there ends the trailer.
    const char* end = pcTail + UPDATE_TAIL_BYTES;
    for (const char* p = pcTail + u32Start; p < end;) {
        const size_t n = strnlen(p, (size_t)(end - p));
        if (n == 0 || p + n == end) break;
        char value[64];
        // %63s stops at a blank, so "model=AB CD" would yield "AB". This is why the model table
        // writes blanks as "_".
        if (sscanf(p, format, value) == 1) {
            memcpy(pcValue, value, sizeof value);
            return TRUE;
        }
        p += n + 1;
    }
    return FALSE;
}

BOOLEAN T_MMC_bVerifyNewCodeModel(const char* pcTail) {
    U32 model = 0;
    if (!H_DATABASE_bFetchU32(FCC("SMDL"), &model)) return FALSE;
    const char* name = T_MMC_pcUpdateModelName(model);
    // A unit whose model has no name in the table is refused here, even for a file marked "all".
    if (!name) return FALSE;
    char value[64];
    if (!trailerValue(pcTail, "model", value)) return FALSE;
    if (strcmp(value, name) != 0 && strcmp(value, "all") != 0) return FALSE;
    log_me("\33[33m  Model is %s        \33[0m", name);
    return TRUE;
}

U32 T_MMC_u32FetchNewCodeVersion(const char* pcTail) {
    char value[64];
    if (!trailerValue(pcTail, "version", value)) return 0;
    // Only a whole decimal number that fits; anything else is no version.
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    const long v = strtol(value, &end, 10);
    // "4070" passes, while "4.070" leaves end at the dot and gives 0. A version that really is 0
    // looks the same to checkFile, which drops the file.
    if (errno || end == value || *end || v < 0 || (unsigned long)v > UINT32_MAX) return 0;
    return (U32)v;
}

BOOLEAN T_MMC_bVerifyUpdateSignature(int fd, U64 u64Size) {
    if (fd < 0 || u64Size < UPDATE_TAIL_BYTES) return FALSE;
    unsigned char signature[UPDATE_SIGNATURE_BYTES];
    // The signature is the last UPDATE_SIGNATURE_BYTES of the file and covers everything before
    // it, including the trailer strings that precede it.
    const U64 signedBytes = u64Size - UPDATE_SIGNATURE_BYTES;
    if (!readAt(fd, signature, sizeof signature, signedBytes)) return FALSE;
    EVP_PKEY* key = readPublicKey();
    if (!key) return FALSE;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, key) == 1;
    unsigned char block[512];
    for (U64 at = 0; ok && at < signedBytes; at += sizeof block) {
        const size_t n = (size_t)(signedBytes - at < sizeof block ? signedBytes - at : sizeof block);
        ok = readAt(fd, block, n, at) && EVP_DigestVerifyUpdate(ctx, block, n) == 1;
    }
    // Compared with 1 because a mismatch and an internal error return other values, and an error
    // may be negative, which would pass as true.
    ok = ok && EVP_DigestVerifyFinal(ctx, signature, sizeof signature) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok ? TRUE : FALSE;
}

BOOLEAN T_MMC_bWriteHandOverFile(const char* pcUpdatePath) {
    const std::string updatePath = pcUpdatePath;
    const std::string path = DD_PATH_sDevicePath(kHandOverFile);
    const int fd = FS_nCreateRegularAt(AT_FDCWD, path.c_str());
    FILE* f = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (!f) {
        perror("fopen failed:");
        // Without a stream the descriptor still belongs to this function; once fdopen succeeds,
        // fclose closes it.
        if (fd >= 0) close(fd);
        return FALSE;
    }
    bool ok = true;
    if (fprintf(f, "%s", updatePath.c_str()) != (int)updatePath.size()) {
        perror("fprintf failed:");
        ok = false;
    }
    // The path may sit in the stream's buffer until now, so a full disk can show up here or in
    // fclose rather than in fprintf. The steps run on after an error so that the stream is closed
    // in any case.
    if (fflush(f) != 0) {
        perror("fflush failed:");
        ok = false;
    }
    if (fclose(f) != 0) {
        perror("fclose failed:");
        ok = false;
    }
    return ok ? TRUE : FALSE;
}

void T_MMC_vUpdateFlash(int nSource) {
    std::string folder;
    if (nSource == UPDATE_SOURCE_DOWNLOAD)
        folder = DD_PATH_sDevicePath(kDownloadFolder);
    else if (nSource == 0 || nSource == 1)
        folder = T_MMC_sCardRoot(nSource);
    else
        return;
    FS_DIR* dir = FS_OpenDir(folder.c_str());
    if (!dir) return;
    while (TESSIX_DIRENT* e = FS_ReadDir(dir)) {
        char name[256];
        FS_DirEnt2Name(e, name);
        if (!U_FILE_bCheckExtension(name, "BIN")) continue;
        // Folder and name are joined without a separator, so the folder must end in a slash, as
        // kDownloadFolder does. A declined file does not end the scan: the next BIN file is
        // checked and asked about in turn.
        checkFile(folder + name, nSource);
    }
    FS_CloseDir(dir);
}

void T_MMC_vReflashWait(void) {
    L_SEMA_Wait(SEMA_MBOX_MMC);
    // One wake-up empties the mailbox. The state is read again for each message, so two quick key
    // presses can answer both questions in one call.
    while (MsgHeader* msg = L_MBOX_Receive(M_MMC)) {
        auto* m = reinterpret_cast<GENERIC_MESSAGE*>(msg);
        const U32 state = s_eReflashState;
        const bool asking =
            state == REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE || state == REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE;
        switch (m->Cmd) {
            case CMD_ID_KEY_CHANGE: {
                auto* k = reinterpret_cast<MSG_KEY_CHANGE*>(m);
                U32 next = 0;
                const char* answer = nullptr;
                if (k->key == KEYBIT_EXIT) {
                    next = REFLASH_ABORT;
                    answer = "EXIT";
                } else if (k->key == KEYBIT_CURSOR && k->cursor == CURSOR_EAST) {
                    // "Yes" leads from the first question to the second, but there it means abort;
                    // "No" aborts at the first and proceeds at the second. Pressing the same side
                    // twice therefore never starts an update.
                    next = state == REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE ? REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE
                                                                       : REFLASH_ABORT;
                    answer = "Yes";
                } else if (k->key == KEYBIT_CURSOR && k->cursor == CURSOR_WEST) {
                    next = state == REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE ? REFLASH_ABORT : REFLASH_PROCEED;
                    answer = "No";
                }
                // A key that is no answer, or that arrives while no question is up, changes
                // nothing and gets the bad-key click.
                if (asking && next) {
                    log_me("\33[33m  Update question %d answered %s        \33[0m",
                           state == REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE ? 1 : 2, answer);
                    s_eReflashState = next;
                    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
                } else {
                    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
                }
                break;
            }
            case CMD_ID_SCREEN_DUMP:
                L_SEMA_Signal(SEMA_KEYCLICK_BAD);
                break;
            case CMD_ID_SHUTDOWN:
                // Ends the wait loops in ask, which would otherwise go on waiting for an answer.
                s_eReflashState = REFLASH_ABORT;
                T_MMC_vStopForShutdown();
                break;
            default:
                break;
        }
        // k and m point into this message, so it is released only after the switch has finished
        // with them.
        H_MEMORY_vDumpMail(msg);
    }
}

void T_MMC_vReflashText(char* pcText, U32 u32Size) {
    if (!pcText || u32Size < 2) return;
    std::lock_guard<std::mutex> lock(s_messageLock);
    // Two bytes are kept back so that the text ends properly in narrow and wide form: a 100-byte
    // buffer gets 98 bytes of text and zeros at 98 and 99. The upper limit keeps the copy inside
    // s_cMessage.
    const U32 n = u32Size - 2 < kMessageSize ? u32Size - 2 : kMessageSize;
    memcpy(pcText, s_cMessage, n);
    pcText[n] = pcText[n + 1] = 0;
}

void T_MMC_vDrawConfirmMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    if (!pBitmap) return;
    // Held through the drawing, because the dialog works directly on s_cMessage; setMessage waits
    // until it is done.
    std::lock_guard<std::mutex> lock(s_messageLock);
    if (s_numLines == -1) return;
    U_DIALOG_vDrawDialogWithConfirm(pBitmap, text(Confirm), s_cMessage, U_MENU_pRegular17(), text(No),
                                    text(Yes), JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, TRUE, TRUE, FALSE,
                                    0);
}

void T_MMC_vDrawReflashProgressScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    if (!pBitmap) return;
    const U32 state = s_eReflashState;
    char message[kMessageSize];
    U32 colour;
    if (state == REFLASH_STARTING) {
        const U32 now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
        U32 start = s_u32ColourStart;
        if (start == 0) {
            // 0 means that the timing has not started, so a timer reading of 0 is stored as 1.
            start = now ? now : 1;
            s_u32ColourStart = start;
        }
        // Switches every five seconds: 7000 ms after the start the quotient is 1 and the colour
        // 37, at 12000 ms it is 2 and the colour 36. The unsigned difference stays right when the
        // timer wraps.
        colour = ((now - start) / kColourPeriod) % 2 ? 37 : 36;
        // The lock covers only this copy and ends with the branch; the dialog below is drawn from
        // the local text.
        std::lock_guard<std::mutex> lock(s_messageLock);
        memcpy(message, s_cMessage, sizeof message);
    } else if (state == REFLASH_COMPLETING) {
        colour = 39;
        compose(message, sizeof message, Update_Complete, 0);
    } else if (state == REFLASH_MMC_READ_FAILURE) {
        colour = 38;
        compose(message, sizeof message, Update_Failure, 0);
    } else {
        return;
    }
    G_BMP_vSet(pBitmap, COLOR_colEntry(colour));
    U_DIALOG_vDrawDialog(pBitmap, message, U_MENU_pBold17(), nullptr, nullptr, JUSTIFICATION_CENTER,
                         JUSTIFICATION_SCREEN_CENTER);
}
