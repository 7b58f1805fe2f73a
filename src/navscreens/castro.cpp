/*
 * Hands out sun and moon data from a single CAstroInfo that is created at the first request and
 * kept between calls. ASTRO_bGetSunriseSunsetTimes recalculates it on each call and replaces it
 * when the position changes; the moon functions take whatever instance exists and create one only
 * if there is none. ASTRO_bGetDateTomorrow and ASTRO_pGetAstroInfo merely report on it, so one of
 * the others has to run first. The shared pointer has no lock.
 */
#include "navscreens/castro.h"

namespace {

CAstroInfo* s_pAstroInfo = nullptr;

// A null output pointer means the caller does not want that value.
template <typename T>
void put(T* out, T value) {
    if (out) *out = value;
}

// The instance as the moon wrappers take it: any existing one, whatever it was computed for.
CAstroInfo* existingOrNew(double dLat, double dLon, U32 u32Year, U32 u32Month, U32 u32Day, double dTimeZone) {
    // Position, date and time zone count only when the instance is created. A later date reaches
    // the moon data through ASTRO_bGetSunriseSunsetTimes.
    if (!s_pAstroInfo) {
        s_pAstroInfo = new CAstroInfo(dLat, dLon);
        s_pAstroInfo->bCalculateAlmanac(u32Year, u32Month, u32Day, dTimeZone);
    }
    return s_pAstroInfo;
}

}  // namespace

BOOLEAN ASTRO_bGetSunriseSunsetTimes(double dLat, double dLon, U32 u32Year, U32 u32Month, U32 u32Day,
                                     double dTimeZone, U32* u32RiseHr, U32* u32RiseMin, U32* u32SetHr,
                                     U32* u32SetMin, U32* u32NextRiseHr, U32* u32NextRiseMin) {
    // The position is given at construction, so another one needs a new object, while a new date
    // is just recalculated. The comparison is exact: the smallest difference replaces the object
    // and leaves pointers from ASTRO_pGetAstroInfo dangling.
    if (s_pAstroInfo && (s_pAstroInfo->m_dLatitude != dLat || s_pAstroInfo->m_dLongitude != dLon)) {
        delete s_pAstroInfo;
        s_pAstroInfo = nullptr;
    }
    if (!s_pAstroInfo) s_pAstroInfo = new CAstroInfo(dLat, dLon);
    // The outputs are written even when this fails, so the return value tells whether they count.
    const bool ok = s_pAstroInfo->bCalculateAlmanac(u32Year, u32Month, u32Day, dTimeZone);
    const CAstroInfo& a = *s_pAstroInfo;
    put(u32RiseHr, a.m_u32SunriseHours);
    put(u32RiseMin, a.m_u32SunriseMinutes);
    put(u32SetHr, a.m_u32SunsetHours);
    put(u32SetMin, a.m_u32SunsetMinutes);
    put(u32NextRiseHr, a.m_u32SunriseTomorrowHours);
    put(u32NextRiseMin, a.m_u32SunriseTomorrowMinutes);
    return ok ? TRUE : FALSE;
}

BOOLEAN ASTRO_bGetMoonPhaseDates(double dLat, double dLon, U32 u32Year, U32 u32Month, U32 u32Day,
                                 double dTimeZone, U32* u32NewMonth, U32* u32NewDay, U32* u32FullMonth,
                                 U32* u32FullDay, U32* u32FirstMonth, U32* u32FirstDay, U32* u32ThirdMonth,
                                 U32* u32ThirdDay) {
    // TRUE comes back whatever the calculation inside existingOrNew returned.
    const CAstroInfo& a = *existingOrNew(dLat, dLon, u32Year, u32Month, u32Day, dTimeZone);
    put(u32NewMonth, a.m_u32NextNewMoon_u32Month);
    put(u32NewDay, a.m_u32NextNewMoon_u32Day);
    put(u32FullMonth, a.m_u32NextFullMoon_u32Month);
    put(u32FullDay, a.m_u32NextFullMoon_u32Day);
    put(u32FirstMonth, a.m_u32NextFirstQuarterMoon_u32Month);
    put(u32FirstDay, a.m_u32NextFirstQuarterMoon_u32Day);
    put(u32ThirdMonth, a.m_u32NextLastQuarterMoon_u32Month);
    put(u32ThirdDay, a.m_u32NextLastQuarterMoon_u32Day);
    return TRUE;
}

BOOLEAN ASTRO_bGetNextMoonPhase(double dLat, double dLon, U32 u32Year, U32 u32Month, U32 u32Day,
                                double dTimeZone, U32* u32MoonPhase, U32* u32NextMonth, U32* u32NextDay) {
    const CAstroInfo& a = *existingOrNew(dLat, dLon, u32Year, u32Month, u32Day, dTimeZone);
    U32 phase, month, day;
    // A main phase and the stretch after it both lead to the next main phase: new moon and waxing
    // crescent give the first quarter with its date.
    switch (a.m_eQuadrum) {
        case CAstroInfo::AstroQuadrumNewMoon:
        case CAstroInfo::AstroQuadrumWaxingCrescent:
            phase = CAstroInfo::AstroQuadrumFirstQuarter;
            month = a.m_u32NextFirstQuarterMoon_u32Month;
            day = a.m_u32NextFirstQuarterMoon_u32Day;
            break;
        case CAstroInfo::AstroQuadrumFirstQuarter:
        case CAstroInfo::AstroQuadrumWaxingGibbous:
            phase = CAstroInfo::AstroQuadrumFullMoon;
            month = a.m_u32NextFullMoon_u32Month;
            day = a.m_u32NextFullMoon_u32Day;
            break;
        case CAstroInfo::AstroQuadrumFullMoon:
        case CAstroInfo::AstroQuadrumWaningGibbous:
            phase = CAstroInfo::AstroQuadrumThirdQuarter;
            month = a.m_u32NextLastQuarterMoon_u32Month;
            day = a.m_u32NextLastQuarterMoon_u32Day;
            break;
        case CAstroInfo::AstroQuadrumThirdQuarter:
        case CAstroInfo::AstroQuadrumWaningCrescent:
            phase = CAstroInfo::AstroQuadrumNewMoon;
            month = a.m_u32NextNewMoon_u32Month;
            day = a.m_u32NextNewMoon_u32Day;
            break;
        default:
            // An unlisted quadrum leaves the outputs untouched yet returns TRUE, so callers need
            // start values in them.
            return TRUE;
    }
    put(u32MoonPhase, phase);
    put(u32NextMonth, month);
    put(u32NextDay, day);
    return TRUE;
}

BOOLEAN ASTRO_bGetDateTomorrow(U32* u32Day, U32* u32Month, U32* u32Year) {
    if (!s_pAstroInfo) return FALSE;
    put(u32Day, s_pAstroInfo->m_u32DayTomorrow);
    put(u32Month, s_pAstroInfo->m_u32MonthTomorrow);
    put(u32Year, s_pAstroInfo->m_u32YearTomorrow);
    return TRUE;
}

// Null before the first calculation. The object stays owned here, so callers must not delete it or
// keep the pointer across a sunrise request for another position.
const CAstroInfo* ASTRO_pGetAstroInfo(void) {
    return s_pAstroInfo;
}
