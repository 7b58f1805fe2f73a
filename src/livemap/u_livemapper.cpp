#include "livemap/u_livemapper.h"

BOOLEAN U_LIVEMAPPER_bCloseLog(void) {
    return TRUE;
}
