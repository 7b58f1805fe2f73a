// Waypoint manager: the clipboard (duplicate and move), the paste, and the copies that carry
// items from one zone (shared, locked) into the other.

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_alarm.h"
#include "navscreens/t_nav_group_multi_priv.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "texts/u_text_navgroup_multi.h"

namespace {

// Group copies nest at most this deep: a stored loop ends there.
constexpr U32 kPasteMaxCopyDepth = 64;

// The waypoint as a record of the zone: an equal stored one, or the copy added; NAV_NO_INDEX
// when no slot was free.
U16 pasteWaypointInZone(const WAYPOINT& src, bool zone, bool keepStatus) {
    // Works on a local copy, so the source record stays as it is. With keepStatus false, a
    // man-overboard waypoint keeps its status and every other status becomes a plain waypoint.
    WAYPOINT c = src;
    if (!keepStatus) c.u8Status = src.u8Status == WPT_STATUS_MOB ? WPT_STATUS_MOB : WPT_STATUS_WAYPOINT;
    c.bWpNotShared = zone;
    // The zone flag is changed before the search, so the search is for the waypoint as it would
    // stand in the target zone. Only when there is no match is a new record added, which keeps
    // repeated pastes from filling the store with equal ones.
    const U16 found = T_NAV_GROUP_u16FindWaypoint(&c);
    return found != NAV_NO_INDEX ? found : T_NAV_nAddWaypoint(&c, 0);
}

// A route record in the zone whose list holds, at each position, the zone copy of the point.
bool pasteRouteInZone(const ROUTE& src, bool zone, ROUTE* out) {
    *out = src;
    // The points need the same change as the route: a point of the other zone is swapped for its
    // copy below. With zone true, points 5 (bWpNotShared false) and 6 (true) become the copy of 5,
    // then 6 itself.
    out->bRtNotShared = zone;
    const U32 n = src.nCount <= MAX_ROUTE_POINTS ? src.nCount : MAX_ROUTE_POINTS;
    for (U32 k = 0; k < n; k++) {
        const WAYPOINT* w = T_NAV_GROUP_pWaypoint(src.anWaypoint[k]);
        // A position without a stored waypoint keeps the source's id, so the positions of the
        // others do not shift.
        if (!w) continue;
        const U16 p =
            (bool)w->bWpNotShared == zone ? src.anWaypoint[k] : pasteWaypointInZone(*w, zone, false);
        // The first point that gets no slot gives up the whole route. The caller may use the
        // output only after a true result.
        if (p == NAV_NO_INDEX) return false;
        out->anWaypoint[k] = p;
    }
    return true;
}

// Each source group is copied once per call: a stored loop or a copy into the group's own subtree
// ends there.
U16 pasteCopyGroup(U16 group, U16 parent, bool zone, U32 depth, std::vector<U16>& seen) {
    const GROUP_HEADER* src = T_NAV_GROUP_pGroupHeader(group);
    // The depth starts at 0, so a group at depth 64 is still copied and one at depth 65 is not.
    if (!src || depth > kPasteMaxCopyDepth || std::find(seen.begin(), seen.end(), group) != seen.end())
        return NAV_NO_INDEX;
    seen.push_back(group);
    GROUP_HEADER h{};
    h.u8Status = WPT_STATUS_GROUP_HEADER;
    h.bHide = src->bHide;
    h.bWpNotShared = zone;
    h.u8Icon = src->u8Icon;
    h.u16Depth = src->u16Depth;
    h.u32DateTime = src->u32DateTime;
    h.u16ParentIndex = parent;
    h.u16FirstBodyIndex = NAV_NO_INDEX;
    memcpy(h.sName, src->sName, sizeof h.sName);
    // Taken before the new group is stored: from here on the walk needs nothing more from the
    // source header.
    const U16 first = src->u16FirstBodyIndex;
    const U16 made = T_NAV_GROUP_DATA_nNewGroup(&h);
    if (made == NAV_NO_INDEX) return NAV_NO_INDEX;
    // The copy is marked as seen too. When the parent lies inside the group being copied, the walk
    // can meet the new group there and would otherwise start copying the copy.
    seen.push_back(made);
    // The default-group role moves to the copy, here and for any nested group that holds it.
    if (group == T_NAV_GROUP_DATA_nGetDefaultGroup()) T_NAV_GROUP_DATA_bSetDefaultGroup(made);
    T_NAV_GROUP_DATA_bAddLink(parent, made);
    U16 body = first;
    // Either end value stops the walk over the chained bodies, and the step limit stops it when
    // the chain loops back on itself.
    for (U32 steps = 0;
         body != NAV_NO_INDEX && body != NAV_LINK_ROOT_LOCKED_BODY && steps < NAV_GROUP_WALK_LIMIT; steps++) {
        const GROUP_SLOT* b = T_NAV_pGetGroupSlot(body);
        if (!b || b->body.u8Status != WPT_STATUS_GROUP_BODY) break;
        // The items and the next index are taken out of the slot first. The loop below adds links
        // to the store, and links that land in this very slot must not change what is visited.
        U16 items[NAV_GROUP_BODY_ITEMS];
        memcpy(items, b->body.u16Item, sizeof items);
        const U16 next = b->body.u16NextIndex;
        for (U16 item : items) {
            if (const WAYPOINT* w = T_NAV_GROUP_pWaypoint(item)) {
                const U16 p = pasteWaypointInZone(*w, zone, false);
                if (p != NAV_NO_INDEX) T_NAV_GROUP_DATA_bAddLink(made, p);
            } else if (T_NAV_GROUP_bIsGroup(item)) {
                // The nested call links its copy under the new group itself, so the result needs
                // no handling here. A group already seen adds nothing.
                pasteCopyGroup(item, made, zone, depth + 1, seen);
            } else if (T_NAV_GROUP_pTrack(item)) {
                // A track is not copied between zones: the new group links the same track as the
                // old one.
                T_NAV_GROUP_DATA_bAddLink(made, item);
            } else if (const ROUTE* r = T_NAV_GROUP_pStoredRoute(item)) {
                ROUTE c;
                // A route whose points did not all find a place in the zone is left out, and the
                // walk goes on with the next item.
                if (!pasteRouteInZone(*r, zone, &c)) continue;
                const U16 found = T_NAV_u16FindRoute(&c);
                if (found != NAV_NO_INDEX) {
                    // The search and the add both give a bare route index; the route bits turn it
                    // into a link.
                    T_NAV_GROUP_DATA_bAddLink(made, (U16)(NAV_LINK_ROUTE | found));
                    continue;
                }
                const U16 index = T_NAV_nAddRoute(&c);
                if (index == NAV_NO_INDEX) continue;
                // A new route is saved only once the group has accepted its link.
                if (T_NAV_GROUP_DATA_bAddLink(made, (U16)(NAV_LINK_ROUTE | index)))
                    T_NAV_bSaveRoute(index, &c, 0);
            }
        }
        body = next;
    }
    // The id comes back even when single items were left out; NAV_NO_INDEX means only that this
    // group itself was not copied.
    return made;
}

}  // namespace

