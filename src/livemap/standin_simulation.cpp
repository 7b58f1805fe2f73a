// Stand-in until live mapping is built: the simulation position is only kept.
#include "livemap/standin_simulation.h"

#include <mutex>

namespace {
std::mutex s_lock;
double s_dLat = 0, s_dLon = 0;
}  // namespace

void T_QUARVIS_LIVE_vSetZQLSimulationPosition(double dLat, double dLon) {
    std::lock_guard<std::mutex> g(s_lock);
    s_dLat = dLat;
    s_dLon = dLon;
}

void T_QUARVIS_LIVE_vGetZQLSimulationPosition(double* pdLat, double* pdLon) {
    std::lock_guard<std::mutex> g(s_lock);
    *pdLat = s_dLat;
    *pdLon = s_dLon;
}
