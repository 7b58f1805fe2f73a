/*
 * Holds one playback mode, atomic so that tasks can share it.
 */
#include "history/standin_cursor.h"

#include "view/t_view.h"

std::atomic<U32> s_u32OldPlaybackMode{PLAYBACK_MODE_FORWARD};
