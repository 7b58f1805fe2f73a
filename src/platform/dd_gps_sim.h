#pragma once
// An in-process stand-in for the unit's own GPS receiver, chosen with TESSIX_GPS=sim: a common
// NMEA 0183 receiver at 4800 baud that sends GGA, RMC, VTG, GSA and GSV once a second into the
// internal receiver's serial port, as a receiver wired to it would. It is started by the serial
// layer when that port gets a pseudo-terminal (a PC without a device there), opens the terminal's
// other side as a receiver's cable would and never changes its settings: the unit finds it through
// its own baud scan, since the receiver's bytes read as noise while the port runs at another rate.
// It ignores what the unit sends it, as a receiver without a configuration interface does.
//
// The boat follows a closed route at a steady speed, so course and speed match the track. The
// route is the sample harbour's, from the harbour's file when there is one (see tools/harbour_gen),
// else a loop of open water off Espoo. The harbour's file also gives the depth under the boat,
// which the simulated sonar's bottom follows.

#include <time.h>

#include "runtime/types.h"

// The receiver's one line rate.
constexpr U32 DD_GPS_SIM_BAUD = 4800;

// True when the environment asks for the simulated receiver.
BOOLEAN DD_GPS_SIM_bSelected(void);

// Starts sending into the terminal at pcPeer (the side a device would hold) once a second, from a
// thread of its own; nothing when it runs already. The route and depths are read from the
// harbour's file now (DD_GPS_SIM_vLoadHarbour).
void DD_GPS_SIM_vStart(const char* pcPeer);
// Stops sending and closes the terminal; returns when the thread has ended.
void DD_GPS_SIM_vStop(void);

// The harbour file: "route LAT LON" lines (degrees, WGS 84) and "depths LAT0 LON0 DLAT DLON ROWS
// COLS" followed by ROWS lines of COLS depths in decimetres from the north-west corner, -1 for
// land. pcPath none: the file under TESSIX_ROOT ("/sim/harbour.txt"). A missing or unreadable
// file leaves the open-water route and no depths. Returns true when the file was read.
BOOLEAN DD_GPS_SIM_bLoadHarbour(const char* pcPath);

struct DD_GPS_SIM_FIX {
    double dLatitude, dLongitude;  // degrees
    double dSpeedKnots;            // over ground
    double dCourseDegrees;         // true, over ground
};
// Where the boat is u32Ms after the start, along the route.
void DD_GPS_SIM_vFixAt(U64 u64Ms, DD_GPS_SIM_FIX* pFix);
// The harbour's depth in metres at a place; false on land, outside the harbour or without one.
BOOLEAN DD_GPS_SIM_bDepthAt(double dLatitude, double dLongitude, float* pfMetres);
// The depth under the boat now; false while the receiver does not run or the harbour has none.
BOOLEAN DD_GPS_SIM_bDepthUnderBoat(float* pfMetres);

// One second's sentences for the boat u64Ms after the start at the UTC time tUtc, each ended by
// CR LF: GGA, RMC, VTG, GSA and the GSV group of the satellites above the horizon there. Returns
// the length written (at most u32Size - 1, zero-terminated).
U32 DD_GPS_SIM_u32Sentences(U64 u64Ms, time_t tUtc, char* pcBuffer, U32 u32Size);

// For tests: back to the open-water route without depths.
void DD_GPS_SIM_vForgetHarbour(void);
