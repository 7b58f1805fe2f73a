#pragma once
// The model table, the version record and the current language.

#include "runtime/types.h"

// Every user text is an array of this many language texts, English first.
constexpr U32 NUMBER_OF_LANGUAGES = 27;

// Model numbers 471 to 670 are models of the table.
typedef U32 MODEL_TYPE;
constexpr MODEL_TYPE MODEL_DOMESTIC = 595;
constexpr MODEL_TYPE MODEL_DEFAULT = 596;

// The build's model name, logged at start.
extern const char model_string[21];

// Feature tests for the model in "SMDL" (MODEL_DEFAULT when absent).
BOOLEAN MODEL_bInternationalModel1(void);
BOOLEAN MODEL_bInternationalModel2(void);
BOOLEAN MODEL_bInternationalModel3(void);
BOOLEAN MODEL_bInternationalModel4(void);
BOOLEAN MODEL_bDomesticModel(void);
BOOLEAN MODEL_bIceModel(void);
BOOLEAN MODEL_bFishFinderSeries(void);
BOOLEAN MODEL_bDisplay160x240(void);
BOOLEAN MODEL_bDisplay240x240(void);
BOOLEAN MODEL_bDisplay240x320(void);
BOOLEAN MODEL_bIsColor(void);
BOOLEAN MODEL_bSupportsCartography(void);
BOOLEAN MODEL_bIsNadrelImaging(void);

// True for the model numbers this software accepts.
BOOLEAN MODEL_bRegisterModel(MODEL_TYPE model);
// Display name; five blanks for 0 or a model not in the table.
const char* MODEL_pcFetchModelText(MODEL_TYPE model);
// The model whose display name equals the text; -1 when none.
S32 MODEL_s32FindModel(const char* text);
// NMEA 2000 product code of the model in "SMDL"; -1 when absent or without code.
S32 MODEL_s32GetNMEA2000ProductCode(void);

// Software version of this build, as stored in "SFVR".
constexpr U32 VERSION_MAJOR = 2;
constexpr U32 VERSION_MINOR = 320;
constexpr U32 VERSION_NUMBER = VERSION_MAJOR * 1000 + VERSION_MINOR;

// Wide-text fields (2-byte big-endian characters ending in two zero bytes).
struct VERSION_INFO {
    char version[40];
    char date[40];
    char speed[20];
    char rev[20];
};

// Refills and returns one static record.
VERSION_INFO* VERSION_pversion_infoGetCurrentVersion(void);
// Run once at start: whether the software changed since the last run ("SFVR").
BOOLEAN VERSION_bDetectVersionChange(void);
BOOLEAN VERSION_bIsVersionChanged(void);
BOOLEAN VERSION_bIsUpgradingToGroupedWaypointManagement(void);

// Language number 0 to 26 from "SLNG"; 0 (English) when absent, invalid or out of range.
int nCurrentLanguage(void);
