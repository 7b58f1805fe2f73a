#pragma once
// Message-box task (stand-in until the message-box task is built: the questions are logged and
// never shown, so neither answer runs).

#include "runtime/types.h"

typedef void (*MESSAGEBOX_ACTION)(void);

// A two-answer warning with its own title: left pYes (when allowed), right pNo.
void T_MESSAGEBOX_vSetupLanguageModeChangeWarnMessageWithTitle(const char* title, const char* statement,
                                                               MESSAGEBOX_ACTION pNo, MESSAGEBOX_ACTION pYes,
                                                               BOOLEAN bLeftChoiceAllowed, U32 u32Timer);