U16 T_NAV_GROUP_u16CopyRouteContent(ROUTE* pRoute) {
    if (!pRoute) return NAV_NO_INDEX;
    ROUTE r{};
    r.bHide = pRoute->bHide;
    r.bRtNotShared = pRoute->bRtNotShared;
    r.u32DateTime = pRoute->u32DateTime;
    memcpy(r.sName, pRoute->sName, sizeof r.sName);
    const U16 index = T_NAV_nAddRoute(&r);
    if (index == NAV_NO_INDEX) return NAV_NO_INDEX;
    const U16 link = (U16)(NAV_LINK_ROUTE | index);
    const bool zone = pRoute->bRtNotShared;
    const U32 n = pRoute->nCount <= MAX_ROUTE_POINTS ? pRoute->nCount : MAX_ROUTE_POINTS;
    for (U32 k = 0; k < n; k++) {
        const WAYPOINT* w = T_NAV_GROUP_pWaypoint(pRoute->anWaypoint[k]);
        if (!w || (bool)w->bWpNotShared == zone) continue;
        WAYPOINT c = *w;
        c.bWpNotShared = zone;
        U16 p = T_NAV_GROUP_u16FindWaypoint(&c);
        if (p == NAV_NO_INDEX) p = T_NAV_nAddWaypoint(&c, 0);
        if (p == NAV_NO_INDEX || !T_NAV_GROUP_DATA_bAddLink(link, p)) return NAV_NO_INDEX;
    }
    // The record is read back from the store before the save, because the local r was filled
    // before any point was linked and still has an empty list.
    ROUTE now;
    T_NAV_vCopyRoute(index, &now);
    T_NAV_bStoreOldRoute(index);
    T_NAV_bSaveRoute(index, &now, 0);
    return link;
}

U16 T_NAV_GROUP_u16CopySelectedGroupContent(U16 u16Group, U16 u16Parent, BOOLEAN bNotShared) {
    // The list of seen groups lasts for one call, so a second call copies the same tree again.
    std::vector<U16> seen;
    return pasteCopyGroup(u16Group, u16Parent, bNotShared, 0, seen);
}

