#pragma once
// Stand-in until the card task's folder handling exists: the card folder the navigation export
// and import use, and the offer of the import for a card with navigation data.

#include "runtime/message.h"
#include "runtime/types.h"

// The folder of the first name of the null-terminated list found on a card (slot 0, then 1; a
// card is the folder "/mnt/mmcN" of the device tree), made on the first card when no card holds
// any of them; its device path in a new block the caller frees, or none without a usable card.
// The free-space list is not checked by the stand-in.
char* T_MMC_pcDeviceMakeDirectory(const char* const* ppcFolders, const U32* pu32FreeSpace);

// A card just mounted in the slot: when its folder "TESSIX" holds a navigation data or track
// file, the navigation import is offered for it.
void T_MMC_vOfferNavImport(int nSlot);

// The navigation export commands of the card task ("CSNE" set, then the whole-store export; the
// selection export); FALSE for any other command.
BOOLEAN T_MMC_bHandleNavMail(GENERIC_MESSAGE* pMsg);

// Whether the card in the slot (0 or 1) may be written: the simulator's cards have no write-protect
// switch, so a card is writable unless a test locks it.
BOOLEAN T_MMC_bIsCardWriteable(U32 u32Slot);
void T_MMC_vSetCardLocked(U32 u32Slot, BOOLEAN bLocked);
