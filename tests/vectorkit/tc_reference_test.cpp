// The harmonic engine against an independent source: the yearly node factors and equilibrium
// arguments of the tide constituent database that Debian's xtide-data installs (read through
// libtcd), and a double-precision harmonic sum of a station's constants with those factors. Three
// tide stations (semidiurnal, mixed, diurnal) and one current station are converted to the
// tide_engine tool's text form, rows chosen by the constituents' names, and run through the tool as a
// user would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/harmonic_tide.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "vectorkit/tc_harmonic.h"
#include "vectorkit/ut_date.h"

namespace {

using tessix_test::HarmonicStation;

constexpr int64_t kEpochMs = 946684800000LL;  // 2000-01-01 00:00 UTC in ms since 1970

std::string engineProgram() {
    const std::string bin = TESSIX_BIN;
    return bin.substr(0, bin.rfind('/')) + "/tools/tide_engine";
}

// Degrees an hour of a constituent_table row: 360 x 3600 x 2^shift / period word.
double rowSpeed(int row) {
    const CONSTITUENT& c = constituent_table[row];
    return 360.0 * 3600.0 * std::ldexp(1.0, (int)c.Shift) / c.Period;
}

// The engine's node factor of a row in the middle of a year and its equilibrium argument V0 + u at
// the year's first instant (u of the middle), in degrees: what libtcd's yearly tables hold.
void engineYear(int row, ULONG start, ULONG middle, double* f, double* argument) {
    GLOBAL_TIDE_DATA atMiddle;
    compute_global_tide_data(atMiddle, middle);
    const CONSTITUENT& k = constituent_table[row];
    *f = atMiddle[k.FactorIndex] / 65536.0;
    const fixed a = fixed_add(fixed_add(period_fraction(start, k.Period, k.Shift), (fixed)k.V0),
                              atMiddle[TIDE_ARGUMENT_ENTRY + k.ArgumentIndex]);
    *argument = (a & 0xFFFF) * 360.0 / 65536.0;
}

double degreesApart(double a, double b) {
    const double d = std::fmod(a - b + 720.0, 360.0);
    return std::min(d, 360.0 - d);
}

// Constituents no row stands for are left out of the text and of the reference sum alike.
void keepMapped(HarmonicStation& s) {
    std::vector<tessix_test::HarmonicConstituent> kept;
    for (const auto& c : s.constituents)
        if (TC_constituent_row(c.name.c_str()) >= 0) kept.push_back(c);
    s.constituents = kept;
    // Both sums take the amplitudes in whole units, as the text holds them.
    for (auto& c : s.constituents) c.amplitude = std::round(c.amplitude * 1000) / 1000;
}

// The station in tide_engine's text form: millimetres (thousandths of a knot), phases in degrees.
std::string stationText(const HarmonicStation& s) {
    std::ostringstream out;
    out << "# " << s.name << "\ndatum " << std::lround(s.datum * 1000) << "\n";
    for (const auto& c : s.constituents)
        out << TC_constituent_row(c.name.c_str()) << " " << std::lround(c.amplitude * 1000) << " " << c.phase
            << "  # " << c.name << "\n";
    return out.str();
}

std::vector<std::pair<ULONG, std::string>> runEngine(const std::string& stationFile,
                                                     const std::vector<std::string>& args) {
    std::vector<std::string> argv = {engineProgram(), stationFile};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string out;
    EXPECT_EQ(tessix_test::runProgram(argv, "", &out), 0) << out;
    std::vector<std::pair<ULONG, std::string>> lines;
    std::istringstream in(out);
    unsigned long t;
    std::string value;
    while (in >> t >> value) lines.push_back({(ULONG)t, value});
    return lines;
}

double secondsOfYear(const HarmonicStation& s) {
    return (double)(s.yearStart - kEpochMs) / 1000.0;
}

// The double-precision sum of a station's constants, in engine units (millimetres or thousandths
// of a knot) at engine time t. The file holds one node factor and one V0 + u per year, for the
// middle and the start of the year; between the middles of two years both are interpolated
// linearly, so that the yearly steps do not count as differences.
class Reference {
public:
    // Three consecutive years of the same station, the middle one the year compared.
    Reference(const HarmonicStation& before, const HarmonicStation& year, const HarmonicStation& after)
        : m_years{before, year, after} {}

