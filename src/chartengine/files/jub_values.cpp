/*
 * Holds the working parts of the value types: the invalid time span's count, the projection of a
 * location to root coordinates and the speed conversion. The coverage types end in one of two
 * helpers that throw, so they do no geometry and no file work.
 */
#include "chartengine/files/jub_values.h"

#include <string.h>

#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_single.h"
#include "chartengine/tiles/web_mercator.h"

namespace JubLib {

// The smallest 64-bit value, written as a subtraction because its magnitude does not fit a signed
// literal. Being the smallest, it makes an invalid span compare less than every other span.
Int64 JubTimeSpan::invalidValue = -9223372036854775807LL - 1;

// The x term is added to 0.5 and the y term subtracted from it, so root y runs against projected
// y; a projected 0, 0 lands at 0.5, 0.5.
QPointF JubLocation::ToRoot() const {
    const double x = WebMercator::LonToX(lon, true) / WebMercator::ec + 0.5;
    const double y = 0.5 - WebMercator::LatToY(lat) / WebMercator::ec;
    return JubSinglePoint(x, y);
}

float JubSpeed::Convert(JubSpeedUnits from, JubSpeedUnits to, float value) {
    if (from == to) return value;
    float divisor = 1.0f;
    // Each divisor is the target unit's size in source units: 10 knots to kilometres per hour is
    // 10 / 0.539957, about 18.52. The two directions have separately rounded divisors, so
    // converting there and back can change the last digits.
    if (from == JubSpeedUnits_MilesPerHour && to == JubSpeedUnits_KilometersPerHour) divisor = 0.621371f;
    if (from == JubSpeedUnits_MilesPerHour && to == JubSpeedUnits_Knots) divisor = 1.15078f;
    if (from == JubSpeedUnits_KilometersPerHour && to == JubSpeedUnits_MilesPerHour) divisor = 1.60934f;
    if (from == JubSpeedUnits_KilometersPerHour && to == JubSpeedUnits_Knots) divisor = 1.852f;
    if (from == JubSpeedUnits_Knots && to == JubSpeedUnits_MilesPerHour) divisor = 0.868976f;
    if (from == JubSpeedUnits_Knots && to == JubSpeedUnits_KilometersPerHour) divisor = 0.539957f;
    return value / divisor;
}

namespace {
// Marked noreturn so that the members with a result may end in this call without a return
// statement.
[[noreturn]] void notImplemented() {
    throw JubNotImplementedException("Not implemented yet!");
}
[[noreturn]] void noCreation() {
    throw JubNotImplementedException("Chart creation not supported by JubLib");
}
}  // namespace

JubCoverage::JubCoverage() {
    notImplemented();
}
JubCoverage::JubCoverage(double, double, double, double) {
    notImplemented();
}
double JubCoverage::MinX() {
    notImplemented();
}
double JubCoverage::MinY() {
    notImplemented();
}
double JubCoverage::MaxX() {
    notImplemented();
}
double JubCoverage::MaxY() {
    notImplemented();
}
JubMMPointF JubCoverage::UpperLeft() {
    notImplemented();
}
JubMMPointF JubCoverage::LowerRight() {
    notImplemented();
}
void JubCoverage::AddLocation(JubLocation&) {
    notImplemented();
}
bool JubCoverage::Contains(JubLocation&) {
    notImplemented();
}
bool JubCoverage::Intersects(JubCoverage&) {
    notImplemented();
}

// Fixed so that every run agrees.
const QUuid JubCoverageFileHeader::SIGNATURE("{6c1f3e2a-59d4-4b7e-9a30-2e8d51c0f7b4}");

JubCoverageFileHeader::JubCoverageFileHeader(Int32 versionMajor, Int32 versionMinor, Int32 versionBuild,
                                             Int32 versionRevision)
    : m_signature(SIGNATURE),
      m_versionMajor(versionMajor),
      m_versionMinor(versionMinor),
      m_versionBuild(versionBuild),
      m_versionRevision(versionRevision) {
    // Throwing from the body means construction never completes, so no caller gets a header from
    // this constructor.
    noCreation();
}

bool JubCoverageFileHeader::isValid() const {
    if (m_signature != SIGNATURE) return false;
    noCreation();
}

}  // namespace JubLib
