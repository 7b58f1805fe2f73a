#include "history/standin_xmit.h"

#include "runtime/h_database.h"
#include "runtime/u_convert.h"

U32 T_N_HISTORY_u32GetDisplayedLowerRangeInFeet(void) {
    float fMetres = 0;
    if (!H_DATABASE_bFetchFloat(FCC("SSLD"), &fMetres) || !(fMetres > 0)) return 0;
    const double dFeet = dConvertFromInternal(fMetres, D_DEPTH, U_FEET);
    // A setting read back from storage may be anything: keep it within the field.
    if (!(dFeet < 4294967295.0)) return 0xFFFFFFFFu;
    return (U32)(dFeet + 0.5);
}
