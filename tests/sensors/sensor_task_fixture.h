#pragma once
// A sensor task run as a spare task, with the mailboxes of the tasks it talks to (tone, view,
// keyboard, alarm) published but unserved, so that a test reads what the task mailed them.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "sensors/t_alarm.h"
#include "sensors/t_tone.h"
#include "unit_fixture.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

namespace tessix_test {

constexpr TASK kSensorTask = kTestTasks[0];
constexpr TASK kSender = kTestTasks[1];

class SensorTask : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::make_unique<TempDir>();
        freshUnit(*m_root);
        MAIN_vBindMailboxes();
        H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    }
    void TearDown() override {
        if (m_task) {
            L_TASK_Terminate(kSensorTask);
            m_task->Abandon();
        }
        unsetenv("TESSIX_ROOT");
        unsetenv("TESSIX_CWD");
    }

    // Publishes a task key as if that task ran, with its mailbox left unserved.
    static void publish(FOURCHARID key, MBOX mbox) {
        H_DATABASE_bUpdateEverythingU32(key, (U32)mbox, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    }
    void start(void (*fnMain)(void), FOURCHARID ownKey) {
        m_task = std::make_unique<TaskRunner>(kSensorTask, fnMain);
        ASSERT_TRUE(eventually([&] { return H_DATABASE_bFetchU32(ownKey, nullptr); }));
    }
    // Returns once the task has handled everything mailed to it before.
    static void flush(MBOX mbox) {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_USER_TEST;
        vRunAsTask(kSender, [&] { L_MBOX_SendWait(mbox, &m->msghdr, 3, SEMA_USER_TEST); });
        H_MEMORY_vFree(m);
    }
    static void post(MBOX mbox, void* msg, PRIORITY priority = 3) {
        vRunAsTask(kSender, [&] { L_MBOX_Send(mbox, static_cast<MsgHeader*>(msg), priority, 0); });
    }
    static void newData(MBOX mbox, FOURCHARID key, DB_DATA_TYPE value, BOOLEAN valid = TRUE) {
        auto* m = static_cast<MESSAGE_NEW_DATA*>(H_MEMORY_pvCalloc(1, sizeof(MESSAGE_NEW_DATA)));
        m->Header.Cmd = CMD_ID_NEW_DATA;
        m->FourCharId = key;
        m->dbValue = value;
        m->bValid = valid;
        post(mbox, m);
    }
    static float fetchFloat(FOURCHARID key, float missing = -999.0f) {
        float v = missing;
        H_DATABASE_bFetchFloat(key, &v);
        return v;
    }
    static U32 fetchU32(FOURCHARID key, U32 missing = 0xFFFFFFFF) {
        U32 v = missing;
        H_DATABASE_bFetchU32(key, &v);
        return v;
    }

    std::unique_ptr<TempDir> m_root;
    std::unique_ptr<TaskRunner> m_task;
};

}  // namespace tessix_test
