#include "menu/t_info.h"

#include "runtime/h_database.h"
#include "view/u_view.h"

namespace {

constexpr U32 kDataBoxColumnWidth = 160;
constexpr U32 kBigDigitsOrigin = 300;

// Views that never show the data-box column.
bool withoutColumn(S32 view) {
    static const S32 kViews[] = {0, 1, 2, 4, 6, 7, 8, 68, 69, 70, 76, 155, 156, 157, 158, 159};
    for (S32 v : kViews) {
        if (v == view) return true;
    }
    return false;
}

// Views whose column does not depend on "SDBO".
bool columnWhateverOption(S32 view) {
    return view == ZAVN_DIGIT_VIEW_PRIORITY || view == ZAVN_DIGIT_ICE_VIEW_PRIORITY || view == 151 ||
           view == 152 || view == 153;
}

// A data-box slot shows something when it names a key that exists.
bool anySlotInUse() {
    BOOLEAN bInstrument = FALSE;
    H_DATABASE_bFetchBoolean(FCC("INIP"), &bInstrument);
    static const FOURCHARID kInstrumentSlots[] = {FCC("SC50"), FCC("SC51"), FCC("SC52"), FCC("SC53"),
                                                  FCC("SC54")};
    static const FOURCHARID kSlots[] = {FCC("SIS1"), FCC("SIS2"), FCC("SIS3"), FCC("SIS4"), FCC("SIS5")};
    for (FOURCHARID slot : bInstrument ? kInstrumentSlots : kSlots) {
        U32 named = 0;
        if (H_DATABASE_bFetchU32(slot, &named) && named != 0 && H_DATABASE_bFetch(named, nullptr))
            return true;
    }
    return false;
}

}  // namespace

U32 T_INFO_u32XOrigin(void) {
    S32 view = NO_VIEW_PRIORITY;
    H_DATABASE_bFetchS32(FCC("CVEW"), &view);
    if (view == ZAVN_DIGIT_VIEW_PRIORITY || view == ZAVN_DIGIT_ICE_VIEW_PRIORITY) return kBigDigitsOrigin;
    if (!columnWhateverOption(view)) {
        U32 option = DATA_BOXES_OFF;
        if (!H_DATABASE_bFetchU32(FCC("SDBO"), &option) || option != DATA_BOXES_ON) return 0;
    }
    if (withoutColumn(view)) return 0;
    return anySlotInUse() ? kDataBoxColumnWidth : 0;
}

U8 T_INFO_u8ConvertAlphaVector(U32 u32AlphaVector) {
    return (U8)(u32AlphaVector & 0xFF);
}

BOOLEAN T_INFO_bFCIDNonZero(FOURCHARID fcid) {
    U32 value = 0;
    BOOLEAN bValid = FALSE;
    return H_DATABASE_bFetchU32(fcid, &value, &bValid) && bValid && value != 0;
}
