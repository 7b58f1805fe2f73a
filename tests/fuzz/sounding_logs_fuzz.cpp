// A card's live-map folder as the sounding store finds it: its logs, its active log and its index
// come from the input. The card is chosen (which closes the active log into a dated one), soundings
// are loaded around a centre twice (loading or building the index, then synchronising it), and the
// soundings of a circle are deleted from memory and from the logs. The input:
//   byte 0: the centre's offset from 57.8 N, 11.6 E (low four bits north, high four bits east, in
//           units of 0.0001 degrees); byte 1: the circle's diameter in metres; byte 2: bit 0 takes
//           the vegetation instead of the hardness, bit 1 asks for shared data with own depths;
//   then files: name (1 byte, one of kNames), length (2 bytes, little-endian), content (fewer at
//   the end of the input).

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>

#include "fixtures/test_runtime.h"
#include "livemap/u_datafilemng.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

namespace {

constexpr const char* kNames[] = {"index.qzi",    "actvelog.qzu", "24010100.qzu", "24010101.qzu",
                                  "24010102.QZU", "x.qzu",        "2401010A.qzu", "active~1.qzu"};

struct Unit {
    tessix_test::TempDir root, data;
    std::string card, logs;
    Unit() {
        opt_nolog = TRUE;
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", data.path().c_str(), 1);
        setenv("TZ", "UTC0", 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        card = root.path() + "/mnt/mmc0/";
        logs = card + "qzdata/";
        // A blank-chart card: the index is used.
        std::filesystem::create_directories(card + "Tkmark");
        FILE* f = fopen((card + "Tkmark/qzudgrid.bin").c_str(), "wb");
        if (f) fclose(f);
        std::filesystem::create_directories(card + "qzsocial");
        U_DATAFILEMNG_vInit();
    }
};

void check(bool ok) {
    if (!ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Unit unit;
    if (size < 3) return 0;
    std::error_code ec;
    std::filesystem::remove_all(unit.logs, ec);
    std::filesystem::create_directories(unit.logs);
    size_t at = 3;
    while (size - at >= 3) {
        const char* name = kNames[data[at] % 8];
        size_t n = (size_t)data[at + 1] | (size_t)data[at + 2] << 8;
        at += 3;
        if (n > size - at) n = size - at;
        if (FILE* f = fopen((unit.logs + name).c_str(), "wb")) {
            if (n) fwrite(data + at, 1, n, f);
            fclose(f);
        }
        at += n;
    }
    const double lat = 57.8 + (data[0] & 15) * 1e-4, lon = 11.6 + (data[0] >> 4) * 1e-4;
    U_DATAFILEMNG_vSetBTDataType(data[2] & 1 ? 2 : 1);
    H_DATABASE_bUpdateValueU32(FCC("SACC"), data[2] & 2 ? 2 : 0, P_NORMAL);

    U_DATAFILEMNG_vSetActiveLogPath(0);
    U_DATAFILEMNG_vSetCurrentDeviceNum(0);
    U_DATAFILEMNG_vFindNextSequence("/mnt/mmc0/qzdata");
    const DataFileMng_Struct& m = DataFileMng;
    for (int pass = 0; pass < 2; pass++) {
        if (U_DATAFILEMNG_bLoadAddData_Setup(lat, lon))
            while (!U_DATAFILEMNG_bLoadAddData_GetFiles(1000)) {
            }
        U_DATAFILEMNG_bLoadAddData_Finalize();
        check(m.s32AddIndex >= 0 && m.s32AddIndex <= DATAFILEMNG_ADD_SIZE);
        check(m.s32AddDataPointsFromSocial <= m.s32AddDataPointsFromFileBeforeSD);
        check(m.s32AddDataPointsFromFileBeforeSD <= m.s32AddIndex);
        check(DataFileMng_Index.s32IndexSize >= 0 &&
              DataFileMng_Index.s32IndexSize <= DATAFILEMNG_INDEX_SIZE);
        for (S32 i = 0; i < m.s32AddIndex; i++) {
            // Values the live-map cells can hold.
            check(m.fAddDpt[i] >= -409.0f && m.fAddDpt[i] <= 409.0f);
            check(m.fAddBT[i] >= -3276.0f && m.fAddBT[i] <= 3276.0f);
            check(m.dAddLat[i] >= m.dLoadLatMin && m.dAddLat[i] <= m.dLoadLatMax);
        }
        DataFileMng_Index.bIndexSyncRequired = TRUE;
    }
    const S32 before = m.s32AddIndex;
    const S32 removed = U_DATAFILEMNG_s32DeleteData(lat, lon, data[1]);
    check(removed >= 0 && m.s32AddIndex == before - removed);
    // What the deletion rewrote is read again as a log.
    U_DATAFILEMNG_bLoadAddData_Setup(lat, lon);
    while (!U_DATAFILEMNG_bLoadAddData_GetFiles(1000)) {
    }
    U_DATAFILEMNG_bLoadAddData_Finalize();
    return 0;
}
