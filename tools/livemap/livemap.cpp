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
//   livemap [-c N] [-v] render DATA LAT LON OUT.png [--scale S] [--rot R] [--raw] [--local LAT,LON]
//                                                  [--bottom 1|2] [--size WxH]
//                                                loads and grids the map about a centre (or paints
//                                                the raw soundings), then draws the depth map with
//                                                contours, highlights and labels and, with --bottom,
//                                                the hardness (1) or vegetation (2) map over it
//   livemap [-c N] [-v] ftc (DATA | --cone LAT,LON,DEPTH,SLOPE | --hump LAT,LON,TOP,FLOOR,SIZE)
//           LAT LON INTERVAL [OFFSET] [SIDE] [--mode M] [--min N] [--bottom 1|2] [--png OUT.png]
//           [--scale S] [--size WxH]
//                                                follow-the-contour at a cursor on a gridded or
//                                                synthetic map: the chains, the route of SIDE with
//                                                OFFSET, its extension and highlight, drawn over the
//                                                depth map
//   livemap cardgen FOLDER [LAT LON [RADIUS [DEPTH]]]
//                                                writes a card (a folder, e.g. $TESSIX_ROOT/mnt/mmc0)
//                                                with a lake of a bowl-shaped depth: its blank-chart
//                                                shoreline grid in Tkmark/ and its shared map tiles
//                                                in zip archives qzs1000N.zip in the card root
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../tool_args.h"
#include "app/app_main.h"
#include "base/gp_navig.h"
#include "fixtures/livemap_cards.h"
#include "graphics/g_buffers.h"
#include "graphics/g_line.h"
#include "graphics/g_png.h"
#include "graphics/g_truetype.h"
#include "graphics/raster/gp_gl.h"
#include "livemap/u_datafilemng.h"
#include "livemap/u_datafilemng_format.h"
#include "livemap/u_livemapper_ftc.h"
#include "livemap/u_mapgenerator.h"
#include "livemap/u_mapgenerator_ftc.h"
#include "livemap/u_mapgenerator_overlay.h"
#include "nav/t_nav_internal.h"
#include "nav/t_nav_livemap_blit.h"
#include "nav/t_nav_overlay.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/u_convert.h"

namespace {

// Never returns, so callers use it as the end of a failed check and go straight on with values
// that are then known to be set. The commands check their arguments before they call choose() or
// load anything, so a bad command line ends here with status 1 before the store is opened.
[[noreturn]] void usage() {
    fprintf(
        stderr,
        "usage: livemap [-c CARD] [-v] list DATA [--samples]\n"
        "       livemap [-c CARD] [-v] log DATA [FILE] [--open]\n"
        "       livemap [-v] move DATA CARD\n"
        "       livemap [-c CARD] [-v] load DATA LAT LON [MODE] [--soundings]\n"
        "       livemap [-c CARD] [-v] delete DATA LAT LON DIAMETER\n"
        "       livemap [-v] sim LAT LON [COUNT]\n"
        "       livemap [-c CARD] [-v] render DATA LAT LON OUT.png [--scale S] [--rot DEG] [--raw]\n"
        "               [--local LAT,LON] [--bottom 1|2] [--size WxH]\n"
        "       livemap [-c CARD] [-v] ftc (DATA | --cone LAT,LON,DEPTH,SLOPE | --hump "
        "LAT,LON,TOP,FLOOR,SIZE)\n"
        "               LAT LON INTERVAL [OFFSET] [SIDE] [--mode M] [--min N] [--bottom 1|2]\n"
        "               [--png OUT.png] [--scale S] [--size WxH]\n"
        "DATA is the unit's data folder; CARD 0 or 1 takes that card's logs under $TESSIX_ROOT;\n"
        "MODE 1 to 5 is the data-use mode requested; above 1 it applies where the unit would:\n"
        "on a card with a shoreline grid (Tkmark/qzudgrid.bin) and a shared-tile folder (qzsocial);\n"
        "-v shows the store's log lines. render grids the soundings loaded about LAT LON (or paints\n"
        "them raw), with a local update at --local, and draws the map at S metres a pixel (1).\n"
        "ftc finds the contour nearest LAT LON (contours every INTERVAL metres, trace mode M, 1 unless\n"
        "given), builds the route of chain SIDE (1 or 2) OFFSET metres toward deeper ground and extends\n"
        "it; --cone and --hump make a synthetic map about their centre instead of gridding DATA.\n"
        "       livemap cardgen FOLDER [LAT LON [RADIUS [DEPTH]]]\n"
        "cardgen writes a card folder with a round lake (47.5 9.5, 300 m, 12 m unless given): a blank-chart\n"
        "shoreline grid (Tkmark/) and shared map tiles packed in archives qzs10001.zip and qzs10002.zip,\n"
        "enciphered with the tile key of the data folder $TESSIX_CWD (made there when it has none).\n");
    exit(1);
}

// Card whose logs are used: 0 or 1, or -1 for the internal folder. It is set by "-c" in main() and
// by cmdMove(), and read by choose() and saveFolder(), which must agree on the folder.
int s_card = -1;

// Sorts the names because readdir() promises no order; printed listings are then the same from run
// to run. A folder that cannot be opened gives an empty list, just as an empty folder does.
// Subfolders are listed too, so printFile() checks for a regular file itself.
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
    // Without a card the store stays as its initialisation left it. With one, the log path, the
    // device number and the next sequence number are set after the initialisation, all for the
    // same card: s_card 1 gives "/mnt/mmc1/qzdata".
    if (s_card < 0) return;
    char unit[32];
    snprintf(unit, sizeof unit, "/mnt/mmc%d/qzdata", s_card);
    U_DATAFILEMNG_vSetActiveLogPath(s_card);
    U_DATAFILEMNG_vSetCurrentDeviceNum(s_card);
    U_DATAFILEMNG_vFindNextSequence(unit);
}

