#pragma once
// The settings database: values under four-character keys, each with the priority of its writer
// and a time-out, and change notices to subscribed mailboxes. Mutex 1 guards it.

#include <stdint.h>
#include <time.h>

#include "runtime/message.h"
#include "runtime/types.h"
#include "runtime/u_convert.h"

// One stored value. Numbers occupy the low 32 bits with the rest zero; the slot is pointer-wide
// so that a stored pointer survives on a 64-bit machine. The store compares whole slots.
union DB_DATA_TYPE {
    U32 u32Val;
    U32 RawData;
    S32 s32Val;
    float fVal;
    void* vpPointer;
    uintptr_t uptrWord;
};

inline DB_DATA_TYPE DB_dbFromU32(U32 v) {
    DB_DATA_TYPE d;
    d.uptrWord = 0;
    d.u32Val = v;
    return d;
}
inline DB_DATA_TYPE DB_dbFromS32(S32 v) {
    return DB_dbFromU32((U32)v);
}
inline DB_DATA_TYPE DB_dbFromFloat(float v) {
    DB_DATA_TYPE d;
    d.uptrWord = 0;
    d.fVal = v;
    return d;
}
inline DB_DATA_TYPE DB_dbFromPointer(void* p) {
    DB_DATA_TYPE d;
    d.uptrWord = 0;
    d.vpPointer = p;
    return d;
}

// A key's user-visible name: one text per language.
typedef const char* const* DB_TEXT;

struct DB_ATTRIBUTES {
    DATA_TYPE DataType;  // D_UNKNOWN when not given
    DB_TEXT ppcText;     // none when not given
    U32 u32TimeOut;      // seconds; DB_NO_TIMEOUT never expires
};

constexpr U32 DB_NO_TIMEOUT = 0xFFFFFFFF;

// Writer priorities: a lower number is stronger.
enum ITEM_PRIORITY : U32 {
    P_HIGHEST = 0,
    P_TESTMODE = 1,
    P_NORMAL = 2,
    P_SELECTED_GPS_OVERRIDE = 3,
    P_NETWORK_GPS = 4,
    P_GATEWAY_ATTACHED_GPS = 5,
    P_EXTERNAL_GPS = 6,
    P_INTERNAL_GPS = 7,
    P_REMOTE_EXTERNAL_GPS = 8,
    P_REMOTE_INTERNAL_GPS = 9,
    P_TORVANE_GPS = 10,
    P_NMEA2K_GPS = 11,
    P_EXTERNAL_AIS = 12,
    P_EXTERNAL_AIS2 = 13,
    P_NVR = 14,
    P_DEFAULT_SETTING = 15,
    P_UNOWNED = 16
};

// Pending events of a key, or the events a subscriber asked for.
struct DB_CONDITION_FLAGS {
    BOOLEAN bChanged;
    BOOLEAN bUpdated;
    BOOLEAN bInvalid;
};

struct REGISTERED_MBOX {
    DB_CONDITION_FLAGS Condition;
    MBOX Mailbox;
};

struct MAILBOX_LIST_NODE {
    REGISTERED_MBOX RegisteredMbox;
    MAILBOX_LIST_NODE* pNext;
};

struct DATABASE_ELEMENT {
    FOURCHARID Id;
    DB_DATA_TYPE dbValue;
    DB_ATTRIBUTES ExtraData;
    time_t TimeStamp;
    U32 u32Priority;
    MBOX mboxOwner;
    MAILBOX_LIST_NODE* pMboxList;  // newest first
    DB_CONDITION_FLAGS Condition;
    BOOLEAN bCreated;    // false: a placeholder, invisible to fetches
    BOOLEAN bFromStore;  // the value was read back from the settings files and not checked yet
};

struct DATABASE_LIST_NODE {
    DATABASE_ELEMENT Element;
    DATABASE_LIST_NODE* pNext;
};

constexpr U32 DB_BUCKETS = 512;

// The change notice, sent at priority 3 without acknowledgement.
struct MESSAGE_NEW_DATA {
    GENERIC_MESSAGE Header;
    FOURCHARID FourCharId;
    DB_DATA_TYPE dbValue;
    BOOLEAN bValid;
};

// Caller-owned state of an iteration: set cMatch and __bNotFirst = 0 to start.
struct MULTI_FETCH_CONTROL_STRUCTURE {
    FOURCHARID id;
    DB_DATA_TYPE data;
    DB_ATTRIBUTES extras;
    BOOLEAN bValid;
    U8 cMatch;
    BOOLEAN __bNotFirst;
    U32 __index;
    void* __pItem;
    U8 __cMatch;
};

void H_DATABASE_vInit(void);

// Updates return true when the stored value differs from the one asked for afterwards,
// that is when a stronger writer's valid value refused the write.
BOOLEAN H_DATABASE_bUpdateValue(FOURCHARID FourCharId, DB_DATA_TYPE dbValue, U32 priority);
BOOLEAN H_DATABASE_bUpdateValueU32(FOURCHARID FourCharId, U32 value, U32 priority);
BOOLEAN H_DATABASE_bUpdateValueS32(FOURCHARID FourCharId, S32 value, U32 priority);
BOOLEAN H_DATABASE_bUpdateValueFloat(FOURCHARID FourCharId, float value, U32 priority);
BOOLEAN H_DATABASE_bUpdateValueVoidPointer(FOURCHARID FourCharId, void* value, U32 priority);
BOOLEAN H_DATABASE_bUpdateValueBoolean(FOURCHARID FourCharId, BOOLEAN value, U32 priority);
BOOLEAN H_DATABASE_bUpdateValueU32Except(FOURCHARID FourCharId, U32 value, U32 priority, MBOX except);

