#pragma once
// Sun and moon almanac of one position and one calendar date: today's sunrise, sunset and
// twilights and tomorrow's sunrise and sunset from low-precision formulas in closed form, the
// moon's phase and the dates of its next four principal phases from the tide service's phase
// instants. Times are clock times and dates are dates in the zone m_dTimezone (hours east of UTC;
// the unit's callers pass the user's zone, the almanac tool 0). No lock: one caller at a time.

#include "runtime/types.h"

class CAstroInfo {
public:
    enum AstroQuadrum {
        AstroQuadrumNewMoon = 1,
        AstroQuadrumWaxingCrescent = 2,
        AstroQuadrumFirstQuarter = 3,
        AstroQuadrumWaxingGibbous = 4,
        AstroQuadrumFullMoon = 5,
        AstroQuadrumWaningGibbous = 6,
        AstroQuadrumThirdQuarter = 7,
        AstroQuadrumWaningCrescent = 8,
    };

    // Bits of m_u32ValidityFlags: results produced since construction.
    static constexpr U32 kConstructed = 0x1, kDate = 0x2, kTomorrowDate = 0x4, kSunrise = 0x8, kSunset = 0x10,
                         kSunriseTomorrow = 0x20, kSunsetTomorrow = 0x40, kMorningTwilight = 0x200,
                         kEveningTwilight = 0x400, kNewMoon = 0x800, kFirstQuarter = 0x1000,
                         kFullMoon = 0x2000, kLastQuarter = 0x4000, kMoonPhase = 0x8000;

    CAstroInfo(double lat, double lon);

    // Overwrites the date, the time zone and every result; always true. Dates are not checked.
    bool bCalculateAlmanac(U32 u32Year, U32 u32Month, U32 u32Day, double dTimeZone);
    void vSetTomorrowDate();
    bool bCalculateAlmanacToday();
    bool bCalculateAlmanacTomorrow();
    // The sun's rise, set and twilights of today's or tomorrow's date, in hours of that day
    // (may fall outside 0..24); dDaysInJ2000 gets the date's noon in days since J2000.
    bool bCalculateAlmanc(bool bTomorrow, double& dDaysInJ2000, double& dRiseTime, double& dSetTime,
                          double& dTwilightAm, double& dTwilightPm);
    double dGetSunEclipticLongitude(double date);
    // The phase value at the noon of dDaysInJ2000 in the zone, linear in time between the principal
    // phase instants around it, and the dates in the zone of the next phase instants of each kind
    // from the date's 00:00 there on.
    void vCalculateMoonPhase(double dDaysInJ2000);
    static double dConvertDaysToJ2000(U32 u32Year, U32 u32Month, U32 u32Day, double dHour);
    static double dAngleInRange(double x);
    double dHourAngle(double lat, double declin) const;
    double dTwilightHourAngle(double lat, double declin) const;
    // The clock time of an hour value of the date (neighbouring days fold in); false and zeros
    // when the date and hour cannot be made a time value.
    static bool bConvertHoursAndMinutesFromDouble(double dTime, U32 u32Year, U32 u32Month, U32 u32Day,
                                                  U32& u32Hours, U32& u32Minutes, U32& u32Seconds);
    // The diagnostic report on standard output.
    void vPrint() const;

    double m_dLatitude, m_dLongitude, m_dTimezone;
    U32 m_u32Year, m_u32Month, m_u32Day;
    U32 m_u32YearTomorrow, m_u32MonthTomorrow, m_u32DayTomorrow;
    U32 m_u32SunriseHours, m_u32SunriseMinutes, m_u32SunriseSeconds;
    U32 m_u32SunsetHours, m_u32SunsetMinutes, m_u32SunsetSeconds;
    U32 m_u32SunriseTomorrowHours, m_u32SunriseTomorrowMinutes, m_u32SunriseTomorrowSeconds;
    U32 m_u32SunsetTomorrowHours, m_u32SunsetTomorrowMinutes, m_u32SunsetTomorrowSeconds;
    U32 m_u32MoonriseHours, m_u32MoonriseMinutes, m_u32MoonriseSeconds;
    U32 m_u32MoonsetHours, m_u32MoonsetMinutes, m_u32MoonsetSeconds;
    U32 m_u32MorningTwilightHours, m_u32MorningTwilightMinutes, m_u32MorningTwilightSeconds;
    U32 m_u32EveningTwilightHours, m_u32EveningTwilightMinutes, m_u32EveningTwilightSeconds;
    U32 m_u32NextNewMoon_u32Year, m_u32NextNewMoon_u32Month, m_u32NextNewMoon_u32Day;
    U32 m_u32NextFirstQuarterMoon_u32Year, m_u32NextFirstQuarterMoon_u32Month,
        m_u32NextFirstQuarterMoon_u32Day;
    U32 m_u32NextFullMoon_u32Year, m_u32NextFullMoon_u32Month, m_u32NextFullMoon_u32Day;
    U32 m_u32NextLastQuarterMoon_u32Year, m_u32NextLastQuarterMoon_u32Month, m_u32NextLastQuarterMoon_u32Day;
    double m_dMoonPhase;
    double m_dMoonPhaseAngle;
    double m_dMoonPercentIlluminated;
    bool m_bMoonWaxing;
    AstroQuadrum m_eQuadrum;
    U32 m_u32ValidityFlags;
    double m_dMeanLongitude;
    double m_dMeanAnomaly;

private:
    // Converts one hour value into the three fields, setting u32Bit when it succeeds.
    void vConvert(double dTime, U32 u32Year, U32 u32Month, U32 u32Day, U32& u32Hours, U32& u32Minutes,
                  U32& u32Seconds, U32 u32Bit);
};
