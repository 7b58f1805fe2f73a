// Drives the sounding store of live mapping as the live-mapping task will, for a unit that is not
// running. DATA is the unit's data folder ($TESSIX_CWD): internal logs are in DATA/qzdata; with
// "-c N" the logs of card N are used instead (mnt/mmcN/qzdata under $TESSIX_ROOT).
//   livemap [-c N] [-v] list DATA [--samples]   the logs and the index, field by field
//   livemap [-c N] [-v] log DATA [FILE] [--open] appends soundings "lat lon depth [hardness [vegetation]]"
//                                                  (FILE or standard input), then closes the log
//   livemap [-v] move DATA N                     moves the internal logs to card N
//   livemap [-c N] [-v] load DATA LAT LON [MODE] [--soundings]  loads around a centre; the ranges
//   livemap [-c N] [-v] delete DATA LAT LON DIAMETER  loads around the centre, then deletes there
//   livemap [-v] sim LAT LON [COUNT]             the simulated track around an origin
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../tool_args.h"
#include "livemap/u_datafilemng.h"
#include "livemap/u_datafilemng_format.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

namespace {

[[noreturn]] void usage() {
    fprintf(stderr,
            "usage: livemap [-c CARD] [-v] list DATA [--samples]\n"
            "       livemap [-c CARD] [-v] log DATA [FILE] [--open]\n"
            "       livemap [-v] move DATA CARD\n"
            "       livemap [-c CARD] [-v] load DATA LAT LON [MODE] [--soundings]\n"
            "       livemap [-c CARD] [-v] delete DATA LAT LON DIAMETER\n"
            "       livemap [-v] sim LAT LON [COUNT]\n"
            "DATA is the unit's data folder; CARD 0 or 1 takes that card's logs under $TESSIX_ROOT;\n"
            "MODE 1 to 5 is the data-use mode requested; above 1 it applies where the unit would:\n"
            "on a card with a shoreline grid (Tkmark/qzudgrid.bin) and a shared-tile folder (qzsocial);\n"
            "-v shows the store's log lines.\n");
    exit(1);
}

int s_card = -1;

std::vector<std::string> listNames(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The save folder of the store as chosen: internal or the card.
void choose() {
    U_DATAFILEMNG_vInit();
    if (s_card < 0) return;
    char unit[32];
    snprintf(unit, sizeof unit, "/mnt/mmc%d/qzdata", s_card);
    U_DATAFILEMNG_vSetActiveLogPath(s_card);
    U_DATAFILEMNG_vSetCurrentDeviceNum(s_card);
    U_DATAFILEMNG_vFindNextSequence(unit);
}

std::string saveFolder() {
    char unit[32], real[256];
    if (s_card < 0)
        snprintf(unit, sizeof unit, "/usr/tessix/qzdata/");
    else
        snprintf(unit, sizeof unit, "/mnt/mmc%d/qzdata/", s_card);
    return QZLOG_bRealPath(unit, real, sizeof real) ? real : "";
}

void printFile(const std::string& folder, const std::string& name, bool samples) {
    const std::string path = folder + name;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        printf("%s notfile\n", name.c_str());
        return;
    }
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        printf("%s unreadable\n", name.c_str());
        return;
    }
    std::vector<U8> b;
    U8 chunk[65536];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0;) b.insert(b.end(), chunk, chunk + n);
    fclose(f);
    printf("%s size=%zu", name.c_str(), b.size());
    if (b.size() < QZLOG_HEADER_SIZE) {
        printf(" short\n");
        return;
    }
    QZLOG_HEADER h;
    QZLOG_vDecodeHeader(b.data(), &h);
    const U32 computed = QZLOG_u32CheckWord(h.u32StartTime, h.dLatMax, h.dLatMin, h.dLongMax, h.dLongMin);
    printf(
        " version=%u start=%u word2=%u closed=%u latmax=%.9f latmin=%.9f lonmax=%.9f lonmin=%.9f check=%u "
        "computed=%u count=%u",
        h.u32Version, h.u32StartTime, h.u32Version2, h.u32Closed, h.dLatMax, h.dLatMin, h.dLongMax,
        h.dLongMin, h.u32Check, computed, h.u32Count);
    if (h.u32Version != QZLOG_VERSION_10 && h.u32Version != QZLOG_VERSION_11) {
        printf(" unknown\n");
        return;
    }
    U8 fields = 0;
    if (h.u32Version == QZLOG_VERSION_11) {
        if (b.size() < QZLOG_HEADER_SIZE + QZLOG_SUBHEADER_SIZE) {
            printf(" nosub\n");
            return;
        }
        const U8* s = b.data() + QZLOG_HEADER_SIZE;
        fields = s[3];
        printf(" water=%u temp1=%u temp2=%u fields=%u gain=%.6f", s[0], s[1], s[2], s[3],
               (double)QZLOG_fGet(s + 4));
    }
    const U32 size = QZLOG_u32SampleSize(h.u32Version, fields);
    const size_t start = QZLOG_u32SamplesStart(h.u32Version);
    const size_t whole = (b.size() - start) / size;
    printf(" samples=%zu extra=%zu %s\n", whole, (b.size() - start) % size,
           QZLOG_bReadable(&h) ? "ok" : "rejected");
    if (!samples) return;
    for (size_t i = 0; i < whole; i++) {
        const U8* s = b.data() + start + i * size;
        printf("  %zu %.9f %.9f %.3f", i, QZLOG_dGet(s), QZLOG_dGet(s + 8), (double)QZLOG_fGet(s + 16));
        for (U32 at = 20; at < size; at += 4) printf(" %08X", QZLOG_u32Get(s + at));
        printf("\n");
    }
}

