#pragma once
// Constants of the navigation maths. Stored positions depend on every digit: keep them as they are.

namespace nv {

constexpr double kEarthRadius = 6378388.0;
constexpr double kMetersPerDegreeLon = 111323.8715697006;
constexpr double kDegreesLonPerMeter = 8.982799339438115e-06;
constexpr double kInverseEarthRadius = 1.5677942451917318e-07;
constexpr double kLatFactor = 0.9932811555305968;
constexpr double kInverseLatFactor = 1.0067642927;
constexpr double kDegToRad = 0.017453292519944003;
constexpr double kRadToDeg = 57.29577951308;
constexpr double kHalfDegToRad = 0.008726646259972002;
constexpr double kPi = 3.141592654;
constexpr double kHalfPi = 1.570796327;
constexpr double kTwoPi = 6.283185308;
constexpr double kEpsilon = 2.220446049250313e-16;
constexpr double kOneSixtieth = 0.016666666666666666;
constexpr double kOne3600th = 0.0002777777777777778;
constexpr double kOneNinetieth = 0.011111111111111112;
constexpr double kInverseLn2 = 1.4426950420544162;

constexpr double kMaxLatitude = 80.0;
constexpr double kMaxLongitude = 180.0;
constexpr double kMaxDistance = 21600.0;

// NaN fails every comparison, so these refuse it as well.
inline bool bWithin(double dValue, double dLimit) {
    return dValue <= dLimit && dValue >= -dLimit;
}

}  // namespace nv
