#include "runtime/model.h"

#include <string.h>

#include <cstdio>

#include "runtime/h_database.h"

const char model_string[21] = "TESSIX SONAR GPS";

namespace {

struct MODEL_FEATURES {
    MODEL_TYPE eModel;
    U64 support_flags;
    const char* sModelText;
};

// Row 0 stands for no model; the predicates treat it as absent.
constexpr MODEL_FEATURES s_modelFeatures[] = {
    {471, 0x0, "TX 471"},
    {472, 0x1000200, "TX 472"},
    {474, 0x1000101, "TX 474 INT"},
    {476, 0x1400404, "TX 476 CI INT3"},
    {478, 0x1400200, "TX 478 CI"},
    {480, 0x1000100, "TX 480"},
    {482, 0x1000400, "TX 482"},
    {484, 0x1000200, "TX 484"},
    {486, 0x1400102, "TX 486 CI INT2"},
    {488, 0x1400408, "TX 488 CI INT4"},
    {490, 0x1000200, "TX 490"},
    {492, 0x1000100, "TX 492"},
    {494, 0x1000400, "TX 494"},
    {496, 0x1400201, "TX 496 CI INT"},
    {498, 0x1400104, "TX 498 CI INT3"},
    {500, 0x1080000, "TX 500"},
    {502, 0x1080000, "TX 502"},
    {504, 0x1080000, "TX 504"},
    {506, 0x1480000, "TX 506 CI"},
    {508, 0x1480002, "TX 508 CI INT2"},
    {510, 0x1080008, "TX 510 INT4"},
    {512, 0x1080000, "TX 512"},
    {514, 0x1080000, "TX 514"},
    {516, 0x1480000, "TX 516 CI"},
    {518, 0x1480001, "TX 518 CI INT"},
    {520, 0x1080004, "TX 520 INT3"},
    {522, 0x1080000, "TX 522"},
    {524, 0x1080000, "TX 524"},
    {526, 0x1480000, "TX 526 CI"},
    {528, 0x1480000, "TX 528 CI"},
    {530, 0x1080002, "TX 530 INT2"},
    {532, 0x1080008, "TX 532 INT4"},
    {534, 0x1080000, "TX 534"},
    {536, 0x1480000, "TX 536 CI"},
    {538, 0x1480000, "TX 538 CI"},
    {540, 0x3080001, "TX 540 DI INT"},
    {542, 0x3080004, "TX 542 DI INT3"},
    {544, 0x1080000, "TX 544"},
    {546, 0x3480000, "TX 546 CI DI"},
    {548, 0x3480000, "TX 548 CI DI"},
    {550, 0x1080000, "TX 550"},
    {552, 0x3080002, "TX 552 DI INT2"},
    {554, 0x3080008, "TX 554 DI INT4"},
    {556, 0x1480000, "TX 556 CI"},
    {558, 0x3480000, "TX 558 CI DI"},
    {560, 0x3080000, "TX 560 DI"},
    {562, 0x1080001, "TX 562 INT"},
    {564, 0x3080004, "TX 564 DI INT3"},
    {566, 0x3480000, "TX 566 CI DI"},
    {568, 0x1480000, "TX 568 CI"},
    {570, 0x3080000, "TX 570 DI"},
    {572, 0x3080000, "TX 572 DI"},
    {574, 0x1080002, "TX 574 INT2"},
    {576, 0x3480008, "TX 576 CI DI INT4"},
    {578, 0x3480000, "TX 578 CI DI"},
    {580, 0x1080000, "TX 580"},
    {582, 0x3080000, "TX 582 DI"},
    {584, 0x3080001, "TX 584 DI INT"},
    {586, 0x1480004, "TX 586 CI INT3"},
    {588, 0x3480000, "TX 588 CI DI"},
    {590, 0x3080000, "TX 590 DI"},
    {592, 0x1080000, "TX 592"},
    {594, 0x3080000, "TX 594 DI"},
    {596, 0x12280051, "TX 596 DI INT"},
    {598, 0x1480008, "TX 598 CI INT4"},
    {600, 0x3080000, "TX 600 DI"},
    {602, 0x3080000, "TX 602 DI"},
    {604, 0x1080000, "TX 604"},
    {606, 0x3480001, "TX 606 CI DI INT"},
    {608, 0x3480004, "TX 608 CI DI INT3"},
    {610, 0x1080000, "TX 610"},
    {612, 0x3080000, "TX 612 DI"},
    {614, 0x3080000, "TX 614 DI"},
    {616, 0x1480000, "TX 616 CI"},
    {618, 0x3480002, "TX 618 CI DI INT2"},
    {620, 0x3080008, "TX 620 DI INT4"},
    {622, 0x1080000, "TX 622"},
    {624, 0x3080000, "TX 624 DI"},
    {626, 0x3480000, "TX 626 CI DI"},
    {628, 0x1480001, "TX 628 CI INT"},
    {630, 0x103080004, "TX 630 DI ICE INT3"},
    {632, 0x3080000, "TX 632 DI"},
    {634, 0x1080000, "TX 634"},
    {636, 0x3480000, "TX 636 CI DI"},
    {638, 0x3480000, "TX 638 CI DI"},
    {640, 0x1080002, "TX 640 INT2"},
    {642, 0x3080008, "TX 642 DI INT4"},
    {644, 0x103080000, "TX 644 DI ICE"},
    {646, 0x1480000, "TX 646 CI"},
    {648, 0x3480000, "TX 648 CI DI"},
    {650, 0x3080001, "TX 650 DI INT"},
    {652, 0x1080004, "TX 652 INT3"},
    {654, 0x3080000, "TX 654 DI"},
    {656, 0x3480000, "TX 656 CI DI"},
    {658, 0x101480000, "TX 658 CI ICE"},
    {660, 0x3080000, "TX 660 DI"},
    {662, 0x3080002, "TX 662 DI INT2"},
    {664, 0x1080008, "TX 664 INT4"},
    {666, 0x3480000, "TX 666 CI DI"},
    {668, 0x3480000, "TX 668 CI DI"},
    {475, 0x1000202, "TX 475 INT2"},
    {479, 0x1000400, "TX 479"},
    {483, 0x1400100, "TX 483 CI"},
    {487, 0x1000204, "TX 487 INT3"},
    {491, 0x1400400, "TX 491 CI"},
    {495, 0x1000100, "TX 495"},
    {499, 0x1000208, "TX 499 INT4"},
    {503, 0x1480000, "TX 503 CI"},
    {507, 0x1080001, "TX 507 INT"},
    {511, 0x1480000, "TX 511 CI"},
    {515, 0x1080000, "TX 515"},
    {519, 0x1080002, "TX 519 INT2"},
    {523, 0x1480000, "TX 523 CI"},
    {527, 0x1080000, "TX 527"},
    {531, 0x1480004, "TX 531 CI INT3"},
    {535, 0x1080000, "TX 535"},
    {539, 0x1080000, "TX 539"},
    {543, 0x3480008, "TX 543 CI DI INT4"},
    {547, 0x1080000, "TX 547"},
    {551, 0x3480001, "TX 551 CI DI INT"},
    {555, 0x3080000, "TX 555 DI"},
    {559, 0x1080000, "TX 559"},
    {563, 0x3480002, "TX 563 CI DI INT2"},
    {567, 0x3080000, "TX 567 DI"},
    {571, 0x1480000, "TX 571 CI"},
    {575, 0x3080004, "TX 575 DI INT3"},
    {579, 0x3080000, "TX 579 DI"},
    {583, 0x1480000, "TX 583 CI"},
    {587, 0x3080008, "TX 587 DI INT4"},
    {591, 0x3480000, "TX 591 CI DI"},
    {595, 0x12280050, "TX 595 DI"},
    {599, 0x3080000, "TX 599 DI"},
    {603, 0x3480000, "TX 603 CI DI"},
    {607, 0x1080002, "TX 607 INT2"},
    {611, 0x3480000, "TX 611 CI DI"},
    {615, 0x3080000, "TX 615 DI"},
    {619, 0x1080004, "TX 619 INT3"},
    {623, 0x103480000, "TX 623 CI DI ICE"},
    {627, 0x3080000, "TX 627 DI"},
    {631, 0x1480008, "TX 631 CI INT4"},
    {635, 0x3080000, "TX 635 DI"},
    {639, 0x3080001, "TX 639 DI INT"},
    {643, 0x1480000, "TX 643 CI"},
    {647, 0x3080000, "TX 647 DI"},
    {651, 0x103480002, "TX 651 CI DI ICE INT2"},
    {655, 0x1080000, "TX 655"},
    {659, 0x3080000, "TX 659 DI"},
    {663, 0x3480004, "TX 663 CI DI INT3"},
    {667, 0x1080000, "TX 667"},
};
static_assert(sizeof s_modelFeatures / sizeof s_modelFeatures[0] == 149, "149 models");

struct PRODUCT_NUMBER {
    MODEL_TYPE eModel;
    S32 s32ProductNum;
};

constexpr PRODUCT_NUMBER s_productNum[] = {
    {600, 14200}, {602, 14207}, {604, 14214}, {606, 14221}, {608, 14228}, {610, 14235},
    {612, 14242}, {614, 14249}, {616, 14256}, {618, 14263}, {620, 14270}, {622, 14277},
    {624, 14284}, {626, 14291}, {628, 14298}, {630, 14305}, {632, 14312}, {634, 14319},
};
static_assert(sizeof s_productNum / sizeof s_productNum[0] == 18, "18 product codes");

constexpr U64 kInternational1 = 0x1;
constexpr U64 kInternational2 = 0x2;
constexpr U64 kInternational3 = 0x4;
constexpr U64 kInternational4 = 0x8;
constexpr U64 kDisplay160x240 = 0x100;
constexpr U64 kDisplay240x240 = 0x200;
constexpr U64 kDisplay240x320 = 0x400;
constexpr U64 kColor = 0x80000;
constexpr U64 kCartography = 0x400000;
constexpr U64 kFishFinder = 0x1000000;
constexpr U64 kNadrelImaging = 0x2000000;
constexpr U64 kIce = 0x100000000ULL;

const MODEL_FEATURES* findRow(MODEL_TYPE model) {
    for (const MODEL_FEATURES& row : s_modelFeatures) {
        if (row.eModel == model) return &row;
    }
    return nullptr;
}

MODEL_TYPE currentModel() {
    U32 model = MODEL_DEFAULT;
    if (!H_DATABASE_bFetchU32(FCC("SMDL"), &model)) return MODEL_DEFAULT;
    return model;
}

// Flags of the current model; none for a model outside the table and for row 0.
U64 currentFlags() {
    const MODEL_FEATURES* row = findRow(currentModel());
    if (!row || row == &s_modelFeatures[0]) return 0;
    return row->support_flags;
}

BOOLEAN has(U64 mask) {
    return (currentFlags() & mask) != 0;
}

U32 internationalMode() {
    U32 mode = 1;
    if (!H_DATABASE_bFetchU32(FCC("SIMT"), &mode)) return 1;
    return mode;
}

// Widens narrow text into the 2-byte big-endian form, at most size bytes.
void widen(char* out, const char* text, U32 size) {
    U32 n = (U32)strlen(text);
    if (n > size / 2) n = size / 2;
    for (U32 i = 0; i < n; i++) {
        out[2 * i] = 0;
        out[2 * i + 1] = text[i];
    }
    if (n < size / 2) {
        out[2 * n] = 0;
        if (2 * n + 1 < size) out[2 * n + 1] = 0;
    }
}

constexpr U32 kProcessorMhz = 800;
constexpr const char* kBuildDate = "Jul 27 2020";

VERSION_INFO s_versionInfo;
BOOLEAN s_bVersionChanged = FALSE;
BOOLEAN s_bUpgradingGroups = FALSE;

}  // namespace

