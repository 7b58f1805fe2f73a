// The 2D display-frequency selectors, the low-frequency beam and the beam sensitivities.

#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "sonar/s_transducer_menus.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_view.h"

namespace {

// Texts and values are paired by position, so the count given at registration has to equal the
// length of both tables.
const MENU_TEXT k83_200[] = {Sonar_Freq_83kHz, Sonar_Freq_200kHz, Sonar_Freq_83_200kHz};
// Shared by the 83/200 and 50/200 selectors: 0 means the lower beam, whichever it is, 1 means 200
// kHz and 5 means both. A stored 0 is therefore 83 kHz or 50 kHz depending on the table in use.
const U32 kBoth[] = {0, 1, 5};
const MENU_TEXT k50_200[] = {Sonar_Freq_50kHz, Sonar_Freq_200kHz, Sonar_Freq_50_200kHz};
const MENU_TEXT k83or200[] = {Sonar_Freq_83kHz, Sonar_Freq_200kHz};
const MENU_TEXT k50or200[] = {Sonar_Freq_50kHz, Sonar_Freq_200kHz};
const U32 kEither[] = {0, 1};
const MENU_TEXT k200or455[] = {Sonar_Freq_200kHz, Sonar_Freq_455kHz};
// 200 kHz keeps the value 1 it has in kBoth and kEither, so 455 kHz takes 0 although it is listed
// second.
const U32 k200or455Values[] = {1, 0};
const MENU_TEXT kChirpMediumHigh[] = {Sonar_Medium_Frequency, Sonar_High_Frequency,
                                      Sonar_Medium_High_Frequency};
// The band codes are the same in this table and the three chirp tables below: 11 low, 12 medium,
// 13 high, 14 low and medium, 15 low and high, 16 medium and high, 17 high 455.
const U32 kChirpMediumHighValues[] = {12, 13, 16};
const MENU_TEXT kChirpLowHigh[] = {Sonar_Low_Frequency, Sonar_High_Frequency, Sonar_Low_High_Frequency};
const U32 kChirpLowHighValues[] = {11, 13, 15};
const MENU_TEXT kChirpHigh455[] = {Sonar_High_Frequency, Sonar_High455_Frequency};
const U32 kChirpHigh455Values[] = {13, 17};
const MENU_TEXT kChirpLowMedium[] = {Sonar_Low_Frequency, Sonar_Medium_Frequency, Sonar_Low_Medium_Frequency};
const U32 kChirpLowMediumValues[] = {11, 12, 14};
const MENU_TEXT kSpectrum[] = {Sonar_Full, Sonar_Wide, Sonar_Narrow};
const U32 kSpectrumValues[] = {0, 1, 2};
const MENU_LIMITS kSensitivity[] = {{U_NONE, -10, 10, 1}};

// n must be less than the width of unsigned int, otherwise the shift is undefined. BIT(4) is 0x10.
constexpr U32 BIT(U32 n) {
    return 1u << n;
}

// The plain and chirp selectors use the same menu priority but different names and keys, SSSV here
// and SCFT for chirp. Registering one does not unregister the other, so a change of mode has to
// remove the old name itself.
void plainSelector(U32 n, const MENU_TEXT* texts, const U32* values) {
    U_MENU_bRegisterMainSelectorMenu(Sonar_TwoD_Display_Frequency, Sonar, MENU_BEAM_SELECT, FCC("SSSV"), n,
                                     texts, values, M_BASIC);
}

void chirpSelector(U32 n, const MENU_TEXT* texts, const U32* values) {
    U_MENU_bRegisterMainSelectorMenu(Sonar_TwoD_CHIRP_Display_Frequency, Sonar, MENU_BEAM_SELECT, FCC("SCFT"),
                                     n, texts, values, M_BASIC);
}

void removeIceConflicts() {
    U_MENU_bUnregisterMainMenuItem(Sonar_TwoD_Display_Frequency, Sonar);
    U_MENU_bUnregisterMainMenuItem(Sonar_Digital_Depth_Source, Sonar);
    U_MENU_bUnregisterMainMenuItem(Sonar_WK_Pings, Sonar);
}

// The selector of a 200 kHz transducer whose other beam depends on the selected transducer.
void selector200(U32 model) {
    // The stored transducer picks the pair, and this can differ from the id given to
    // S_TRANSDUCER_vUpdateBeamSelect. If 17 is stored but model lacks the 83 kHz bit, nothing is
    // registered; the 455 kHz pair is not tried instead.
    const U32 t = S_MENU_u32Get(FCC("SSTS"));
    if (t == 17) {
        if (model & BEAM_2D_83KHZ) plainSelector(2, k83or200, kEither);
    } else if (t == 18) {
        if (model & BEAM_2D_50KHZ) plainSelector(2, k50or200, kEither);
    } else if (model & BEAM_2D_455KHZ) {
        plainSelector(2, k200or455, k200or455Values);
    }
}

// Describes the slider of one low beam in both modes. Each mode has a normal name, an ice name, a
// priority and the model bit that permits it. The key is common to all four names, so the same
// stored offset is edited whichever slider is shown.
struct SENSITIVITY {
    MENU_TEXT chirp, chirpIce;
    MENU_PRIORITY chirpPrio;
    U32 chirpBit;
    MENU_TEXT plain, plainIce;
    MENU_PRIORITY plainPrio;
    U32 plainBit;
    FOURCHARID key;
};

const SENSITIVITY k50 = {Sonar_Low_Sensitivity_Offset,
                         Sonar_Low_Gain_Offset,
                         MENU_LOW_SENSITIVITY,
                         BIT(4),
                         Sonar_Sensitivity_50kHz,
                         Sonar_Gain_50kHz,
                         MENU_50KHZ_SENSITIVITY,
                         BIT(2),
                         FCC("SSS5")};
const SENSITIVITY k83 = {Sonar_Medium_Sensitivity_Offset,
                         Sonar_Medium_Gain_Offset,
                         MENU_MED_SENSITIVITY,
                         BIT(5),
                         Sonar_Sensitivity_83kHz,
                         Sonar_Gain_83kHz,
                         MENU_83KHZ_SENSITIVITY,
                         BIT(1),
                         FCC("SSS8")};

void sensitivitySlider(MENU_TEXT name, MENU_PRIORITY prio, FOURCHARID key) {
    U_MENU_bRegisterMainSliderMenu(name, Sonar, prio, key, kSensitivity, nullptr, nullptr, nullptr,
                                   M_ADVANCED);
}

// Shows at most one slider for the 50 or 83 kHz beam. The names in use when the old slider was
// registered are not recorded, and the mode may have changed since, so all eight are removed
// first. The two beams therefore exclude each other: a call for one also removes the slider of the
// other, even when bEnable is FALSE.
void lowSensitivity(BOOLEAN bEnable, const SENSITIVITY& s) {
    const MENU_TEXT all[] = {Sonar_Gain_83kHz,
                             Sonar_Sensitivity_83kHz,
                             Sonar_Sensitivity_50kHz,
                             Sonar_Gain_50kHz,
                             Sonar_Medium_Gain_Offset,
                             Sonar_Medium_Sensitivity_Offset,
                             Sonar_Low_Sensitivity_Offset,
                             Sonar_Low_Gain_Offset};
    for (MENU_TEXT t : all) U_MENU_bUnregisterMainMenuItem(t, Sonar);
    if (!bEnable) return;
    const U32 model = S_TRANSDUCER_u32GetBeamsSupportedByModel();
    const bool bIce = S_MENU_bIceMode();
    const bool bChirp = S_MENU_bOn(FCC("SCFE"));
    // The modes do not fall back on each other. For k50 with chirp on, a model with bit 2 but not
    // bit 4 gets no slider; with chirp off the same model gets the plain one.
    if (bChirp && (model & s.chirpBit))
        sensitivitySlider(bIce ? s.chirpIce : s.chirp, s.chirpPrio, s.key);
    else if (!bChirp && (model & s.plainBit))
        sensitivitySlider(bIce ? s.plainIce : s.plain, s.plainPrio, s.key);
}

}  // namespace

