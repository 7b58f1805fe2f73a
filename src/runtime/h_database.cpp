/*
 * Keeps keyed values in a hash table of chained elements, where an element carries its writer's
 * priority, a time stamp, a time-out and a list of subscribed mailboxes. The update functions wrap
 * their argument into a whole slot and pass through update(), which finds or creates the element,
 * lets applyUpdate() weigh priority and age, and has notify() post the notices, all under one hold
 * of RES_DATABASE. Fetches see an element only while bCreated is set; registering a mailbox or
 * marking a key may leave a placeholder without it. Deleting clears that flag and leaves the node
 * linked, which lets an iteration keep a node pointer between calls. The helpers in the unnamed
 * namespace that take or return elements expect the lock to be held already, except update() and
 * fetch(), which take it themselves.
 */
#include "runtime/h_database.h"

#include <string.h>

#include <cmath>

#include "runtime/error.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"

namespace {

// A new element starts invalid and unowned. The invalid flag makes applyUpdate() count the first
// write as a change even when it writes 0, the value a placeholder already holds.
constexpr DATABASE_ELEMENT DefaultDatabaseElement = {
    0,                                    // Id
    {0xFFFFFFFF},                         // dbValue
    {D_UNKNOWN, nullptr, DB_NO_TIMEOUT},  // ExtraData
    0,                                    // TimeStamp
    P_UNOWNED,                            // u32Priority
    0,                                    // mboxOwner
    nullptr,                              // pMboxList
    {0, 0, 1},                            // Condition
    0,                                    // bCreated
    0,                                    // bFromStore
};

DATABASE_LIST_NODE* s_pDataBase[DB_BUCKETS];

// Elements live for the whole process, so they come from chunks that are never given back
// (on a 64-bit machine an element does not fit the smallest pool class).
constexpr U32 kChunkNodes = 256;
struct ElementChunk {
    ElementChunk* pNext;
    U32 u32Used;
    DATABASE_LIST_NODE nodes[kChunkNodes];
};
ElementChunk* s_pChunks = nullptr;

// Hands out nodes one after another from the newest chunk; the 257th request starts a second
// chunk. The chunk list has no lock of its own, so the caller must hold the database. The node
// comes back uninitialised, and findOrCreate() has to fill it completely.
DATABASE_LIST_NODE* newNode() {
    if (!s_pChunks || s_pChunks->u32Used == kChunkNodes) {
        ElementChunk* chunk = new ElementChunk;
        chunk->pNext = s_pChunks;
        chunk->u32Used = 0;
        s_pChunks = chunk;
    }
    return &s_pChunks->nodes[s_pChunks->u32Used++];
}

// Depth of H_DATABASE_Hold on this thread: while it is above 0 the thread owns mutex 1 already.
thread_local U32 t_u32HoldDepth = 0;

void lockDatabase() {
    if (L_MUTEX_Lock(RES_DATABASE) == -lsMUTEX_BUSY) L_MUTEX_LockWait(RES_DATABASE);
}

// Holds mutex 1; the uncontended case avoids the waiting path's bookkeeping, and a thread inside
// H_DATABASE_Hold does not go through the mutex again at all.
class DbLock {
public:
    // Whether the mutex was taken is decided once and remembered, so the destructor releases
    // exactly what this object locked.
    DbLock() : m_bTaken(t_u32HoldDepth == 0) {
        if (m_bTaken) lockDatabase();
    }
    ~DbLock() {
        if (m_bTaken) L_MUTEX_Unlock(RES_DATABASE);
    }
    DbLock(const DbLock&) = delete;
    DbLock& operator=(const DbLock&) = delete;

private:
    const bool m_bTaken;
};

// Folds higher bits of the key into the low nine. The mask works because DB_BUCKETS is a power of
// two: for 0x400 the folded value is 0x421, and masking with 0x1FF gives bucket 33, where the low
// bits alone would give 0.
inline U32 bucketOf(FOURCHARID k) {
    return (k ^ (k >> 10) ^ (k >> 5)) & (DB_BUCKETS - 1);
}

// Created or not.
DATABASE_ELEMENT* find(FOURCHARID k) {
    for (DATABASE_LIST_NODE* n = s_pDataBase[bucketOf(k)]; n; n = n->pNext) {
        if (n->Element.Id == k) return &n->Element;
    }
    return nullptr;
}

DATABASE_ELEMENT* findExisting(FOURCHARID k) {
    DATABASE_ELEMENT* e = find(k);
    return (e && e->bCreated) ? e : nullptr;
}

// One walk both searches the chain and remembers its end. New nodes go to the tail, so an
// iteration paused in this bucket still reaches them. An element that is found comes back
// untouched, whatever attrs says, and a new one stays a placeholder until the caller sets
// bCreated.
DATABASE_ELEMENT* findOrCreate(FOURCHARID k, const DB_ATTRIBUTES* attrs) {
    U32 b = bucketOf(k);
    DATABASE_LIST_NODE* tail = nullptr;
    for (DATABASE_LIST_NODE* n = s_pDataBase[b]; n; n = n->pNext) {
        if (n->Element.Id == k) return &n->Element;
        tail = n;
    }
    DATABASE_LIST_NODE* node = newNode();
    node->Element = DefaultDatabaseElement;
    node->Element.Id = k;
    // Replaces the template's 0xFFFFFFFF, so that the whole pointer-wide slot is zero and compares
    // cleanly.
    node->Element.dbValue = DB_dbFromU32(0);
    if (attrs) node->Element.ExtraData = *attrs;
    node->Element.TimeStamp = L_CLOCK_tGetWallTime();
    node->pNext = nullptr;
    if (tail)
        tail->pNext = node;
    else
        s_pDataBase[b] = node;
    return &node->Element;
}

// Judges by age alone and does not look at Condition.bInvalid. With stamp 100 and time-out 5 the
// value is valid at 104 and expired at 105. If the clock is set back, the negative difference
// turns into a huge unsigned number, so the value counts as expired.
inline BOOLEAN isValid(const DATABASE_ELEMENT* e, time_t now) {
    return e->ExtraData.u32TimeOut == DB_NO_TIMEOUT || (U64)(now - e->TimeStamp) < e->ExtraData.u32TimeOut;
}

// These are the three defaults of the element template, so this tells a key that was created
// without attributes and has not been given any since.
inline BOOLEAN hasNoAttributes(const DB_ATTRIBUTES& a) {
    return a.DataType == D_UNKNOWN && a.ppcText == nullptr && a.u32TimeOut == DB_NO_TIMEOUT;
}

// What a seed says of the values its key may hold.
enum SeedKind : U8 { SEED_ANY, SEED_BOOLEAN, SEED_FLOAT };

// Why a value read back from the settings files cannot be the key's that the seed describes; none
// when it can.
const char* pcUnfit(DB_DATA_TYPE v, SeedKind kind, DATA_TYPE type) {
    if (kind == SEED_BOOLEAN && v.u32Val > 1) return "not a yes or no";
    // Unit values serve as indexes into tables of NUMBER_OF_UNIT_TYPES entries, so the count
    // itself is already out of range.
    if (type == D_UNITS && v.u32Val >= NUMBER_OF_UNIT_TYPES) return "no unit";
    // Only a float seed permits reading the slot as a float; the bits of an integer would give a
    // meaningless number here.
    if (kind == SEED_FLOAT) {
        const float f = v.fVal;
        // Has to come before the range tests: a NaN fails every comparison below and would pass as
        // fitting.
        if (!std::isfinite(f)) return "not a finite number";
        // The bounds themselves are accepted: 100 passes and 100.5 is refused.
        if (type == D_PERCENT && (f < -100.0f || f > 100.0f)) return "not a percentage";
        if (type == D_HEADING && std::fabs(f) > 360.0f) return "not a heading";
        // No measure of the unit reaches a thousand million of its base unit.
        if (std::fabs(f) > 1e9f) return "far out of range";
    }
    return nullptr;
}

// The first seed of a key whose value came from the settings files checks that value; true when it
// is to give way to the seed.
bool bStoredValueRefused(DATABASE_ELEMENT* e, SeedKind kind, const DB_ATTRIBUTES* attrs) {
    // A write without attributes is no seed, so it leaves the mark for a later one.
    if (!e->bFromStore || !attrs) return false;
    // Cleared before the verdict, so the value is checked once, whether it passes or not.
    e->bFromStore = 0;
    const char* why = pcUnfit(e->dbValue, kind, attrs->DataType);
    if (!why) return false;
    // The precision of 4 stops the print at the end of the key, which has no terminator.
    log_me("settings: stored %.4s = 0x%08X refused: %s; the default stays",
           reinterpret_cast<const char*>(&e->Id), (unsigned)e->dbValue.u32Val, why);
    return true;
}

// The update rule. Returns nothing; the caller compares the stored value.
void applyUpdate(DATABASE_ELEMENT* e, DB_DATA_TYPE v, U32 p, const DB_ATTRIBUTES* attrs,
                 SeedKind kind = SEED_ANY) {
    time_t now = L_CLOCK_tGetWallTime();
    // A lower number is stronger, and only a strictly stronger, existing, unexpired value refuses
    // the write. A key held at P_NORMAL (2) refuses P_DEFAULT_SETTING (15) but accepts another 2.
    // The stored-value check stands last because it uses up the mark and may log, which should
    // happen only when the write would otherwise be refused.
    if (e->u32Priority < p && e->bCreated && isValid(e, now) && !bStoredValueRefused(e, kind, attrs)) {
        // A refused default write still supplies the attributes of a key loaded without any.
        if (attrs && hasNoAttributes(e->ExtraData)) e->ExtraData = *attrs;
        return;
    }
    // The seed's own value is about to be stored, so nothing is left to check. A write without
    // attributes keeps the mark, so a key may be marked before or after its value is loaded.
    if (attrs) e->bFromStore = 0;
    e->u32Priority = p;
    e->TimeStamp = now;
    e->Condition.bUpdated = 1;
    // Must read bInvalid before the next line clears it: a value that returns after expiring
    // counts as changed even if it is the same. The comparison is of raw bits, so 0.0 and -0.0
    // differ.
    if (e->Condition.bInvalid || e->dbValue.uptrWord != v.uptrWord) e->Condition.bChanged = 1;
    e->Condition.bInvalid = 0;
    e->dbValue = v;
    e->bCreated = 1;
    if (attrs) {
        e->ExtraData.DataType = attrs->DataType;
        // Only the pointer is kept, so the text table must outlive the element.
        e->ExtraData.ppcText = attrs->ppcText;
        // A time-out of 0 leaves the element's present one in force.
        if (attrs->u32TimeOut != 0) e->ExtraData.u32TimeOut = attrs->u32TimeOut;
    }
}

// The notice carries its own copy of key, value and validity, so its reader needs no access to the
// element. Validity comes from the invalid flag, not from the age of the value.
void sendNotice(MBOX mbox, const DATABASE_ELEMENT* e) {
    auto* msg = static_cast<MESSAGE_NEW_DATA*>(H_MEMORY_pvMalloc(sizeof(MESSAGE_NEW_DATA)));
    msg->Header.Cmd = CMD_ID_NEW_DATA;
    msg->FourCharId = e->Id;
    msg->dbValue = e->dbValue;
    msg->bValid = e->Condition.bInvalid ? 0 : 1;
    // A notice that no mailbox takes goes back to its pool.
    if (L_MBOX_Send(mbox, &msg->Header.msghdr, MSG_PRIORITY_NORMAL, 0) != lsSUCCESS) H_MEMORY_vFree(msg);
}

// Passes over the subscription of mailbox skip: 0, which takes no mail, or the one a writer excepts.
void notify(DATABASE_ELEMENT* e, MBOX skip = 0) {
    const DB_CONDITION_FLAGS& c = e->Condition;
    for (MAILBOX_LIST_NODE* n = e->pMboxList; n; n = n->pNext) {
        const REGISTERED_MBOX& r = n->RegisteredMbox;
        if (r.Mailbox == skip) continue;
        // An event counts when it is both pending and asked for. A subscriber gets one notice even
        // if several events match.
        if ((r.Condition.bChanged && c.bChanged) || (r.Condition.bUpdated && c.bUpdated) ||
            (r.Condition.bInvalid && c.bInvalid))
            sendNotice(r.Mailbox, e);
    }
    // Changed and updated are single events and end here. Invalid is a state and stays set until a
    // write is accepted.
    e->Condition.bChanged = 0;
    e->Condition.bUpdated = 0;
}

BOOLEAN update(FOURCHARID k, DB_DATA_TYPE v, U32 p, const DB_ATTRIBUTES* attrs, MBOX skip = 0,
               SeedKind kind = SEED_ANY) {
    DbLock lock;
    DATABASE_ELEMENT* e = findOrCreate(k, attrs);
    applyUpdate(e, v, p, attrs, kind);
    notify(e, skip);
    // This compares values and does not report the refusal itself. If a stronger writer holds 5, a
    // refused write of 7 returns true, but a refused write of 5 returns false.
    return e->dbValue.uptrWord != v.uptrWord;
}

BOOLEAN updateEverything(FOURCHARID k, DB_DATA_TYPE v, U32 p, DATA_TYPE type, DB_TEXT text, U32 timeOut,
                         SeedKind kind = SEED_ANY) {
    DB_ATTRIBUTES a = {type, text, timeOut};
    return update(k, v, p, &a, 0, kind);
}

// Fills the outputs of a fetch; false when the key does not exist.
BOOLEAN fetch(FOURCHARID k, DB_DATA_TYPE* pValue, BOOLEAN* pbValid, DB_ATTRIBUTES* pExtras) {
    DbLock lock;
    const DATABASE_ELEMENT* e = findExisting(k);
    if (!e) {
        // For a missing key only the validity is written; the value and attributes of the caller
        // keep what they held.
        if (pbValid) *pbValid = 0;
        return FALSE;
    }
    if (pValue) *pValue = e->dbValue;
    // An expired value is still delivered with TRUE, so callers that care about age must look at
    // the validity.
    if (pbValid) *pbValid = isValid(e, L_CLOCK_tGetWallTime());
    if (pExtras) *pExtras = e->ExtraData;
    return TRUE;
}

// The first character of a key sits in its low byte: 0x44434241 gives 0x41, 'A'.
inline U8 firstLetter(FOURCHARID k) {
    return (U8)(k & 0xFF);
}

}  // namespace