    double value(double t) const { return sum(t, false); }
    // d/dt, per second.
    double slope(double t) const { return sum(t, true); }

private:
    static double middle(const HarmonicStation& s) { return secondsOfYear(s) + 182.5 * 86400.0; }
    double sum(double t, bool slope) const {
        const int k = t < middle(m_years[1]) ? 0 : 1;
        const HarmonicStation &a = m_years[k], &b = m_years[k + 1];
        const double w = (t - middle(a)) / (middle(b) - middle(a));
        double total = slope ? 0.0 : 1000.0 * m_years[1].datum;
        for (size_t c = 0; c < a.constituents.size(); c++) {
            const auto &ca = a.constituents[c], &cb = b.constituents[c];
            // The argument's drift from a's year to b's beyond the constituent's own speed: u's change.
            const double hoursA = (t - secondsOfYear(a)) / 3600.0;
            const double spanHours = (secondsOfYear(b) - secondsOfYear(a)) / 3600.0;
            const double drift =
                std::remainder(cb.equilibrium - (ca.equilibrium + ca.speed * spanHours), 360.0);
            const double degrees = ca.speed * hoursA + ca.equilibrium + w * drift - ca.phase;
            const double amplitude =
                1000.0 * ca.amplitude * (ca.nodeFactor + w * (cb.nodeFactor - ca.nodeFactor));
            const double radians = std::fmod(degrees, 360.0) * M_PI / 180.0;
            total += slope ? -amplitude * ca.speed * M_PI / 180.0 / 3600.0 * std::sin(radians)
                           : amplitude * std::cos(radians);
        }
        return total;
    }
    HarmonicStation m_years[3];
};

struct Event {
    double time;
    double window = 0;  // how long the reference stays within a tenth of a unit of it
    bool up;            // high water or maximum: the function rose before it; slack: the speed rose through 0
    bool slack;
};

// Zeros of f over [t0, t0 + span], found by 6-minute sign changes and bisection.
template <typename F>
void zeros(F f, double t0, double span, bool slack, std::vector<Event>* out) {
    double a = t0, fa = f(a);
    for (double b = t0 + 360; b <= t0 + span; b += 360) {
        const double fb = f(b);
        if ((fa < 0) != (fb < 0)) {
            double lo = a, hi = b, flo = fa;
            for (int k = 0; k < 40; k++) {
                const double mid = (lo + hi) / 2, fm = f(mid);
                ((fm < 0) == (flo < 0)) ? (lo = mid, flo = fm) : (hi = mid);
            }
            const double t = (lo + hi) / 2, h = 60;
            // An extreme's time is fixed only as well as the curve's curvature fixes it.
            const double curvature = std::fabs(f(t + h) - f(t - h)) / (2 * h);
            out->push_back({t, slack ? 0.0 : std::sqrt(2 * 0.1 / std::max(curvature, 1e-30)),
                            slack ? fa < 0 : fa > 0, slack});
        }
        a = b;
        fa = fb;
    }
}

std::string writeStation(const tessix_test::TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.path() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    return path;
}

// Each engine event matches a reference event of its kind within 4 minutes, or within the time the
// reference stays within a tenth of a unit of a flat extreme, where the curve itself fixes its time
// no closer; every reference event in [from, to] at least `alone` seconds from its neighbours is
// found.
void compareEvents(const std::vector<Event>& ref, const std::vector<Event>& got, double from, double to,
                   double alone, const char* what) {
    size_t matched = 0, lonely = 0, flat = 0;
    double worst = 0;
    for (const Event& g : got) {
        const Event* best = nullptr;
        for (const Event& r : ref)
            if (r.slack == g.slack && r.up == g.up &&
                (!best || std::fabs(r.time - g.time) < std::fabs(best->time - g.time)))
                best = &r;
        ASSERT_NE(best, nullptr);
        worst = std::max(worst, std::fabs(best->time - g.time));
        EXPECT_LE(std::fabs(best->time - g.time), std::max(240.0, best->window))
            << what << " event at " << (ULONG)g.time;
        if (std::fabs(best->time - g.time) > 240.0) flat++;
    }
    for (size_t k = 1; k + 1 < ref.size(); k++) {
        if (ref[k].time < from || ref[k].time > to) continue;
        if (ref[k].time - ref[k - 1].time < alone || ref[k + 1].time - ref[k].time < alone) continue;
        lonely++;
        for (const Event& g : got)
            if (g.slack == ref[k].slack &&
                std::fabs(g.time - ref[k].time) <= std::max(240.0, ref[k].window)) {
                matched++;
                break;
            }
    }
    EXPECT_EQ(matched, lonely) << what;
    std::printf(
        "%s: %zu events (%zu beyond 4 minutes at flat stands), worst time difference %.0f s, %zu of %zu "
        "isolated reference events found\n",
        what, got.size(), flat, worst, matched, lonely);
}

class HarmonicReference : public ::testing::Test {
protected:
    void SetUp() override {
        file = tessix_test::defaultHarmonicsFile();
        if (file.empty()) GTEST_SKIP() << "no tide constituent database (xtide-data)";
    }
    HarmonicStation read(const std::string& name, int year) {
        HarmonicStation s;
        std::string error;
        EXPECT_TRUE(tessix_test::readHarmonicStation(file, name, year, s, &error)) << error;
        keepMapped(s);
        return s;
    }
    Reference around(const std::string& name, int year) {
        return Reference(read(name, year - 1), read(name, year), read(name, year + 1));
    }
    std::string file;
};

TEST_F(HarmonicReference, NodeFactorsAndArgumentsOfEachYear) {
    // libtcd's node factors hold for the middle of the year, its equilibrium arguments V0 + u for
    // its first instant.
    const char* const names[] = {"M2", "S2", "N2", "K2", "K1", "O1", "M4"};
    double worstF = 0, worstArgument = 0;
    for (int year = 2000; year <= 2037; year++) {
        const HarmonicStation s = read("Boston, Boston Harbor, Massachusetts", year);
        const ULONG start = (ULONG)secondsOfYear(s);
        const ULONG middle = (ULONG)(secondsOfYear(read("Boston, Boston Harbor, Massachusetts", year)) +
                                     (year % 4 == 0 ? 183 : 182.5) * 86400);
        for (const char* name : names) {
            const auto c =
                std::find_if(s.constituents.begin(), s.constituents.end(),
                             [&](const tessix_test::HarmonicConstituent& k) { return k.name == name; });
            ASSERT_NE(c, s.constituents.end()) << name;
            const int row = TC_constituent_row(name);
            ASSERT_GE(row, 0) << name;
            double f = 0, argument = 0;
            engineYear(row, start, middle, &f, &argument);
            const double miss = degreesApart(argument, c->equilibrium);
            EXPECT_NEAR(f, c->nodeFactor, 0.005) << name << " " << year;
            EXPECT_LE(miss, 0.5) << name << " " << year;
            worstF = std::max(worstF, std::fabs(f - c->nodeFactor));
            worstArgument = std::max(worstArgument, miss);
        }
    }
    std::printf("2000-2037: largest node factor difference %.4f, largest argument difference %.3f degrees\n",
                worstF, worstArgument);
}

// Every constituent of the file is taken by its name or not at all. One taken is its row's
// constituent: the same speed, node factors within 0.01 and equilibrium arguments within 1 degree of
// the file's in every year 2000-2037. One of a row's speed left out is another constituent, off in
// some year (such as RP1 at PSI1's speed, 180 degrees away), so that no name of a row is missing.
TEST_F(HarmonicReference, EveryConstituentOfTheFileByName) {
    struct Worst {
        int row = -1;
        bool named = false;
        double f = 0, argument = 0;
    };
    std::map<std::string, Worst> worst;
    for (int year = 2000; year <= 2037; year++) {
        std::vector<tessix_test::HarmonicConstituent> all;
        std::string error;
        ASSERT_TRUE(tessix_test::readConstituents(file, year, all, &error)) << error;
        std::tm first = {};
        first.tm_year = year - 1900;
        first.tm_mday = 1;
        const ULONG start = (ULONG)(timegm(&first) - kEpochMs / 1000);
        const ULONG middle = start + (ULONG)((year % 4 == 0 ? 183 : 182.5) * 86400);
        for (const auto& c : all) {
            Worst& w = worst[c.name];
            w.row = TC_constituent_row(c.name.c_str());
            w.named = w.row >= 0;
            for (ULONG k = 0; w.row < 0 && k < CONSTITUENT_COUNT; k++)
                if (constituent_table[k].Period > 1 &&
                    std::fabs(rowSpeed((int)k) - c.speed) <= 2e-6 * c.speed)
                    w.row = (int)k;
            if (w.row < 0) continue;
            if (w.named) EXPECT_NEAR(rowSpeed(w.row), c.speed, 2e-6 * c.speed) << c.name;
            double f = 0, argument = 0;
            engineYear(w.row, start, middle, &f, &argument);
            w.f = std::max(w.f, std::fabs(f - c.nodeFactor));
            w.argument = std::max(w.argument, degreesApart(argument, c.equilibrium));
        }
    }
    size_t named = 0, others = 0;
    for (const auto& [name, w] : worst) {
        if (w.row < 0) continue;
        const bool same = w.f <= 0.01 && w.argument <= 1.0;
        if (w.named) {
            named++;
            EXPECT_TRUE(same) << name << " taken for row " << w.row << ": node factor off by " << w.f
                              << ", argument by " << w.argument << " degrees";
        } else {
            others++;
            EXPECT_FALSE(same) << name << " is row " << w.row << "'s constituent but not taken by its name";
        }
    }
    // Every name of the table is one the file uses.
    EXPECT_EQ(named, CONSTITUENT_NAME_COUNT);
    std::printf("%zu constituents of the file, %zu taken by name, %zu others at a row's speed left out\n",
                worst.size(), named, others);
}

// Anchorage, whose 10 m tide holds many constituents at the speeds of others, in July 2024: the
// engine's heights of the constituents taken by name against the double-precision sum of the same
// constituents as the file defines them. Constituents taken by speed alone (the file's OQ2-HORN,
// KJ2-IHO and 3KM5 for rows 180 degrees away, TK1 and KP1 for PI1 and PHI1) made it 113 mm.
TEST_F(HarmonicReference, AnchorageTakesTheFilesConstituentsAsItDefinesThem) {
    const char* const name = "Anchorage, Knik Arm, Cook Inlet, Alaska";
    HarmonicStation years[3];
    for (int k = 0; k < 3; k++) {
        std::string error;
        ASSERT_TRUE(tessix_test::readHarmonicStation(file, name, 2023 + k, years[k], &error)) << error;
        keepMapped(years[k]);
    }
    const Reference r(years[0], years[1], years[2]);
    tessix_test::TempDir dir;
    const std::string path = writeStation(dir, "anchorage.txt", stationText(years[1]));
    const double t0 = secondsOfYear(years[1]) + 182 * 86400.0;  // 1 July
    const ULONG n = 31 * 240;
    const auto heights = runEngine(path, {"heights", std::to_string((ULONG)t0), "360", std::to_string(n)});
    ASSERT_EQ(heights.size(), n);
    double worst = 0;
    for (ULONG k = 0; k < n; k++)
        worst = std::max(worst, std::fabs(std::stod(heights[k].second) - r.value(t0 + 360.0 * k)));
    std::printf("%s, July 2024: %zu constituents taken, largest height difference %.1f mm\n", name,
                years[1].constituents.size(), worst);
    EXPECT_LE(worst, 30.0);
}

TEST_F(HarmonicReference, AYearOfHeightsAndExtremes) {
    const struct {
        const char* name;
        int year;
    } stations[] = {{"Boston, Boston Harbor, Massachusetts", 2005},  // semidiurnal
                    {"Seattle, Puget Sound, Washington", 2024},      // mixed
                    {"Pensacola, Florida", 2036}};                   // diurnal
    tessix_test::TempDir dir;
    for (const auto& st : stations) {
        HarmonicStation s = read(st.name, st.year);
        const Reference r = around(st.name, st.year);
        const std::string path = writeStation(dir, "station.txt", stationText(s));
        const double t0 = secondsOfYear(s);
        const ULONG n = 366 * 240;
        const auto heights =
            runEngine(path, {"heights", std::to_string((ULONG)t0), "360", std::to_string(n)});
        ASSERT_EQ(heights.size(), n);
        double lo = 1e9, hi = -1e9, worst = 0;
        std::vector<double> want(n);
        for (ULONG k = 0; k < n; k++) {
            want[k] = r.value(t0 + 360.0 * k);
            lo = std::min(lo, want[k]);
            hi = std::max(hi, want[k]);
        }
        const double bound = 0.01 * (hi - lo) + 5;
        ULONG worstAt = 0;
        for (ULONG k = 0; k < n; k++) {
            const double miss = std::fabs(std::stod(heights[k].second) - want[k]);
            if (miss > worst) worst = miss, worstAt = heights[k].first;
        }
        std::printf("%s %d: range %.0f mm, largest height difference %.1f mm at %u (bound %.1f)\n", st.name,
                    st.year, hi - lo, worst, (unsigned)worstAt, bound);
        EXPECT_LE(worst, bound) << st.name;

        std::vector<Event> ref, got;
        zeros([&](double t) { return r.slope(t); }, t0, 366 * 86400.0, false, &ref);
        for (const auto& e : runEngine(path, {"extremes", std::to_string((ULONG)t0), "1500"})) {
            if (e.first > t0 + 365 * 86400.0) break;
            ASSERT_NE(e.second, "NOTIDE") << st.name << " at " << e.first;
            got.push_back({(double)e.first, 0, e.second == "HIGH", false});
        }
        compareEvents(ref, got, t0 + 3600, t0 + 364 * 86400.0, 10800, st.name);
        // Backwards from the year's end the same extremes come out.
        std::vector<Event> back;
        for (const auto& e :
             runEngine(path, {"previous", std::to_string((ULONG)(t0 + 365 * 86400.0)), "1500"})) {
            if (e.first < t0) break;
            back.push_back({(double)e.first, 0, e.second == "HIGH", false});
        }
        compareEvents(ref, back, t0 + 3600, t0 + 364 * 86400.0, 10800, st.name);
    }
}

TEST_F(HarmonicReference, AYearOfCurrentsAndEvents) {
    const char* const name = "Charleston Harbor (off Fort Sumter), South Carolina Current";
    HarmonicStation s = read(name, 2012);
    const Reference r = around(name, 2012);
    ASSERT_TRUE(s.current);
    tessix_test::TempDir dir;
    const std::string path = writeStation(dir, "current.txt", stationText(s));
    const double t0 = secondsOfYear(s);
    const ULONG n = 366 * 240;
    const auto speeds = runEngine(path, {"speeds", std::to_string((ULONG)t0), "360", std::to_string(n)});
    ASSERT_EQ(speeds.size(), n);
    double lo = 1e9, hi = -1e9, worst = 0;
    for (ULONG k = 0; k < n; k++) {
        const double v = r.value(t0 + 360.0 * k);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    for (ULONG k = 0; k < n; k++) {
        const double miss = std::fabs(std::stod(speeds[k].second) - r.value(t0 + 360.0 * k));
        worst = std::max(worst, miss);
        ASSERT_LE(miss, 0.01 * (hi - lo) + 5) << speeds[k].first;
    }
    std::printf("%s: range %.0f, largest speed difference %.1f thousandths of a knot\n", s.name.c_str(),
                hi - lo, worst);

    std::vector<Event> ref, got;
    zeros([&](double t) { return r.value(t); }, t0, 366 * 86400.0, true, &ref);
    zeros([&](double t) { return r.slope(t); }, t0, 366 * 86400.0, false, &ref);
    std::sort(ref.begin(), ref.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    const std::map<std::string, std::pair<bool, bool>> kinds = {{"MAX_FLOOD", {true, false}},
                                                                {"MAX_EBB", {false, false}},
                                                                {"SLACK_BEFORE_FLOOD", {true, true}},
                                                                {"SLACK_BEFORE_EBB", {false, true}}};
    for (const auto& e : runEngine(path, {"events", std::to_string((ULONG)t0), "3000"})) {
        if (e.first > t0 + 365 * 86400.0) break;
        ASSERT_NE(e.second, "NOCURR") << e.first;
        got.push_back({(double)e.first, 0, kinds.at(e.second).first, kinds.at(e.second).second});
    }
    compareEvents(ref, got, t0 + 3600, t0 + 364 * 86400.0, 3600, s.name.c_str());
}

// What tools/tide_predict prints under each heading ("tides", "daily tides", ...): its lines' words.
std::map<std::string, std::vector<std::vector<std::string>>> sections(const std::string& out) {
    std::map<std::string, std::vector<std::vector<std::string>>> found;
    std::istringstream in(out);
    std::vector<std::vector<std::string>>* section = nullptr;
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.find(": status ");
        if (colon != std::string::npos) {
            section = line.substr(colon + 9) == "0x80000000" ? &found[line.substr(0, colon)] : nullptr;
            continue;
        }
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (section) section->push_back(w);
    }
    return found;
}

S32 timeOfDay(const std::string& hhmmss) {
    return ut_timeofstosecs(std::stoi(hhmmss));
}

// The stations that tools/vkit_gen takes from the same file onto its card, through the loaders, the
// tide service and tools/tide_predict as a user runs them: a day's 15-minute graph and its high and
// low waters (slacks and maximum currents) against the sum of the file's constants, with the local
// time of the display away from the station's zone.
TEST_F(HarmonicReference, StationsOfAGeneratedCard) {
    tessix_test::TempDir dir;
    const std::string card = dir.file("ports.bin");
    std::string out;
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/python3", std::string(TESSIX_SOURCE_DIR) + "/tools/vkit_gen",
                                       "--ports", card},
                                      "", &out),
              0)
        << out;
    const std::string bin = TESSIX_BIN;
    const std::string predict = bin.substr(0, bin.rfind('/')) + "/tools/tide_predict";
    const struct {
        const char* site;
        const char* station;
        int year;
        UT_DATE date;
        int local;  // seconds east of UTC
    } cases[] = {
        {"Boston Harbor Tide", "Boston, Boston Harbor, Massachusetts", 2005, 150605, -14400},
        {"Seattle Tide", "Seattle, Puget Sound, Washington", 2024, 20124, 0},
        {"Pensacola Tide", "Pensacola, Florida", 2036, 300936, 3600},
        {"Charleston Harbor Current", "Charleston Harbor (off Fort Sumter), South Carolina Current", 2012, 290212,
         -18000},
    };
    for (const auto& c : cases) {
        const Reference r = around(c.station, c.year);
        const bool current = read(c.station, c.year).current;
        UT_TIME_T midnight;
        ASSERT_EQ(ut_date2time(c.local, c.date, 0, &midnight), UT_OK);
        const double d0 = (double)midnight - 946684800.0;  // engine time of local midnight
        char date[8];
        std::snprintf(date, sizeof date, "%06u", c.date);
        ASSERT_EQ(tessix_test::runProgram({predict, card, "--name", c.site, "--date", date, "--time", "0",
                                           "--local-offset", std::to_string(c.local)},
                                          "", &out),
                  0)
            << c.site << "\n"
            << out;
        auto found = sections(out);
        const auto& graph = found[current ? "currents" : "tides"];
        ASSERT_EQ(graph.size(), 100u) << c.site << "\n" << out;
        double lo = 1e9, hi = -1e9;
        for (int k = 0; k < 100; k++)
            lo = std::min(lo, r.value(d0 + 900 * k)), hi = std::max(hi, r.value(d0 + 900 * k));
        // Millimetres or thousandths of a knot, the printing's rounding included.
        const double bound = 0.01 * (hi - lo) + 5 + 0.5;
        double worst = 0;
        for (int k = 0; k < 100; k++) {
            const auto& w = graph[(size_t)k];
            ASSERT_EQ(timeOfDay(w[1]), 900 * k) << c.site;
            const double want = r.value(d0 + 900 * k);
            // A current's speed comes without sign, its direction flood (313) or ebb (127), none below
            // a tenth of a knot.
            const double got =
                current ? std::stod(w[3]) * 1000 * (w[0] == "EBB_CURRENT" ? -1 : 1) : std::stod(w[2]) * 1000;
            if (current && std::fabs(want) > 100 + bound) {
                EXPECT_EQ(w[2], want > 0 ? "313.0" : "127.0") << c.site << " " << k;
            }
            worst = std::max(worst, std::fabs(got - want));
        }
        EXPECT_LE(worst, bound) << c.site;
        std::vector<Event> ref, got;
        if (current) zeros([&](double t) { return r.value(t); }, d0 - 7200, 86400 + 14400, true, &ref);
        zeros([&](double t) { return r.slope(t); }, d0 - 7200, 86400 + 14400, false, &ref);
        std::sort(ref.begin(), ref.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
        const std::map<std::string, std::pair<bool, bool>> kinds = {
            {"HIGH_TIDE", {true, false}},         {"LOW_TIDE", {false, false}},
            {"MAX_FLOOD", {true, false}},         {"MAX_EBB", {false, false}},
            {"SLACK_BEFORE_FLOOD", {true, true}}, {"SLACK_BEFORE_EBB", {false, true}}};
        for (const auto& w : found[current ? "daily currents" : "daily tides"]) {
            if (!kinds.count(w[0])) continue;  // NOTIDE, NOCURR
            const double t = d0 + timeOfDay(w[1]);
            got.push_back({t, 0, kinds.at(w[0]).first, kinds.at(w[0]).second});
            if (current && w[0].rfind("MAX_", 0) == 0) {
                EXPECT_NEAR(std::stod(w[3]) * 1000, std::fabs(r.value(t)), bound) << c.site << " " << w[1];
            }
            if (!current) {
                EXPECT_NEAR(std::stod(w[2]) * 1000, r.value(t), bound) << c.site << " " << w[1];
            }
        }
        // The day's list gives its times to the minute: 30 s more than the engine's own.
        for (Event& e : ref) e.window = std::max(e.window, 240.0) + 30;
        compareEvents(ref, got, d0 + 1800, d0 + 86400 - 1800, current ? 3600 : 10800, c.site);
        std::printf("%s: graph within %.1f of the reference (bound %.1f)\n", c.site, worst, bound);
    }
}

