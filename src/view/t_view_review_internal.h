#pragma once
// The review side of the view task as its browser, capture and playback files share it. Not for use
// outside the view task's own modules.

#include <atomic>
#include <string>

#include "graphics/g_color.h"
#include "runtime/l_timer.h"
#include "view/t_view.h"

namespace treview {

extern std::atomic<S32> s_eSRViewState;
extern THUMBNAIL_HEADER_TYPE* s_psCurrentThumbnail;
extern std::atomic<U32> s_u32LatestRequestID;
extern BITMAP* s_pFrozenBitmap;
extern TIMER_INFO* s_pFrozenTimer;
extern std::atomic<bool> s_bOkToCapture;

// Set by the view task from the playback mode, read by the menu task building the speed list.
extern std::atomic<PLAYBACK_MENU_TYPE> s_u32PlaybackSpeedMenu;
extern PROGRESS_ICON_STATE s_pProgressIcon[PROGRESS_ICON_SLOTS];
extern U32 s_u32StartDateTime;
extern U8 s_u8DeviceNumber;
extern char s_sRecordingName[14];
extern char s_sPlaybackFile[64];
extern U32 s_u32CardFreeKB, s_u32CardSizeKB;
extern BOOLEAN s_bChirpOnSaved;
extern U32 s_u32ChirpMode;
extern BOOLEAN s_bImagingWKChirpOnSaved, s_bImagingVKChirpOnSaved;
extern FOURCHARID s_fcidCurrentWKFrequency, s_fcidCurrentVKFrequency;
extern U32 s_u32ImagingWKFreq, s_u32ImagingVKFreq;

extern TIMER_INFO* s_pSimMessageTimer;
extern std::atomic<bool> s_bDisplaySimMessage;
extern std::atomic<U32> s_bannerKind;
extern U32 s_u32BannerTicks;

void click(bool good);
void setU32(FOURCHARID key, U32 v);
U32 fetchU32(FOURCHARID key, U32 fallback);
void linkSlots();
COLOR ct(int i);
void leaveFullImage();
std::string cutWithExtension(const char* path, const char* ext);
bool bannerState(U32 state);
void hideBanner();
void showBanner(U32 kind);

// Set while the view task's loop runs; the requests other tasks leave, carried out by the loop
// after each wake.
extern std::atomic<bool> s_bLoopRuns;
void takeUpRequests();

}  // namespace treview