void printIndex(const std::string& folder) {
    const std::string path = folder + "index.qzi";
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return;
    std::vector<U8> b;
    U8 chunk[65536];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0;) b.insert(b.end(), chunk, chunk + n);
    fclose(f);
    printf("index.qzi size=%zu", b.size());
    S32 n = -1;
    if (b.size() >= 4) memcpy(&n, b.data(), 4);
    if (n < 0 || n > DATAFILEMNG_INDEX_SIZE || b.size() < 4 + 40 * (size_t)n) {
        printf(" unreadable\n");
        return;
    }
    printf(" count=%d\n", (int)n);
    for (S32 i = 0; i < n; i++) {
        const U8* bb = b.data() + 4 + 32 * (size_t)i;
        U64 key;
        memcpy(&key, b.data() + 4 + 32 * (size_t)n + 8 * (size_t)i, 8);
        char name[9] = {};
        memcpy(name, &key, 8);
        for (char& c : name)
            if (c && (c < 32 || c > 126)) c = '?';
        printf("  %d key=%016llx name=%s latmin=%.9f latmax=%.9f lonmin=%.9f lonmax=%.9f\n", (int)i,
               (unsigned long long)key, name, QZLOG_dGet(bb), QZLOG_dGet(bb + 8), QZLOG_dGet(bb + 16),
               QZLOG_dGet(bb + 24));
    }
}

int cmdList(int argc, char** argv) {
    bool samples = false;
    for (int i = 0; i < argc; i++) {
        if (!strcmp(argv[i], "--samples"))
            samples = true;
        else
            usage();
    }
    const std::string folder = saveFolder();
    for (const std::string& name : listNames(folder))
        if (QZLOG_bIsLogFileName(name.c_str()) || name == "actvelog.qzu") printFile(folder, name, samples);
    printIndex(folder);
    return 0;
}

// New names in the folder since `before`.
void printNew(const char* what, const std::string& folder, const std::vector<std::string>& before) {
    const std::set<std::string> had(before.begin(), before.end());
    for (const std::string& n : listNames(folder))
        if (!had.count(n) && QZLOG_bIsLogFileName(n.c_str())) printf("%s %s\n", what, n.c_str());
}