U16 T_NAV_GROUP_u16CopyContentForAddLink(BOOLEAN bNotShared, U16 u16Group, U16 u16Link) {
    const GROUP_MGR_MODE mode = NAV_GROUP_S().eMode;
    // In the other modes the link passes through untouched, without a check that its item exists.
    if (mode != MODE_BROWSE && mode != MODE_EDIT_GROUP && mode != MODE_EDIT_ROUTE && mode != MODE_PASTE)
        return u16Link;
    const bool zone = bNotShared;
    if (T_NAV_GROUP_bIsWaypoint(u16Link)) {
        const WAYPOINT* w = T_NAV_GROUP_pWaypoint(u16Link);
        if (!w) return NAV_NO_INDEX;
        // An item already in the zone comes back as it is. This lets the copy code above link its
        // finished copies through the store without another round of copying.
        if ((bool)w->bWpNotShared == zone) return u16Link;
        WAYPOINT c = *w;
        c.bWpNotShared = zone;
        // The status goes along unchanged, and a store without a free slot shows up as
        // NAV_NO_INDEX.
        return T_NAV_nAddWaypoint(&c, 0);
    }
    if ((u16Link & 0xC800) == NAV_LINK_ROUTE) {
        const ROUTE* r = T_NAV_GROUP_pStoredRoute(u16Link);
        if (!r) return NAV_NO_INDEX;
        if ((bool)r->bRtNotShared == zone) return u16Link;
        ROUTE c = *r;
        c.bRtNotShared = zone;
        return T_NAV_GROUP_u16CopyRouteContent(&c);
    }
    // A group of the other zone is copied with its whole tree. By the time the copy's id is
    // returned, pasteCopyGroup has already asked the store to link it under u16Group.
    if (const GROUP_HEADER* g = T_NAV_GROUP_pGroupHeader(u16Link)) {
        if ((bool)g->bWpNotShared != zone)
            return T_NAV_GROUP_u16CopySelectedGroupContent(u16Link, u16Group, zone);
    }
    // Reached by groups already in the zone and by links of the remaining kinds, such as tracks.
    return u16Link;
}

// ---- The clipboard ----------------------------------------------------------------------------

namespace {

// Only prepares the paste: no link changes here. The chosen items must already be in the
// s_u16SelectedIDs arrays, and the cut flag is what later decides between copying and moving.
void pastePasteMode(bool cut) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    snprintf(s.strLowSelectionBarText, sizeof s.strLowSelectionBarText, "%s",
             T_NAV_GROUP_pcText(WPM_Paste_Here));
    snprintf(s.strInstructionText, sizeof s.strInstructionText, "%s",
             T_NAV_GROUP_pcText(WPM_Paste_Instruction));
    s_bCutSelectedItems = cut;
    s.eMode = MODE_PASTE;
    s.u16HighlightIndex = 0;
    s.eInputState = STATE_ITEM_LIST;
    // The pop-up chart follows the row now highlighted.
    if (s.u16ShowItemsCount != 0) T_NAV_GROUP_vComputeChartScale();
}

void pasteClipHighlighted(bool cut, bool flagHide) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const U16 id = T_NAV_GROUP_u16Highlighted();
    const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id);
    // A man-overboard waypoint can be neither copied nor cut from the highlight. The mode and any
    // earlier choice stay as they were, but the hide status update still runs if asked for.
    if (w && w->u8Status == WPT_STATUS_MOB) {
        T_NAV_GROUP_vBad();
        if (flagHide) T_NAV_vActivateUpdateHideStatus(1);
        return;
    }
    // Replaces whatever was chosen before with this one item. It must be noted before the paste
    // mode starts, which resets the highlight to 0.
    s_u16SelectedIDs[0] = id;
    // A move removes the link from this directory, which the user will probably have left by the
    // time of the paste.
    s_u16SelectedIDParents[0] = s.u16CurrentGroupID;
    s_u16SelectedIDGrandparents[0] = s.u16ParentGroupID;
    s.u16SelectedCount = 1;
    pastePasteMode(cut);
    if (flagHide) T_NAV_vActivateUpdateHideStatus(1);
}

}  // namespace

