// NMEA 0183 output: the live keys repeated to other equipment on the external port.
#include "sensors/t_nmea_out.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "base/gp_navig.h"
#include "base/u_wstring.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/u_convert.h"
#include "sensors/t_nmea_internal.h"
#include "sensors/u_uart.h"

namespace {

constexpr U32 kNoWaypoint = 0xFFFF;
constexpr size_t kSentenceSize = 104;

int s_nState = 0;

const char* pcTalker() {
    return s_aNmeaTalkerId[s_eNmeaTalkerId == NMEA_TALKER_ID_GP ? 1 : 0];
}

// Formats, completes and sends one sentence. One that does not fit is dropped rather than sent
// cut off without its checksum.
void vSend(const char* pFormat, ...) {
    char s[kSentenceSize];
    va_list args;
    va_start(args, pFormat);
    const int n = vsnprintf(s, sizeof s, pFormat, args);
    va_end(args);
    if (n < 0 || (size_t)n + 5 > sizeof s - 1) {
        log_me("NMEA: output sentence too long, dropped");
        return;
    }
    T_NMEA_vAppendChecksum(s);
    T_NMEA_vTransmitString(s);
}

// A value as a field: empty when it is invalid, not finite or too long for a field, as NMEA 0183
// sends what it does not know.
struct Field {
    char s[32];
};
Field field(const char* pFormat, double v, bool valid) {
    Field f{};
    if (valid && isfinite(v) && snprintf(f.s, sizeof f.s, pFormat, v) >= (int)sizeof f.s) f.s[0] = 0;
    return f;
}
// The hemisphere or side letter of a value, empty with the value.
Field letter(char c, bool valid) {
    Field f{};
    f.s[0] = valid ? c : 0;
    return f;
}

double dMetres(float v) {
    return dConvertFromInternal(v, D_DEPTH, U_METRES);
}
double dKnots(float v) {
    return dConvertFromInternal(v, D_SPEED, U_KNOTS);
}
double dKph(float v) {
    return dConvertFromInternal(v, D_SPEED, U_KPH);
}
double dNauticalMiles(float v) {
    return dConvertFromInternal(v, D_DISTANCE, U_NAUT_MILES);
}
// A value held to the largest its field carries. fmin would turn a value that is not a number
// into the limit, so such a value stays as it is and goes out empty.
double dCapped(double v, double limit) {
    return isfinite(v) ? fmin(v, limit) : NAN;
}

bool bFetchValidU32(const char (&key)[5], U32* v) {
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetchU32(FCC(key), v, &valid) && valid;
}
bool bFetchValidS32(const char (&key)[5], S32* v) {
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetchS32(FCC(key), v, &valid) && valid;
}
bool bFetchValidFloat(const char (&key)[5], float* v) {
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetchFloat(FCC(key), v, &valid) && valid;
}

// A waypoint name inside a sentence: the delimiters and anything outside printable ASCII would
// end or corrupt the sentence, so they become "_".
void vSafeName(char* s) {
    for (; *s; s++) {
        const unsigned char c = (unsigned char)*s;
        if (c < 0x20 || c > 0x7E || strchr(",*$!\\^~", c)) *s = '_';
    }
}

const char* pcOrigName(const NMEA_OUT_DATA* d) {
    return U_WSTRING_bIsUnicodeLanguage() ? "PREV_WPT" : d->sOrigName;
}
const char* pcDestName(const NMEA_OUT_DATA* d) {
    return U_WSTRING_bIsUnicodeLanguage() ? "NEXT_WPT" : d->sDestName;
}

char cSide(float fXTE) {
    return fXTE < 0 ? 'R' : 'L';
}
char cEastWest(float fVariation) {
    return fVariation < 0 ? 'W' : 'E';
}

void vFetchGps(NMEA_OUT_DATA* d) {
    U32 dst = 0, pfi = 0, idtm = 0;
    S32 zone = 0, lat = 0, lon = 0;
    if (!H_DATABASE_bFetchU32(FCC("SDST"), &dst) || !H_DATABASE_bFetchS32(FCC("SLTZ"), &zone)) return;
    if (!bFetchValidU32("IPFI", &pfi) || pfi == 0) return;
    if (!bFetchValidS32("ILAT", &lat) || !bFetchValidS32("ILON", &lon)) return;
    const POINT pt = {lon, lat};
    POSITION pos;
    if (nv_MeterToDegr(&pt, &pos) != NV_SUCCESS) return;
    if (!bFetchValidU32("IDTM", &idtm)) return;
    d->bGPSValid = TRUE;
    d->bHeadingValid = bFetchValidFloat("IHDG", &d->fHeading) && isfinite(d->fHeading);
    d->bSpeedValid = bFetchValidFloat("ISPD", &d->fSpeed) && isfinite(d->fSpeed);
    d->nFixIndicator = pfi;
    // The unit's clock runs on UTC.
    const time_t t = (time_t)idtm;
    struct tm tm;
    gmtime_r(&t, &tm);
    snprintf(d->sTime, sizeof d->sTime, "%02u%02u%02u,", (unsigned)tm.tm_hour % 100u,
             (unsigned)tm.tm_min % 100u, (unsigned)tm.tm_sec % 100u);
    snprintf(d->sDate, sizeof d->sDate, "%02u%02u%02u,", (unsigned)tm.tm_mday % 100u,
             (unsigned)(tm.tm_mon + 1) % 100u, (unsigned)(tm.tm_year % 100));
    d->nLocalTimeZone = zone + (dst ? 60 : 0);
    T_NMEA_vPrintPosition(d->sPosition, pos.lat, pos.lon);
}

void vFetchNav(NMEA_OUT_DATA* d) {
    U32 orig = 0, dest = 0;
    BOOLEAN ace = FALSE, ppd = FALSE;
    BOOLEAN valid[5] = {};
    d->bNavValid = H_DATABASE_bFetchU32(FCC("IOWP"), &orig) && H_DATABASE_bFetchU32(FCC("IDWP"), &dest) &&
                   H_DATABASE_bFetchFloat(FCC("ITRK"), &d->fTRK, &valid[0]) &&
                   H_DATABASE_bFetchFloat(FCC("IXTE"), &d->fXTE, &valid[1]) &&
                   H_DATABASE_bFetchFloat(FCC("IBRG"), &d->fBRG, &valid[2]) &&
                   H_DATABASE_bFetchFloat(FCC("IDTG"), &d->fDTG, &valid[3]) &&
                   H_DATABASE_bFetchFloat(FCC("IDCV"), &d->fDCV, &valid[4]) &&
                   H_DATABASE_bFetchBoolean(FCC("IACE"), &ace) && H_DATABASE_bFetchBoolean(FCC("IPPD"), &ppd);
    if (!d->bNavValid) return;
    d->bTRKValid = valid[0];
    d->bXTEValid = valid[1];
    d->bBRGValid = valid[2];
    d->bDTGValid = valid[3];
    d->bDCVValid = valid[4];
    d->bACE = ace;
    d->bPPD = ppd;
    T_NAV_vCopyWaypointName(orig, d->sOrigName, sizeof d->sOrigName);
    T_NAV_vCopyWaypointName(dest, d->sDestName, sizeof d->sDestName);
    d->sOrigName[sizeof d->sOrigName - 1] = d->sDestName[sizeof d->sDestName - 1] = 0;
    vSafeName(d->sOrigName);
    vSafeName(d->sDestName);
    POINT pt = {0, 0};
    if (dest != kNoWaypoint) T_NAV_vCopyWaypointPoint(dest, &pt);
    POSITION pos = {0, 0};
    nv_MeterToDegr(&pt, &pos);
    T_NMEA_vPrintPosition(d->sDestPosition, pos.lat, pos.lon);
}

}  // namespace

