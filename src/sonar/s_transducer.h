#pragma once
// Transducer capabilities and the switch of the sonar menus and views between transducers. The
// capability table is indexed by transducer id (0 to 38, 0 = none); beam masks use the bits below.
// Every menu and view change is a registration mail to the menu or view task, so nothing here
// blocks and nothing is reported; the module state has no lock (see S_TRANSDUCER_vEnable).

#include "runtime/types.h"

constexpr U8 S_TRANSDUCER_COUNT = 39;

enum : U32 {
    BEAM_2D_200KHZ = 0x1,
    BEAM_2D_83KHZ = 0x2,
    BEAM_2D_50KHZ = 0x4,
    BEAM_2D_455KHZ = 0x8,
    BEAM_CHIRP_LOW = 0x10,
    BEAM_CHIRP_MEDIUM = 0x20,
    BEAM_CHIRP_HIGH = 0x40,
    BEAM_CHIRP_455KHZ = 0x80,
    BEAM_QUAD_SIDE = 0x100,
    BEAM_WIDE_SIDE = 0x200,
    BEAM_VK_455KHZ = 0x400,
    BEAM_VK_800KHZ = 0x800,
    BEAM_VK_262KHZ = 0x1000,
    BEAM_VK_1200KHZ = 0x2000,
    BEAM_CHIRP_VK_1200KHZ = 0x4000,
    BEAM_3D = 0x10000,
    BEAM_WK_800KHZ = 0x100000,
    BEAM_WK_455KHZ = 0x200000,
    BEAM_WK_1200KHZ = 0x400000,
    BEAM_CHIRP_WK_1200KHZ = 0x800000,
    BEAM_360_455KHZ = 0x1000000,
    BEAM_CHIRP_VK_455KHZ = 0x4000000,
    BEAM_CHIRP_VK_800KHZ = 0x8000000,
    BEAM_CHIRP_WK_800KHZ = 0x20000000,
    BEAM_CHIRP_WK_455KHZ = 0x40000000,
};

// Sources of sonar data, for the per-source beam masks.
enum NET_SOURCE_TYPE : U16 {
    SONAR_SOURCE_2D = 0,
    SONAR_SOURCE_WK = 1,
    SONAR_SOURCE_VK = 2,
    SONAR_SOURCE_CHIRP = 8,
    SONAR_SOURCE_CHIRP_WK = 9,
    SONAR_SOURCE_CHIRP_VK = 10,
};

typedef const char* const* TRANSDUCER_TEXT;

struct TRANSDUCER_SPECIFICS {
    U8 u8TransducerID;
    const char* pFrequencies;
    TRANSDUCER_TEXT pString;
    U32 u32BeamsSupported;
};

typedef void (*TRANSDUCER_HANDLER)(BOOLEAN bEnable);

struct TRANSDUCER_EVENT {
    U8 u8TransducerId;  // 255: every transducer
    TRANSDUCER_HANDLER pvfEnableDisable;
};

// The capability rows, by id.
const TRANSDUCER_SPECIFICS* S_TRANSDUCER_psSpecifics(U8 id);
// The handler table in the order the handlers run; *pu32Rows receives its length.
const TRANSDUCER_EVENT* S_TRANSDUCER_psEvents(U32* pu32Rows);

// Disables the handlers of the transducer in use and enables those of the requested one (0 =
// none: the "Sonar" tab goes away). Called from the history and the ping task; the ping task
// holds mutex 100 around it, so the two never overlap in practice.
void S_TRANSDUCER_vEnable(U8 u8Transducer);
U8 S_TRANSDUCER_u8CurrentTransducer(void);
// Sets the current transducer without running any handler.
void S_TRANSDUCER_vSet2DTransducer(U8 u8Transducer);
U32 S_TRANSDUCER_u32GetDefaultTransducer(void);
BOOLEAN S_TRANSDUCER_bIsDefaultTransducer(void);
BOOLEAN S_TRANSDUCER_bIsLatrelImaging(void);
BOOLEAN S_TRANSDUCER_bIsNadrelImaging(void);
// The beam-mask queries give 0 for an id outside the table.
U32 S_TRANSDUCER_u32GetBeamsForTransducer(U8 u8Transducer);
U32 S_TRANSDUCER_u32GetBeamsForTransducerAndSource(U8 u8Transducer, U16 eSource);
U32 S_TRANSDUCER_u32GetBeamsSupportedByModel(void);
U32 S_TRANSDUCER_u32GetLocalBeamsSupportedByModel(void);
U32 S_TRANSDUCER_u32GetBeamsToDisplay(U8 u8Transducer);
TRANSDUCER_TEXT S_TRANSDUCER_pasGetTransducerName(U8 u8Transducer);
BOOLEAN S_TRANSDUCER_bIsSupportedTransducer(U8 u8Transducer);
U8 S_TRANSDUCER_u8GetTransducerByCapability(U32 u32Beams);
BOOLEAN S_TRANSDUCER_bZavnImagingSupportedByModel(void);
float S_TRANSDUCER_fMaximumDepthRangeMetres(void);
U32 S_TRANSDUCER_u32LFBeamFrequencyHertz(void);
void S_TRANSDUCER_vCompositeEnable(U8 u8Transducer);
void S_TRANSDUCER_v2DEnable(U8 u8Transducer);
void S_TRANSDUCER_v360ImagingEnable(U8 u8Transducer);
void S_TRANSDUCER_vImagingEnable(U8 u8Transducer);

// Called by the sonar history task.
void S_TRANSDUCER_vUpdateICEMenus(U32 u32Item, BOOLEAN bOn, U32 u32Parameter);
void S_TRANSDUCER_vSet2DSonarColorModeMenu(BOOLEAN bEnable);
void vMenuJigging(U32 u32Transducer2D, U32 u32TransducerVK);
void vHandlResetBottomAndShowCursorMenu(BOOLEAN bEnable);
void vMenuDovrigWeight(BOOLEAN bEnable);
void vMenuVantrekData(BOOLEAN bEnable);
void vMenuDovrigBatteryLow(BOOLEAN bEnable);
void vMenuSideScanRangeOffset(BOOLEAN bEnable);
void vMenuZavn360Mode(BOOLEAN bEnable);
void S_TRANSDUCER_vCrossCheckDigitalDepthSource(U32 u32PingsSource);
void S_TRANSDUCER_vCrossCheckWKPingsSource(U32 u32DigitalDepthSource);

// Chirp configuration and imaging frequency menus.
void S_TRANSDUCER_vUpdateChirpFreqMenu(void);
void S_TRANSDUCER_vUpdateChirpImagingWKFreqMenu(U32 u32Transducer);
void S_TRANSDUCER_vUpdateChirpImagingVKFreqMenu(U32 u32Transducer);
void S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(U32 u32Transducer);
// The imaging and 2D frequency menus again for the live transducers ("YST2", "YST3", "YST4"), as
// playback ends.
void S_TRANSDUCER_vUpdateFreqMenusAfterPlayback(void);
void vMenuWKFrequency(U32 u32Transducer);
void vMenuVKFrequency(U32 u32Transducer);
void vMenu360Frequency(U32 u32Transducer);
void S_TRANSDUCER_vChirpConfigReset(void);
void S_TRANSDUCER_vUpdateChirpConfigMenu(void);
// "2D CHIRP Mode" is registered.
BOOLEAN S_TRANSDUCER_bChirpMenusRegistered(void);

// Rebuilds the 2D display-frequency selector and the sensitivities for a transducer.
void S_TRANSDUCER_vUpdateBeamSelect(U8 u8Transducer);