// Gives the folder on this machine that stands for the unit's path. The unit path ends in a slash
// because callers append a file name directly. When the path cannot be mapped the result is empty,
// and listNames() then finds nothing.
std::string saveFolder() {
    char unit[32], real[256];
    if (s_card < 0)
        snprintf(unit, sizeof unit, "/usr/tessix/qzdata/");
    else
        snprintf(unit, sizeof unit, "/mnt/mmc%d/qzdata/", s_card);
    return QZLOG_bRealPath(unit, real, sizeof real) ? real : "";
}

// Prints one line for a log, field by field, and stops at the first part that cannot be decoded.
// The last word tells how far it came: notfile, unreadable, short, unknown or nosub, otherwise ok
// or rejected. The size checks come before the reads they cover, so a cut file ends the line
// early.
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
    // The check word is worked out again from the start time and the four bounds and printed
    // beside the stored one. A mismatch does not stop the listing here; the verdict at the end of
    // the line comes from QZLOG_bReadable().
    const U32 computed = QZLOG_u32CheckWord(h.u32StartTime, h.dLatMax, h.dLatMin, h.dLongMax, h.dLongMin);
    printf(
        " version=%u start=%u word2=%u closed=%u latmax=%.9f latmin=%.9f lonmax=%.9f lonmin=%.9f check=%u "
        "computed=%u count=%u",
        h.u32Version, h.u32StartTime, h.u32Version2, h.u32Closed, h.dLatMax, h.dLatMin, h.dLongMax,
        h.dLongMin, h.u32Check, computed, h.u32Count);
    // The place and size of the samples depend on the version, so an unknown version ends the line
    // before anything past the header is interpreted.
    if (h.u32Version != QZLOG_VERSION_10 && h.u32Version != QZLOG_VERSION_11) {
        printf(" unknown\n");
        return;
    }
    // Stays 0 for version 10, whose files are read without a subheader; only version 11 supplies
    // the byte that QZLOG_u32SampleSize() needs to size a record.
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
    // Only whole records are counted, and the rest is reported as extra bytes. With records of 28
    // bytes, 100 bytes after the start make 3 samples and 16 extra, the sign of a file that ends
    // inside a record.
    const size_t whole = (b.size() - start) / size;
    printf(" samples=%zu extra=%zu %s\n", whole, (b.size() - start) % size,
           QZLOG_bReadable(&h) ? "ok" : "rejected");
    if (!samples) return;
    for (size_t i = 0; i < whole; i++) {
        const U8* s = b.data() + start + i * size;
        // A record begins with two doubles at 0 and 8 and a float at 16, 20 bytes in all. What
        // follows depends on the version and fields, so it is printed as raw 32-bit words in hex
        // and not interpreted.
        printf("  %zu %.9f %.9f %.3f", i, QZLOG_dGet(s), QZLOG_dGet(s + 8), (double)QZLOG_fGet(s + 16));
        for (U32 at = 20; at < size; at += 4) printf(" %08X", QZLOG_u32Get(s + at));
        printf("\n");
    }
}

// The index is a 32-bit count n, then n boxes of four doubles, then n keys of 8 bytes, in all 4 +
// 40 * n bytes. With n = 3 the keys begin at byte 100 and the file needs 124 bytes. A missing
// index prints nothing.
void printIndex(const std::string& folder) {
    const std::string path = folder + "index.qzi";
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return;
    std::vector<U8> b;
    U8 chunk[65536];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0;) b.insert(b.end(), chunk, chunk + n);
    fclose(f);
    printf("index.qzi size=%zu", b.size());
    // Starts at -1 so that a file too short to hold the count fails the test below. That test
    // refuses a negative n before n is converted to size_t, where it would turn into a huge
    // number.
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
        // The key's eight bytes, in memory order, are shown as text. The ninth byte stays zero and
        // ends a name that fills all eight; zero bytes inside the key are kept, so a shorter name
        // ends there, while other unprintable bytes become '?'.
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
    // The listing reads the files directly and does not call choose(), so the store is not
    // initialised and the folder is shown as it lies on disk.
    const std::string folder = saveFolder();
    for (const std::string& name : listNames(folder))
        if (QZLOG_bIsLogFileName(name.c_str()) || name == "actvelog.qzu") printFile(folder, name, samples);
    printIndex(folder);
    return 0;
}

// New names in the folder since `before`.
void printNew(const char* what, const std::string& folder, const std::vector<std::string>& before) {
    // Compares names only: a log that was already in the folder is not reported, even if its
    // content has changed. The caller must take `before` ahead of the store calls whose effect it
    // wants to see.
    const std::set<std::string> had(before.begin(), before.end());
    for (const std::string& n : listNames(folder))
        if (!had.count(n) && QZLOG_bIsLogFileName(n.c_str())) printf("%s %s\n", what, n.c_str());
}

// The whole input is read and checked before the store is opened, so a malformed line anywhere
// ends the command with no sounding written.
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
        // Commas count as blanks, and everything from '#' on is dropped, so "47.5,9.5,3.2 # pier"
        // reads as three numbers. A line holding just a remark becomes blank and is skipped below.
        for (char* c = line; *c; c++)
            if (*c == ',') *c = ' ';
        char* hash = strchr(line, '#');
        if (hash) *hash = 0;
        // Hardness and vegetation stay at -1 when the line does not give them, and go to the store
        // as -1. "47.5 9.5 3.2" makes got 3 and leaves v[3] and v[4] untouched.
        double v[5] = {0, 0, 0, -1, -1};
        // Catches a sixth item: "%1s" stores one character and the terminator, which makes got 6,
        // and the line is refused instead of its tail being silently ignored.
        char extra[2];
        const int got = sscanf(line, "%lf %lf %lf %lf %lf %1s", &v[0], &v[1], &v[2], &v[3], &v[4], extra);
        // sscanf() gives EOF for a line without any item and 0 when the first item is not a
        // number. Only a truly blank line is skipped; text such as "abc" goes on to the count
        // check and is refused with its line number.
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
    // Taken before the new log is started, so a log file that appears from here on, whether by the
    // start or by the closing below, is reported by printNew().
    const std::vector<std::string> before = listNames(folder);
    if (!U_DATAFILEMNG_bStartNewLog()) {
        fprintf(stderr, "the active log cannot be created in %s\n", folder.c_str());
        return 1;
    }
    // A sounding that cannot be written does not stop the rest. The failures are counted, printed
    // as "unwritten", and turn the exit status to 1.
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
    // The argument replaces a card given with "-c", which therefore has no effect on this command.
    // The store is initialised first; s_card then takes the target, so that saveFolder() and both
    // listings look at the card that receives the logs.
    s_card = -1;
    U_DATAFILEMNG_vInit();
    s_card = card;
    const std::string folder = saveFolder();
    const std::vector<std::string> before = listNames(folder);
    char unit[32];
    snprintf(unit, sizeof unit, "/mnt/mmc%d/qzdata", card);
    // The same three steps as in choose(), but after the target's names have been listed. The
    // path, device and next sequence number must be those of the card before the move, since the
    // logs arrive there.
    U_DATAFILEMNG_vSetActiveLogPath(card);
    U_DATAFILEMNG_vSetCurrentDeviceNum(card);
    U_DATAFILEMNG_vFindNextSequence(unit);
    U_DATAFILEMNG_vMoveFilesToMMC();
    printNew("moved", folder, before);
    return 0;
}