void T_NMEA_vTransmitString(const char* pText) {
    U_UART_bTransmitData(2, reinterpret_cast<const U8*>(pText), (S32)strlen(pText));
}

void T_NMEA_vPrintPosition(char* pText, double dLat, double dLon) {
    const char ns = dLat < 0 ? 'S' : 'N';
    const char ew = dLon < 0 ? 'W' : 'E';
    dLat = fabs(dLat);
    dLon = fabs(dLon);
    double latMin = fmod(dLat, 1.0) * 60.0;
    double lonMin = fmod(dLon, 1.0) * 60.0;
    int latDeg = (int)dLat, lonDeg = (int)dLon;
    // Minutes that round up to 60.0000 carry into the degrees.
    if (latMin >= 59.99995) latMin = 0, latDeg++;
    if (lonMin >= 59.99995) lonMin = 0, lonDeg++;
    char text[64];
    snprintf(text, sizeof text, "%02d%07.4f,%c,%03d%07.4f,%c,", latDeg % 100, latMin, ns, lonDeg % 1000,
             lonMin, ew);
    memcpy(pText, text, 25);
    pText[25] = 0;
}

void T_NMEA_vFetchData(NMEA_OUT_DATA* d) {
    memset(d, 0, sizeof *d);
    BOOLEAN on = FALSE;
    if (!H_DATABASE_bFetchBoolean(FCC("SNOE"), &on) || !on) return;
    d->bNMEAOutEnabled = TRUE;
    BOOLEAN gps = FALSE;
    d->bGPSOutEnabled = H_DATABASE_bFetchBoolean(FCC("SNGE"), &gps) && gps;
    d->bVariationValid = bFetchValidFloat("IMGV", &d->fMagneticVariation) && isfinite(d->fMagneticVariation);
    // The averaged true heading of an HDG sensor, else the true heading a sensor sent as such.
    d->bHeadingTrueValid =
        bFetchValidFloat("IHDC", &d->fHeadingTrue) || bFetchValidFloat("IHDT", &d->fHeadingTrue);
    d->bMagneticSensorHeadingValid = bFetchValidFloat("IHDM", &d->fMagneticSensorHeading);
    if (d->bGPSOutEnabled) vFetchGps(d);
    BOOLEAN nav = FALSE;
    U32 inProgress = 0;
    if (H_DATABASE_bFetchBoolean(FCC("SNNE"), &nav) && nav &&
        H_DATABASE_bFetchU32(FCC("INIP"), &inProgress) && inProgress) {
        d->bNavOutEnabled = TRUE;
        if (d->bGPSValid) vFetchNav(d);
    }
    d->bDepthValid =
        bFetchValidFloat("IDEP", &d->fDepth) && H_DATABASE_bFetchFloat(FCC("SDPO"), &d->fDepthOffset);
    d->bTempValid = bFetchValidFloat("ITMP", &d->fTemp);
}

