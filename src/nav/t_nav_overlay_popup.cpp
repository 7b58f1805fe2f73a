// The waypoint manager's popup chart and the snapshot thumbnail beside a waypoint.

#include "graphics/g_bmp.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "nav/t_nav_icons.h"
#include "nav/t_nav_internal.h"
#include "nav/t_nav_overlay.h"
#include "nav/t_nav_thumbnail.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "view/t_view.h"

namespace {
constexpr S32 kThumbW = 200, kThumbH = 120;
}  // namespace

// The list ends at 0xFFFF, and a null list draws no items. Items are painted in list order, so
// later ones cover earlier ones.
void T_NAV_vDrawChartTwrSelected(NAV_VIEW_INFO* pNVI, U16* pTwrItemsSelected) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    // Without a receiver ("IPFI" missing) the boat is not known to be anywhere: the items alone.
    if (H_DATABASE_bFetchU32(FCC("IPFI"), nullptr)) T_NAV_vRenderBoat(pNVI);
    const U16 unit = T_NAV_GROUP_DATA_u16Getu7UnitID();
    for (const U16* p = pTwrItemsSelected; p && *p != 0xFFFF; p++) {
        const U16 id = *p;
        if (NAV_bIsWaypointLink(id)) {
            // Nothing declutters in the popup: the neighbour distance is taken as unlimited.
            WAYPOINT* w = T_NAV_pGetWaypoint(id);
            if (w) T_NAV_vRenderWaypoint(id, w, pNVI, 0x7FFFFFFF);
        } else if (NAV_bIsLocalTrackLink(id, unit)) {
            const U16 index = NAV_u16TrackIndex(id);
            TRACK_V3* track = T_NAV_NVRAM_pLoadTrack(index);
            if (track)
                T_NAV_vRenderTrack(track, pNVI, FALSE, (U32)T_NAV_nGetTrackStyle(index),
                                   (U32)T_NAV_nGetTrackColor(index));
            // Runs even when loading gave nothing, and must come after drawing, which reads the
            // loaded track.
            T_NAV_NVRAM_vReleaseTrack();
        } else if (NAV_bIsRouteLink(id)) {
            ROUTE* r = T_NAV_pGetRoute(NAV_u16RouteIndex(id));
            if (r) T_NAV_vRenderRouteForPopupWindow(r, pNVI);
        }
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_vDrawPreviewThumbnail(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
    (void)psWindowSpec;
    if (!s_pSnapshotThumbnailPreview || !pBitmap) return;
    L_MUTEX_LockWait(RES_NAV_DATA);
    POINT mm;
    const COLOR* image = nullptr;
    if (!T_NAV_bThumbnailPicture(s_pSnapshotThumbnailPreview, &mm, &image) ||
        s_SnapshotNVI.nPixelsPerMMM <= 0) {
        L_MUTEX_Unlock(RES_NAV_DATA);
        return;
    }
    const POINT P = T_NAV_ptToPixel(&s_SnapshotNVI, T_NAV_ptOffset(&s_SnapshotNVI, mm));
    const S32 h = (S32)G_ICON_u32GetWidth(&Waypointcursor_icon) / 2;
    // A places the frame and Q is the frame end of the connector. With P = (400,300) and h = 10,
    // the frame starts at (293,156) and covers y up to 289, just below the icon.
    POINT A = P, Q{P.x, P.y + 1 - h};
    if (U_VIEW_eCurrentView() == CHART_PLUS_VK_VIEW_PRIORITY) {
        // In this view the frame stands to the right, centred on the waypoint's height: the same P
        // gives a corner at (410,233).
        A = POINT{P.x + h + 107, P.y + h + 67};
        Q = POINT{P.x + h + 1, P.y};
    } else if (P.x + 107 > pBitmap->s32ClipRight) {
        // Near the right edge the frame slides left while Q stays under the waypoint. With a clip
        // edge of 799 the frame covers x from 585 to 798.
        A.x = pBitmap->s32ClipRight - 107;
    }
    const POINT F{A.x - 107, A.y - h - 134};
    // The nested boxes leave a one-pixel border, a five-pixel band and another one-pixel line
    // around the picture: 200 + 2 * 7 = 214 and 120 + 2 * 7 = 134.
    G_BOX_vDrawFilled(pBitmap, COLOR_colEntry(128), &F, 214, 134);
    const POINT f1{F.x + 1, F.y + 1}, f6{F.x + 6, F.y + 6};
    G_BOX_vDrawFilled(pBitmap, COLOR_colEntry(131), &f1, 212, 132);
    G_BOX_vDrawFilled(pBitmap, COLOR_colEntry(128), &f6, 202, 122);
    // The picture goes through the clip rectangle like every other drawing.
    for (S32 r = 0; r < kThumbH; r++)
        for (S32 c = 0; c < kThumbW; c++) {
            const S32 x = F.x + 7 + c, y = F.y + 7 + r;
            if (x < pBitmap->s32ClipLeft || x > pBitmap->s32ClipRight || y < pBitmap->s32ClipBottom ||
                y > pBitmap->s32ClipTop)
                continue;
            // The buffer stores the top row first while y counts upwards, so y = 0 lands in the
            // last row. Pixels are written as 16-bit values.
            reinterpret_cast<U16*>(pBitmap->pBuffer)[x + (ptrdiff_t)pBitmap->__u32PixelWidthOfBuffer *
                                                             (pBitmap->pixels_high_full_screen - 1 - y)] =
                image[r * kThumbW + c];
        }
    // The picture has been copied by now, and the connector needs just local points, so the lock
    // can go.
    L_MUTEX_Unlock(RES_NAV_DATA);
    // The connector goes into the layer bitmap, whose clip rectangle bounds it.
    GR_CONTEXT gc;
    // A view with nothing but its bitmap set is enough to obtain a drawing context for that
    // bitmap.
    NAV_VIEW_INFO into{};
    into.pBitmap = pBitmap;
    T_NAV_vBindContext(&into);
    gc = into.GrContext;
    gr_SetDrawingTool(&gc, BRUSH);
    gr_SetPixelSize(&gc, 2);
    gr_SetColor(&gc, GL_DIRECT_COLOUR | COLOR_colEntry(131));
    gr_SetAbsPenPos(&gc, Q.x, Q.y);
    gr_DrawAbsLine(&gc, P.x, P.y);
}

void T_NAV_vRenderViewSnapshot(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
    (void)psWindowSpec;
    // Without a preview image the copy is skipped, but the border is still drawn.
    if (s_pSnapshotPreviewImage) G_BMP_vCopyRegion(s_pSnapshotPreviewImage, pBitmap, 0, 0, 800);
    T_VIEW_vDrawSnapshotPreviewBorder(pBitmap);
}