void vMenu50kHzSensitivity(BOOLEAN bEnable) {
    lowSensitivity(bEnable, k50);
}

void vMenu83kHzSensitivity(BOOLEAN bEnable) {
    lowSensitivity(bEnable, k83);
}

// Unlike the lower beams, 455 kHz has no ice names and only two sliders. The slider of the
// inactive mode is removed on both paths, so a mode change cannot leave the two side by side on
// key SSS4.
void vMenu455kHzSensitivity(BOOLEAN bEnable) {
    const U32 model = S_TRANSDUCER_u32GetBeamsSupportedByModel();
    if (S_MENU_bOn(FCC("YCFE"))) {
        U_MENU_bUnregisterMainMenuItem(Sonar_Sensitivity_455kHz, Sonar);
        if (!bEnable)
            U_MENU_bUnregisterMainMenuItem(Sonar_High455_Sensitivity_Offset, Sonar);
        else if (model & BIT(7))
            sensitivitySlider(Sonar_High455_Sensitivity_Offset, MENU_HIGH_455_SENSITIVITY, FCC("SSS4"));
    } else {
        U_MENU_bUnregisterMainMenuItem(Sonar_High455_Sensitivity_Offset, Sonar);
        // One of bits 3, 8 or 9 is enough, a mask of 0x308. The chirp branch above accepts bit 7
        // alone.
        if (!bEnable)
            U_MENU_bUnregisterMainMenuItem(Sonar_Sensitivity_455kHz, Sonar);
        else if (model & (BIT(3) | BIT(8) | BIT(9)))
            sensitivitySlider(Sonar_Sensitivity_455kHz, MENU_455KHZ_QB_SENSITIVITY, FCC("SSS4"));
    }
}