BOOLEAN MODEL_bInternationalModel1(void) {
    return has(kInternational1) && internationalMode() == 1;
}

BOOLEAN MODEL_bInternationalModel2(void) {
    U64 flags = currentFlags();
    if (flags & kInternational2) return TRUE;
    return (flags & kInternational1) && internationalMode() == 2;
}

BOOLEAN MODEL_bInternationalModel3(void) {
    return has(kInternational3);
}
BOOLEAN MODEL_bInternationalModel4(void) {
    return has(kInternational4);
}

BOOLEAN MODEL_bDomesticModel(void) {
    return (currentFlags() & (kInternational1 | kInternational2 | kInternational3 | kInternational4)) == 0;
}

BOOLEAN MODEL_bIceModel(void) {
    return has(kIce);
}
BOOLEAN MODEL_bFishFinderSeries(void) {
    return has(kFishFinder);
}
BOOLEAN MODEL_bDisplay160x240(void) {
    return has(kDisplay160x240);
}
BOOLEAN MODEL_bDisplay240x240(void) {
    return has(kDisplay240x240);
}
BOOLEAN MODEL_bDisplay240x320(void) {
    return has(kDisplay240x320);
}
BOOLEAN MODEL_bIsColor(void) {
    return has(kColor);
}
BOOLEAN MODEL_bSupportsCartography(void) {
    return has(kCartography);
}
BOOLEAN MODEL_bIsNadrelImaging(void) {
    return has(kNadrelImaging);
}