// Runs a load to its end in one call: a setup, then file steps repeated until GetFiles reports
// that it is done, then the finalising step. That last step also runs when the setup refuses, so
// callers read the counters after it in either case.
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
    // Only the exact word "--soundings" is taken as an option, so a negative coordinate such as
    // -33.9 stays a position. The mode is optional; without it `mode` keeps 0, a value that cannot
    // be typed because the parser accepts just 1 to 5.
    if (pos.size() < 2 || pos.size() > 3 || !TOOL_bReal(pos[0], &lat) || !TOOL_bReal(pos[1], &lon) ||
        (pos.size() == 3 && !TOOL_bInteger(pos[2], 1, 5, &mode)))
        usage();
    U_DATAFILEMNG_vSetRequestedDataMode(mode);
    choose();
    load(lat, lon);
    const DataFileMng_Struct& m = DataFileMng;
    printf("area lat %.9f %.9f lon %.9f %.9f\n", m.dLoadLatMin, m.dLoadLatMax, m.dLoadLongMin,
           m.dLoadLongMax);
    // Both modes are printed because the one in use may differ from the one requested, depending
    // on what the card holds.
    printf("mode requested %d in use %d age limit %u files %d\n", (int)m.s32ReqestedDataMode,
           (int)m.s32InUseDataMode, m.u32ConditionalLoadTs, (int)m.s32FilesRead);
    // The loaded soundings lie in one array in the order shared, logs, shoreline, and the counters
    // are running ends, not sizes. Ends of 200, 500 and 560 print as shared 200, logs 300 and
    // shoreline 60.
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
    // Copied before the deletion, so the printed figure is what load() brought in, whatever the
    // deletion does to the index.
    const S32 loaded = DataFileMng.s32AddIndex;
    const S32 removed = U_DATAFILEMNG_s32DeleteData(lat, lon, diameter);
    printf("loaded %d removed %d radius %.3f\n", (int)loaded, (int)removed, DataFileMng.dRadius);
    return 0;
}

// The whole map of the loaded soundings, a sub-tile at a time in 80 ms steps, as the live-map
// manager grids it; the active log of this run joins them.
void gridFullMap(U32 u32BT) {
    // MapGenerator must have been prepared for the centre beforehand, as the callers do with
    // U_MAPGENERATOR_vMappingPrepare(), because the loop runs over the tiles counted there.
    DataFileMng_Struct& m = DataFileMng;
    MapGenerator_Struct& g = MapGenerator;
    while (g.s16TileNext < g.s16TotalTiles) {
        // The next tile number moves on before the work starts. A tile that gets no data leaves by
        // `continue`, and without this early step the loop would try that same tile for ever.
        g.s16TileProcessing = g.s16TileNext++;
        g.bLocalUpdate = FALSE;
        if (!U_MAPGENERATOR_bAddMapData(m.dActiveLogLat, m.dActiveLogLong, m.fActiveLogDpt, m.pfActiveLogBT,
                                        m.s32ActiveLogIndex, m.dAddLat, m.dAddLong, m.fAddDpt, m.fAddBT,
                                        m.s32AddIndex, TRUE, u32BT))
            continue;
        // Each tile with data goes through setup, gridding steps and finalising before the next
        // tile begins; the steps are repeated until the gridder reports that the tile is done.
        U_MAPGENERATOR_vTileMapper_V2_Setup();
        while (!U_MAPGENERATOR_bTileMapper_V2_RunGridder(80)) {
        }
        U_MAPGENERATOR_vTileMapper_V2_Finalize();
    }
}

// Grids again around one position of a map that gridFullMap() has already made. False means only
// that the position was refused. When no data is found there the gridding is skipped and the
// result is still true. The flag set here stays on; gridFullMap() clears it for each tile.
bool localUpdate(double lat, double lon, U32 u32BT) {
    DataFileMng_Struct& m = DataFileMng;
    MapGenerator.bLocalUpdate = TRUE;
    if (!U_MAPGENERATOR_bSetLUPos(lat, lon)) return false;
    if (U_MAPGENERATOR_bAddMapData(m.dActiveLogLat, m.dActiveLogLong, m.fActiveLogDpt, m.pfActiveLogBT,
                                   m.s32ActiveLogIndex, m.dAddLat, m.dAddLong, m.fAddDpt, m.fAddBT,
                                   m.s32AddIndex, TRUE, u32BT)) {
        U_MAPGENERATOR_vTileMapper_V2_Setup();
        while (!U_MAPGENERATOR_bTileMapper_V2_RunGridder(80)) {
        }
        U_MAPGENERATOR_vTileMapper_V2_Finalize();
    }
    return true;
}

