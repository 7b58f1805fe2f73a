#include "runtime/t_nvram.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <initializer_list>
#include <vector>

#include "platform/h_backlight.h"
#include "runtime/error.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"

namespace {

UNIT_HEADER_CONTROL s_4chHeader[NVR_UNIT_HEADER_ENTRIES];

// Saved in point-of-sale and burn-in states.
constexpr FOURCHARID s_4chSaveAlways[] = {
    FCC("SCUO"), FCC("CREV"), FCC("SCFO"), FCC("SFVR"), FCC("SMDL"), FCC("SENB"), FCC("SENU"),
    FCC("SEDB"), FCC("SEDU"), FCC("SEIB"), FCC("SEIU"), FCC("SETB"), FCC("SLNG"), FCC("SIMT"),
    FCC("SCOM"), FCC("SCOP"), FCC("SNNS"), FCC("SFID"), FCC("SFSR"), FCC("STMD"), FCC("SDBV"),
    FCC("SDEN"), FCC("SNNT"), FCC("SMAC"), FCC("SNMV"),
};

constexpr U32 kStateBurnIn = 2;
constexpr U32 kStatePointOfSale = 6;

TIMER_INFO* s_pSaveSettings = nullptr;

bool inSaveAlways(FOURCHARID k) {
    for (FOURCHARID s : s_4chSaveAlways) {
        if (s == k) return true;
    }
    return false;
}

BOOLEAN writeSlot(FOURCHARID k, DB_DATA_TYPE v) {
    NVR_ENTRY e = {k, v};
    return H_NVRAM_bWriteFCID(&e);
}

// Writes one key and commits it at once; a failure is logged, the stored value stays.
void saveNow(FOURCHARID k, DB_DATA_TYPE v) {
    if (writeSlot(k, v) && H_NVRAM_vFlashWriteBack()) return;
    log_me("NVRAM - %.4s not saved", reinterpret_cast<const char*>(&k));
}

// Stored values are written at P_NORMAL, so the tasks' later defaults cannot replace them; a value
// that cannot be its key's is refused, and the key keeps its default. Each is checked again against
// the kind and type of the default its task seeds (H_DATABASE_vMarkFromStore).
void loadIntoDatabase(const NVR_ENTRY& e) {
    const char* why = nullptr;
    if (!H_NVRAM_bStoredValueFits(e.id, e.data.u32Val, &why)) {
        log_me("NVRAM - stored %.4s = 0x%08X refused: %s; its default stays",
               reinterpret_cast<const char*>(&e.id), (unsigned)e.data.u32Val, why);
        return;
    }
    if (H_DATABASE_bFetch(e.id, nullptr))
        H_DATABASE_bUpdateValue(e.id, e.data, P_NORMAL);
    else
        H_DATABASE_bUpdateEverything(e.id, e.data, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_vMarkFromStore(e.id);
}

void subscribeHeader(FOURCHARID k) {
    if (!H_DATABASE_bRegisterForDataWithConditions(k, M_NVRAM, TRUE, FALSE, FALSE))
        ERROR_FATAL("Database: problem registering");
}

// Subscribes to a header key not yet stored and stores its current value at once.
void registerHeaderKey(U32 index) {
    UNIT_HEADER_CONTROL& h = s_4chHeader[index];
    subscribeHeader(h.id);
    DB_DATA_TYPE v;
    BOOLEAN bValid = FALSE;
    if (H_DATABASE_bFetch(h.id, &v, &bValid) && bValid) {
        if (!writeSlot(h.id, v)) ERROR_FATAL("NVRAM - error writing header");
        H_NVRAM_vFlashWriteBack();
    }
    h.bRegistered = TRUE;
}

void headerPass() {
    for (U32 i = 0; i < NVR_UNIT_HEADER_ENTRIES; i++) {
        UNIT_HEADER_CONTROL& h = s_4chHeader[i];
        NVR_ENTRY e;
        H_NVRAM_bReadUnitHeaderEntry(i, &e);
        if (e.id == NVR_NO_KEY) {
            if (h.id != NVR_HEADER_END && !h.bRegistered) registerHeaderKey(i);
        } else if (e.id != FCC("NVER")) {
            loadIntoDatabase(e);
            if (!h.bRegistered) {
                subscribeHeader(h.id);
                h.bRegistered = TRUE;
            }
        }
    }
}

void loadStoredKeys() {
    NVR_ENTRY e;
    for (U32 i = 0; H_NVRAM_bReadFEntry(i, &e) && e.id != NVR_NO_KEY; i++) loadIntoDatabase(e);
    for (U32 i = 0; H_NVRAM_bReadSEntry(i, &e) && e.id != NVR_NO_KEY; i++) loadIntoDatabase(e);
}

U32 u32StoredKeys() {
    NVR_ENTRY e;
    U32 n = 0;
    for (U32 i = 0; H_NVRAM_bReadSEntry(i, &e) && e.id != NVR_NO_KEY; i++) n++;
    return n;
}

// The store could not be written at the start; saves set it up first.
bool s_bStoreUnwritable = false;

void writeNewVersion() {
    writeSlot(FCC("NVER"), DB_dbFromU32(NVR_VERSION));
    H_NVRAM_vFlashWriteBack();
}

void handleMessage(GENERIC_MESSAGE* msg) {
    switch (msg->Cmd) {
        case CMD_ID_SHUTDOWN:
            if (s_pSaveSettings) {
                L_TIMER_Stop(s_pSaveSettings);
                L_TIMER_Release(s_pSaveSettings);
                s_pSaveSettings = nullptr;
            }
            T_NVRAM_vHandleDataSave();
            break;
        case CMD_ID_NEW_DATA: {
            auto* m = reinterpret_cast<MESSAGE_NEW_DATA*>(msg);
            if (T_NVRAM_u32FetchItemNumber(m->FourCharId) != 0xFFFFFFFF) saveNow(m->FourCharId, m->dbValue);
            break;
        }
        case CMD_ID_RESET_POS: {
            // The language survives a factory reset.
            NVR_ENTRY e = {FCC("SLNG"), DB_dbFromU32(0)};
            if (H_NVRAM_bGetItemByID(&e)) H_DATABASE_bUpdateValue(FCC("SLNG"), e.data, P_NORMAL);
            break;
        }
        case CMD_ID_WRITE_TO_HEADER: {
            auto* m = reinterpret_cast<MSG_NVRAM_WRITE_TO_HEADER*>(msg);
            U32 index = T_NVRAM_u32FetchItemNumber(m->id);
            if (index != 0xFFFFFFFF && !s_4chHeader[index].bRegistered) registerHeaderKey(index);
            break;
        }
        case CMD_ID_WRITE_TO_NVR: {
            auto* m = reinterpret_cast<MSG_NVRAM_WRITE_TO_NVR*>(msg);
            U8 first = (U8)(m->id & 0xFF);
            DB_DATA_TYPE v;
            if ((first == 'F' || first == 'S') && H_DATABASE_bFetch(m->id, &v) && H_NVRAM_bHasSlot(m->id))
                saveNow(m->id, v);
            break;
        }
        case CMD_ID_SCRATCH_NVR:
            H_NVRAM_bScratchNVR(NVR_SCRATCH_GUARD1, NVR_SCRATCH_GUARD2);
            break;
        case CMD_ID_READ_SONAR_DATA: {
            auto* m = reinterpret_cast<MSG_READ_SONAR_DATA*>(msg);
            m->bSuccess = H_NVRAM_bReadSonarData(m->pSonarData);
            break;
        }
        case CMD_ID_WRITE_SONAR_DATA: {
            auto* m = reinterpret_cast<MSG_WRITE_SONAR_DATA*>(msg);
            m->bSuccess = H_NVRAM_bWriteSonarData(m->pSonarData);
            H_NVRAM_vFlashWriteBack();
            break;
        }
        case CMD_ID_READ_PERSONALIZED: {
            auto* m = reinterpret_cast<MSG_READ_PERSONALIZED*>(msg);
            m->bSuccess = H_NVRAM_bReadPersonalizationData(m->pPersonData);
            break;
        }
        case CMD_ID_WRITE_PERSONALIZED: {
            auto* m = reinterpret_cast<MSG_WRITE_PERSONALIZED*>(msg);
            m->bSuccess = H_NVRAM_bWritePersonalizationData(m->pPersonData);
            H_NVRAM_vFlashWriteBack();
            break;
        }
        default:
            break;
    }
}

}  // namespace

U32 T_NVRAM_u32FetchItemNumber(FOURCHARID FourCharId) {
    for (U32 i = 0; i < NVR_UNIT_HEADER_ENTRIES; i++) {
        if (s_4chHeader[i].id == NVR_HEADER_END) break;
        if (s_4chHeader[i].id == FourCharId) return i;
    }
    return 0xFFFFFFFF;
}

void T_NVRAM_vInitHardware(void) {
    NVR_STATE state = H_NVRAM_eInit();
    if (state == STATE_HARDWARE_FAILURE) ERROR_FATAL("NVR Hardware Failure");
    H_DATABASE_bUpdateValueBoolean(FCC("CNVR"), TRUE, P_NORMAL);
    if (state == STATE_VIRGIN) writeNewVersion();
    NVR_ENTRY e;
    // A store whose files were overwritten with other bytes holds far more keys than this system
    // ever stores: it is set aside as a copy and reported. Its unit header is the unit's only when
    // its model is one of the model table's; then the header values that fit their keys survive
    // into a new store, else none does (a garbage model and configuration are no unit's).
    const U32 stored = u32StoredKeys();
    if (stored > NVR_MOST_STORED_KEYS) {
        log_me("NVRAM - the store holds %u keys, not a store of this system: set aside, a new one starts",
               (unsigned)stored);
        NVR_ENTRY model = {FCC("SMDL"), DB_dbFromU32(0)};
        const bool bHeader =
            H_NVRAM_bGetItemByID(&model) && H_NVRAM_bStoredValueFits(model.id, model.data.u32Val, nullptr);
        std::vector<NVR_ENTRY> header;
        for (U32 i = 0; bHeader && i < NVR_UNIT_HEADER_ENTRIES; i++)
            if (H_NVRAM_bReadUnitHeaderEntry(i, &e) && e.id != FCC("NVER") &&
                H_NVRAM_bStoredValueFits(e.id, e.data.u32Val, nullptr))
                header.push_back(e);
        if (!bHeader) log_me("NVRAM - its unit header has no model of the model table: none of it is kept");
        H_NVRAM_bSetAsideStore();
        H_NVRAM_eInit();
        writeNewVersion();
        for (const NVR_ENTRY& h : header) H_NVRAM_bWriteFCID(&h);
        H_NVRAM_vFlashWriteBack();
    }
    // A store without its version was damaged outside this program: it is set aside, not trusted.
    bool bDamaged = !H_NVRAM_bReadUnitHeaderEntry(0, &e);
    if (!bDamaged && e.data.u32Val == NVR_VERSION) return;
    // Another store format, or a damaged store: only the model and its configuration survive. The
    // configuration is the model's: with a model that is none of the table's it is as little the
    // unit's.
    if (H_NVRAM_bVersionChangeFindAndSave(FCC("SMDL"))) {
        H_NVRAM_bVersionChangeFindAndSave(FCC("SCFO"));
    } else {
        NVR_ENTRY configuration = {FCC("SCFO"), DB_dbFromU32(0)};
        if (H_NVRAM_bGetItemByID(&configuration))
            log_me("NVRAM - stored SCFO = 0x%08X refused: no model", (unsigned)configuration.data.u32Val);
    }
    if (bDamaged) {
        log_me("NVRAM - no NVR version number: the store is set aside, a new one starts");
        H_NVRAM_bSetAsideStore();
    } else {
        H_NVRAM_bScratchNVR(NVR_SCRATCH_GUARD1, NVR_SCRATCH_GUARD2);
    }
    H_NVRAM_eInit();
    writeNewVersion();
    // Not even a new store can be written (a read-only or full data folder): the unit runs on its
    // defaults, and every save tries again.
    if (!H_NVRAM_bReadUnitHeaderEntry(0, &e)) {
        log_me("NVRAM - settings cannot be saved: the store cannot be written");
        s_bStoreUnwritable = true;
    }
}

BOOLEAN T_NVRAM_vHandleDataSave(void) {
    U32 state;
    if (!H_DATABASE_bFetchU32(FCC("CCST"), &state)) return TRUE;
    if (s_bStoreUnwritable) {
        NVR_ENTRY e;
        writeNewVersion();
        if (!H_NVRAM_bReadUnitHeaderEntry(0, &e)) {
            log_me("NVRAM - settings save failed");
            return FALSE;
        }
        log_me("NVRAM - the store can be written again");
        s_bStoreUnwritable = false;
    }
    bool bRestricted = state == kStatePointOfSale || state == kStateBurnIn;
    // A failed write fails every later one too (the same two files): the pass stops there.
    bool bWritten = true;
    for (U8 letter : {(U8)'F', (U8)'S'}) {
        MULTI_FETCH_CONTROL_STRUCTURE it = {};
        it.cMatch = letter;
        while (bWritten && H_DATABASE_bFetchNextBeginningWith(&it)) {
            if (bRestricted && !inSaveAlways(it.id)) continue;
            if (!H_NVRAM_bHasSlot(it.id)) continue;
            if (T_NVRAM_u32FetchItemNumber(it.id) == 0xFFFFFFFF) {
                NVR_ENTRY stored = {it.id, DB_dbFromU32(0)};
                if (H_NVRAM_bGetItemByID(&stored) && stored.data.u32Val == it.data.u32Val) continue;
            }
            bWritten = writeSlot(it.id, it.data);
        }
    }
    // What was written before a failure is committed all the same.
    if (H_NVRAM_vFlashWriteBack() && bWritten) return TRUE;
    log_me("NVRAM - settings save failed");
    return FALSE;
}

void T_NVRAM_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_NVRAM_vMain", (long)syscall(SYS_gettid));
    for (U32 i = 0; i < NVR_UNIT_HEADER_ENTRIES; i++) s_4chHeader[i] = {H_NVRAM_UnitHeaderKeys[i], FALSE};