int cmdLog(int argc, char** argv) {
    const char* file = nullptr;
    bool keepOpen = false;
    for (int i = 0; i < argc; i++) {
        if (!strcmp(argv[i], "--open"))
            keepOpen = true;
        else if (!file)
            file = argv[i];
        else
            usage();
    }
    FILE* in = file ? fopen(file, "r") : stdin;
    if (!in) {
        fprintf(stderr, "cannot read %s\n", file);
        return 1;
    }
    struct Sounding {
        double lat, lon;
        float dpt, hard, weed;
    };
    std::vector<Sounding> soundings;
    char line[512];
    for (int n = 1; fgets(line, sizeof line, in); n++) {
        for (char* c = line; *c; c++)
            if (*c == ',') *c = ' ';
        char* hash = strchr(line, '#');
        if (hash) *hash = 0;
        double v[5] = {0, 0, 0, -1, -1};
        char extra[2];
        const int got = sscanf(line, "%lf %lf %lf %lf %lf %1s", &v[0], &v[1], &v[2], &v[3], &v[4], extra);
        if (got == EOF || got == 0) {
            if (strspn(line, " \t\r\n") == strlen(line)) continue;
        }
        if (got < 3 || got > 5) {
            fprintf(stderr, "line %d: want lat lon depth [hardness [vegetation]]\n", n);
            if (file) fclose(in);
            return 1;
        }
        soundings.push_back({v[0], v[1], (float)v[2], (float)v[3], (float)v[4]});
    }
    if (file) fclose(in);
    choose();
    const std::string folder = saveFolder();
    const std::vector<std::string> before = listNames(folder);
    if (!U_DATAFILEMNG_bStartNewLog()) {
        fprintf(stderr, "the active log cannot be created in %s\n", folder.c_str());
        return 1;
    }
    int failed = 0;
    for (const Sounding& s : soundings)
        if (!U_DATAFILEMNG_bAddPointToActiveLog(s.lat, s.lon, s.dpt, s.hard, s.weed)) failed++;
    const S32 open = DataFileMng.s32ActiveLogIndex;
    if (!keepOpen) U_DATAFILEMNG_bCheckTransferLog();
    printf("soundings %zu unwritten %d\n", soundings.size(), failed);
    printNew("closed", folder, before);
    if (keepOpen) printf("open actvelog.qzu %d\n", (int)open);
    return failed ? 1 : 0;
}

int cmdMove(int argc, char** argv) {
    int card;
    if (argc != 1 || !TOOL_bInteger(argv[0], 0, 1, &card)) usage();
    s_card = -1;
    U_DATAFILEMNG_vInit();
    s_card = card;
    const std::string folder = saveFolder();
    const std::vector<std::string> before = listNames(folder);
    char unit[32];
    snprintf(unit, sizeof unit, "/mnt/mmc%d/qzdata", card);
    U_DATAFILEMNG_vSetActiveLogPath(card);
    U_DATAFILEMNG_vSetCurrentDeviceNum(card);
    U_DATAFILEMNG_vFindNextSequence(unit);
    U_DATAFILEMNG_vMoveFilesToMMC();
    printNew("moved", folder, before);
    return 0;
}

void load(double lat, double lon) {
    if (U_DATAFILEMNG_bLoadAddData_Setup(lat, lon))
        while (!U_DATAFILEMNG_bLoadAddData_GetFiles(80)) {
        }
    U_DATAFILEMNG_bLoadAddData_Finalize();
}

