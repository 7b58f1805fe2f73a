#pragma once
// The two SD card slots: finding a slot's card in sysfs, mounting it at "/mnt/mmc0" or "/mnt/mmc1",
// unmounting it, and a watcher thread that signals SEMA_TIMER_MMC when cards come and go.
//
// Off the unit nothing is ever mounted: when the slot's sysfs host is absent, a folder at the
// card's device path ("/dev/mmcblk0" or "mmcblk1" for slot 0, "/dev/mmcblk2" for slot 1, and a
// first partition beside it as "...p1") under TESSIX_ROOT is an inserted card, "mounted" by a
// link at the mount point. A folder without write permission is a write-protected card.

#include "runtime/types.h"

enum CARD_PRESENT : U32 {
    NO_CARD_PRESENT = 1,
    MMC_CARD_PRESENT = 2,
    SD_CARD_PRESENT = 3,
    HCSD_CARD_PRESENT = 4,
    CARD_ERROR = 5,
    CHART_CARD_PRESENT = 6,
};

constexpr U8 DD_SD_SLOTS = 2;

// Starts the watcher once, records both slots empty and read-only and unmounts both mount points.
void DD_SD_vInit(void);
// True when the slot holds a card with a block device.
BOOLEAN DD_SD_vFindDevice(U8 slot);
BOOLEAN DD_SD_bIsCardPresent(U8 slot);
// Mounts block device n at the slot's mount point: first partition, then the whole device, read-only
// when the card refuses writing. Blocks up to six seconds on the unit while attempts fail.
BOOLEAN DD_SD_bMount(int blockDevice, U8 slot);
void DD_SD_vFetchType(U8 slot);
// Finds, mounts and records the card; false when not found or not mountable (slot unchanged).
BOOLEAN DD_SD_bInitCard(U8 slot);
BOOLEAN DD_SD_bIsHardwareWriteEnabled(U8 slot);
// True when the slot still holds the card DD_SD_bInitCard mounted last, false when it is empty or
// holds another card (one swapped in while nobody looked).
BOOLEAN DD_SD_bSameCardPresent(U8 slot);
// Unmounts (up to five tries while busy) and records the slot empty and read-only in any case.
void DD_SD_vUmount(U8 slot);
CARD_PRESENT DD_SD_eReadCardType(U8 slot);
void DD_SD_vWriteProtect(U8 slot);
void DD_SD_vSetCallback(void (*callback)(void));
// Mounts the slot's card a second time at target for a bulk copy (its first partition as vfat on
// the unit; off the unit a link to the card's folder, replacing an empty folder there).
BOOLEAN DD_SD_bMountSecond(U8 slot, const char* target);
// Unmounts whatever is mounted at target once: 0, or -1 with errno (EBUSY while in use).
int DD_SD_nUnmountPath(const char* target);