BOOLEAN H_DATABASE_bUpdateEverything(FOURCHARID FourCharId, DB_DATA_TYPE dbValue, U32 priority,
                                     DATA_TYPE DataType, DB_TEXT ppcText, U32 u32TimeOut);
BOOLEAN H_DATABASE_bUpdateEverythingU32(FOURCHARID FourCharId, U32 value, U32 priority, DATA_TYPE DataType,
                                        DB_TEXT ppcText, U32 u32TimeOut);
BOOLEAN H_DATABASE_bUpdateEverythingS32(FOURCHARID FourCharId, S32 value, U32 priority, DATA_TYPE DataType,
                                        DB_TEXT ppcText, U32 u32TimeOut);
BOOLEAN H_DATABASE_bUpdateEverythingFloat(FOURCHARID FourCharId, float value, U32 priority,
                                          DATA_TYPE DataType, DB_TEXT ppcText, U32 u32TimeOut);
BOOLEAN H_DATABASE_bUpdateEverythingVoidPointer(FOURCHARID FourCharId, void* value, U32 priority,
                                                DATA_TYPE DataType, DB_TEXT ppcText, U32 u32TimeOut);
BOOLEAN H_DATABASE_bUpdateEverythingBoolean(FOURCHARID FourCharId, BOOLEAN value, U32 priority,
                                            DATA_TYPE DataType, DB_TEXT ppcText, U32 u32TimeOut);

// True and the outputs filled when the key exists; false and validity 0 when not.
BOOLEAN H_DATABASE_bFetch(FOURCHARID FourCharId, DB_DATA_TYPE* pValue, BOOLEAN* pbValid = nullptr,
                          DB_ATTRIBUTES* pExtras = nullptr);
BOOLEAN H_DATABASE_bFetchU32(FOURCHARID FourCharId, U32* pValue, BOOLEAN* pbValid = nullptr,
                             DB_ATTRIBUTES* pExtras = nullptr);
BOOLEAN H_DATABASE_bFetchS32(FOURCHARID FourCharId, S32* pValue, BOOLEAN* pbValid = nullptr,
                             DB_ATTRIBUTES* pExtras = nullptr);
BOOLEAN H_DATABASE_bFetchFloat(FOURCHARID FourCharId, float* pValue, BOOLEAN* pbValid = nullptr,
                               DB_ATTRIBUTES* pExtras = nullptr);
BOOLEAN H_DATABASE_bFetchVoidPointer(FOURCHARID FourCharId, void** pValue, BOOLEAN* pbValid = nullptr,
                                     DB_ATTRIBUTES* pExtras = nullptr);
BOOLEAN H_DATABASE_bFetchBoolean(FOURCHARID FourCharId, BOOLEAN* pValue, BOOLEAN* pbValid = nullptr,
                                 DB_ATTRIBUTES* pExtras = nullptr);
// The value, its validity and the priority of its writer in one look, so that a caller that
// overrides a key for a while can give it back as it was. False when the key does not exist.
BOOLEAN H_DATABASE_bFetchWithPriority(FOURCHARID FourCharId, DB_DATA_TYPE* pValue, BOOLEAN* pbValid,
                                      U32* pu32Priority);

BOOLEAN H_DATABASE_bRegisterForDataWithConditions(FOURCHARID FourCharId, MBOX mbox, BOOLEAN bChanged,
                                                  BOOLEAN bInvalid, BOOLEAN bUpdated);
void H_DATABASE_vUnregisterMailbox(FOURCHARID FourCharId, MBOX mbox);
void H_DATABASE_vSendMailboxAllRegisteredItems(MBOX mbox);
// A letter of 0 sends every existing key.
void H_DATABASE_vSendMailboxAllItemsBeginningWith(U8 cMatch, MBOX mbox);
BOOLEAN H_DATABASE_bFetchNextBeginningWith(MULTI_FETCH_CONTROL_STRUCTURE* pControl);
// The time-out sweep: marks expired values invalid and tells their subscribers.
void H_DATABASE_vSendAllInvalidData(void);
void H_DATABASE_vRelinquishOwnership(FOURCHARID FourCharId);
void H_DATABASE_vReadOrSetDefault(FOURCHARID FourCharId, DB_DATA_TYPE* pValue, U32 priority,
                                  const DB_ATTRIBUTES* pExtras);
// Marks the key's value as read back from the settings files. The first default written for the
// key with attributes (its task's seed, any write with attributes, or H_DATABASE_vReadOrSetDefault)
// checks the value against the seed: a boolean seed takes 0 or 1, a float seed a finite value within
// its data type's range, a unit key one of the units; a value that does not fit gives way to the
// default, and the log names it.
void H_DATABASE_vMarkFromStore(FOURCHARID FourCharId);
void H_DATABASE_vDeleteEntry(FOURCHARID FourCharId);

// Holds the database across a run of reads and writes by one thread, so that each of them takes
// the lock nested instead of in full. Nothing run while holding it may take another lock or wait.
class H_DATABASE_Hold {
public:
    H_DATABASE_Hold();
    ~H_DATABASE_Hold();
    H_DATABASE_Hold(const H_DATABASE_Hold&) = delete;
    H_DATABASE_Hold& operator=(const H_DATABASE_Hold&) = delete;
};

// Units of the kinds of values.
DATA_FORMAT H_DATABASE_DataType(DATA_TYPE DataType);
UNIT_TYPE H_DATABASE_CurrentUnits(DATA_TYPE DataType);
const char* H_DATABASE_pcUnitsString(UNIT_TYPE Units, U32 language);
void H_DATABASE_vCheckForValidUnits(FOURCHARID FourCharId, const U32* pValidUnits, U8 u8NumValidUnitTypes,
                                    U32 defaultUnits);