// The depth rises only once the mutex is held, because a DbLock on this thread then relies on it
// and skips the mutex. The depth belongs to the thread, so the object must be destroyed on the
// thread that built it.
H_DATABASE_Hold::H_DATABASE_Hold() {
    lockDatabase();
    t_u32HoldDepth++;
}
H_DATABASE_Hold::~H_DATABASE_Hold() {
    t_u32HoldDepth--;
    L_MUTEX_Unlock(RES_DATABASE);
}

// Empties the bucket heads only, so keys stored earlier can no longer be reached; it belongs
// before the first write. The chunks keep their fill count, and later nodes follow on from there.
void H_DATABASE_vInit(void) {
    DbLock lock;
    memset(s_pDataBase, 0, sizeof s_pDataBase);
}

// Passing no attributes leaves the key's type, text and time-out alone, and means this write does
// not act as a seed.
BOOLEAN H_DATABASE_bUpdateValue(FOURCHARID FourCharId, DB_DATA_TYPE dbValue, U32 priority) {
    return update(FourCharId, dbValue, priority, nullptr);
}
BOOLEAN H_DATABASE_bUpdateValueU32(FOURCHARID FourCharId, U32 value, U32 priority) {
    return update(FourCharId, DB_dbFromU32(value), priority, nullptr);
}
BOOLEAN H_DATABASE_bUpdateValueS32(FOURCHARID FourCharId, S32 value, U32 priority) {
    return update(FourCharId, DB_dbFromS32(value), priority, nullptr);
}
BOOLEAN H_DATABASE_bUpdateValueFloat(FOURCHARID FourCharId, float value, U32 priority) {
    return update(FourCharId, DB_dbFromFloat(value), priority, nullptr);
}
BOOLEAN H_DATABASE_bUpdateValueVoidPointer(FOURCHARID FourCharId, void* value, U32 priority) {
    return update(FourCharId, DB_dbFromPointer(value), priority, nullptr);
}
// Folding to 1 or 0 keeps two different non-zero values from being taken for a change, since whole
// slots are compared.
BOOLEAN H_DATABASE_bUpdateValueBoolean(FOURCHARID FourCharId, BOOLEAN value, U32 priority) {
    return update(FourCharId, DB_dbFromU32(value ? 1 : 0), priority, nullptr);
}
// Lets a writer that subscribes to its own key avoid hearing its own write. The event is dropped
// for that mailbox, not postponed, because notify() clears it afterwards.
BOOLEAN H_DATABASE_bUpdateValueU32Except(FOURCHARID FourCharId, U32 value, U32 priority, MBOX except) {
    return update(FourCharId, DB_dbFromU32(value), priority, nullptr, except);
}

