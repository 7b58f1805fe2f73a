/*
 * Accepts a beam number and does nothing with it.
 */
#include "runtime/h_recselect.h"

void H_RECSELECT_vConnectElementToReceiver(U32) {}
