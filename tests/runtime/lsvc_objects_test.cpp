/*
 * Pins the fixed tables of runtime objects: their counts, the name each lookup gives for chosen
 * ids, and the width and depth of selected queues. Lookups take ids that start at 1, while the
 * parameter array is indexed from 0.
 */
#include "runtime/lsvc_objects.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(ObjectTables, CountsMatchTheFixedObjectSet) {
    EXPECT_EQ(ntasks, 73u);
    EXPECT_EQ(nmboxes, 83u);
    EXPECT_EQ(nsemas, 339u);
    EXPECT_EQ(nres, 119u);
    EXPECT_EQ(nqueues, 13u);
    EXPECT_EQ(ntmrs, 75u);
    EXPECT_EQ(dnmaps, 8u);
    EXPECT_EQ(nmaps, 0u);
}

TEST(ObjectTables, NameLookups) {
    // The rows probe the edges of the tables: mailbox 83 is the last one named and 84 gives
    // INVALID. Task 74 still has a name although ntasks is 73, and (U32)-1 is a named semaphore
    // although it lies far beyond 339.
    struct Case {
        const char* (*lookup)(U32);
        U32 id;
        const char* name;
    } cases[] = {
        {get_task_name, 74, "MAINTHREAD"},
        {get_task_name, 75, "INVALID"},
        {get_task_name, 0, ""},
        {get_task_name, 18, "STARTTASK"},
        {get_task_name, 73, "NMEA2KSTACKTASK"},
        {get_semaphore_name, (U32)-1, "RC_TIMEOUT"},
        {get_semaphore_name, 103, "SEMA_SHUTDOWN_KEYB"},
        {get_semaphore_name, 339, "SEMA_BT_CONF_UNPAIR_REC"},
        {get_semaphore_name, 340, "INVALID"},
        {get_mailbox_name, 5, "M_VIEW"},
        {get_mailbox_name, 83, "M_NMEA2K_STACK"},
        {get_mailbox_name, 84, "INVALID"},
        {get_mutex_name, 1, "RES_DATABASE"},
        {get_mutex_name, 119, "RES_NMEA2000_STACK"},
        {get_mutex_name, 120, "INVALID"},
        {get_queue_name, 9, "Q_PING"},
        {get_queue_name, 14, "INVALID"},
        {get_memory_name, 0, ""},
        {get_memory_name, 1, "INVALID"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.lookup(c.id), c.name) << c.id;
}

TEST(ObjectTables, NamesAreUniqueWithinEachKind) {
    // The task count is 74 rather than ntasks, so that MAINTHREAD is compared with the other names
    // too.
    struct Kind {
        const char* (*lookup)(U32);
        U32 count;
    } kinds[] = {{get_task_name, 74},
                 {get_mailbox_name, 83},
                 {get_semaphore_name, 339},
                 {get_mutex_name, 119},
                 {get_queue_name, 13}};
    for (const Kind& k : kinds) {
        std::set<std::string> seen;
        for (U32 id = 1; id <= k.count; id++) {
            std::string n = k.lookup(id);
            if (n.empty()) continue;  // an id the generated list leaves out
            EXPECT_TRUE(seen.insert(n).second) << n;
        }
    }
}

TEST(ObjectTables, QueueShapes) {
    // Queue ids start at 1, hence the - 1 to reach the entry of a queue.
    EXPECT_EQ(QueueParams[Q_RECEIVE_UART0 - 1].QParamWidth, 2u);
    EXPECT_EQ(QueueParams[Q_RECEIVE_UART0 - 1].QParamDepth, 1050u);
    EXPECT_EQ(QueueParams[Q_SOUND - 1].QParamDepth, 16u);
    EXPECT_EQ(QueueParams[Q_JSON_MSG - 1].QParamWidth, 4u);
}
