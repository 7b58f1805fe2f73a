// Latitude correction factor of distances measured in the Mercator plane.

#include <cmath>

#include "base/gp_navig.h"
#include "base/nv_const.h"

namespace {

// One factor per whole degree of latitude; 0 to 80 are used.
const double KlatTable[88] = {
    1.0015, 1.0013, 1.0008, 0.9999, 0.9988, 0.9974, 0.9957, 0.9936, 0.9913, 0.9886, 0.9857, 0.9824, 0.9789,
    0.975,  0.9709, 0.9664, 0.9617, 0.9567, 0.9513, 0.9457, 0.9398, 0.9336, 0.9271, 0.9204, 0.9133, 0.906,
    0.8984, 0.8905, 0.8824, 0.8739, 0.8653, 0.8563, 0.8471, 0.8376, 0.8279, 0.8179, 0.8077, 0.7973, 0.7866,
    0.7756, 0.7644, 0.753,  0.7414, 0.7295, 0.7174, 0.7051, 0.6926, 0.6799, 0.6669, 0.6538, 0.6405, 0.6269,
    0.6132, 0.5993, 0.5852, 0.571,  0.5565, 0.542,  0.5272, 0.5123, 0.4972, 0.482,  0.4666, 0.4511, 0.4355,
    0.4197, 0.4038, 0.3878, 0.3716, 0.3554, 0.339,  0.3226, 0.306,  0.2894, 0.2726, 0.2558, 0.2389, 0.222,
    0.2049, 0.1878, 0.1707, 0.1535, 0.1362, 0.1189, 0.1016, 0.0842, 0.0668, 0.0493,
};

}  // namespace

// Takes the factor of the nearest whole degree without interpolating, the same for north and
// south: -45.4 uses entry 45 (0.7051) and 45.5 uses entry 46 (0.6926).
ERRORCODE nv_DistCorrection(double dLatitude, double* pdFactor) {
    // This has to come before the lookup: it keeps the index at 80 or below, inside the 88
    // entries, and stops NaN from reaching the cast to int. A refused latitude yields a factor of
    // 0.
    if (!nv::bWithin(dLatitude, nv::kMaxLatitude)) {
        *pdFactor = 0.0;
        return NV_ERR_LATITUDE;
    }
    *pdFactor = KlatTable[(int)(std::fabs(dLatitude) + 0.5)];
    return NV_SUCCESS;
}