void T_NMEA_vTransmitDPT(const NMEA_OUT_DATA* d) {
    if (!d->bNMEAOutEnabled) return;
    if (d->bDepthValid)
        vSend("$%sDPT,%s,%s*", pcTalker(), field("%3.1f", dMetres(d->fDepth - d->fDepthOffset), true).s,
              field("%3.1f", dMetres(d->fDepthOffset), true).s);
    else
        vSend("$%sDPT,,*", pcTalker());
}

// The heading sentences follow the heading sensor, not the fix: without a valid heading their
// fields go out empty.
void T_NMEA_vTransmitHDG(const NMEA_OUT_DATA* d) {
    if (!d->bGPSOutEnabled) return;
    if (!d->bMagneticSensorHeadingValid) {
        vSend("$%sHDG,,,,,*", pcTalker());
        return;
    }
    const float var = d->fMagneticVariation;
    const bool deviation = s_cMagDevDirection == 'E' || s_cMagDevDirection == 'W';
    vSend("$%sHDG,%s,%s,%s,%s,%s*", pcTalker(), field("%3.1f", d->fMagneticSensorHeading, true).s,
          field("%3.1f", s_fMagDeviation, deviation).s, letter(s_cMagDevDirection, deviation).s,
          field("%3.1f", fabsf(var), d->bVariationValid).s, letter(cEastWest(var), d->bVariationValid).s);
}

void T_NMEA_vTransmitHDT(const NMEA_OUT_DATA* d) {
    if (!d->bGPSOutEnabled) return;
    vSend("$%sHDT,%s,T*", pcTalker(), field("%3.1f", d->fHeadingTrue, d->bHeadingTrueValid).s);
}

