#pragma once
// A waypoint, route and track store started on an empty data folder of its own, records to put
// into it, the record files as the independent reader (tools/navfiles.py) lists them, and child
// processes of this test program for the work that must run in a process of its own.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "navstore/t_nav_twr.h"

namespace navtest {

// Data folder, settings and runtime as the unit has them; "CCST" is the normal run.
void vSetUpUnit(const std::string& root, const std::string& data);

// The store as the start-up leaves it on an empty data folder, less its group tree (the root's
// three slots and their files): the store's own operations see an empty table. A restart finds
// no root and files everything into a new one.
class NavStore : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& data() const { return m_data->path(); }
    std::string file(const char* dir, U32 index) const;
    bool exists(const char* dir, U32 index) const;

    // Loads the store again from its files, as a start of the unit does.
    static void vRestart();

    std::unique_ptr<tessix_test::TempDir> m_root, m_data;
};

// Frees every group slot with its file and recomputes the zones.
void vRemoveGroupSlots();

WAYPOINT makeWaypoint(U8 status, S32 x, S32 y, const char* name, bool locked = false, U32 dateTime = 1000);
ROUTE makeRoute(std::initializer_list<U16> points, const char* name, bool locked = false,
                U32 dateTime = 2000);
// A track through the points (Mercator metres), point i with depth 10 * i.
std::unique_ptr<TRACK> makeTrack(const std::vector<POINT>& points);
void setName(char* field, U32 size, const char* name);

// The reader's line of each record file: "wpts/17" -> {"kind": "W", "status": "1", ...}. Track
// points (with points) come as "P" entries under "tracks/N#points" joined by ";".
using Fields = std::map<std::string, std::string>;
std::map<std::string, Fields> readFiles(const std::string& data, bool points = false);
// The hex of a name field, as the reader shows it.
std::string hexOf(const void* p, size_t n);

// Runs the hidden test case name of this program in a child process with the given environment
// added; what the child writes to its descriptor 3 comes out of the pipe returned in *pReadFd.
pid_t spawnChild(const std::string& name, const std::vector<std::pair<std::string, std::string>>& env,
                 int* pReadFd = nullptr);
// Waits for the child; its exit status, or 128 + signal.
int waitChild(pid_t pid);

}  // namespace navtest