// The chart: w x h pixels of `scale` metres about the centre, turned by `rot`, with the depth map
// of the shared grid and, with `bottom`, the hardness (1) or vegetation (2) map over it.
bool drawMap(BITMAP& bmp, std::vector<U32>& pixels, int w, int h, double lat, double lon, double scale,
             double rot, int bottom, int* labels) {
    // Pixels are 16 bits wide, two to a word, so the fill value holds the light grey background
    // twice. A picture of 1000 x 800 takes 400000 words plus 1000 spare. The caller owns the
    // vector and must keep it, without resizing it, until the bitmap has been written out.
    pixels.assign((size_t)w * h / 2 + w, 0xE71CE71Cu);
    G_BUFFERS_pCreateBitmap(w, h, &bmp, pixels.data());
    U_CONVERT_vInitialiseConversionUtility();
    G_TRUETYPE_bInit();
    G_TRUETYPE_vSelectFontSet(0);
    G_TRUETYPE_vSetASCIIMode(FALSE);
    U_MAPGENERATOR_vInitQuarvisRendering();
    // One byte per image cell. The overlays are handed just the addresses of these buffers, so
    // both must live until the last blit of this function.
    std::vector<U8> depthImage((size_t)ZQL_OVERLAY_SIZE * ZQL_OVERLAY_SIZE), bottomImage(1024 * 1024);
    std::unique_ptr<ZQL_OVERLAY> pz = std::make_unique<ZQL_OVERLAY>();
    ZQL_OVERLAY& z = *pz;
    BT_OVERLAY b{};
    U_MAPGENERATOR_bInitZqlOverlay(&z, reinterpret_cast<char*>(depthImage.data()));
    U_MAPGENERATOR_bInitBtOverlay(&b, reinterpret_cast<char*>(bottomImage.data()));
    // Two units of angle are in use: the overlay and both blits take radians, while
    // gr_SetRotationAngle() for the labels is given `rot` as typed. At 90 degrees `angle` is about
    // 1.571.
    const double angle = rot * M_PI / 180;
    z.dScale = z.dScale2 = scale;
    z.dChartCenterLat = lat;
    z.dChartCenterLong = lon;
    z.dChartRot = angle;
    z.s32ScreenW = w;
    z.s32ScreenH = h;
    // A fixed view: shading over 0 to 15, a contour every 1, shallow highlight up to 1.5 and a
    // highlighted band from 4 to 4.5, all in metres. The interval given to "ftc" does not reach
    // this code, so the drawn contours keep their spacing of 1.
    z.m_dRangeMin = 0;
    z.m_dRangeMax = 15;
    z.m_bContours = 1;
    z.m_s32ContourLineColor = 1;
    z.m_dContourSpacing = 1;
    z.m_s32ZQLDepthShadingOn = 1;
    z.m_s32ZQLColorPalette = 2;
    z.m_bShallowWaterHighlight = 1;
    z.m_s32ShallowWaterColor = 1;
    z.m_dShallowWaterHighlightMax = 1.5;
    z.m_bHighlightDepth = 1;
    z.m_s32HighlightColor = 1;
    z.m_dHighlightDepthMin = 4;
    z.m_dHighlightDepthMax = 4.5;
    z.m_dTransparency = 1;
    z.u32CurrentDepthUnit = U_METRES;
    const bool depthDrawn = U_MAPGENERATOR_bUpdateZQLBufferResample_V2(&z, FALSE);
    IMAGE32 depth{depthImage.data(), nullptr, ZQL_OVERLAY_SIZE, ZQL_OVERLAY_SIZE, 0};
    if (depthDrawn) {
        // The palette in z is brought up to date before the blit, which is handed z along with the
        // depth image.
        T_NAV_vUpdateZQLNeonColorPaletteVector(z.m_QuarvisColor, z.s32QuarvisActiveColorNumber);
        vPutRotatedZQL_V2(&bmp, &depth, angle, 0, 0, w, h, &z);
    }
    if (bottom) {
        double left = 0, south = 0, right = 0, north = 0;
        U_MAPGENERATOR_bGetQuarvisBoundary(&left, &south, &right, &north);
        b.s32BtType = bottom;
        b.dScale = scale;
        b.m_s32BTBHMinRange = b.m_s32BTVegMinRange = 0;
        b.m_s32BTBHMaxRange = b.m_s32BTVegMaxRange = 10;
        b.m_s32BTBHColorPalette = b.m_s32BTVegColorPalette = 1;
        b.m_dBTBHTransparency = b.m_dBTVegTransparency = 0.6;
        // Places the chart centre in the 1024-pixel bottom image by its share of the map's width
        // and height. With edges at 9.0 and 9.2, longitude 9.05 gives 0.05 * 1023 / 0.2 = 255.75.
        // An empty boundary would divide by zero, so the centre is then left alone.
        if (right > left && north > south) {
            b.dScrCenterPixX = (lon - left) * 1023 / (right - left);
            b.dScrCenterPixY = (lat - south) * 1023 / (north - south);
        }
        IMAGE32 bottomImg{bottomImage.data(), nullptr, 1024, 1024, 0};
        // Drawn after the depth map so that it lies over it, and before the labels so that they
        // stay on top.
        if (U_MAPGENERATOR_bUpdateBTBuffer(&b, FALSE))
            vPutRotatedBT(&bmp, &bottomImg, angle, 0, 0, w, h, &b);
        else
            printf("no bottom layer\n");
    }
    if (depthDrawn && z.MapLabels.bValid) {
        // Counts labels that are valid and not waiting for an update. The count is added to
        // *labels, so the caller must start it at 0.
        for (const auto& c : z.MapLabels.eDepthLabels)
            for (const ZQL_DEPTH_LABEL& l : c) *labels += l.bIsValid && !l.bNeedUpdate;
        NAV_VIEW_INFO nvi{};
        nvi.pBitmap = &bmp;
        const POSITION centre{lat, lon};
        nv_DegrToMeter(&centre, &nvi.ptCenterMM);
        // The label renderer wants pixels per Mercator metre as an integer scaled by 2 to the
        // 20th. A Mercator metre covers cos(lat) metres of ground, so at latitude 60 and 1 metre a
        // pixel the value is 0.5 * 1048576 = 524288.
        nvi.nPixelsPerMMM = (S32)std::lround(std::cos(lat * M_PI / 180) / scale * 1048576.0);
        gr_ResetRotationContext(&nvi.RotContext);
        gr_SetRotationAngle(&nvi.RotContext, rot);
        s_u32CurrentDepthUnit = U_METRES;
        T_NAV_vRenderZQLLabel(&nvi, &bmp, &z, nvi.ptCenterMM.x, nvi.ptCenterMM.y, 0, 0, w, h, 1 / scale);
    }
    return depthDrawn;
}

