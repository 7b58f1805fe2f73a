#pragma once
// Playback scrolling: the direction the history scrolls while a recording plays, the end fill
// that rebuilds the picture from the end of a recording, the reset of every store and picture,
// and the time stamps at the scroll edge where a change of direction continues. Called by the
// process task, the ping task, the recording reader and the history task, each in its own task.
//
// The direction itself is g_sHistory.bReverseScroll (an atomic: the rings, the renderers and the
// column store read it without a lock); these calls are its only writers.

#include <atomic>

#include "runtime/types.h"

// Playback is filling the screen backwards from the end of the recording: the intake stores the
// columns without drawing them, and the real-time strips show nothing.
extern std::atomic<BOOLEAN> s_bEndFill;
// The end fill reached the left edge; the intake skips columns until it is cleared.
extern std::atomic<BOOLEAN> s_bWaitEndFillDone;
// The mode to return to after the sonar cursor paused playback (PLAYBACK_MODE_FORWARD at start).
extern std::atomic<U32> s_u32OldPlaybackMode;

// The scroll direction a playback mode asks for (TRUE backwards): the reverse modes and end fill
// scroll backwards, the forward modes and stop forwards; every other mode keeps bReverseScroll.
BOOLEAN T_N_HISTORY_bReverseScrollForMode(U32 u32PlaybackMode, BOOLEAN bReverseScroll);
// Switches direction and end fill. A new direction turns the fish symbols, empties the
// accumulators and redraws every window; end fill starting empties the history and restarts
// "CTCU"; end fill ending redraws every window from the stores and ends the wait for it.
void T_N_HISTORY_vSetReverseScroll(BOOLEAN bReverseScroll, BOOLEAN bEndFill);
// One time stamp per beam 0-4: the newest stored column's when playback continues forwards, the
// oldest one's on screen when it continues backwards. Takes RES_TSU per store. A beam without a
// store is an impossible state (fatal).
void T_N_HISTORY_vLookupColumnPingTimeStamps(BOOLEAN bReverseScroll, U32 pu32TimeStamps[5]);
// Empties every column store (RES_TSU), every history ring (RES_HISTORY), every fish history and
// the accumulators, marks every window for a total redraw and wakes the view.
void T_N_HISTORY_vPrepareForPlayback(void);
// Playback ended: forwards, no end fill and no wait for it, no recorded beams, the cursor's
// return mode forward again. History task, under RES_S_INFO.
void T_N_HISTORY_vLeavePlayback(void);
