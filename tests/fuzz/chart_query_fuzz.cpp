// The proximity search and every getter of the C interface with random positions, radii, scales,
// indexes, zone shifts and GPS times (not-a-number, infinities, huge values) over a generated chart
// of point objects and stations, now and then rebuilding the chart set between a search and its
// getters. Each input byte picks a call; the following bytes are its arguments. Texts must stay
// within 254 characters and day series within their records.

#include <stdint.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "chart_fuzz_files.h"
#include "chartengine/capi/jub_quillet_interface.h"
#include "chartengine/capi/jub_quillet_query_state.h"
#include "fixtures/chart_points.h"

namespace {

// Folder of the generated chart, set once at start and handed to the chart interface again in
// every run.
std::string s_folder;

// Reads call arguments from the input. Past the end it supplies zeros, so a call whose arguments
// are cut short still runs, and the main loop stops before the next call.
struct Input {
    const uint8_t* data;
    size_t size, pos = 0;
    bool more() const { return pos < size; }
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    // Collects the bytes first and copies them into the value, so alignment does not matter and
    // any bit pattern can appear, not-a-number included. With only 05 01 left, a 32-bit read on a
    // little-endian machine gives 261.
    template <typename T>
    T raw() {
        T v{};
        uint8_t b[sizeof(T)] = {};
        for (size_t i = 0; i < sizeof(T); i++) b[i] = byte();
        memcpy(&v, b, sizeof(T));
        return v;
    }
    // Near the charted points now and then, else any double.
    double lat() { return byte() & 1 ? 50.0 + (int8_t)byte() * 1e-5 : raw<double>(); }
    // The first byte is the choice. If odd, one signed byte shifts the position by up to 0.00128
    // degrees: 01 F6 gives -1.0 - 10 * 1e-5 = -1.0001. If even, the next eight bytes are the
    // double itself.
    double lon() { return byte() & 1 ? -1.0 + (int8_t)byte() * 1e-5 : raw<double>(); }
};

// A text must exist, hold at most 254 characters and have the length that was reported with it.
void check(const char* text, U32 length) {
    if (!text || strlen(text) > 254 || length != strlen(text)) abort();
}

// The bounded count comes first: a text with no terminator in its first 256 characters aborts
// there, before strlen could run on past it.
void checkInfo(const VOSSARTINFO& info) {
    if (strnlen(info.cTemp, 256) > 254 || info.s32InfoLength != (int)strlen(info.cTemp)) abort();
}

}  // namespace

