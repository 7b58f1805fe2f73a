// The sentence of a lateral buoy with its light (character, colours, period, range), fog signal and
// topmark, 100 times a pass, against assembling the same words and numbers with one snprintf each.
// Counters: us_per_sentence (ours), vs_snprintf (snprintf's time over ours).

#include <benchmark/benchmark.h>
#include <stdio.h>

#include <string>

#include "frame_timing.h"
#include "vectorkit/xp_descr.h"

namespace {

constexpr int kSentences = 100;

// Builds one row and appends it to d. Only the value member that matches type is filled, the rest
// stays zeroed; an object row passes type 0 and so carries no value. The list is copied without a
// check against the array's capacity, so keep lists short: here they hold one or two codes.
void vAdd(XP_OBJ_DESCR* d, UCHAR kind, UINT16 code, UCHAR type, UCHAR e, double f = 0,
          std::initializer_list<UCHAR> list = {}) {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = type;
    if (type == CH2_ATTR_FLOAT) v.unAttributeValue.fFloat = f;
    if (type == CH2_ATTR_ENUM) v.unAttributeValue.ucEnum = e;
    if (type == CH2_ATTR_LIST) {
        v.unAttributeValue.sList.iNoInList = (SINT)list.size();
        int i = 0;
        for (UCHAR c : list) v.unAttributeValue.sList.ucAttributeListValue[i++] = c;
    }
    xp_store_attributes(d, kind, code, &v);
}

// Row order matters: each object row is followed by its own attribute rows. Code 72 comes three
// times, with {3, 1}, {3} and {3, 1}, and only its place tells whose colours they are: red-white
// buoy, red light, red-white topmark in the expected sentence.
XP_OBJ_DESCR group() {
    XP_OBJ_DESCR d{};
    vAdd(&d, XP_KIND_OBJECT, 14, 0, 0);
    vAdd(&d, XP_KIND_ATTRIBUTE, 72, CH2_ATTR_LIST, 0, 0, {3, 1});
    vAdd(&d, XP_KIND_ATTRIBUTE, 2, CH2_ATTR_ENUM, 2);
    vAdd(&d, XP_KIND_OBJECT, 71, 0, 0);
    vAdd(&d, XP_KIND_ATTRIBUTE, 101, CH2_ATTR_ENUM, 2);
    vAdd(&d, XP_KIND_ATTRIBUTE, 72, CH2_ATTR_LIST, 0, 0, {3});
    // Both numbers are stored as floats, yet the sentence must read "5 seconds" without decimals
    // and "10.5 miles" with one.
    vAdd(&d, XP_KIND_ATTRIBUTE, 128, CH2_ATTR_FLOAT, 0, 5);
    vAdd(&d, XP_KIND_ATTRIBUTE, 142, CH2_ATTR_FLOAT, 0, 10.5);
    vAdd(&d, XP_KIND_OBJECT, 56, 0, 0);
    vAdd(&d, XP_KIND_ATTRIBUTE, 26, CH2_ATTR_ENUM, 3);
    vAdd(&d, XP_KIND_OBJECT, 143, 0, 0);
    vAdd(&d, XP_KIND_ATTRIBUTE, 72, CH2_ATTR_LIST, 0, 0, {3, 1});
    vAdd(&d, XP_KIND_ATTRIBUTE, 135, CH2_ATTR_ENUM, 5);
    d.sMasterRelationInfo = {1, 3, 1, 1, 1};
    return d;
}

void BM_DescriptionSentence(benchmark::State& state) {
    xp_Init(XP_ENGLISH, nullptr, nullptr, nullptr, 1);
    const XP_OBJ_DESCR d = group();
    static char text[XP_TEXT_BUFFER];
    ULONG abbreviated;
    xp_GetNaturalLanguageString(&d, text, &abbreviated);
    const std::string want =
        "Red-white lateral buoy (can, i.e. cylindrical shape) having red flashing light with a period of 5 seconds "
        "and a range of 10.5 miles and a siren as fog signal. Red-white topmark; shape: cylinder (can).";
    // The whole text is compared once before timing, so a wrong sentence is reported as an error
    // and not as a speed. SkipWithError does not leave the function; the code below still runs.
    if (want != text) state.SkipWithError(text);
    const double ours = tessix_bench::againstReference(
        state, "vs_snprintf", [](int) {},
        [&](int) {
            for (int k = 0; k < kSentences; k++) {
                xp_GetNaturalLanguageString(&d, text, &abbreviated);
                benchmark::DoNotOptimize(text);
            }
        },
        [&](int) {
            for (int k = 0; k < kSentences; k++) {
                // Arguments must keep the order and types of the format: %d takes the int 5, %.1f
                // the double 10.5.
                snprintf(text, sizeof text, "%s-%s %s %s %s %s %s %s %s %s %d %s %s %s %s %.1f %s %s %s %s%s %s-%s %s%s%s",
                         "Red", "white", "lateral buoy", "(can, i.e. cylindrical shape)", "having", "red", "flashing",
                         "light", "with", "a period of", 5, "seconds", "and", "a range of", "", 10.5, "miles", "and",
                         "a siren as", "fog signal", ".", "Red", "white", "topmark", "; shape: cylinder (can)", ".");
                benchmark::DoNotOptimize(text);
            }
        });
    const double sentences = (double)state.iterations() * kSentences;
    // Total seconds to microseconds per sentence: 0.02 s over 10 iterations is 1000 sentences, so
    // 20. The test avoids dividing by zero when no iteration ran.
    state.counters["us_per_sentence"] = sentences > 0 ? ours * 1e6 / sentences : 0;
    state.SetItemsProcessed((int64_t)sentences);
}
BENCHMARK(BM_DescriptionSentence)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