// "--size WxH" of a picture, 16 to 4000 pixels each way.
bool pictureSize(const char* option, const char* value, int* w, int* h) {
    // The outputs are written only when the whole option is accepted, so the caller's default size
    // survives a refusal. `value` is null when "--size" is the last argument. The upper limit
    // keeps the pixel buffer of drawMap() to about 32 MB.
    int a, b;
    if (strcmp(option, "--size") || !value || sscanf(value, "%dx%d", &a, &b) != 2 || a < 16 || b < 16 ||
        a > 4000 || b > 4000)
        return false;
    *w = a, *h = b;
    return true;
}

int cmdRender(int argc, char** argv) {
    double lat, lon, scale = 1.0, rot = 0, luLat = 0, luLon = 0;
    int bottom = 0, w = 1000, h = 800;
    bool raw = false, local = false;
    std::vector<char*> pos;
    for (int i = 0; i < argc; i++) {
        const char* a = argv[i];
        const bool more = i + 1 < argc;
        // An option whose value is missing or out of range fails its own branch and falls through
        // the chain to the "--" test, which ends in usage(). That test wants two dashes, so
        // negative coordinates still count as positions.
        if (!strcmp(a, "--scale") && more && TOOL_bReal(argv[i + 1], &scale) && scale > 0 && scale < 1000)
            i++;
        else if (!strcmp(a, "--rot") && more && TOOL_bReal(argv[i + 1], &rot))
            i++;
        else if (!strcmp(a, "--raw"))
            raw = true;
        else if (!strcmp(a, "--local") && more && sscanf(argv[i + 1], "%lf,%lf", &luLat, &luLon) == 2)
            local = true, i++;
        else if (!strcmp(a, "--bottom") && more && TOOL_bInteger(argv[i + 1], 1, 2, &bottom))
            i++;
        else if (pictureSize(a, more ? argv[i + 1] : nullptr, &w, &h))
            i++;
        else if (a[0] == '-' && a[1] == '-')
            usage();
        else
            pos.push_back(argv[i]);
    }
    if (pos.size() != 3 || !TOOL_bReal(pos[0], &lat) || !TOOL_bReal(pos[1], &lon) || fabs(lat) > 85 ||
        fabs(lon) > 180)
        usage();
    const char* out = pos[2];
    choose();
    // The kind of bottom data is chosen before load(), which fills the bottom values along with
    // the depths.
    if (bottom) U_DATAFILEMNG_vSetBTDataType((U32)bottom);
    load(lat, lon);
    const DataFileMng_Struct& m = DataFileMng;
    // The generator is prepared about the same centre as the load, so that the soundings fall
    // inside its frame. Both ways of filling the map below rely on this.
    U_MAPGENERATOR_vInit();
    U_MAPGENERATOR_vMappingPrepare(lat, lon);
    const U32 bt = bottom ? 1 : 0;
    // Raw painting takes the place of gridding, and "--local" has no effect with it, since the
    // local update belongs to the other branch.
    if (raw) {
        U_MAPGENERATOR_vDrawAllRawData(DataFileMng.dActiveLogLat, DataFileMng.dActiveLogLong,
                                       DataFileMng.fActiveLogDpt, m.s32ActiveLogIndex, DataFileMng.dAddLat,
                                       DataFileMng.dAddLong, DataFileMng.fAddDpt, m.s32AddIndex, TRUE);
    } else {
        gridFullMap(bt);
        if (local && !localUpdate(luLat, luLon, bt)) {
            fprintf(stderr, "%.9f,%.9f lies outside the map\n", luLat, luLon);
            return 1;
        }
    }
    printf("soundings %d grid %s sequence %u range %d %d %d %d\n", (int)m.s32AddIndex,
           QZShmGrid.bValid ? (QZShmGrid.bSurfaceIsRawData ? "raw" : "gridded") : "none",
           (unsigned)QZShmGrid.u32SequencyNo, QZShmGrid.s16UpdateRangeTotalInTile[0],
           QZShmGrid.s16UpdateRangeTotalInTile[1], QZShmGrid.s16UpdateRangeTotalInTile[2],
           QZShmGrid.s16UpdateRangeTotalInTile[3]);

    std::vector<U32> pixels;
    BITMAP bmp{};
    int labels = 0;
    // The picture is written even when no depth map could be drawn. It then shows the plain
    // background with whatever else was painted, and the exit status is still 0.
    const bool depthDrawn = drawMap(bmp, pixels, w, h, lat, lon, scale, rot, bottom, &labels);
    printf("depth map %s labels %d\n", depthDrawn ? "drawn" : "none", labels);
    if (!G_PNG_bWriteBitmap(out, &bmp)) {
        fprintf(stderr, "cannot write %s\n", out);
        return 1;
    }
    return 0;
}

// ---- Follow-the-contour.

constexpr double kMetresPerDegree = 111177.4733520388;

// A synthetic map about its centre: a cone with DEPTH at the apex changing by SLOPE metres a metre
// outward, or a square shoal SIZE metres across at TOP rising 1 m a metre out of FLOOR. The bottom
// layer carries the same shape (tenths of the depth in metres).
struct Synthetic {
    enum { kNone, kCone, kHump } kind = kNone;
    // The meaning of a, b and c depends on the kind. For a cone, a is the depth at the apex and b
    // the slope; for a hump, a is the top, b the floor and c the width of the flat square.
    double lat = 0, lon = 0, a = 0, b = 0, c = 0;
    // Cell (507, 507) is the centre and one cell counts as a metre. A cone with a = 2 and b = 0.1
    // has 2 + 0.1 * 5 = 2.5 at cell (510, 511). A hump with a = 2, b = 10 and c = 20 has 2 + (15 -
    // 10) = 7 fifteen cells out, and reaches its floor at 18. The larger of the two distances
    // makes it square.
    double depth(int x, int y) const {
        const double ex = x - 507, sy = y - 507;
        if (kind == kCone) return a + b * std::hypot(ex, sy);
        return std::min(b, a + std::max(0.0, std::max(std::fabs(ex), std::fabs(sy)) - c / 2));
    }
};