int T_NAV_GROUP_vCopyHighlightedItem(int) {
    pasteClipHighlighted(false, false);
    return 0;
}
int T_NAV_GROUP_vDupicateRoute(int) {
    pasteClipHighlighted(false, false);
    return 0;
}
int T_NAV_GROUP_vDupicateTrack(int) {
    pasteClipHighlighted(false, false);
    return 0;
}
int T_NAV_GROUP_vCutHighlightedItem(int) {
    pasteClipHighlighted(true, false);
    return 0;
}
int T_NAV_GROUP_vMoveTrack(int) {
    pasteClipHighlighted(true, false);
    return 0;
}
int T_NAV_GROUP_vMoveGroup(int) {
    pasteClipHighlighted(true, true);
    return 0;
}
int T_NAV_GROUP_vMoveRoute(int) {
    pasteClipHighlighted(true, true);
    return 0;
}

// Uses the items chosen in the list as they stand, unlike the highlighted-item operations, which
// overwrite the choice.
int T_NAV_GROUP_vCopySelectedItems(int) {
    pastePasteMode(false);
    return 0;
}

// The items keep their links in the old directories until the paste has linked them in the new
// one.
int T_NAV_GROUP_vCutSelectedItems(int) {
    pastePasteMode(true);
    return 0;
}

namespace {

void pasteCountNote(const char* const* text, U32 count) {
    char n[12];
    // Twelve characters hold the largest U32, ten digits, with its terminator.
    snprintf(n, sizeof n, "%u", (unsigned)count);
    T_NAV_vSetNavUINoteWithTimeout(text, n, 2, FALSE);
}

// The id a moved entry is linked by in the destination; NAV_NO_INDEX when it is not moved.
U16 pasteMoveTarget(U16 id, U16 dest, bool zone, bool root, bool intoRoute, bool* created) {
    // A route takes waypoints only, so other kinds are left where they are.
    if (intoRoute && !T_NAV_GROUP_bIsWaypoint(id)) return NAV_NO_INDEX;
    if (T_NAV_GROUP_bIsWaypoint(id)) {
        const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id);
        // The root takes items of either zone, and a destination of the same zone needs no copy:
        // in both cases the move changes links only, not the record.
        if (!w || root || (bool)w->bWpNotShared == zone) return id;
        WAYPOINT c = *w;
        c.bWpNotShared = zone;
        const U16 found = T_NAV_GROUP_u16FindWaypoint(&c);
        // An equal waypoint of the zone stands in for the moved one. Nothing was added, so created
        // stays as it was.
        if (found != NAV_NO_INDEX) return found;
        *created = true;
        return T_NAV_nAddWaypoint(&c, 0);
    }
    if (T_NAV_GROUP_bIsRoute(id)) {
        const ROUTE* r = T_NAV_GROUP_pStoredRoute(id);
        if (!r || root || (bool)r->bRtNotShared == zone) return id;
        ROUTE c = *r;
        c.bRtNotShared = zone;
        const U16 found = T_NAV_u16FindRoute(&c);
        if (found != NAV_NO_INDEX) return (U16)(NAV_LINK_ROUTE | found);
        const U16 index = T_NAV_nAddRoute(&c);
        if (index == NAV_NO_INDEX) return NAV_NO_INDEX;
        *created = true;
        // The route was stored with its original points; those of the other zone are now replaced
        // one by one in c.
        const U32 n = c.nCount <= MAX_ROUTE_POINTS ? c.nCount : MAX_ROUTE_POINTS;
        for (U32 k = 0; k < n; k++) {
            const WAYPOINT* w = T_NAV_GROUP_pWaypoint(c.anWaypoint[k]);
            if (!w || (bool)w->bWpNotShared == zone) continue;
            // Unlike a group copy, a moved route's points keep their status.
            const U16 p = pasteWaypointInZone(*w, zone, true);
            // Without a free slot the position keeps the original point, so the list keeps its
            // length and order.
            if (p == NAV_NO_INDEX) continue;
            c.anWaypoint[k] = p;
            // Saved after each replaced point, so the stored route follows c. A route with no
            // point to replace is not saved again.
            T_NAV_bSaveRoute(index, &c, 0);
        }
        return (U16)(NAV_LINK_ROUTE | index);
    }
    (void)dest;
    // Tracks and groups move under their own id. The caller has already dealt with groups of the
    // other zone.
    return id;
}

}  // namespace