BOOLEAN MODEL_bRegisterModel(MODEL_TYPE model) {
    return model == MODEL_DOMESTIC || model == MODEL_DEFAULT;
}

const char* MODEL_pcFetchModelText(MODEL_TYPE model) {
    const MODEL_FEATURES* row = model ? findRow(model) : nullptr;
    return row ? row->sModelText : "     ";
}

S32 MODEL_s32FindModel(const char* text) {
    if (!text) return -1;
    for (const MODEL_FEATURES& row : s_modelFeatures) {
        if (!strcmp(row.sModelText, text)) return (S32)row.eModel;
    }
    return -1;
}

S32 MODEL_s32GetNMEA2000ProductCode(void) {
    U32 model;
    if (!H_DATABASE_bFetchU32(FCC("SMDL"), &model)) return -1;
    for (const PRODUCT_NUMBER& p : s_productNum) {
        if (p.eModel == model) return p.s32ProductNum;
    }
    return -1;
}

VERSION_INFO* VERSION_pversion_infoGetCurrentVersion(void) {
    char text[24];
    snprintf(text, sizeof text, "%uMhz", (unsigned)kProcessorMhz);
    widen(s_versionInfo.speed, text, sizeof s_versionInfo.speed);
    U32 rev;
    if (H_DATABASE_bFetchU32(FCC("CREV"), &rev))
        snprintf(text, sizeof text, "%u", (unsigned)rev);
    else
        snprintf(text, sizeof text, "---");
    widen(s_versionInfo.rev, text, sizeof s_versionInfo.rev);
    snprintf(text, sizeof text, "%1u.%03u", (unsigned)VERSION_MAJOR, (unsigned)VERSION_MINOR);
    widen(s_versionInfo.version, text, sizeof s_versionInfo.version);
    widen(s_versionInfo.date, kBuildDate, sizeof s_versionInfo.date);
    return &s_versionInfo;
}