void fillSynthetic(const Synthetic& m) {
    U_MAPGENERATOR_vInit();
    U_MAPGENERATOR_vMappingPrepare(m.lat, m.lon);
    // An empty raw view makes the new surface current with its frame; the cells are then written.
    U_MAPGENERATOR_vDrawAllRawData(nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, FALSE);
    // Held until the cells, the flags and the update ranges are all written, so that another
    // holder of this lock cannot see new cells with old ranges. The surface pointers are fetched
    // after the raw view above, which decides which surface is current.
    L_MUTEX_LockWait(RES_ZQL_BUFFER);
    S16(*d)[QZSHMGRID_SIZE] = U_MAPGENERATOR_ps16CurrentDepth();
    S16(*b)[QZSHMGRID_SIZE] = U_MAPGENERATOR_ps16CurrentBT();
    for (int x = 0; x < QZSHMGRID_SIZE; x++)
        for (int y = 0; y < QZSHMGRID_SIZE; y++) {
            // Only cells 0 to 1014 are filled, which puts cell 507 exactly in the middle. The
            // remaining cells get -1, as do depths below zero, such as those of a cone whose
            // negative slope has risen past the surface.
            const double v = x < 1015 && y < 1015 ? m.depth(x, y) : -1;
            // Depth is stored as 80 counts a metre and the bottom layer as 10, so 3.5 m becomes
            // 280 and 35. The limit of 400 m keeps the depth within 32000, which fits a signed
            // 16-bit cell.
            d[x][y] = v >= 0 && v < 400 ? (S16)std::lround(v * 80) : (S16)-1;
            b[x][y] = v >= 0 && v < 400 ? (S16)std::lround(v * 10) : (S16)-1;
        }
    QZShmGrid.bSurfaceIsRawData = FALSE;
    QZShmGrid.bValidBT = TRUE;
    // The range covers the whole filled square and is copied to both shared ranges, so the entire
    // map counts as updated.
    S16* r = MapGenerator.s16M2MRange;
    r[0] = 0, r[1] = 1015, r[2] = 0, r[3] = 1015;
    memcpy(QZShmGrid.s16UpdateRangeTotalInTile, r, sizeof MapGenerator.s16M2MRange);
    memcpy(QZShmGrid.s16UpdateRangeLast, r, sizeof MapGenerator.s16M2MRange);
    L_MUTEX_Unlock(RES_ZQL_BUFFER);
}

bool parseReals(const char* text, double* v, int n) {
    std::string t(text);
    for (int i = 0; i < n; i++) {
        const size_t comma = t.find(',');
        // A comma must follow each number but the last, so exactly n numbers are accepted: for n =
        // 3, "1,2" fails at the second and "1,2,3,4" at the third. On failure v may be partly
        // filled, and the caller must not use it.
        if ((comma == std::string::npos) != (i == n - 1)) return false;
        if (!TOOL_bReal(t.substr(0, comma).c_str(), &v[i])) return false;
        t = comma == std::string::npos ? "" : t.substr(comma + 1);
    }
    return true;
}

void printPositions(const char* what, const double* lat, const double* lon, S32 n) {
    printf("%s %d:", what, (int)n);
    for (S32 k = 0; k < n; k++) printf(" %.8f,%.8f", lat[k], lon[k]);
    printf("\n");
}

void printCells(const char* what, const S32* x, const S32* y, S32 n) {
    printf("%s %d:", what, (int)n);
    for (S32 k = 0; k < n; k++) printf(" %d,%d", (int)x[k], (int)y[k]);
    printf("\n");
}