// The menu name is shared with the 50 kHz and 200 kHz selectors, so disabling removes whichever of
// them is registered at that moment.
void vMenuBeam83kHzSelect(BOOLEAN bEnable) {
    if (bEnable) {
        if (S_TRANSDUCER_u32GetBeamsSupportedByModel() & BEAM_2D_83KHZ) plainSelector(3, k83_200, kBoth);
    } else {
        U_MENU_bUnregisterMainMenuItem(Sonar_TwoD_Display_Frequency, Sonar);
    }
}

void vMenuBeam50kHzSelect(BOOLEAN bEnable) {
    if (bEnable) {
        if (S_TRANSDUCER_u32GetBeamsSupportedByModel() & BEAM_2D_50KHZ) plainSelector(3, k50_200, kBoth);
    } else {
        U_MENU_bUnregisterMainMenuItem(Sonar_TwoD_Display_Frequency, Sonar);
    }
}

void vMenuBeam200kHzSelect(BOOLEAN bEnable) {
    // Ice mode takes precedence over bEnable: even an enabling call only removes the conflicting
    // items.
    if (S_MENU_bIceMode()) {
        removeIceConflicts();
        return;
    }
    const U32 model = S_TRANSDUCER_u32GetBeamsSupportedByModel();
    if (bEnable) {
        const U32 t = S_MENU_u32Get(FCC("SSTS"));
        if (t == 17)
            plainSelector(2, k83or200, kEither);
        else if (t == 18)
            plainSelector(2, k50or200, kEither);
        else if (model & BEAM_2D_455KHZ)
            plainSelector(2, k200or455, k200or455Values);
        return;
    }
    // Removal uses the conditions under which the enabling path registers a selector. For another
    // transducer without a 455 kHz beam, the item under this name may belong to the 83 or 50 kHz
    // selector and is left alone.
    const U32 t = S_MENU_u32Get(FCC("SSTS"));
    if (t == 17 || t == 18 || (model & BEAM_2D_455KHZ))
        U_MENU_bUnregisterMainMenuItem(Sonar_TwoD_Display_Frequency, Sonar);
}

// Disabling writes nothing, so CSFL keeps its last value until another of these setters is
// enabled.
void vSetLFBeam50kHz(BOOLEAN bEnable) {
    if (bEnable && (S_TRANSDUCER_u32GetBeamsSupportedByModel() & BEAM_2D_50KHZ))
        H_DATABASE_bUpdateValueU32(FCC("CSFL"), 50, P_NORMAL);
}

void vSetLFBeam83kHz(BOOLEAN bEnable) {
    if (bEnable && (S_TRANSDUCER_u32GetBeamsSupportedByModel() & BEAM_2D_83KHZ))
        H_DATABASE_bUpdateValueU32(FCC("CSFL"), 83, P_NORMAL);
}

// Having no low beam still stores 83, and here the model's beams are not consulted.
void vSetLFBeamNone(BOOLEAN bEnable) {
    if (bEnable) H_DATABASE_bUpdateValueU32(FCC("CSFL"), 83, P_NORMAL);
}

void vMenuDisplaySpectrumSelect(BOOLEAN bEnable) {
    if (!bEnable) {
        U_MENU_bUnregisterMainMenuItem(Sonar_Display_Spectrum, Sonar);
        return;
    }
    // Removal above is unconditional, so it also works after the transducer has changed to one
    // outside this list.
    if (S_MENU_bIn(S_MENU_u32Get(FCC("SSTS")), {28, 29, 30, 31, 33, 34, 35, 36, 37}))
        U_MENU_bRegisterMainSelectorMenu(Sonar_Display_Spectrum, Sonar, MENU_BEAM_SELECT, FCC("SICA"), 3,
                                         kSpectrum, kSpectrumValues, M_BASIC);
}

