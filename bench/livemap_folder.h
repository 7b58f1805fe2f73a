#pragma once
// A data folder of a live-map benchmark's own while it runs (TESSIX_CWD); the one before is given
// back. The sounding store starts on it, on internal storage, not simulating.

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "livemap/u_datafilemng.h"
#include "runtime/h_database.h"

namespace tessix_bench {

class LiveMapFolder {
public:
    LiveMapFolder() {
        const char* before = getenv("TESSIX_CWD");
        if (before) m_before = before;
        m_had = before != nullptr;
        char tmpl[] = "/tmp/tessix-livemapbench-XXXXXX";
        if (!mkdtemp(tmpl)) abort();
        m_path = tmpl;
        setenv("TESSIX_CWD", tmpl, 1);
        H_DATABASE_vInit();
        U_DATAFILEMNG_vSetSimulationMode(FALSE);
        U_DATAFILEMNG_vInit();
    }
    ~LiveMapFolder() {
        U_DATAFILEMNG_vExit();
        if (DataFileMng.dp) FS_CloseDir(DataFileMng.dp);
        DataFileMng.dp = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
        if (m_had)
            setenv("TESSIX_CWD", m_before.c_str(), 1);
        else
            unsetenv("TESSIX_CWD");
    }
    std::string logs() const { return m_path + "/qzdata/"; }

private:
    std::string m_path, m_before;
    bool m_had = false;
};

}  // namespace tessix_bench