int cmdFtc(const Synthetic& synth, int argc, char** argv) {
    double lat, lon, interval, offset = 0, scale = 0.25;
    int side = 1, mode = 1, btMin = 0, bottom = 0, w = 800, h = 800;
    const char* png = nullptr;
    std::vector<char*> pos;
    for (int i = 0; i < argc; i++) {
        const char* a = argv[i];
        const bool more = i + 1 < argc;
        if (!strcmp(a, "--mode") && more && TOOL_bInteger(argv[i + 1], 0, 4, &mode))
            i++;
        else if (!strcmp(a, "--min") && more && TOOL_bInteger(argv[i + 1], -1, 32767, &btMin))
            i++;
        else if (!strcmp(a, "--bottom") && more && TOOL_bInteger(argv[i + 1], 1, 2, &bottom))
            i++;
        else if (!strcmp(a, "--png") && more)
            png = argv[++i];
        else if (!strcmp(a, "--scale") && more && TOOL_bReal(argv[i + 1], &scale) && scale > 0 &&
                 scale < 1000)
            i++;
        else if (pictureSize(a, more ? argv[i + 1] : nullptr, &w, &h))
            i++;
        else if (a[0] == '-' && a[1] == '-')
            usage();
        else
            pos.push_back(argv[i]);
    }
    if (pos.size() < 3 || pos.size() > 5 || !TOOL_bReal(pos[0], &lat) || !TOOL_bReal(pos[1], &lon) ||
        !TOOL_bReal(pos[2], &interval) || fabs(lat) > 85 || fabs(lon) > 180 ||
        (pos.size() > 3 && !TOOL_bReal(pos[3], &offset)) ||
        (pos.size() > 4 && !TOOL_bInteger(pos[4], 1, 2, &side)))
        usage();
    // A gridded map is centred on the cursor. A synthetic one has its own centre, which the cursor
    // may lie away from, and the picture follows that centre.
    double centreLat = lat, centreLon = lon;
    if (synth.kind != Synthetic::kNone) {
        fillSynthetic(synth);
        centreLat = synth.lat, centreLon = synth.lon;
        printf("grid synthetic\n");
    } else {
        choose();
        if (bottom) U_DATAFILEMNG_vSetBTDataType((U32)bottom);
        load(lat, lon);
        U_MAPGENERATOR_vInit();
        U_MAPGENERATOR_vMappingPrepare(lat, lon);
        gridFullMap(bottom ? 1 : 0);
        const S16* r = MapGenerator.s16M2MRange;
        printf("soundings %d grid %s range %d %d %d %d\n", (int)DataFileMng.s32AddIndex,
               QZShmGrid.bValid ? "gridded" : "none", r[0], r[1], r[2], r[3]);
    }
    // Both are references to shared results, f with the working cells and q with the published
    // positions. Later calls overwrite them, so each stage is printed before the next one runs.
    const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    const QZShmFTCResult_Struct& q = QZShmFTCResult;
    // Zero means that no contour was found, which ends the command with status 1. Any other result
    // is printed as the contour's mode.
    const S32 found = U_LIVEMAPPER_s32GetFTCContour(lat, lon, interval, mode, btMin);
    if (!found) {
        printf("no contour\n");
        return 1;
    }
    printf("contour mode %d hit %d %d value %.3f loop %d chains %d %d\n", (int)found, (int)f.s32HitX,
           (int)f.s32HitY, q.dFTCContourDeptm, (int)f.bFTCIsLoop, (int)f.s32Ind_A_Index,
           (int)f.s32Ind_B_Index);
    printPositions("preview A", q.dLatA, q.dLonA, q.s32FTCPointsA);
    printPositions("preview B", q.dLatB, q.dLonB, q.s32FTCPointsB);
    printCells("chain A", f.s32IndX_A, f.s32IndY_A, f.s32Ind_A_Index);
    printCells("chain B", f.s32IndX_B, f.s32IndY_B, f.s32Ind_B_Index);
    U_LIVEMAPPER_bUpdateFTCContour(side, offset, FALSE);
    // The route is read back from the arrays of the chosen side, the same ones that held its
    // preview: A for side 1 and B for side 2.
    const double* rLat = side == 1 ? q.dLatA : q.dLatB;
    const double* rLon = side == 1 ? q.dLonA : q.dLonB;
    const S32 published = side == 1 ? q.s32FTCPointsA : q.s32FTCPointsB;
    printf("route side %d offset %.3f working %d\n", side, q.bFTCRouteHasOffset ? q.dFTCRouteOffsetm : 0.0,
           (int)f.s32Ind_D_Index);
    printf("working %d:", (int)f.s32Ind_D_Index);
    for (S32 k = 0; k < f.s32Ind_D_Index; k++) printf(" %.3f,%.3f", f.dIndX[k], f.dIndY[k]);
    printf("\n");
    printPositions("route", rLat, rLon, published);
    // Copied because the extension below publishes into the same arrays; the drawing at the end
    // would otherwise show the extension in place of the route.
    std::vector<double> route(rLat, rLat + published), routeLon(rLon, rLon + published);
    printPositions("highlight", q.dLatHL, q.dLonHL, q.s32FTCPointsHL);
    double least;
    if (U_MAPGENERATOR_bGetFtcMinimumDepth(&least))
        printf("minimum depth %.3f\n", least);
    else
        printf("minimum depth none\n");
    // The next stretch from the route's last position, in the chosen chain's direction.
    if (published > 0) {
        // Reached only with a published route, since back() on an empty vector is undefined.
        U_LIVEMAPPER_bExtendFTCContour(route.back(), routeLon.back(), 0);
        printPositions("extended", side == 1 ? q.dLatA : q.dLatB, side == 1 ? q.dLonA : q.dLonB,
                       side == 1 ? q.s32FTCPointsA : q.s32FTCPointsB);
    }
    if (!png) return 0;
    std::vector<U32> pixels;
    BITMAP bmp{};
    int labels = 0;
    // Drawn without rotation because pixel() below has no term for it. The result is not checked,
    // so the lines are also drawn when there is no depth map beneath them.
    drawMap(bmp, pixels, w, h, centreLat, centreLon, scale, 0, bottom, &labels);
    // A degree of longitude shrinks with the cosine of the latitude and is half as long at 60
    // degrees.
    const double mLon = kMetresPerDegree * cos(centreLat * M_PI / 180);
    // Treats the area as flat about the picture's centre, with y growing northward. At 0.25 metres
    // a pixel and a height of 800, a position 10 m north of the centre lands at y = 400 + 40 =
    // 440.
    auto pixel = [&](double la, double lo) {
        return POINT{(PIXEL)std::lround(w / 2.0 + (lo - centreLon) * mLon / scale),
                     (PIXEL)std::lround(h / 2.0 + (la - centreLat) * kMetresPerDegree / scale)};
    };
    // Joins neighbouring points, so fewer than two draw nothing. The ends are copied because the
    // line routine takes pointers that are not const.
    auto polyline = [&](const std::vector<POINT>& p, COLOR colour, U8 thickness) {
        for (size_t k = 1; k < p.size(); k++) {
            POINT a = p[k - 1], b = p[k];
            G_LINE_vDrawThick(&bmp, colour, &a, &b, thickness);
        }
    };
    auto cells = [&](const S32* x, const S32* y, S32 n) {
        std::vector<POINT> p;
        for (S32 k = 0; k < n; k++) {
            double la, lo;
            MAPGENERATOR_vFTCCellToPosition(x[k], y[k], &la, &lo);
            p.push_back(pixel(la, lo));
        }
        return p;
    };
    auto positions = [&](const double* la, const double* lo, S32 n) {
        std::vector<POINT> p;
        for (S32 k = 0; k < n; k++) p.push_back(pixel(la[k], lo[k]));
        return p;
    };
    constexpr COLOR kYellow = 0xFFE0, kMagenta = 0xF81F, kWhite = 0xFFFF, kRed = 0xF800, kBlack = 0;
    // Later lines cover earlier ones, so the widest goes first and the route last, over the thin
    // working line. Only the route is a saved copy; the highlight, chains and working line are
    // read as they stand after the extension.
    polyline(positions(q.dLatHL, q.dLonHL, q.s32FTCPointsHL), kYellow, 5);
    polyline(cells(f.s32IndX_A, f.s32IndY_A, f.s32Ind_A_Index), kRed, 1);
    polyline(cells(f.s32IndX_B, f.s32IndY_B, f.s32Ind_B_Index), kBlack, 1);
    std::vector<POINT> working;
    for (S32 k = 0; k < f.s32Ind_D_Index; k++) {
        double la, lo;
        MAPGENERATOR_vFTCCellToPosition(f.dIndX[k], f.dIndY[k], &la, &lo);
        working.push_back(pixel(la, lo));
    }
    polyline(working, kWhite, 1);
    polyline(positions(route.data(), routeLon.data(), published), kMagenta, 3);
    if (!G_PNG_bWriteBitmap(png, &bmp)) {
        fprintf(stderr, "cannot write %s\n", png);
        return 1;
    }
    return 0;
}

