#pragma once
// The notification icons of the dialog banners and the text-message pop-up.

#include "graphics/g_types.h"

extern const ICON U_DIALOG_IncomingCallIcon;
extern const ICON U_DIALOG_MissedCallIcon;
extern const ICON U_DIALOG_MessageIcon;
extern const ICON U_DIALOG_AttachmentIcon;
