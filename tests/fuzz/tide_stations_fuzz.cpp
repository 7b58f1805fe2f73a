// The station table of a chart's tide chain read through the file source's chain walk: the
// input's first two bytes give the length of the station block's payload that follows, the rest
// is the moon-phase block. The chart's dictionaries hold a small interval, extremes, current and
// rise/set series, so that every station index the table names reaches a real predictor.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "chart_fuzz_files.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/files/jub_tide_station.h"
#include "fixtures/tide_tables.h"

using namespace JubLib;
using namespace tessix_test;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

namespace {

std::vector<TideBytes> knownSeries() {
    const int64_t t0 = 1700000000000LL;
    // A sawtooth around 10000 that changes side every 60 steps: i = 30 gives 6000, i = 59 gives
    // 2134, i = 60 gives 10000 and i = 90 gives 14000. At 360000 ms a step, the 300 heights span
    // about 30 hours.
    std::vector<int32_t> heights;
    for (int i = 0; i < 300; i++)
        heights.push_back((int32_t)(10000 + 8000 * ((i / 60) % 2 ? 1 : -1) * (i % 60) / 60));
    return {encodeHeights(t0, 360000, heights, 100),
            encodeExtremes({{t0, 2000, true}, {t0 + 22000000, 1000, false}, {t0 + 44000000, 2100, true}},
                           60000, 10),
            encodeCurrents({{t0, 20}, {t0 + 3600000, -20}, {t0 + 7200000, 63}, {t0 + 9000000, 30}}, 60000, 10,
                           90, 270),
            encodeSkyEvents(4, 8, {{t0}, {t0 + 40000000}, {t0, true}, {t0 + 200000000}}, 60000)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The length is little-endian and capped at what is left: bytes 0x10 0x01 ask for 272, but
    // with 100 bytes after them n is 100 and the moon-phase block is empty.
    const size_t n = std::min(size - 2, (size_t)(data[0] | data[1] << 8));
    TideChain chain;
    chain.texts = {"ID", "Name"};
    chain.series = knownSeries();
    chain.moonPhases.assign(data + 2 + n, data + size);
    ChartWriter w;
    addTideChain(w, chain);
    // The chain is first laid out with a valid station block, whose payload is then replaced by
    // the input. This has to come after addTideChain and before the write.
    w.block(0).data.assign(data + 2, data + 2 + n);
    const std::string chart = chart_fuzz::folder() + "/tides.jub";
    // Failing to write the chart is a failure of the test's own setup, not an answer to the input,
    // so it stops the run.
    if (!w.write(chart)) abort();
    try {
        const JubFileSourceFilePtr source = JubFileSourceFile::Create(QString::fromStdString(chart));
        const Int64 offset = w.offsetOf(0);
        // Has its own handler so that a refused moon-phase block does not keep the station table
        // from being read.
        try {
            if (auto phases = source->GetMoonPhases(offset)) {
                phases->LastPredictionDateTime();
                phases->GetFirstAfter(JubDateTime(1700000000000LL));
                for (int i = 0; i < 100 && phases->GetNext().IsValid(); i++) {
                }
            }
        } catch (const JubException&) {
        } catch (const JubTideCurrentException&) {
        }
        const JubTideStationReaderPtr reader = source->GetTideStationReader(offset);
        if (!reader) return 0;
        // The count comes from the input, so at most 16 stations are read; each has its own
        // handler, and one bad entry does not end the loop.
        for (int i = 0; i < std::min(reader->Count(), 16); i++) {
            try {
                const JubDateTime t(1700000000000LL + 3600000LL * i);
                JubTideStationPtr s = reader->ReadTideStation(i);
                // Compares pointers, not contents: reading the same index again without a window
                // must hand back the same station object.
                if (reader->ReadTideStation(i) != s) abort();
                s = reader->ReadTideStation(i, t, JubTimeSpan(3600000), JubTimeSpan(3600000));
                JubHeight heightDelta(0), high, low;
                JubDateTime timeDelta(0);
                s->GetTidePredictionValues(t, heightDelta, timeDelta, high, low);
                std::vector<UInt16> directions;
                // One day at 360000 ms a step, so about 240 steps whatever the station holds.
                s->GetCurrentPredictionRange(t, t + 86400000, JubTimeSpan(360000), directions);
                s->GetTidePredictionRange(t, t + 86400000, JubTimeSpan(360000));
            } catch (const JubException&) {
            } catch (const JubTideCurrentException&) {
            }
        }
    } catch (const JubException&) {
    } catch (const JubTideCurrentException&) {
    }
    return 0;
}
