#include "menu/t_messagebox.h"

#include "runtime/l_log.h"

void T_MESSAGEBOX_vSetupLanguageModeChangeWarnMessageWithTitle(const char*, const char*, MESSAGEBOX_ACTION,
                                                               MESSAGEBOX_ACTION, BOOLEAN, U32) {
    log_me("[%d]%s: question not shown", __LINE__,
           "T_MESSAGEBOX_vSetupLanguageModeChangeWarnMessageWithTitle");
}
