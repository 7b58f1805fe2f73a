// NMEA output: every sentence the unit sends is read back by an independent parser (pynmea2,
// through tests/sensors/tools/nmea_check.py) with its checksum required.
#include "sensors/t_nmea_out.h"

#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/u_wstring.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_queue.h"
#include "runtime/model.h"
#include "runtime/u_convert.h"
#include "sensors/t_nmea_internal.h"

namespace {

const char* const kPython = "/usr/bin/python3";
// Taken from the source directory, so the script is found whatever directory the test runs in.
const std::string kChecker = std::string(TESSIX_SOURCE_DIR) + "/tests/sensors/tools/nmea_check.py";

// One line of the checker's output, taken apart by parse(). The line reads "OK", the type, the
// fields joined by "|", then the typed readings, with a space between the parts. A line that does
// not start with OK leaves everything but line at its default.
struct Parsed {
    bool ok = false;
    std::string type;                 // talker and sentence, "INRMB"
    std::vector<std::string> fields;  // as sent
    std::string typed;                // pynmea2's reading of position, date and zone fields
    std::string line;
};

// Keeps empty pieces, also at the end: "a||" gives "a", "" and "". The tests address fields by
// index, so a dropped empty field would shift all that follow it. An empty string gives one empty
// piece, so the result has at least one element.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

class NmeaOutput : public ::testing::Test {
protected:
    void SetUp() override {
        struct stat st;
        // The skip leaves SetUp before m_root exists. TearDown still runs after it, which is
        // harmless as it touches only module variables.
        if (stat(kPython, &st) != 0) GTEST_SKIP() << "no system python with pynmea2";
        m_root = std::make_unique<tessix_test::TempDir>();
        // Both variables are set before the runtime is started, so whatever reads them from then
        // on gets this test's own directory.
        setenv("TESSIX_ROOT", m_root->path().c_str(), 1);
        setenv("TESSIX_CWD", m_root->path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        // Bytes left in the queue would come out at the head of the first transmit() and be parsed
        // as part of its output.
        L_QUEUE_Purge(Q_TRANSMIT_UART2);
        // The lists of expected sentences start at phase 0.
        T_NMEA_vResetTransmitPhase();
        s_eNmeaTalkerId = NMEA_TALKER_ID_IN;
        s_cMagDevDirection = 0;
        s_fMagDeviation = 0;
        setAll();
    }
    // These variables belong to the module and outlive the fixture, so the talker and deviation
    // set by one test would otherwise still hold for tests after it.
    void TearDown() override {
        s_cMagDevDirection = 0;
        s_fMagDeviation = 0;
        s_eNmeaTalkerId = NMEA_TALKER_ID_IN;
    }

    // The array reference takes a literal of exactly four characters and its terminator, so a key
    // of another length does not compile.
    static void b(const char (&k)[5], bool v) { H_DATABASE_bUpdateValueBoolean(FCC(k), v, P_NORMAL); }
    static void u(const char (&k)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL); }
    static void s(const char (&k)[5], S32 v) { H_DATABASE_bUpdateValueS32(FCC(k), v, P_NORMAL); }
    static void f(const char (&k)[5], double v) { H_DATABASE_bUpdateValueFloat(FCC(k), (float)v, P_NORMAL); }
    // Takes the value in the unit the sentence shows and stores it in the internal unit of that
    // type, so a test can compare with the numbers it wrote.
    static void fi(const char (&k)[5], double v, DATA_TYPE t, UNIT_TYPE from) {
        f(k, dConvertToInternal(v, t, from));
    }
    // A waypoint of the store in that slot ("CCST" is not set, so no flash file is written).
    static void waypoint(U16 slot, const char* name, POINT pt) {
        WAYPOINT w = {};
        w.u8Status = WPT_STATUS_WAYPOINT;
        w.pt = pt;
        // strncpy fills the rest of sName with zeros, but adds no terminator to a name as long as
        // the array. The names used here have five characters at most.
        strncpy(w.sName, name, sizeof w.sName);
        T_NAV_vSaveWaypoint(slot, &w, FALSE, FALSE);
    }
    // Degrees in, latitude first; the result is a projected point whose y goes to "ILAT" and whose
    // x goes to "ILON".
    static POINT mercator(double lat, double lon) {
        POSITION pos = {lat, lon};
        POINT pt;
        nv_DegrToMeter(&pos, &pt);
        return pt;
    }