int cmdLoad(int argc, char** argv) {
    double lat, lon;
    int mode = 0;
    bool soundings = false;
    std::vector<char*> pos;
    for (int i = 0; i < argc; i++) {
        if (!strcmp(argv[i], "--soundings"))
            soundings = true;
        else
            pos.push_back(argv[i]);
    }
    if (pos.size() < 2 || pos.size() > 3 || !TOOL_bReal(pos[0], &lat) || !TOOL_bReal(pos[1], &lon) ||
        (pos.size() == 3 && !TOOL_bInteger(pos[2], 1, 5, &mode)))
        usage();
    U_DATAFILEMNG_vSetRequestedDataMode(mode);
    choose();
    load(lat, lon);
    const DataFileMng_Struct& m = DataFileMng;
    printf("area lat %.9f %.9f lon %.9f %.9f\n", m.dLoadLatMin, m.dLoadLatMax, m.dLoadLongMin,
           m.dLoadLongMax);
    printf("mode requested %d in use %d age limit %u files %d\n", (int)m.s32ReqestedDataMode,
           (int)m.s32InUseDataMode, m.u32ConditionalLoadTs, (int)m.s32FilesRead);
    printf("shared %d logs %d shoreline %d\n", (int)m.s32AddDataPointsFromSocial,
           (int)(m.s32AddDataPointsFromFileBeforeSD - m.s32AddDataPointsFromSocial),
           (int)(m.s32AddIndex - m.s32AddDataPointsFromFileBeforeSD));
    if (soundings)
        for (S32 i = 0; i < m.s32AddIndex; i++)
            printf("  %d %.9f %.9f %.3f %.3f\n", (int)i, m.dAddLat[i], m.dAddLong[i], (double)m.fAddDpt[i],
                   (double)m.fAddBT[i]);
    return 0;
}

int cmdDelete(int argc, char** argv) {
    double lat, lon, diameter;
    if (argc != 3 || !TOOL_bReal(argv[0], &lat) || !TOOL_bReal(argv[1], &lon) ||
        !TOOL_bReal(argv[2], &diameter))
        usage();
    choose();
    load(lat, lon);
    const S32 loaded = DataFileMng.s32AddIndex;
    const S32 removed = U_DATAFILEMNG_s32DeleteData(lat, lon, diameter);
    printf("loaded %d removed %d radius %.3f\n", (int)loaded, (int)removed, DataFileMng.dRadius);
    return 0;
}

int cmdSim(int argc, char** argv) {
    double lat, lon;
    U32 count = 1216;
    if (argc < 2 || argc > 3 || !TOOL_bReal(argv[0], &lat) || !TOOL_bReal(argv[1], &lon) ||
        (argc == 3 && !TOOL_bNumber(argv[2], 0, 100000, &count)))
        usage();
    U_DATAFILEMNG_vSetSimulationMode(TRUE);
    U_DATAFILEMNG_vSetSimulationPosition(lat, lon);
    for (U32 i = 0; i < count; i++) {
        double a, b;
        float d;
        if (!U_DATAFILEMNG_bGetNextSimulationData(&a, &b, &d)) return 1;
        printf("%u %.6f %.6f %.2f\n", (unsigned)i, a, b, (double)d);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int i = 1;
    opt_nolog = TRUE;
    for (; i < argc && argv[i][0] == '-'; i++) {
        if (!strcmp(argv[i], "-v"))
            opt_nolog = FALSE;
        else if (!strcmp(argv[i], "-c") && i + 1 < argc && TOOL_bInteger(argv[i + 1], 0, 1, &s_card))
            i++;
        else
            usage();
    }
    if (i >= argc) usage();
    const std::string cmd = argv[i++];
    LSVC_vInitObjects();
    H_DATABASE_vInit();
    if (cmd == "sim") return cmdSim(argc - i, argv + i);
    if (i >= argc) usage();
    setenv("TESSIX_CWD", argv[i++], 1);
    if (cmd == "list") return cmdList(argc - i, argv + i);
    if (cmd == "log") return cmdLog(argc - i, argv + i);
    if (cmd == "move") return cmdMove(argc - i, argv + i);
    if (cmd == "load") return cmdLoad(argc - i, argv + i);
    if (cmd == "delete") return cmdDelete(argc - i, argv + i);
    usage();
}
