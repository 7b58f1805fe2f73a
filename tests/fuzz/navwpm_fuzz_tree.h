/*
 * Decodes one input stream, front to back, into waypoint records, names, routes and tracks.
 * Waypoint slots and names only gather in s_slots and s_written, leaving their storage to the
 * including target, while routes and tracks are saved at once. readNames patches records by the
 * status readSlots gave them, so it has to run after it. Nothing here clears the two arrays
 * between inputs.
 */
#pragma once
// The waypoint store's slots, routes, tracks and names as fuzz targets read them from their input:
// group trees as the flash files may hold them (loops of bodies, groups linking their ancestors,
// missing slots, links of every form) with any name bytes. One program per target, so the
// definitions live here.

#include <stdint.h>
#include <string.h>

#include "navstore/t_nav_group_data.h"
#include "runtime/model.h"

namespace {

struct Input {
    const uint8_t* p;
    size_t n;
    bool empty() const { return n == 0; }
    // Past the end this yields 0, so a record cut short is completed with zeros.
    uint8_t byte() {
        if (!n) return 0;
        n--;
        return *p++;
    }
};

// The top two bits are dropped: 5 gives slot 5, 48 gives 2999 and 63 gives 2984.
U16 slotOf(uint8_t v) {
    v &= 0x3F;
    return v < 48 ? v : (U16)(2999 - (v - 48));
}

// The top two bits pick the form: 0x45 is the group in slot 5, 0xA3 route 3, 0x83 track 3 of the
// given unit, 0xC5 the junk link 0xC5C5.
U16 linkOf(uint8_t b, U16 unit) {
    switch (b >> 6) {
        case 0:
            return slotOf(b);
        case 1:
            return (U16)(NAV_LINK_GROUP | slotOf(b));
        case 2:
            return b & 0x20 ? (U16)(NAV_LINK_ROUTE | (b & 0x1F) % 52) : (U16)(NAV_LINK_TRACK | unit | (b & 0x1F) % 52);
        default:
            return (b & 7) < 2 ? NAV_NO_INDEX : (b & 7) == 2 ? NAV_LINK_ROOT_LOCKED_BODY : (U16)(b * 257);
    }
}

// Indexed by three bits of the kind byte, so it needs eight entries; headers and bodies appear
// twice and come up more often.
const U8 kStatus[] = {WPT_STATUS_WAYPOINT,   WPT_STATUS_MOB,          WPT_STATUS_GROUP_HEADER,    WPT_STATUS_GROUP_BODY,
                      WPT_STATUS_GROUP_BODY, WPT_STATUS_GROUP_HEADER, WPT_STATUS_GROUP_ALLOCATED, 5};

WAYPOINT s_slots[MAX_WAYPOINTS];
bool s_written[MAX_WAYPOINTS];

void readSlots(Input& in, U16 unit) {
    const unsigned count = in.byte();
    for (unsigned i = 0; i < count && !in.empty(); i++) {
        const U16 slot = slotOf(in.byte());
        const uint8_t kind = in.byte();
        WAYPOINT w;
        memset(&w, 0, sizeof w);
        w.u8Status = kStatus[kind & 7];
        w.bWpNotShared = (kind >> 3) & 1;
        w.bHide = (kind >> 4) & 1;
        w.u8Icon = kind;
        w.u32DateTime = kind & 0x20 ? 0 : 1000u + slot;
        w.pt = {(S32)slot * 977, (S32)slot * 1013};
        if (w.u8Status == WPT_STATUS_GROUP_HEADER) {
            GROUP_HEADER h;
            // Copying there and back keeps the status, flags and date set above; it relies on both
            // record types having the same size.
            memcpy(&h, &w, sizeof h);
            h.u16ParentIndex = linkOf(in.byte(), unit);
            h.u16FirstBodyIndex = linkOf(in.byte(), unit);
            memcpy(h.sName, "Home", 4);
            memcpy(&w, &h, sizeof w);
        } else if (w.u8Status == WPT_STATUS_GROUP_BODY) {
            GROUP_BODY b;
            memcpy(&b, &w, sizeof b);
            b.u16NextIndex = linkOf(in.byte(), unit);
            for (U16& item : b.u16Item) item = linkOf(in.byte(), unit);
            memcpy(&w, &b, sizeof w);
        } else {
            w.sName[0] = (char)('A' + in.byte() % 26);
        }
        // A slot named twice keeps its last record.
        s_slots[slot] = w;
        s_written[slot] = true;
    }
}

void writeRoutes(Input& in, U16 unit) {
    const unsigned count = in.byte() % 16;
    for (unsigned i = 0; i < count && !in.empty(); i++) {
        const U16 index = in.byte() % 52;
        ROUTE r;
        memset(&r, 0, sizeof r);
        r.nCount = in.byte() % 56;
        // nCount may reach 55; the second bound keeps the writes inside the array while the stored
        // count stays as read.
        for (U32 p = 0; p < r.nCount && p < MAX_ROUTE_POINTS; p++) r.anWaypoint[p] = linkOf(in.byte(), unit);
        r.u32DateTime = in.byte() & 1 ? 0 : 2000 + index;
        r.bRtNotShared = index & 1;
        memset(r.sName, 'R', 5);
        T_NAV_NVRAM_vSaveRoute(&r, index, TRUE);
    }
}

TRACK s_track;

void writeTracks(Input& in) {
    const unsigned count = in.byte() % 8;
    for (unsigned i = 0; i < count && !in.empty(); i++) {
        const U16 index = in.byte() % 52;
        memset(&s_track.sHeader, 0, sizeof s_track.sHeader);
        s_track.sHeader.u16Count = in.byte() % 4;
        s_track.sHeader.u32DateTime = 3000 + index;
        memset(s_track.sHeader.sName, 'T', 19);
        T_NAV_NVRAM_vSaveTrack(&s_track, index, TRUE);
    }
}

void readNames(Input& in) {
    const unsigned count = in.byte();
    for (unsigned i = 0; i < count && !in.empty(); i++) {
        const U16 slot = slotOf(in.byte());
        char name[NAV_WAYPOINT_NAME_SIZE];
        // The name is consumed before the status test, so skipping a body leaves the next entry
        // aligned. All bytes come from the input, so a terminator is not guaranteed.
        for (char& c : name) c = (char)in.byte();
        const U8 st = s_slots[slot].u8Status;
        if (st == WPT_STATUS_GROUP_BODY) continue;
        if (st == WPT_STATUS_GROUP_HEADER)
            memcpy(((GROUP_HEADER*)&s_slots[slot])->sName, name, sizeof name);
        else
            memcpy(s_slots[slot].sName, name, sizeof name);
    }
}

}  // namespace