// Seeds through this call check a stored value only as a unit; the float and boolean variants
// below add their own tests.
BOOLEAN H_DATABASE_bUpdateEverything(FOURCHARID FourCharId, DB_DATA_TYPE dbValue, U32 priority,
                                     DATA_TYPE DataType, DB_TEXT ppcText, U32 u32TimeOut) {
    return updateEverything(FourCharId, dbValue, priority, DataType, ppcText, u32TimeOut);
}
BOOLEAN H_DATABASE_bUpdateEverythingU32(FOURCHARID FourCharId, U32 value, U32 priority, DATA_TYPE DataType,
                                        DB_TEXT ppcText, U32 u32TimeOut) {
    return updateEverything(FourCharId, DB_dbFromU32(value), priority, DataType, ppcText, u32TimeOut);
}
BOOLEAN H_DATABASE_bUpdateEverythingS32(FOURCHARID FourCharId, S32 value, U32 priority, DATA_TYPE DataType,
                                        DB_TEXT ppcText, U32 u32TimeOut) {
    return updateEverything(FourCharId, DB_dbFromS32(value), priority, DataType, ppcText, u32TimeOut);
}
BOOLEAN H_DATABASE_bUpdateEverythingFloat(FOURCHARID FourCharId, float value, U32 priority,
                                          DATA_TYPE DataType, DB_TEXT ppcText, U32 u32TimeOut) {
    return updateEverything(FourCharId, DB_dbFromFloat(value), priority, DataType, ppcText, u32TimeOut,
                            SEED_FLOAT);
}
BOOLEAN H_DATABASE_bUpdateEverythingVoidPointer(FOURCHARID FourCharId, void* value, U32 priority,
                                                DATA_TYPE DataType, DB_TEXT ppcText, U32 u32TimeOut) {
    return updateEverything(FourCharId, DB_dbFromPointer(value), priority, DataType, ppcText, u32TimeOut);
}
BOOLEAN H_DATABASE_bUpdateEverythingBoolean(FOURCHARID FourCharId, BOOLEAN value, U32 priority,
                                            DATA_TYPE DataType, DB_TEXT ppcText, U32 u32TimeOut) {
    return updateEverything(FourCharId, DB_dbFromU32(value ? 1 : 0), priority, DataType, ppcText, u32TimeOut,
                            SEED_BOOLEAN);
}

