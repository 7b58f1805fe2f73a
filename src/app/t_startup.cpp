#include "app/t_startup.h"

#include "runtime/h_database.h"

void T_STARTUP_vRemoveQuickConfigMenu(void) {
    H_DATABASE_bUpdateValueBoolean(FCC("SRDF"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SQCD"), TRUE, P_NORMAL);
}
