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

#include "fixtures/nav_files.h"
#include "fixtures/saved_globals.h"
#include "fixtures/test_runtime.h"
#include "navstore/t_nav_twr.h"

namespace navtest {

// Data folder, settings and runtime as the unit has them; "CCST" is the normal run.
void vSetUpUnit(const std::string& root, const std::string& data);

// Card slot 0 mounted and writable, as the card task flags it once it has the card in service.
void cardInService();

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
    // A unit with its runtime and an empty data folder, and the store started on it.
    void vStartUnit();

    // Keeps the store's tables that outlive a start-up, put back when the test ends.
    void keepTables();

    std::unique_ptr<tessix_test::TempDir> m_root, m_data;
    // The waypoint manager's state, which exports and imports leave in their mode.
    tessix_test::SavedGlobals m_saved;
};

// The store with its group tree, as the start-up leaves it on an empty data folder: the root
// "Home" in slot 0, its shared body in slot 1 and its locked body in slot 2999.
class NavTree : public NavStore {
protected:
    void SetUp() override;
};

// Group records to put into the tree.
GROUP_HEADER makeGroup(const char* name, bool locked = false, U16 parent = NAV_NO_INDEX);
GROUP_SLOT makeBody(std::initializer_list<U16> items, U16 next = NAV_NO_INDEX, bool locked = false);
// A new group filed into the parent; its link.
U16 newGroup(U16 parent, const char* name, bool locked = false);
// A new waypoint filed into the group; its slot.
U16 newWaypoint(U16 group, S32 x, const char* name, bool locked = false);
// The header or body a link names (0xCFFF: slot 2999), as copies.
GROUP_HEADER headerOf(U16 link);
GROUP_BODY bodyOf(U16 link);
// Writes a slot's file as it is given, past every check of the store (damage comes this way).
void writeSlotFile(U16 slot, const void* record);

// The tree and the selection space (empty, 3000 / 50 / 50 records); the space and the import
// buffer are freed and the language is English again at the end.
class NavTreeAndSpace : public NavTree {
protected:
    void SetUp() override;
    void TearDown() override;
    NAV_DATA_SPACE* space = nullptr;
};

// Frees every group slot with its file and recomputes the zones.
void vRemoveGroupSlots();

// The tree as the independent reader finds it in the files (tools/navfiles.py --tree).
using FileTree = tessix_test::NavFileTree;
FileTree readTree(const std::string& data);

// A whole store's tables, as they lie in memory.
struct StoreTables {
    WAYPOINT waypoints[MAX_WAYPOINTS];
    ROUTE routes[MAX_ROUTES];
    TRACK_HEADER tracks[MAX_TRACKS];
};
void vTakeTables(StoreTables* t);

WAYPOINT makeWaypoint(U8 status, S32 x, S32 y, const char* name, bool locked = false, U32 dateTime = 1000);
ROUTE makeRoute(std::initializer_list<U16> points, const char* name, bool locked = false,
                U32 dateTime = 2000);
// A track through the points (Mercator metres), point i with depth 10 * i.
std::unique_ptr<TRACK> makeTrack(const std::vector<POINT>& points);
void setName(char* field, U32 size, const char* name);

// The reader's line of each record file (fixtures/nav_files.h).
using Fields = tessix_test::NavFields;
std::map<std::string, Fields> readFiles(const std::string& data, bool points = false);
// The hex of a name field, as the reader shows it.
std::string hexOf(const void* p, size_t n);

// Runs the hidden test case name of this program in a child process with the given environment
// added; what the child writes to its descriptor 3 comes out of the pipe returned in *pReadFd.
pid_t spawnChild(const std::string& name, const std::vector<std::pair<std::string, std::string>>& env,
                 int* pReadFd = nullptr);
// Waits for the child; its exit status, or 128 + signal.
int waitChild(pid_t pid);
// In the child: bytes to the parent through its descriptor 3. In the parent: all a pipe brings,
// until the child closes it (the pipe is closed then).
void reportToParent(const void* p, size_t n);
std::string readAll(int fd);

}  // namespace navtest