BOOLEAN H_DATABASE_bFetch(FOURCHARID FourCharId, DB_DATA_TYPE* pValue, BOOLEAN* pbValid,
                          DB_ATTRIBUTES* pExtras) {
    return fetch(FourCharId, pValue, pbValid, pExtras);
}

BOOLEAN H_DATABASE_bFetchWithPriority(FOURCHARID FourCharId, DB_DATA_TYPE* pValue, BOOLEAN* pbValid,
                                      U32* pu32Priority) {
    // One lock spans all three reads, so value, validity and priority belong to the same state of
    // the key.
    DbLock lock;
    const DATABASE_ELEMENT* e = findExisting(FourCharId);
    if (!e) {
        if (pbValid) *pbValid = 0;
        return FALSE;
    }
    if (pValue) *pValue = e->dbValue;
    if (pbValid) *pbValid = isValid(e, L_CLOCK_tGetWallTime());
    if (pu32Priority) *pu32Priority = e->u32Priority;
    return TRUE;
}

// Like the other typed fetches, it reads the slot as its own type without checking what was
// written, so the caller must know the key's type. A null pValue is allowed and turns the call
// into a test for existence.
BOOLEAN H_DATABASE_bFetchU32(FOURCHARID FourCharId, U32* pValue, BOOLEAN* pbValid, DB_ATTRIBUTES* pExtras) {
    DB_DATA_TYPE v;
    if (!fetch(FourCharId, &v, pbValid, pExtras)) return FALSE;
    if (pValue) *pValue = v.u32Val;
    return TRUE;
}