    // A fix at 0° 30' S, 0° 15' W on 12 December 2026, 09:05:07 UTC, navigating from "A,B*C" to
    // "NEXT" with a cross-track error of 12 miles and 1500 miles to go.
    static void setAll() {
        b("SNOE", true);
        b("SNGE", true);
        b("SNNE", true);
        u("SDST", 0);
        // Minutes from UTC: -90 is one and a half hours west, which ZDA sends as "-01" and "30".
        s("SLTZ", -90);
        // Any fix at all needs a value other than 0 here; the 2 itself comes back as field 5 of
        // GGA.
        u("IPFI", 2);
        const POINT own = mercator(-0.5, -0.25);
        s("ILAT", own.y);
        s("ILON", own.x);
        struct tm tm = {};
        // struct tm counts years from 1900 and months from 0, so 126 and 11 stand for December
        // 2026.
        tm.tm_year = 126;
        tm.tm_mon = 11;
        tm.tm_mday = 12;
        tm.tm_hour = 9;
        tm.tm_min = 5;
        tm.tm_sec = 7;
        // timegm reads the fields as UTC; mktime would shift the time by the zone of the machine
        // that runs the test.
        u("IDTM", (U32)timegm(&tm));
        f("IHDG", 90.0);
        fi("ISPD", 5.0, D_SPEED, U_KNOTS);
        // Negative is west: HDG and RMC show "2.0" and "W". Magnetic is true minus variation, so
        // the course of 90.0 gives 92.0 in VTG and the bearing of 44.0 gives 46.0 in BWR.
        f("IMGV", -2.0);
        // The two headings differ from each other and from the course of 90.0, so a sentence that
        // takes the wrong one shows up.
        f("IHDC", 91.5);
        f("IHDM", 89.0);
        u("ISAN", 7);
        f("IHDP", 1.2);
        f("IALT", 12.5);
        f("IDGA", 3.0);
        u("IDGS", 42);
        u("INIP", 1);
        // Slot numbers of the two waypoints saved just below: from slot 1 to slot 2.
        u("IOWP", 1);
        u("IDWP", 2);
        // Comma and asterisk separate fields and checksum in a sentence. Sent as they are they
        // would break the framing, so RMB must show "A_B_C".
        waypoint(1, "A,B*C", mercator(-0.4, -0.3));
        waypoint(2, "NEXT", mercator(54.5, 10.0));
        f("ITRK", 45.0);
        // Larger than RMB can hold, as is the distance of 1500 miles: RMB is capped at 9.990 and
        // 999.900, while APB and BWR carry 12.000 and 1500.000 in full. A positive value gives
        // "L".
        fi("IXTE", 12.0, D_DISTANCE, U_NAUT_MILES);
        f("IBRG", 44.0);
        fi("IDTG", 1500.0, D_DISTANCE, U_NAUT_MILES);
        fi("IDCV", 4.5, D_SPEED, U_KNOTS);
        b("IACE", false);
        b("IPPD", false);
        fi("IDEP", 12.0, D_DEPTH, U_METRES);
        // DPT sends the depth less this offset, and the offset after it: 12.0 - 0.5 gives "11.5"
        // and "0.5".
        fi("SDPO", 0.5, D_DEPTH, U_METRES);
        fi("ITMP", 18.5, D_TEMPERATURE, U_CELSIUS);
    }