void T_NMEA_vTransmitGLL(const NMEA_OUT_DATA* d) {
    if (!d->bGPSOutEnabled) return;
    if (d->bGPSValid)
        vSend("$%sGLL,%s%sA*", pcTalker(), d->sPosition, d->sTime);
    else
        vSend("$%sGLL,,,,,,V*", pcTalker());
}

void T_NMEA_vTransmitVTG(const NMEA_OUT_DATA* d) {
    if (!d->bGPSOutEnabled) return;
    if (!d->bGPSValid) {
        vSend("$%sVTG,,T,,M,,N,,K*", pcTalker());
        return;
    }
    vSend("$%sVTG,%s,T,%s,M,%s,N,%s,K*", pcTalker(), field("%3.1f", d->fHeading, d->bHeadingValid).s,
          field("%3.1f", fmod(d->fHeading - d->fMagneticVariation + 360.0, 360.0),
                d->bHeadingValid && d->bVariationValid)
              .s,
          field("%3.1f", dKnots(d->fSpeed), d->bSpeedValid).s,
          field("%3.1f", dKph(d->fSpeed), d->bSpeedValid).s);
}

void T_NMEA_vTransmitMTW(const NMEA_OUT_DATA* d) {
    if (!d->bNMEAOutEnabled) return;
    const Field t = field("%3.1f", dConvertFromInternal(d->fTemp, D_TEMPERATURE, U_CELSIUS), d->bTempValid);
    if (t.s[0])
        vSend("$%sMTW,%s,C*", pcTalker(), t.s);
    else
        vSend("$%sMTW,,*", pcTalker());
}

void T_NMEA_vTransmitRMC(const NMEA_OUT_DATA* d) {
    if (!d->bGPSOutEnabled) return;
    if (!d->bGPSValid) {
        vSend("$%sRMC,,V,,,,,,,,,*", pcTalker());
        return;
    }
    const float var = d->fMagneticVariation;
    vSend("$%sRMC,%sA,%s%s,%s,%s%s,%s*", pcTalker(), d->sTime, d->sPosition,
          field("%3.1f", dKnots(d->fSpeed), d->bSpeedValid).s,
          field("%3.1f", d->fHeading, d->bHeadingValid).s, d->sDate,
          field("%3.1f", fabsf(var), d->bVariationValid).s, letter(cEastWest(var), d->bVariationValid).s);
}

void T_NMEA_vTransmitGGA(const NMEA_OUT_DATA* d) {
    if (!d->bGPSOutEnabled) return;
    if (!d->bGPSValid) {
        vSend("$%sGGA,,,,,,0,,,,,,,,*", pcTalker());
        return;
    }
    char sats[12] = "", station[12] = "";
    U32 u = 0;
    float hdop = 0, alt = 0, age = 0;
    if (bFetchValidU32("ISAN", &u)) snprintf(sats, sizeof sats, "%02u", (unsigned)u % 100);
    const bool bHdop = bFetchValidFloat("IHDP", &hdop);
    const bool bAlt = bFetchValidFloat("IALT", &alt);
    U32 stationId = 0;
    const bool bDifferential = d->nFixIndicator == 2 && bFetchValidFloat("IDGA", &age) &&
                               bFetchValidU32("IDGS", &stationId) && isfinite(age);
    if (bDifferential) snprintf(station, sizeof station, "%04u", (unsigned)stationId % 10000);
    vSend("$%sGGA,%s%s%u,%s,%s,%s,M,%s,%s,%s*", pcTalker(), d->sTime, d->sPosition,
          (unsigned)d->nFixIndicator, sats, field("%3.1f", hdop, bHdop).s, field("%3.1f", alt, bAlt).s, ",",
          field("%3.1f", age, bDifferential).s, station);
}

void T_NMEA_vTransmitZDA(const NMEA_OUT_DATA* d) {
    if (!d->bGPSOutEnabled) return;
    if (!d->bGPSValid) {
        vSend("$%sZDA,,,,,,*", pcTalker());
        return;
    }
    const S32 zone = d->nLocalTimeZone;
    const S32 absZone = zone < 0 ? -zone : zone;
    vSend("$%sZDA,%s%c%c,%c%c,20%c%c,%s%02d,%02d*", pcTalker(), d->sTime, d->sDate[0], d->sDate[1],
          d->sDate[2], d->sDate[3], d->sDate[4], d->sDate[5], zone < 0 ? "-" : "", (int)(absZone / 60),
          (int)(absZone % 60));
}