// tc_model_check.py: the secondary tide and secondary rotary rules, the rotary velocity and the BA
// shallow-water terms against double-precision models, through the tool.
TEST(TideEngineTool, AgreesWithDoublePrecisionModels) {
    tessix_test::TempDir dir;
    std::string out;
    EXPECT_EQ(tessix_test::runProgram({"/usr/bin/python3", std::string(TESSIX_SOURCE_DIR) +
                                                                "/tests/vectorkit/tc_model_check.py",
                                       "--engine", engineProgram(), "--dir", dir.path()},
                                      "", &out),
              0)
        << out;
    std::printf("%s", out.c_str());
}

TEST(TideEngineTool, RefusesWhatItCannotRead) {
    tessix_test::TempDir dir;
    const struct {
        const char* text;
        int status;
    } cases[] = {{"datum 10\n1 1000 0\n", 0},
                 {"datum 10\n133 1000 0\n", 1},  // a row past the table
                 {"datum 10\n0 40000 0\n", 1},   // amplitudes past the domain
                 {"datum 40000\n", 2},           // not a 16-bit datum
                 {"1 1000\n", 2},                // no phase
                 {"1 1000 nan\n", 2},
                 {"1 -5 0\n", 2},
                 {"1 1000 0 7\n", 2}};
    for (const auto& c : cases) {
        const std::string path = writeStation(dir, "s.txt", c.text);
        std::string out;
        EXPECT_EQ(tessix_test::runProgram({engineProgram(), path, "heights", "0", "21600", "2"}, "", &out),
                  c.status)
            << c.text << out;
        if (c.status == 0) {
            EXPECT_EQ(out, "0 1010\n21600 -990\n");
        }
    }
    std::string out;
    EXPECT_EQ(tessix_test::runProgram({engineProgram(), "--globals", "0"}, "", &out), 0);
    EXPECT_NE(out.find("\n6 66959\n"), std::string::npos) << out;  // M2's factor: the first sample
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), (long)GLOBAL_TIDE_DATA_COUNT);
    EXPECT_EQ(tessix_test::runProgram({engineProgram(), "--globals", "x"}, "", &out), 2);
    EXPECT_EQ(
        tessix_test::runProgram({engineProgram(), dir.path() + "/none", "heights", "0", "1", "1"}, "", &out),
        2);
}

}  // namespace
