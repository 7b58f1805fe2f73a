#include "platform/dd_btlink.h"

#include <bluetooth/bluetooth.h>
#include <bluetooth/hci.h>
#include <bluetooth/hci_lib.h>
#include <bluetooth/rfcomm.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>

#include "platform/dd_path.h"

namespace {

constexpr int kPcAdapter = 0;
constexpr int kPcAdapterHandle = 1000;
// The far ends of the stand-in links, by the unit's end; the link task is the only user.
std::mutex s_mutex;
std::map<int, int> s_peers;

int pcConnect(const char* address) {
    struct stat st;
    const std::string peer = DD_PATH_sDevicePath("/dev/bluetooth/") + address;
    // A slash could make the address name a file outside the directory, so such an address counts
    // as a peer that is down.
    if (strchr(address, '/') || stat(peer.c_str(), &st) != 0) {
        errno = EHOSTDOWN;
        return -1;
    }
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return -1;
    std::lock_guard<std::mutex> lock(s_mutex);
    // Only pair[0] goes to the caller; the map owns pair[1] until DD_BTLINK_vClose.
    s_peers[pair[0]] = pair[1];
    return pair[0];
}

bool pcConnected() {
    std::lock_guard<std::mutex> lock(s_mutex);
    return !s_peers.empty();
}

}  // namespace

int DD_BTLINK_nConnect(const char* address) {
    if (!DD_PATH_bOnDevice()) return pcConnect(address);
    const int s = socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC, BTPROTO_RFCOMM);
    if (s < 0) return -1;
    sockaddr_rc addr;
    memset(&addr, 0, sizeof addr);
    addr.rc_family = AF_BLUETOOTH;
    addr.rc_channel = 1;
    if (str2ba(address, &addr.rc_bdaddr) < 0 ||
        connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // close may overwrite errno, so the reason for the failure is carried across it.
        const int e = errno;
        close(s);
        errno = e;
        return -1;
    }
    return s;
}

int DD_BTLINK_nFindAdapter(DD_BTLINK_ADAPTER_FN fn, long arg) {
    if (!DD_PATH_bOnDevice()) {
        // The id returned is 0, a valid adapter, so callers must test for a negative result and
        // not for zero.
        if (pcConnected()) return kPcAdapter;
        errno = ENODEV;
        return -1;
    }
    return hci_for_each_dev(HCI_UP, fn, arg);
}

int DD_BTLINK_nOpenAdapter(int devId) {
    if (!DD_PATH_bOnDevice()) return devId == kPcAdapter ? kPcAdapterHandle : (errno = ENODEV, -1);
    return hci_open_dev(devId);
}

int DD_BTLINK_nConnectionHandle(int dd, const U8* address, U16* pHandle) {
    if (!DD_PATH_bOnDevice()) {
        *pHandle = 1;
        return dd == kPcAdapterHandle && pcConnected() ? 0 : (errno = ENOTCONN, -1);
    }
    // The request ends in an open array into which the kernel writes the connection's data, so one
    // block holds the request and one entry.
    auto* cr = static_cast<hci_conn_info_req*>(calloc(1, sizeof(hci_conn_info_req) + sizeof(hci_conn_info)));
    if (!cr) return -1;
    memcpy(&cr->bdaddr, address, 6);
    cr->type = ACL_LINK;
    const int rc = ioctl(dd, HCIGETCONNINFO, (unsigned long)cr);
    // hci_read_rssi sends the handle's bytes as they stand, so it is put into Bluetooth's
    // little-endian order here.
    if (rc == 0) *pHandle = htobs(cr->conn_info->handle);
    free(cr);
    return rc < 0 ? -1 : 0;
}

int DD_BTLINK_nReadRssi(int dd, U16 handle, S8* pRssi, int timeoutMs) {
    if (!DD_PATH_bOnDevice()) {
        *pRssi = DD_BTLINK_PC_RSSI;
        return dd == kPcAdapterHandle ? 0 : (errno = ENODEV, -1);
    }
    int8_t rssi = 0;
    const int rc = hci_read_rssi(dd, handle, &rssi, timeoutMs);
    *pRssi = rssi;
    return rc;
}

void DD_BTLINK_vCloseAdapter(int dd) {
    // Off the unit the handle is a made-up number and no descriptor, so there is nothing to close.
    if (DD_PATH_bOnDevice() && dd >= 0) hci_close_dev(dd);
}

ssize_t DD_BTLINK_nWrite(int fd, const void* bytes, size_t count) {
    const ssize_t n = write(fd, bytes, count);
    int peer = -1;
    {
        // The lock covers the lookup alone, so that no socket call runs while it is held.
        std::lock_guard<std::mutex> lock(s_mutex);
        auto it = s_peers.find(fd);
        if (it != s_peers.end()) peer = it->second;
    }
    if (peer >= 0 && n > 0) {
        // The stand-in peer answers what it was sent at once.
        char buf[256];
        ssize_t got;
        // MSG_DONTWAIT ends the loop once the far end is drained. The echo is then already waiting
        // at fd when the write returns.
        while ((got = recv(peer, buf, sizeof buf, MSG_DONTWAIT)) > 0)
            if (write(peer, buf, (size_t)got) != got) break;
    }
    return n;
}

void DD_BTLINK_vClose(int fd) {
    if (fd < 0) return;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        auto it = s_peers.find(fd);
        if (it != s_peers.end()) {
            close(it->second);
            // The entry goes before fd is closed; otherwise a new descriptor with the same number
            // could find a stale peer.
            s_peers.erase(it);
        }
    }
    close(fd);
}