BOOLEAN H_DATABASE_bFetchS32(FOURCHARID FourCharId, S32* pValue, BOOLEAN* pbValid, DB_ATTRIBUTES* pExtras) {
    DB_DATA_TYPE v;
    if (!fetch(FourCharId, &v, pbValid, pExtras)) return FALSE;
    if (pValue) *pValue = v.s32Val;
    return TRUE;
}

BOOLEAN H_DATABASE_bFetchFloat(FOURCHARID FourCharId, float* pValue, BOOLEAN* pbValid,
                               DB_ATTRIBUTES* pExtras) {
    DB_DATA_TYPE v;
    if (!fetch(FourCharId, &v, pbValid, pExtras)) return FALSE;
    if (pValue) *pValue = v.fVal;
    return TRUE;
}

BOOLEAN H_DATABASE_bFetchVoidPointer(FOURCHARID FourCharId, void** pValue, BOOLEAN* pbValid,
                                     DB_ATTRIBUTES* pExtras) {
    DB_DATA_TYPE v;
    if (!fetch(FourCharId, &v, pbValid, pExtras)) return FALSE;
    if (pValue) *pValue = v.vpPointer;
    return TRUE;
}

BOOLEAN H_DATABASE_bFetchBoolean(FOURCHARID FourCharId, BOOLEAN* pValue, BOOLEAN* pbValid,
                                 DB_ATTRIBUTES* pExtras) {
    DB_DATA_TYPE v;
    if (!fetch(FourCharId, &v, pbValid, pExtras)) return FALSE;
    // Only the low byte counts and it is not folded to 0 or 1: a stored 2 reads as 2, and a stored
    // 256 as 0.
    if (pValue) *pValue = (BOOLEAN)(v.u32Val & 0xFF);
    return TRUE;
}

