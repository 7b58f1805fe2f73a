#pragma once
// The shoreline of a blank-chart lake card as soundings of depth 0: the calls the sounding store
// makes (the work is in u_qmkslwrapper.h). All run in the live-mapping task.

#include "runtime/types.h"

BOOLEAN U_SHORELINEEXTRACTOR_bInvalidateQZFlatruleCard(void);
// cPath: the card root ending in "/"; TRUE when the card's shoreline grid is loaded. s32Device is
// the card's slot, for the log.
BOOLEAN U_SHORELINEEXTRACTOR_bVerifyQZFlatruleCard(const char* cPath, S32 s32Device);
BOOLEAN U_SHORELINEEXTRACTOR_bFlatruleSLAviable(void);
BOOLEAN U_SHORELINEEXTRACTOR_bPrepareSLTiling(double dLatMin, double dLatMax, double dLongMin,
                                              double dLongMax);
// Appends the shoreline points of the prepared box from s32Index on, within s32Size; their number.
S32 U_SHORELINEEXTRACTOR_s32GetSL(double* pdLat, double* pdLong, float* pfDpt, float* pfBT, S32 s32Index,
                                  S32 s32Size);
