// The point-of-sale tutorial script as it comes from a card: the input is the script, performed
// step by step as the keyboard task would (twice round a long script at most).

#include <stdint.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "view/t_keyboard_pos.h"

namespace {

LAYER_ID findView(char* name) {
    return name[0] == 'A' ? SONAR_VIEW_PRIORITY : UNKNOWN_VIEW;
}
void pressKey(U32, CURSOR_POSITION) {}
BITMAP s_page;
BOOLEAN loadPhoto(BITMAP** pp, char*) {
    *pp = &s_page;
    return TRUE;
}
void freePhoto(BITMAP*) {}
const POS_SCRIPT_HOOKS kHooks = {findView, pressKey, loadPhoto, freePhoto};

struct Setup {
    tessix_test::TempDir root, cwd;
    Setup() {
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", cwd.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        system(("mkdir -p '" + root.path() + "/mnt/mmc0'").c_str());
        std::ofstream(root.path() + "/mnt/mmc0/BOAT.PNG") << "x";
        T_KEYBOARD_vSetPOSScriptHooks(&kHooks);
    }
};

void put(FOURCHARID key, U32 v) {
    H_DATABASE_bUpdateEverythingU32(key, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size > 65536) return 0;
    put(FCC("SDBV"), 1);
    put(FCC("PPOS"), 0);
    // The script keeps its bytes by pointer and owns no copy.
    std::vector<U8> script(data, data + size);
    POS_SCRIPT_STATE* s = T_KEYBOARD_psPOSScriptState();
    s->u32PreambleCount = 0;
    T_KEYBOARD_vSetPOSScript(script.empty() ? nullptr : script.data(), (U32)script.size());
    for (int step = 0; step < 400; step++) {
        if (T_KEYBOARD_s32ProcessPOSScript() < 0) break;
        if (s->u32CurOffset > s->POS_FileSize) abort();
        if (s->stackTop >= POS_CHAPTER_STACK || s->activeChapter >= POS_CHAPTER_STACK) abort();
    }
    T_KEYBOARD_vReleasePOSPhoto();
    T_KEYBOARD_vSetPOSScript(nullptr, 0);
    // A script may publish task mailboxes with SET; nothing reads them here.
    for (MBOX m = 1; m <= (MBOX)LSVC_NMBOXES; m++)
        while (MsgHeader* msg = L_MBOX_Receive(m)) H_MEMORY_vDumpMail(msg);
    return 0;
}