BOOLEAN H_DATABASE_bRegisterForDataWithConditions(FOURCHARID FourCharId, MBOX mbox, BOOLEAN bChanged,
                                                  BOOLEAN bInvalid, BOOLEAN bUpdated) {
    DbLock lock;
    // An unknown key gets a placeholder, so a subscription may come before the first write and is
    // served by it.
    DATABASE_ELEMENT* e = findOrCreate(FourCharId, nullptr);
    // The fields are filled by position, and the structure puts updated before invalid, the
    // reverse of this function's parameters.
    DB_CONDITION_FLAGS wanted = {bChanged, bUpdated, bInvalid};
    for (MAILBOX_LIST_NODE* n = e->pMboxList; n; n = n->pNext) {
        if (n->RegisteredMbox.Mailbox == mbox) {
            // Registering again replaces the conditions instead of adding a node, which keeps one
            // subscription for a mailbox on a key.
            n->RegisteredMbox.Condition = wanted;
            return TRUE;
        }
    }
    auto* node = static_cast<MAILBOX_LIST_NODE*>(H_MEMORY_pvMalloc(sizeof(MAILBOX_LIST_NODE)));
    node->RegisteredMbox.Condition = wanted;
    node->RegisteredMbox.Mailbox = mbox;
    node->pNext = e->pMboxList;
    e->pMboxList = node;
    return TRUE;
}

