#pragma once
// The Bluetooth link of the factory test: an RFCOMM stream to a peer and the signal strength of
// the connection, read through the adapter that carries it. On the unit these are BlueZ's RFCOMM
// socket and HCI calls. Off the unit (DD_PATH_bOnDevice false) a peer is reachable when a file
// named by its address exists in "/dev/bluetooth/" under TESSIX_ROOT: it then echoes what it is
// sent, over adapter 0, with the fixed signal strength DD_BTLINK_PC_RSSI.

#include <sys/types.h>

#include "runtime/types.h"

constexpr S8 DD_BTLINK_PC_RSSI = -40;

// The callback of the adapter iteration: (HCI socket, adapter id, argument) -> non-zero to stop.
typedef int (*DD_BTLINK_ADAPTER_FN)(int s, int devId, long arg);

// A connected stream socket on channel 1, or -1 with errno. address is "XX:XX:XX:XX:XX:XX".
int DD_BTLINK_nConnect(const char* address);
// The first adapter that is up for which fn answers non-zero (fn is not called off the unit),
// or -1 with errno.
int DD_BTLINK_nFindAdapter(DD_BTLINK_ADAPTER_FN fn, long arg);
// An adapter handle, or -1 with errno.
int DD_BTLINK_nOpenAdapter(int devId);
// The handle of the connection to the address (six bytes, least significant first); 0 or -1.
int DD_BTLINK_nConnectionHandle(int dd, const U8* address, U16* pHandle);
// The connection's signal strength, waiting at most timeoutMs; 0 or -1 with errno.
int DD_BTLINK_nReadRssi(int dd, U16 handle, S8* pRssi, int timeoutMs);
void DD_BTLINK_vCloseAdapter(int dd);
// Writes to a connected link (write(2)'s result); the stand-in peer echoes it.
ssize_t DD_BTLINK_nWrite(int fd, const void* bytes, size_t count);
// Closes a connected link.
void DD_BTLINK_vClose(int fd);