    // Calls the transmit duty n times (on a task, since a full transmit queue waits for room)
    // and returns what went out on UART 2.
    static std::string transmit(int n) {
        std::string out;
        tessix_test::TaskRunner task(tessix_test::kTestTasks[0], [n] {
            for (int i = 0; i < n; i++) T_NMEA_vHandleTransmit();
        });
        // The queue is emptied while the task runs, which makes the room the task may be waiting
        // for. done is read before the queue is drained, so the pass that sees the task finished
        // still collects its last bytes.
        for (bool done = false; !done;) {
            done = task.WaitFor(1);
            U8 byte;
            while (L_QUEUE_Get(Q_TRANSMIT_UART2, &byte) == 0) out += (char)byte;
        }
        return out;
    }

    // Each sentence as the independent parser reads it; the sentences are checked to end in
    // CR LF on the way.
    std::vector<Parsed> parse(const std::string& bytes) {
        std::vector<std::string> sentences;
        size_t start = 0, end;
        // start ends up just behind the last CR LF. Bytes after it, such as half a sentence, make
        // the comparison below fail. With no bytes at all both sides are 0 and an empty list is
        // returned, as the "output off" case expects.
        while ((end = bytes.find("\r\n", start)) != std::string::npos) {
            sentences.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        EXPECT_EQ(start, bytes.size()) << "every sentence ends in CR LF";
        std::string text;
        for (const std::string& l : sentences) {
            // A lone CR or LF inside a sentence would reach the checker as an extra line end and
            // upset the count of lines.
            EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos);
            text += l + "\n";
        }
        const std::string in = m_root->path() + "/out.nmea";
        tessix_test::writeFile(in, text);
        const std::string cmd = std::string(kPython) + " " + kChecker + " < " + in;
        FILE* p = popen(cmd.c_str(), "r");
        std::string result;
        char buf[4096];
        size_t got;
        while ((got = fread(buf, 1, sizeof buf, p)) > 0) result.append(buf, got);
        // The output has been read to its end by now, so the checker is not cut off while writing.
        // A status other than 0 fails the test and prints what the checker said.
        EXPECT_EQ(pclose(p), 0) << result;
        std::vector<Parsed> parsed;
        std::istringstream lines(result);
        std::string l;
        while (std::getline(lines, l)) {
            Parsed r;
            r.line = l;
            const std::vector<std::string> words = split(l, ' ');
            r.ok = words[0] == "OK";
            if (r.ok && words.size() >= 3) {
                r.type = words[1];
                r.fields = split(words[2], '|');
                // The typed part contains spaces itself, so its words are joined again:
                // "date=2026-12-12", "zone=-1:30" and "time=09:05:07" become one string.
                for (size_t i = 3; i < words.size(); i++) r.typed += (i > 3 ? " " : "") + words[i];
            }
            EXPECT_TRUE(r.ok) << l;
            parsed.push_back(r);
        }
        // One answer for each sentence; without this a sentence the checker passed over would go
        // unnoticed.
        EXPECT_EQ(parsed.size(), sentences.size());
        return parsed;
    }

    static std::vector<std::string> types(const std::vector<Parsed>& p) {
        std::vector<std::string> t;
        for (const Parsed& r : p) t.push_back(r.type);
        return t;
    }
    // Gives the first sentence of that type, so of the two APB in a full rotation the one from
    // phase 0. The reference points into p, which must outlive it. If there is none, the test is
    // marked failed and an empty static entry is returned, so callers check the number of fields
    // before they index.
    static const Parsed& find(const std::vector<Parsed>& p, const std::string& type) {
        for (const Parsed& r : p)
            if (r.type == type) return r;
        static const Parsed none;
        ADD_FAILURE() << "no " << type;
        return none;
    }