int cmdSim(int argc, char** argv) {
    double lat, lon;
    U32 count = 1216;
    if (argc < 2 || argc > 3 || !TOOL_bReal(argv[0], &lat) || !TOOL_bReal(argv[1], &lon) ||
        (argc == 3 && !TOOL_bNumber(argv[2], 0, 100000, &count)))
        usage();
    // Needs neither choose() nor a data folder, which is why main() runs this command before it
    // takes the DATA argument. The mode and origin are set before the first position is asked for.
    U_DATAFILEMNG_vSetSimulationMode(TRUE);
    U_DATAFILEMNG_vSetSimulationPosition(lat, lon);
    for (U32 i = 0; i < count; i++) {
        double a, b;
        float d;
        // A track that ends before `count` positions stops the command with status 1; the lines
        // already printed stand.
        if (!U_DATAFILEMNG_bGetNextSimulationData(&a, &b, &d)) return 1;
        printf("%u %.6f %.6f %.2f\n", (unsigned)i, a, b, (double)d);
    }
    return 0;
}

int cmdCardgen(int argc, char** argv) {
    tessix_test::Lake lake;
    // Two arguments are refused because a latitude needs its longitude. Values left out keep the
    // defaults of the Lake structure: "cardgen DIR 47 9" moves the lake and leaves its radius and
    // depth.
    if (argc != 1 && argc != 3 && argc != 4 && argc != 5) usage();
    if (argc >= 3 && (!TOOL_bReal(argv[1], &lake.lat) || !TOOL_bReal(argv[2], &lake.lon) ||
                      fabs(lake.lat) > 80 || fabs(lake.lon) > 180))
        usage();
    if (argc >= 4 && (!TOOL_bReal(argv[3], &lake.radius) || lake.radius < 20 || lake.radius > 5000)) usage();
    if (argc >= 5 && (!TOOL_bReal(argv[4], &lake.maxDepth) || lake.maxDepth <= 0.2 || lake.maxDepth > 400))
        usage();
    std::string root = argv[0];
    if (root.empty() || root.back() != '/') root += '/';
    // The variable must come from the environment, since main() sets it from an argument only for
    // the commands that take DATA. An empty value counts as unset.
    const char* data = getenv("TESSIX_CWD");
    if (!data || !*data) {
        fprintf(stderr, "livemap: cardgen enciphers the tiles with the data folder's tile key: set TESSIX_CWD\n");
        return 1;
    }
    std::string error;
    const int tiles = tessix_test::writeLakeCard(root, lake, &error);
    // A negative count signals failure, with the reason in `error`; zero or more is the number of
    // tiles written.
    if (tiles < 0) {
        fprintf(stderr, "livemap: %s\n", error.c_str());
        return 1;
    }
    printf("%sTkmark: blank-chart card of a lake of %.0f m at %.6f %.6f, %.1f m deep\n", root.c_str(),
           lake.radius, lake.lat, lake.lon, lake.maxDepth);
    printf("%d shared tiles in %s\n", tiles, tiles > 1 ? "qzs10001.zip and qzs10002.zip" : "qzs10002.zip");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The upper folders' hooks, as the unit's Main sets them.
    MAIN_vRegisterHooks();
    int i = 1;
    // Log lines are off unless "-v" is given. The switch is settled before the services and the
    // database start below, so it holds for their messages too.
    opt_nolog = TRUE;
    // Options of the whole tool stand before the command, and the loop ends at the first argument
    // without a dash. If "-c" is given twice, the last one counts.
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
    // These two take no DATA argument, so they are handled before one is demanded and consumed.
    if (cmd == "sim") return cmdSim(argc - i, argv + i);
    if (cmd == "cardgen") return cmdCardgen(argc - i, argv + i);
    if (i >= argc) usage();
    // The shape and its numbers stand where DATA would. They take two arguments, hence the step of
    // 2 to reach the cursor position.
    if (cmd == "ftc" && (!strcmp(argv[i], "--cone") || !strcmp(argv[i], "--hump"))) {
        Synthetic m;
        const bool cone = !strcmp(argv[i], "--cone");
        double v[5];
        if (i + 1 >= argc || !parseReals(argv[i + 1], v, cone ? 4 : 5) || fabs(v[0]) > 85 || fabs(v[1]) > 180)
            usage();
        m.kind = cone ? Synthetic::kCone : Synthetic::kHump;
        // The fifth number is read only for a hump; parseReals() leaves v[4] unset for a cone.
        m.lat = v[0], m.lon = v[1], m.a = v[2], m.b = v[3], m.c = cone ? 0 : v[4];
        // Soundings are not read: the data folder is a scratch one of the environment's.
        return cmdFtc(m, argc - i - 2, argv + i + 2);
    }
    // Replaces a value already in the environment, so the folder on the command line wins. It must
    // come before the commands below, which find the logs through this variable.
    setenv("TESSIX_CWD", argv[i++], 1);
    if (cmd == "list") return cmdList(argc - i, argv + i);
    if (cmd == "log") return cmdLog(argc - i, argv + i);
    if (cmd == "move") return cmdMove(argc - i, argv + i);
    if (cmd == "load") return cmdLoad(argc - i, argv + i);
    if (cmd == "delete") return cmdDelete(argc - i, argv + i);
    if (cmd == "render") return cmdRender(argc - i, argv + i);
    if (cmd == "ftc") return cmdFtc(Synthetic{}, argc - i, argv + i);
    // Reached for an unknown command; no return value is needed after it because usage() ends the
    // program.
    usage();
}