// Rebuilds the frequency selector, the sensitivity slider and the stored chirp band for the given
// transducer. Both selector names go first, because the earlier call may have run in the other
// mode. It ends by bringing the chirp menus in line with the capability flag.
void S_TRANSDUCER_vUpdateBeamSelect(U8 u8Transducer) {
    const U32 t = u8Transducer;
    const bool bChirp = S_MENU_bOn(FCC("SCFE"));
    U_MENU_bUnregisterMainMenuItem(Sonar_TwoD_Display_Frequency, Sonar);
    U_MENU_bUnregisterMainMenuItem(Sonar_TwoD_CHIRP_Display_Frequency, Sonar);
    const U32 model = S_TRANSDUCER_u32GetBeamsSupportedByModel();
    // The branches follow the argument, but the cone angle also requires 27 to be the stored
    // transducer.
    const bool bSelected27 = S_MENU_u32Get(FCC("SSTS")) == 27;
    if (bChirp) {
        U32 band = S_MENU_u32Get(FCC("SCFT"));
        // The plain branch below stores 10, so finding 10 here means chirp has just been switched
        // on and the band has to be restored from SCMS. With 16 in SCMS and transducer 15, 16 is
        // written first, then keep finds it outside {13, 17} and writes 13.
        if (band == 10) {
            band = S_MENU_u32Get(FCC("SCMS"));
            S_MENU_vWriteU32(FCC("SCFT"), band);
        }
        // Replaces a band the coming selector does not offer; an allowed band is left untouched.
        // The allowed list has to match the values table registered in the same branch.
        auto keep = [&](std::initializer_list<U32> allowed, U32 fallback) {
            if (!S_MENU_bIn(band, allowed)) S_MENU_vWriteU32(FCC("SCFT"), fallback);
        };
        if (S_MENU_bIn(t, {1, 2, 9, 10, 11, 17, 24, 26})) {
            keep({12, 13, 16}, 13);
            vMenu83kHzSensitivity(TRUE);
            chirpSelector(3, kChirpMediumHigh, kChirpMediumHighValues);
        } else if (S_MENU_bIn(t, {4, 5, 8, 18, 22, 25})) {
            keep({11, 13, 15}, 13);
            vMenu50kHzSensitivity(TRUE);
            chirpSelector(3, kChirpLowHigh, kChirpLowHighValues);
        } else if (t == 15) {
            keep({13, 17}, 13);
            vMenu455kHzSensitivity(TRUE);
            chirpSelector(2, kChirpHigh455, kChirpHigh455Values);
        } else if (t == 19) {
            // Transducers 19, 20 and 21 have a single band, so it is stored directly and no
            // selector is registered.
            S_MENU_vWriteU32(FCC("SCFT"), 11);
        } else if (t == 20) {
            S_MENU_vWriteU32(FCC("SCFT"), 12);
        } else if (t == 21) {
            S_MENU_vWriteU32(FCC("SCFT"), 13);
        } else if (t == 23) {
            keep({11, 12, 14}, 12);
            chirpSelector(3, kChirpLowMedium, kChirpLowMediumValues);
        } else if (t == 27) {
            S_MENU_vWriteU32(FCC("SCFT"), 13);
            if (bSelected27) S_TRANSDUCER_vRegisterConeAngle();
            S_TRANSDUCER_vRegisterInterferenceRejection();
        } else if (S_MENU_bIn(t, {28, 29, 30, 31, 33, 34, 35, 36, 37})) {
            S_MENU_vWriteU32(FCC("SCFT"), 13);
            if (bSelected27) S_TRANSDUCER_vRegisterConeAngle();
        }
    } else {
        // Marks chirp as off, which the chirp branch relies on to know that it must restore a
        // band.
        S_MENU_vWriteU32(FCC("SCFT"), 10);
        if (S_MENU_bIn(t, {1, 2, 9, 10, 11, 17, 24, 26})) {
            vMenu83kHzSensitivity(TRUE);
            if (model & BEAM_2D_83KHZ) plainSelector(3, k83_200, kBoth);
        } else if (S_MENU_bIn(t, {4, 5, 8, 18, 22, 25})) {
            vMenu50kHzSensitivity(TRUE);
            if (model & BEAM_2D_50KHZ) plainSelector(3, k50_200, kBoth);
        } else if (t == 15) {
            vMenu455kHzSensitivity(TRUE);
            if (S_MENU_bIceMode())
                removeIceConflicts();
            else
                selector200(model);
        } else if (t == 27) {
            if (bSelected27) S_TRANSDUCER_vRegisterConeAngle();
            S_TRANSDUCER_vRemoveInterferenceRejection();
        } else if (S_MENU_bIn(t, {28, 29, 30, 31, 33, 34, 35, 36, 37})) {
            if (bSelected27) S_TRANSDUCER_vRegisterConeAngle();
        }
    }
    // Acts only when the flag and the capability disagree. vMenuChirpSelect takes the chirp menu
    // lock, which is not recursive, so this function must not be called with that lock held.
    // During playback that call returns without changing the flag, and the mismatch is picked up
    // again by a later update.
    const bool bCapable = S_MENU_bOn(FCC("SCHC"));
    const bool bRegistered = S_TRANSDUCER_bChirpMenusRegistered();
    if (bRegistered && !bCapable) {
        log_me("[%d]%s: call vMenuChirpSelect", __LINE__, __func__);
        vMenuChirpSelect(FALSE);
    } else if (!bRegistered && bCapable) {
        log_me("[%d]%s: call vMenuChirpSelect", __LINE__, __func__);
        vMenuChirpSelect(TRUE);
    }
}