BOOLEAN VERSION_bDetectVersionChange(void) {
    U32 sfvr = 0, sags = 0, sage = 0;
    BOOLEAN bSfvrValid = FALSE, bSagsValid = FALSE, bSageValid = FALSE;
    BOOLEAN bSfvr = H_DATABASE_bFetchU32(FCC("SFVR"), &sfvr, &bSfvrValid);
    BOOLEAN bSags = H_DATABASE_bFetchU32(FCC("SAGS"), &sags, &bSagsValid);
    BOOLEAN bSage = H_DATABASE_bFetchU32(FCC("SAGE"), &sage, &bSageValid);
    s_bVersionChanged = !(bSfvr && bSfvrValid && sfvr == VERSION_NUMBER);
    s_bUpgradingGroups = !(bSfvr && bSfvrValid && bSags && bSagsValid && bSage && bSageValid && sage == sags);
    if (s_bVersionChanged) H_DATABASE_bUpdateValueU32(FCC("SFVR"), VERSION_NUMBER, P_NORMAL);
    return s_bVersionChanged;
}

BOOLEAN VERSION_bIsVersionChanged(void) {
    return s_bVersionChanged;
}
BOOLEAN VERSION_bIsUpgradingToGroupedWaypointManagement(void) {
    return s_bUpgradingGroups;
}

int nCurrentLanguage(void) {
    U32 language = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(FCC("SLNG"), &language, &bValid) || !bValid) return 0;
    return language < NUMBER_OF_LANGUAGES ? (int)language : 0;
}