void T_NAV_GROUP_vPasteSelectedItems(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const U16 dest = s.u16CurrentGroupID;
    const GROUP_HEADER* dg = T_NAV_GROUP_pGroupHeader(dest);
    const ROUTE* dr = T_NAV_GROUP_pRoute(dest);
    // Leaves before the busy notice starts, so there is no notice to stop on this path.
    if (!T_NAV_GROUP_bIsGroup(dest) && !T_NAV_GROUP_bIsRoute(dest)) return;
    // The zone is that of the destination, be it group or route; without a record of either it is
    // false.
    const bool zone = dg ? (bool)dg->bWpNotShared : dr ? (bool)dr->bRtNotShared : false;
    const bool intoRoute = T_NAV_GROUP_bIsRoute(dest);
    const bool root = dest == T_NAV_GROUP_DATA_nGetRootGroup();
    const U16 n = s.u16SelectedCount <= NAV_GROUP_LIST_SIZE ? s.u16SelectedCount : (U16)NAV_GROUP_LIST_SIZE;
    T_NAV_GROUP_vBusyStart();
    U32 count = 0;
    if (!s_bCutSelectedItems) {
        bool groupMet = false;
        for (U16 i = 0; i < n; i++) {
            const U16 id = s_u16SelectedIDs[i];
            if (id == NAV_GROUP_NONE || s_u16SelectedIDParents[i] == NAV_GROUP_NONE) continue;
            if (T_NAV_GROUP_bIsGroup(id)) {
                // The note about groups appears once, however many were chosen. The total is then
                // not shown, so it does not take this note's place.
                if (!groupMet) T_NAV_vSetNavUINoteWithTimeout(WPM_All_But_Groups, nullptr, 2, FALSE);
                groupMet = true;
                continue;
            }
            if (intoRoute && !T_NAV_GROUP_bIsWaypoint(id)) continue;
            // No zone handling is needed here: the store's link function calls
            // T_NAV_GROUP_u16CopyContentForAddLink, which makes the copy where the zones differ.
            if (T_NAV_GROUP_DATA_bAddLink(dest, id)) count++;
        }
        if (!groupMet) pasteCountNote(WPM_Total_Copied, count);
    } else {
        bool refused = false;
        if (s.eMode == MODE_PASTE || s.eMode == MODE_MULTI_SELECT) {
            // The whole list is checked before any link changes, so a refusal leaves every item
            // where it was.
            for (U16 i = 0; i < n && !refused; i++) {
                const U16 id = s_u16SelectedIDs[i];
                if (id == NAV_GROUP_NONE) continue;
                // Example: root R holds group A, and A holds B. With A cut in R, a paste inside B
                // is refused because A is B's parent, and a paste inside A because A is the
                // destination itself, chosen in the parent now shown.
                refused = id == s.u16ParentGroupID ||
                          (id == dest && s_u16SelectedIDParents[i] == s.u16ParentGroupID);
            }
        }
        if (refused) {
            T_NAV_vSetNavUINoteWithTimeout(WPM_Cannot_Move_Here, nullptr, 2, FALSE);
        } else {
            bool created = false;
            for (U16 i = 0; i < n; i++) {
                const U16 id = s_u16SelectedIDs[i], dir = s_u16SelectedIDParents[i];
                if (id == NAV_GROUP_NONE || dir == NAV_GROUP_NONE) continue;
                if (T_NAV_GROUP_bIsGroup(id)) {
                    if (intoRoute) continue;
                    const GROUP_HEADER* g = T_NAV_GROUP_pGroupHeader(id);
                    // A group of the other zone cannot simply be relinked, since its contents
                    // belong to that zone too. Its tree is copied, and the old link goes only
                    // after the copy succeeded.
                    if (g && (bool)g->bWpNotShared != zone) {
                        if (T_NAV_GROUP_u16CopySelectedGroupContent(id, dest, zone) != NAV_NO_INDEX) {
                            T_NAV_GROUP_DATA_bRemoveLink(dir, id);
                            count++;
                        }
                        continue;
                    }
                }
                const U16 link = pasteMoveTarget(id, dest, zone, root, intoRoute, &created);
                if (link == NAV_NO_INDEX) continue;
                // The new link comes first. If it fails, the item still has its old one and is not
                // counted; removing first could leave it in no directory.
                if (T_NAV_GROUP_DATA_bAddLink(dest, link)) {
                    T_NAV_GROUP_DATA_bRemoveLink(dir, id);
                    count++;
                }
            }
            pasteCountNote(WPM_Total_Moved, count);
            // Runs once after the loop, when all links are final: items moved as copies left their
            // originals in the store with one link fewer.
            if (created) T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_nGetRootGroup());
        }
    }
    T_NAV_GROUP_vSwitchToBrowseMode();
    // The arrays keep their old ids; the zero count is what empties the clipboard, after a refused
    // move as well.
    s.u16SelectedCount = 0;
    s.u16HighlightIndex = 0;
    s.eInputState = STATE_ITEM_LIST;
    // The destination is entered again so that the list is built with the pasted items.
    T_NAV_GROUP_bEnterDirectory(dest, NAV_GROUP_NONE);
    T_NAV_vStopBusy();
}