void T_NMEA_vTransmitRMB(const NMEA_OUT_DATA* d) {
    if (!d->bNavOutEnabled) return;
    if (!d->bNavValid) {
        vSend("$%sRMB,V,,,,,,,,,,,,V*", pcTalker());
        return;
    }
    const double xte = dCapped(fabs(dNauticalMiles(d->fXTE)), 9.99);
    const double dtg = dCapped(dNauticalMiles(d->fDTG), 999.9);
    vSend("$%sRMB,A,%s,%s,%s,%s,%s%s,%s,%s,%c*", pcTalker(), field("%5.3f", xte, d->bXTEValid).s,
          letter(cSide(d->fXTE), d->bXTEValid && isfinite(d->fXTE)).s, pcOrigName(d), pcDestName(d),
          d->sDestPosition, field("%5.3f", dtg, d->bDTGValid).s, field("%3.1f", d->fBRG, d->bBRGValid).s,
          field("%3.1f", dKnots(d->fDCV), d->bDCVValid).s, d->bACE || d->bPPD ? 'A' : 'V');
}

void T_NMEA_vTransmitAPB(const NMEA_OUT_DATA* d) {
    if (!d->bNavOutEnabled) return;
    if (!d->bNavValid) {
        vSend("$%sAPB,A,V,,,,V,V,,,,,,,*", pcTalker());
        return;
    }
    const Field brg = field("%3.1f", d->fBRG, d->bBRGValid);
    vSend("$%sAPB,A,A,%s,%s,N,%c,%c,%s,T,%s,%s,T,%s,T*", pcTalker(),
          field("%5.3f", fabs(dNauticalMiles(d->fXTE)), d->bXTEValid).s,
          letter(cSide(d->fXTE), d->bXTEValid && isfinite(d->fXTE)).s, d->bACE ? 'A' : 'V',
          d->bPPD ? 'A' : 'V', field("%3.1f", d->fTRK, d->bTRKValid).s, pcDestName(d), brg.s, brg.s);
}

void T_NMEA_vTransmitBWR(const NMEA_OUT_DATA* d) {
    if (!d->bNavOutEnabled) return;
    if (!d->bNavValid) {
        vSend("$%sBWR,,,,,,,,,,,,*", pcTalker());
        return;
    }
    vSend("$%sBWR,%s%s%s,T,%s,M,%s,N,%s*", pcTalker(), d->sTime, d->sDestPosition,
          field("%3.1f", d->fBRG, d->bBRGValid).s,
          field("%3.1f", fmod(d->fBRG - d->fMagneticVariation + 360.0, 360.0),
                d->bBRGValid && d->bVariationValid)
              .s,
          field("%5.3f", dNauticalMiles(d->fDTG), d->bDTGValid).s, pcDestName(d));
}

void T_NMEA_vHandleTransmit(void) {
    NMEA_OUT_DATA d;
    T_NMEA_vFetchData(&d);
    T_NMEA_vTransmitDPT(&d);
    T_NMEA_vTransmitHDG(&d);
    T_NMEA_vTransmitHDT(&d);
    switch (s_nState) {
        case 0:
        case 2:
            T_NMEA_vTransmitAPB(&d);
            T_NMEA_vTransmitBWR(&d);
            if (s_nState == 0) {
                T_NMEA_vTransmitGLL(&d);
                T_NMEA_vTransmitVTG(&d);
            } else {
                T_NMEA_vTransmitGGA(&d);
                T_NMEA_vTransmitZDA(&d);
            }
            T_NMEA_vTransmitMTW(&d);
            break;
        default:
            T_NMEA_vTransmitRMB(&d);
            T_NMEA_vTransmitRMC(&d);
            break;
    }
    s_nState = (s_nState + 1) % 4;
}

int T_NMEA_nTransmitPhase(void) {
    return s_nState;
}

void T_NMEA_vResetTransmitPhase(void) {
    s_nState = 0;
}
