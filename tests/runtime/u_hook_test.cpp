// A hook answers zero and does nothing while unset, calls what was set with its arguments, and is
// unset again by null: the lower folder's code must run alike before and after the upper folder
// hands its function down.

#include "runtime/u_hook.h"

#include <gtest/gtest.h>

#include "runtime/types.h"

namespace {

int s_hookCalls = 0;
int s_hookLast = 0;

void hookRecord(int v) {
    s_hookCalls++;
    s_hookLast = v;
}

BOOLEAN hookEven(int v) {
    return v % 2 == 0;
}

const char* hookName(int) {
    return "named";
}

U_HOOK<void(int)> s_HookRecord;
U_HOOK<BOOLEAN(int)> s_HookEven;
U_HOOK<const char*(int)> s_HookName;

TEST(Hook, UnsetAnswersZeroSetCallsNullUnsets) {
    s_hookCalls = 0;
    s_HookRecord(7);
    EXPECT_EQ(s_hookCalls, 0);
    EXPECT_EQ(s_HookEven(4), FALSE);
    EXPECT_EQ(s_HookName(1), nullptr);

    s_HookRecord.vSet(hookRecord);
    s_HookEven.vSet(hookEven);
    s_HookName.vSet(hookName);
    s_HookRecord(7);
    EXPECT_EQ(s_hookCalls, 1);
    EXPECT_EQ(s_hookLast, 7);
    EXPECT_EQ(s_HookEven(4), TRUE);
    EXPECT_EQ(s_HookEven(3), FALSE);
    EXPECT_STREQ(s_HookName(1), "named");

    s_HookRecord.vSet(nullptr);
    s_HookEven.vSet(nullptr);
    s_HookName.vSet(nullptr);
    s_HookRecord(9);
    EXPECT_EQ(s_hookCalls, 1);
    EXPECT_EQ(s_HookEven(4), FALSE);
    EXPECT_EQ(s_HookName(1), nullptr);
}

}  // namespace
