/*
 * Ignores the palette it is given and changes no colours.
 */
#include "history/standin_hreact.h"

void T_N_HISTORY_vSet2DColorTable(U32) {}