void H_DATABASE_vUnregisterMailbox(FOURCHARID FourCharId, MBOX mbox) {
    DbLock lock;
    DATABASE_ELEMENT* e = findExisting(FourCharId);
    if (!e) return;
    // Follows the link that points to the node, so the head of the list and its middle are removed
    // alike. After a removal the link stays where it is, as it already leads to the successor.
    MAILBOX_LIST_NODE** link = &e->pMboxList;
    while (*link) {
        MAILBOX_LIST_NODE* n = *link;
        if (n->RegisteredMbox.Mailbox == mbox) {
            *link = n->pNext;
            H_MEMORY_vFree(n);
        } else {
            link = &n->pNext;
        }
    }
}

// Sends the present values whatever conditions were asked for, and leaves pending events
// untouched. Registering sends nothing by itself, so this is how a new subscriber can catch up.
void H_DATABASE_vSendMailboxAllRegisteredItems(MBOX mbox) {
    DbLock lock;
    for (U32 b = 0; b < DB_BUCKETS; b++) {
        for (DATABASE_LIST_NODE* n = s_pDataBase[b]; n; n = n->pNext) {
            if (!n->Element.bCreated) continue;
            for (MAILBOX_LIST_NODE* s = n->Element.pMboxList; s; s = s->pNext) {
                if (s->RegisteredMbox.Mailbox == mbox) {
                    sendNotice(mbox, &n->Element);
                    break;
                }
            }
        }
    }
}

void H_DATABASE_vSendMailboxAllItemsBeginningWith(U8 cMatch, MBOX mbox) {
    DbLock lock;
    for (U32 b = 0; b < DB_BUCKETS; b++) {
        for (DATABASE_LIST_NODE* n = s_pDataBase[b]; n; n = n->pNext) {
            if (n->Element.bCreated && (cMatch == 0 || firstLetter(n->Element.Id) == cMatch))
                sendNotice(mbox, &n->Element);
        }
    }
}

// Returns one match for a call, in bucket order rather than alphabetical. The lock is released
// between calls, so other threads may write meanwhile; the saved node pointer remains usable
// because deleting a key does not unlink its node.
BOOLEAN H_DATABASE_bFetchNextBeginningWith(MULTI_FETCH_CONTROL_STRUCTURE* pControl) {
    if (!pControl->__bNotFirst) {
        // Refused before __bNotFirst is set, so the caller can correct the letter and start with
        // the same structure.
        if (pControl->cMatch < 'A' || pControl->cMatch > 'Z') return FALSE;
        pControl->__index = 0;
        pControl->__pItem = nullptr;
        // The iteration matches against this copy, so altering cMatch midway has no effect.
        pControl->__cMatch = pControl->cMatch;
        pControl->__bNotFirst = TRUE;
    }
    DbLock lock;
    time_t now = L_CLOCK_tGetWallTime();
    DATABASE_LIST_NODE* last = static_cast<DATABASE_LIST_NODE*>(pControl->__pItem);
    DATABASE_LIST_NODE* n = nullptr;
    if (last)
        n = last->pNext;
    else if (pControl->__index < DB_BUCKETS)
        n = s_pDataBase[pControl->__index];
    while (pControl->__index < DB_BUCKETS) {
        for (; n; n = n->pNext) {
            const DATABASE_ELEMENT& e = n->Element;
            if (!e.bCreated || firstLetter(e.Id) != pControl->__cMatch) continue;
            pControl->__pItem = n;
            pControl->id = e.Id;
            pControl->data = e.dbValue;
            pControl->extras = e.ExtraData;
            pControl->bValid = isValid(&e, now);
            return TRUE;
        }
        // With no saved node the next bucket starts from its head. After bucket 511 the index
        // becomes 512, and further calls return FALSE without touching the table.
        pControl->__pItem = nullptr;
        if (++pControl->__index < DB_BUCKETS) n = s_pDataBase[pControl->__index];
    }
    return FALSE;
}