    std::unique_ptr<tessix_test::TempDir> m_root;
};

// The rotation has four phases of 8, 5, 8 and 5 sentences, 26 in all. Depth and headings go out in
// all four, the rest in alternate phases or once.
TEST_F(NmeaOutput, FourCallsSendTheRotationAndEveryFieldReadsBack) {
    const std::vector<Parsed> p = parse(transmit(4));
    const std::vector<std::string> expected = {
        "INDPT", "INHDG", "INHDT", "INAPB", "INBWR", "INGLL", "INVTG", "INMTW",  // phase 0
        "INDPT", "INHDG", "INHDT", "INRMB", "INRMC",                             // phase 1
        "INDPT", "INHDG", "INHDT", "INAPB", "INBWR", "INGGA", "INZDA", "INMTW",  // phase 2
        "INDPT", "INHDG", "INHDT", "INRMB", "INRMC"};                            // phase 3
    EXPECT_EQ(types(p), expected);
    EXPECT_EQ(T_NMEA_nTransmitPhase(), 0);

    // index counts from 0 at the first field after the type.
    struct Field {
        const char* type;
        size_t index;
        const char* value;
    };
    // Values not written as such in setAll() are derived: VTG field 6 is 5.0 knots in km/h, 5.0 *
    // 1.852 = 9.26, sent as "9.3"; GGA pads 7 satellites to "07" and station 42 to "0042".
    const Field fields[] = {
        {"INDPT", 0, "11.5"},    {"INDPT", 1, "0.5"},    {"INHDT", 0, "91.5"},  {"INHDG", 0, "89.0"},
        {"INHDG", 3, "2.0"},     {"INHDG", 4, "W"},      {"INVTG", 0, "90.0"},  {"INVTG", 2, "92.0"},
        {"INVTG", 4, "5.0"},     {"INVTG", 6, "9.3"},    {"INMTW", 0, "18.5"},  {"INMTW", 1, "C"},
        {"INGLL", 1, "S"},       {"INGLL", 4, "090507"}, {"INGLL", 5, "A"},     {"INRMC", 1, "A"},
        {"INRMC", 6, "5.0"},     {"INRMC", 8, "121226"}, {"INRMC", 9, "2.0"},   {"INRMC", 10, "W"},
        {"INGGA", 5, "2"},       {"INGGA", 6, "07"},     {"INGGA", 7, "1.2"},   {"INGGA", 8, "12.5"},
        {"INGGA", 9, "M"},       {"INGGA", 10, ""},      {"INGGA", 11, ""},     {"INGGA", 12, "3.0"},
        {"INGGA", 13, "0042"},   {"INZDA", 0, "090507"}, {"INZDA", 4, "-01"},   {"INZDA", 5, "30"},
        {"INRMB", 1, "9.990"},   {"INRMB", 2, "L"},      {"INRMB", 3, "A_B_C"}, {"INRMB", 4, "NEXT"},
        {"INRMB", 9, "999.900"}, {"INRMB", 10, "44.0"},  {"INRMB", 11, "4.5"},  {"INRMB", 12, "V"},
        {"INAPB", 2, "12.000"},  {"INAPB", 3, "L"},      {"INAPB", 7, "45.0"},  {"INAPB", 9, "NEXT"},
        {"INAPB", 10, "44.0"},   {"INBWR", 5, "44.0"},   {"INBWR", 7, "46.0"},  {"INBWR", 9, "1500.000"},
        {"INBWR", 11, "NEXT"},
    };
    for (const Field& x : fields) {
        const Parsed& r = find(p, x.type);
        // A fatal check, since the next line would otherwise read past the end of a short
        // sentence.
        ASSERT_GT(r.fields.size(), x.index) << r.line;
        EXPECT_EQ(r.fields[x.index], x.value) << x.type << " field " << x.index << ": " << r.line;
    }
    EXPECT_EQ(find(p, "INHDG").fields[1], "") << "no deviation known: empty, not a NUL";
    EXPECT_EQ(find(p, "INHDG").fields[2], "");
    EXPECT_EQ(find(p, "INZDA").typed, "date=2026-12-12 zone=-1:30 time=09:05:07");
    EXPECT_NE(find(p, "INRMC").typed.find("date=2026-12-12 time=09:05:07"), std::string::npos);
    for (const char* type : {"INRMB", "INBWR"}) {
        const std::string& t = find(p, type).typed;
        double lat = 0, lon = 0;
        // Must hold before the next line adds the offset to the pointer: npos would point far
        // outside the string.
        ASSERT_NE(t.find("dest="), std::string::npos) << type;
        ASSERT_EQ(sscanf(t.c_str() + t.find("dest="), "dest=%lf,%lf", &lat, &lon), 2) << type;
        EXPECT_NEAR(lat, 54.5, 1e-4) << type;
        EXPECT_NEAR(lon, 10.0, 1e-4) << type;
    }
    // The position has been rounded to whole map units and to four decimals of a minute on its
    // way, hence a tolerance; 1e-4 degrees is about 11 m of latitude.
    for (const char* type : {"INGLL", "INRMC", "INGGA"}) {
        double lat = 0, lon = 0;
        ASSERT_EQ(sscanf(find(p, type).typed.c_str(), "lat=%lf lon=%lf", &lat, &lon), 2) << type;
        EXPECT_NEAR(lat, -0.5, 1e-4) << type;
        EXPECT_NEAR(lon, -0.25, 1e-4) << type;
    }
}

TEST_F(NmeaOutput, GroupsFollowTheirSwitches) {
    struct Case {
        const char* what;
        bool out, gps, nav;
        std::vector<std::string> types;
    };
    // Depth is tied to the output switch alone and goes out in all four phases, water temperature
    // in phases 0 and 2. The headings belong to the GPS group; APB, BWR and RMB to the navigation
    // group.
    const Case cases[] = {
        {"output off", false, true, true, {}},
        {"depth and temperature only",
         true,
         false,
         false,
         {"INDPT", "INMTW", "INDPT", "INDPT", "INMTW", "INDPT"}},
        {"no navigation group", true, true, false, {"INDPT", "INHDG", "INHDT", "INGLL", "INVTG",
                                                    "INMTW", "INDPT", "INHDG", "INHDT", "INRMC",
                                                    "INDPT", "INHDG", "INHDT", "INGGA", "INZDA",
                                                    "INMTW", "INDPT", "INHDG", "INHDT", "INRMC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b("SNOE", c.out);
        b("SNGE", c.gps);
        b("SNNE", c.nav);
        T_NMEA_vResetTransmitPhase();
        EXPECT_EQ(types(parse(transmit(4))), c.types);
        EXPECT_EQ(T_NMEA_nTransmitPhase(), 0) << "the phase turns also while nothing is sent";
    }
}

TEST_F(NmeaOutput, WithoutAFixTheEmptyFormsGoOut) {
    u("IPFI", 0);
    const std::vector<Parsed> p = parse(transmit(4));
    EXPECT_EQ(p.size(), 26u);
    for (const Parsed& r : p) {
        // These four come from sensors of their own and keep their values without a fix.
        if (r.type == "INDPT" || r.type == "INMTW" || r.type == "INHDT" || r.type == "INHDG") continue;
        for (size_t i = 0; i < r.fields.size(); i++) {
            const std::string& v = r.fields[i];
            // Fixed letters for status, reference and unit, and the 0 for "no fix". Anything else,
            // such as a time of "090507" left from the last fix, fails.
            const bool flag = v == "V" || v == "T" || v == "M" || v == "N" || v == "K" || v == "0" ||
                              (r.type == "INAPB" && i == 0 && v == "A");
            EXPECT_TRUE(v.empty() || flag) << r.line;
        }
    }
    // Empty fields keep their commas, so the sentence has the same number of fields as with a fix.
    EXPECT_EQ(find(p, "INGGA").fields.size(), 14u);
    EXPECT_EQ(find(p, "INRMB").fields.size(), 13u);
    EXPECT_EQ(find(p, "INHDT").fields[0], "91.5") << "a compass heading needs no fix";
    EXPECT_EQ(find(p, "INHDG").fields[0], "89.0");
}

// Values that are missing or not numbers go out as empty fields, the rest of their sentence as it
// is; a heading only when a heading sensor gives one.
TEST_F(NmeaOutput, MissingValuesGoOutAsEmptyFields) {
    auto gone = [](std::vector<FOURCHARID> keys) {
        // Nothing is deleted while the table is built. The returned function holds its own copy of
        // the keys and deletes them when the loop calls set().
        return [keys] {
            for (FOURCHARID k : keys) H_DATABASE_vDeleteEntry(k);
        };
    };
    struct Expect {
        const char* type;
        size_t index;
        const char* value;
    };
    struct Case {
        const char* what;
        std::function<void()> set;
        std::vector<Expect> expect;
    };
    // The last case shows that the cap works on the size and keeps the side: -25 miles becomes
    // "9.990" with "R" in RMB, while APB, which has no such cap, sends "25.000".
    const Case cases[] = {
        {"no heading sensor",
         gone({FCC("IHDC"), FCC("IHDM"), FCC("IHDT")}),
         {{"INHDT", 0, ""}, {"INHDT", 1, "T"}, {"INHDG", 0, ""}, {"INHDG", 3, ""}, {"INHDG", 4, ""}}},
        {"a true heading sent as such",
         [] { H_DATABASE_vDeleteEntry(FCC("IHDC")), f("IHDT", 123.4); },
         {{"INHDT", 0, "123.4"}}},
        {"no deviation and no variation",
         gone({FCC("IMGV")}),
         {{"INHDG", 0, "89.0"},
          {"INHDG", 1, ""},
          {"INHDG", 2, ""},
          {"INHDG", 3, ""},
          {"INHDG", 4, ""},
          {"INVTG", 0, "90.0"},
          {"INVTG", 2, ""},
          {"INRMC", 9, ""},
          {"INRMC", 10, ""},
          {"INBWR", 7, ""}}},
        {"course and speed not numbers",
         [] { f("IHDG", NAN), f("ISPD", INFINITY); },
         {{"INRMC", 1, "A"},
          {"INRMC", 3, "S"},
          {"INRMC", 6, ""},
          {"INRMC", 7, ""},
          {"INVTG", 0, ""},
          {"INVTG", 2, ""},
          {"INVTG", 4, ""},
          {"INVTG", 6, ""}}},
        {"no heading of the sensor's own",
         [] { f("IHDC", NAN), H_DATABASE_vDeleteEntry(FCC("IHDT")); },
         {{"INHDT", 0, ""}}},
        // The capped fields of RMB must not turn what is not a number into their limit.
        {"navigation values not numbers",
         [] { f("IXTE", NAN), f("IDTG", NAN), f("IBRG", NAN), f("ITRK", NAN), f("IDCV", NAN); },
         {{"INRMB", 0, "A"},
          {"INRMB", 1, ""},
          {"INRMB", 2, ""},
          {"INRMB", 4, "NEXT"},
          {"INRMB", 9, ""},
          {"INRMB", 10, ""},
          {"INRMB", 11, ""},
          {"INAPB", 2, ""},
          {"INAPB", 3, ""},
          {"INAPB", 7, ""},
          {"INAPB", 10, ""},
          {"INAPB", 12, ""},
          {"INBWR", 5, ""},
          {"INBWR", 7, ""},
          {"INBWR", 9, ""},
          {"INBWR", 11, "NEXT"}}},
        {"navigation values infinite",
         [] { f("IXTE", -INFINITY), f("IDTG", INFINITY), f("IBRG", INFINITY), f("IDCV", -INFINITY); },
         {{"INRMB", 1, ""},
          {"INRMB", 2, ""},
          {"INRMB", 9, ""},
          {"INRMB", 10, ""},
          {"INRMB", 11, ""},
          {"INAPB", 2, ""},
          {"INAPB", 3, ""},
          {"INAPB", 7, "45.0"},
          {"INBWR", 5, ""},
          {"INBWR", 7, ""},
          {"INBWR", 9, ""}}},
        {"navigation values beyond their fields",
         [] { fi("IXTE", -25.0, D_DISTANCE, U_NAUT_MILES), fi("IDTG", 1e30, D_DISTANCE, U_NAUT_MILES); },
         {{"INRMB", 1, "9.990"}, {"INRMB", 2, "R"}, {"INRMB", 9, "999.900"}, {"INAPB", 2, "25.000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back only the keys it writes. "IHDT" is not among them, so the value of 123.4 from
        // the second case stays, and the later case that expects an empty HDT has to delete it.
        setAll();
        c.set();
        T_NMEA_vResetTransmitPhase();
        const std::string bytes = transmit(4);
        // printf writes such values as "nan" and "inf" in small letters. Looking at the raw bytes
        // covers all fields, also those the case does not list.
        EXPECT_EQ(bytes.find("nan"), std::string::npos) << bytes;
        EXPECT_EQ(bytes.find("inf"), std::string::npos) << bytes;
        const std::vector<Parsed> p = parse(bytes);
        for (const Expect& e : c.expect) {
            const Parsed& r = find(p, e.type);
            ASSERT_GT(r.fields.size(), e.index) << r.line;
            EXPECT_EQ(r.fields[e.index], e.value) << r.line;
        }
    }
}

TEST_F(NmeaOutput, ZoneDaylightTalkerAndDeviation) {
    // 330 minutes are 5:30; daylight saving adds an hour, so ZDA shows "06" and "30".
    s("SLTZ", 330);
    u("SDST", 1);
    s_eNmeaTalkerId = NMEA_TALKER_ID_GP;
    s_fMagDeviation = 3.0f;
    s_cMagDevDirection = 'E';
    T_NMEA_vResetTransmitPhase();
    // Passes over phases 0 and 1. The next call is phase 2, the one that sends ZDA; HDG is in it
    // as well.
    transmit(2);
    const std::vector<Parsed> p = parse(transmit(1));
    EXPECT_EQ(find(p, "GPZDA").fields[4], "06");
    EXPECT_EQ(find(p, "GPZDA").fields[5], "30");
    EXPECT_EQ(find(p, "GPHDG").fields[1], "3.0");
    EXPECT_EQ(find(p, "GPHDG").fields[2], "E");
    for (const Parsed& r : p) EXPECT_EQ(r.type.substr(0, 2), "GP");
}

TEST_F(NmeaOutput, WideLanguagesNameTheWaypointsByRole) {
    // TearDown does not restore the language, so the test puts it back itself, before the checks.
    const U32 before = (U32)nCurrentLanguage();
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 22, P_NORMAL);
    U_WSTRING_vUpdateCurrentLanguage();
    T_NMEA_vResetTransmitPhase();
    // Two calls are enough: APB goes out in phase 0 and RMB, which names both waypoints, in phase
    // 1.
    const std::vector<Parsed> p = parse(transmit(2));
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), before, P_NORMAL);
    U_WSTRING_vUpdateCurrentLanguage();
    EXPECT_EQ(find(p, "INRMB").fields[3], "PREV_WPT");
    EXPECT_EQ(find(p, "INRMB").fields[4], "NEXT_WPT");
    EXPECT_EQ(find(p, "INAPB").fields[9], "NEXT_WPT");
}

TEST(NmeaPositionText, DegreesAndMinutes) {
    // The fourth row is about the carry: 89.999999999 degrees leaves 59.99999994 minutes, which
    // rounds to 60.0000 and must become "9000.0000", not "8960.0000". A plain row for comparison:
    // 10.125 degrees is 10 degrees and 0.125 * 60 = 7.5 minutes, "01007.5000". Zero counts as N
    // and E.
    const struct {
        double lat, lon;
        const char* text;
    } cases[] = {
        {-0.5, -0.25, "0030.0000,S,00015.0000,W,"},
        {54.5, 10.125, "5430.0000,N,01007.5000,E,"},
        {0, 0, "0000.0000,N,00000.0000,E,"},
        {-89.999999999, 179.9999999999, "9000.0000,S,18000.0000,E,"},
        {12.3456789, -123.456789, "1220.7407,N,12327.4073,W,"},
    };
    for (const auto& c : cases) {
        // Exactly the size of the text: 12 characters for the latitude with its commas, 13 for the
        // longitude and the terminator.
        char text[26];
        T_NMEA_vPrintPosition(text, c.lat, c.lon);
        EXPECT_STREQ(text, c.text) << c.lat << " " << c.lon;
    }
}

}  // namespace
