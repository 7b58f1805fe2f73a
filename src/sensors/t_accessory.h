#pragma once
// The accessory task (mailbox 23, "TAUX"): the list of accessories the unit knows, each marked
// connected or unconnected from the live settings, and the "Accessory Test" view (layer 153)
// that lists them. The list lives in the task; the view task walks it while drawing.

#include "graphics/g_types.h"
#include "runtime/types.h"
#include "view/u_view.h"

struct SUPPORTED_ACCESSORY {
    const char* const* pAccessoryName;  // 27 languages
    BOOLEAN bConnected;
    FOURCHARID FourCharId;  // the key whose value tells whether the accessory is present
    U8 unitID;              // 0 for the built-in entries
    SUPPORTED_ACCESSORY* next;
    BOOLEAN bShowVer;
};

void T_ACC_vMain(void);

// The list is rebuilt by the task while the view task reads it: every walk of the list, and
// every use of an entry, happens between T_ACC_vLockList and T_ACC_vUnlockList. The lock is a
// leaf: nothing that waits, and no other lock but the settings database's, is taken inside it.
void T_ACC_vLockList(void);
void T_ACC_vUnlockList(void);
// The list head; read it and its entries only under the list lock.
SUPPORTED_ACCESSORY* T_ACC_pGetAccoryList(void);

// One row of the list as it stands, for readers that must not hold the lock.
struct ACCESSORY_ROW {
    const char* const* pAccessoryName;
    FOURCHARID FourCharId;
    U8 unitID;
    BOOLEAN bConnected;
};
// Refreshes the connection marks, then copies at most u32Max rows in list order; returns how
// many rows the list has.
U32 T_ACC_u32CopyList(ACCESSORY_ROW* pRows, U32 u32Max);

// Both take the list lock themselves.
void T_ACC_vUpdateAccessoryStatus(void);
// Marks every entry from accList to the end; the caller holds the list lock.
void T_ACC_vUpdateConnectionStatus(SUPPORTED_ACCESSORY* accList);
// Replaces the list by the built-in entries (three in a wide-text language, five otherwise).
void T_ACC_vInitSupportedAccessories(void);
// Adds the unit accessories among the settings keys beginning with 'X', then asks for a redraw.
void T_ACC_vFindAllSupportedAccessories(void);

// Render callback of layer 153, in the view task.
void T_ACC_vDrawInventoryView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