// Writes the one chart that all runs share, so the inputs vary the calls and not the chart.
// vInitQt also runs only here, while the chart interface is opened and closed around each input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    s_folder = chart_fuzz::folder() + "/query";
    mkdir(s_folder.c_str(), 0700);
    tessix_test::PointChartSpec spec;
    spec.level = 8;
    tessix_test::DefinitionRecord plain, tide, current;
    plain.point = 3, plain.queryFlags = 1;
    plain.attributes = {{spec.texts.add("Name"), tessix_test::kAttrName, 4},
                        {spec.texts.add("Colour"), tessix_test::kAttrString, 4}};
    // Copied once plain is filled in, so both station kinds inherit its point and query flags.
    // Only the feature type and the attributes are then replaced.
    tide = current = plain;
    tide.featureType = 7, current.featureType = 8;
    tide.attributes = current.attributes = {{spec.texts.add("Index"), tessix_test::kAttrObjectIndex, 4}};
    spec.definitions = {plain, tide, current};
    tessix_test::Bytes named, t0, t1;
    // A name of 300 characters is longer than the 254 allowed, so the getters have to shorten it
    // to pass check.
    named.u32(spec.texts.add(std::string(300, 'N'))).u32(spec.texts.add("red"));
    t0.i32(0), t1.i32(1);
    spec.features = {{0, named.data()}, {1, t0.data()}, {2, t1.data()}};
    // A grid of 6 latitudes by 5 longitudes, with the three features in turn. Point 13 lies at
    // 50.0002, -0.9996 and uses feature 1. The steps are small enough for one search to meet
    // several points.
    for (int i = 0; i < 30; i++) spec.points.push_back({50.0 + (i % 6) * 2e-4, -1.0 + (i / 6) * 2e-4, i % 3});
    spec.tides = tessix_test::sampleStations(1338508800000LL);
    if (!tessix_test::pointChart(spec).write(s_folder + "/points.jub")) abort();
    vInitQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in{data, size};
    // Every input starts from a newly opened interface: the folder is added before the source is
    // updated, and the view is set before vSetJubViews.
    vInitJubChart();
    vAddMapFilePath(const_cast<char*>(s_folder.c_str()));
    vUpdateJubChartSource();
    SetViewSize(64, 48);
    SetViewPosition(50.0, -1.0);
    SetViewScale(2.0);
    vSetJubViews();
    // One hour after the time given to the sample stations, here in seconds instead of
    // milliseconds. It is set again for each input because a call below may have moved the clock.
    bSetVossartGPSTimeInSec(1338508800u + 3600u);
    // At most 48 calls, so that a long input with many searches or rebuilds stays quick.
    for (int calls = 0; in.more() && calls < 48; calls++) {
        const uint8_t op = in.byte();
        U32 length = 0, count = 0;
        // Searching has two of the thirteen values, since most getters depend on a search result.
        // The byte 27 gives 27 % 13 = 1, a search.
        switch (op % 13) {
            case 0:
            case 1:
                bProximitySearch(in.lat(), in.lon(), in.byte() & 1 ? in.byte() * 10.0 : in.raw<double>(),
                                 in.byte() & 1 ? 2.0 : in.raw<double>(), in.raw<int>());
                break;
            case 2:
                u32GetQueryResultCount();
                // Either a small index from 0 to 11, likely to meet a result, or any integer,
                // negative ones included.
                pGetIcon(in.byte() & 1 ? in.byte() % 12 : in.raw<int>());
                break;
            case 3: {
                double lat = 0, lon = 0;
                pGetVossartInfoAtIndex(in.byte() & 1 ? in.byte() % 12 : in.raw<U32>(), &count, &lat, &lon);
                break;
            }
            case 4: {
                const U32 index = in.byte() % 12;
                check(bGetVossartInfoAttrib(index, in.byte() & 1 ? in.byte() % 4 : in.raw<U32>(), &length),
                      length);
                check(bGetVossartInfoName(index, &length), length);
                check(bGetVossartInfoDescription(index, &length), length);
                check(bGetVossartInfoCredit(index, &length), length);
                check(bGetVossartInfoFeatureType(index, &length), length);
                break;
            }
            case 5: {
                // Untouched when the item is of another kind: the caller clears them.
                VOSSARTINFO now, highLow[6];
                memset(&now, 0, sizeof now);
                memset(highLow, 0, sizeof highLow);
                bGetVossartInfoTide(in.byte() % 12, &now, highLow, &count);
                // The array has six places, so the count is tested before it is used to walk them.
                if (count > 6) abort();
                checkInfo(now);
                for (U32 i = 0; i < count; i++) checkInfo(highLow[i]);
                break;
            }
            case 6: {
                VOSSARTINFO now, slack, ebbFlood[6];
                memset(&now, 0, sizeof now);
                memset(&slack, 0, sizeof slack);
                memset(ebbFlood, 0, sizeof ebbFlood);
                bGetVossartInfoCurrent(in.byte() % 12, &now, &slack, ebbFlood, &count);
                if (count > 6) abort();
                checkInfo(now);
                checkInfo(slack);
                for (U32 i = 0; i < count; i++) checkInfo(ebbFlood[i]);
                break;
            }
            case 7: {
                // Holds exactly the largest series allowed. The day and index arguments are
                // arbitrary integers, and the reported number must fit the buffer.
                std::vector<VOSSARTTIDE> tides(JUB_DAY_SERIES_MAX);
                int n = 0;
                bGetVossartTideInfo(in.raw<int>(), in.raw<int>(), tides.data(), &n);
                if (n < 0 || n > JUB_DAY_SERIES_MAX) abort();
                break;
            }
            case 8: {
                std::vector<VOSSARTCURRENT> currents(JUB_DAY_SERIES_MAX);
                int n = 0;
                bGetVossartCurrentInfo(in.raw<int>(), in.raw<int>(), currents.data(), &n);
                if (n < 0 || n > JUB_DAY_SERIES_MAX) abort();
                break;
            }
            case 9: {
                BOOLEAN tide = 0;
                bFindTideStation(&tide);
                // The new time stays in force for the later calls of this input, so tide and
                // current getters can be asked at any 32-bit second.
                bSetVossartGPSTimeInSec(in.raw<U32>());
                break;
            }
            case 10:
                vSetDepthUnit((Jub_Unit)(in.byte() % 4));
                vSetSpeedUnit((Jub_Speed_Unit)(in.byte() % 4));
                break;
            case 11:
                // The set rebuilt between a search and its getters.
                vUpdateJubChartSource();
                break;
            default:
                // Takes any double as the scale, then sets the views again as the setup above
                // does.
                SetViewScale(in.raw<double>());
                vSetJubViews();
                break;
        }
    }
    // Closes what vInitJubChart opened, whichever calls came between, so the next input can open
    // it again.
    vCloseJubChart();
    return 0;
}