// Fetches work out expiry themselves; this pass exists to tell subscribers, so notices of expiry
// come only as often as it is run.
void H_DATABASE_vSendAllInvalidData(void) {
    DbLock lock;
    time_t now = L_CLOCK_tGetWallTime();
    for (U32 b = 0; b < DB_BUCKETS; b++) {
        for (DATABASE_LIST_NODE* n = s_pDataBase[b]; n; n = n->pNext) {
            DATABASE_ELEMENT* e = &n->Element;
            // Skipping values already marked invalid announces an expiry once, until an accepted
            // write clears the flag.
            if (!e->bCreated || e->Condition.bInvalid || e->ExtraData.u32TimeOut == DB_NO_TIMEOUT) continue;
            if ((U64)(now - e->TimeStamp) < e->ExtraData.u32TimeOut) continue;
            // Setting all three events reaches a subscriber whichever of them it asked for.
            e->Condition.bUpdated = 1;
            e->Condition.bChanged = 1;
            e->Condition.bInvalid = 1;
            notify(e);
        }
    }
}

void H_DATABASE_vRelinquishOwnership(FOURCHARID FourCharId) {
    {
        // The inner block gives up this lock before the error call below.
        DbLock lock;
        DATABASE_ELEMENT* e = findExisting(FourCharId);
        if (e) {
            e->Condition.bInvalid = 1;
            // The weakest priority lets the next writer in, whatever its rank. The value itself
            // stays readable.
            e->u32Priority = P_UNOWNED;
            e->Condition.bChanged = 1;
            e->Condition.bUpdated = 1;
            notify(e);
            return;
        }
    }
    ERROR_FATAL("Requested ID not found");
}

// On entry *pValue holds the default, on return the value in force: an acceptable stored one
// replaces it, otherwise the default is stored and *pValue stays as it was.
void H_DATABASE_vReadOrSetDefault(FOURCHARID FourCharId, DB_DATA_TYPE* pValue, U32 priority,
                                  const DB_ATTRIBUTES* pExtras) {
    DbLock lock;
    DATABASE_ELEMENT* e = findExisting(FourCharId);
    if (e && !bStoredValueRefused(e, SEED_ANY, pExtras)) {
        // Replaces the attributes as a whole, including a time-out of 0, unlike applyUpdate().
        if (pExtras) e->ExtraData = *pExtras;
        *pValue = e->dbValue;
        return;
    }
    if (e) {
        // A stored value that does not fit: the default takes its place.
        e->dbValue = *pValue;
        e->u32Priority = priority;
        if (pExtras) e->ExtraData = *pExtras;
        return;
    }
    // The element is new or a placeholder, so applyUpdate() cannot refuse the default. No notice
    // goes out here; the events stay pending until the next notify() for the key.
    e = findOrCreate(FourCharId, pExtras);
    applyUpdate(e, *pValue, priority, pExtras);
}

void H_DATABASE_vMarkFromStore(FOURCHARID FourCharId) {
    DbLock lock;
    // The key need not exist yet; a placeholder then carries the mark until its value is loaded.
    findOrCreate(FourCharId, nullptr)->bFromStore = 1;
}

// Hides the key from fetches but keeps its node, value and subscribers, and sends no notice. The
// next write is accepted at any priority, and it counts as a change only if the value differs from
// the old one or the key was invalid.
void H_DATABASE_vDeleteEntry(FOURCHARID FourCharId) {
    DbLock lock;
    DATABASE_ELEMENT* e = find(FourCharId);
    if (e) e->bCreated = 0;
}