    if (H_DATABASE_bUpdateEverythingBoolean(FCC("CNVR"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT))
        ERROR_FATAL("Somebody else registered the NVR status");
    T_NVRAM_vInitHardware();
    headerPass();
    loadStoredKeys();
    if (H_DATABASE_bUpdateEverythingU32(FCC("TNVR"), M_NVRAM, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT))
        ERROR_FATAL("Somebody else registered the NVR Task Maibox");

    s_pSaveSettings = L_TIMER_Allocate();
    if (s_pSaveSettings &&
        !L_TIMER_Start(s_pSaveSettings, NVR_SAVE_PERIOD_MS, NVR_SAVE_PERIOD_MS, SEMA_NVRAM_UPDATE)) {
        L_TIMER_Release(s_pSaveSettings);
        s_pSaveSettings = nullptr;
    }
    H_BACKLIGHT_vSetup(M_DISPLAY);

    const SEMA waitList[] = {SEMA_MBOX_NVRAM, SEMA_NVRAM_UPDATE, 0};
    for (;;) {
        S32 fired = L_SEMA_WaitMultiple(waitList);
        if (fired == SEMA_NVRAM_UPDATE) {
            T_NVRAM_vHandleDataSave();
        } else if (fired == SEMA_MBOX_NVRAM) {
            while (MsgHeader* msg = L_MBOX_Receive(M_NVRAM)) {
                handleMessage(reinterpret_cast<GENERIC_MESSAGE*>(msg));
                H_MEMORY_vDumpMail(msg);
            }
        }
    }
}
