// Random call sequences on the chart engine's C interface with random arguments (not-a-number,
// infinities, huge values, null and long texts) over a generated chart set. Each input byte picks
// a call; the following bytes are its arguments. The render clock comes from the input too.

#include <stdint.h>
#include <string.h>
#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart_fuzz_files.h"
#include "chartengine/capi/jub_quillet_interface.h"
#include "chartengine/capi/jub_quillet_state.h"
#include "fixtures/chart_frames.h"

namespace {

std::string s_folder;
U32 s_now = 1;

struct Input {
    const uint8_t* data;
    size_t size, pos = 0;
    bool more() const { return pos < size; }
    // Gives zeros once the input is used up, so a call with missing arguments is still made.
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    template <typename T>
    T raw() {
        // Any bit pattern comes through, so a float or double can be not-a-number or infinite:
        // bytes 00 00 C0 7F make a float NaN on a little-endian machine. memcpy avoids reading the
        // input through a pointer of the wrong type or alignment.
        T v{};
        uint8_t b[sizeof(T)] = {};
        for (size_t i = 0; i < sizeof(T); i++) b[i] = byte();
        memcpy(&v, b, sizeof(T));
        return v;
    }
    // Texts up to 600 bytes, the folder of charts now and then, or none.
    std::string text(bool* isNull) {
        // Kind 0 still takes a length and characters from the input; the callers then drop the
        // text and pass null.
        const uint8_t kind = byte();
        *isNull = kind == 0;
        if (kind == 1) return s_folder;
        if (kind == 2) return s_folder + "/frame.jub";
        const size_t n = std::min<size_t>(byte() * 3u, 600);
        std::string t;
        // Setting the low bit keeps out zero bytes, so the C side sees the full length; B becomes
        // C and 0 becomes 1.
        for (size_t i = 0; i < n; i++) t += (char)(byte() | 1);
        return t;
    }
};

// The clock given to the engine. It stands still except where a render operation moves it, and it
// carries on from one input to the next.
U32 tick() {
    return s_now;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    // Qt reads this variable when the application object is created, so it is set before vInitQt;
    // the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    s_folder = chart_fuzz::folder() + "/capi";
    mkdir(s_folder.c_str(), 0700);
    tessix_test::FrameChartSpec spec;
    spec.level = 2;
    spec.areasPerTile = 3;
    spec.pointsPerTile = 1;
    if (!tessix_test::frameChart(spec).write(s_folder + "/frame.jub")) abort();
    JubCapiSetTickSource(tick);
    vInitQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in{data, size};
    // Room for 64 by 64 pixels of two bytes, the largest picture the render calls below ask for.
    std::vector<unsigned char> frame(64 * 64 * 2);
    // Each input begins with the engine initialised, the folder of the generated chart added and a
    // view size set, so even the first random call has a chart set behind it.
    vInitJubChart();
    vAddMapFilePath(const_cast<char*>(s_folder.c_str()));
    vUpdateJubChartSource();
    SetViewSize(64, 48);
    for (int calls = 0; in.more() && calls < 64; calls++) {
        const uint8_t op = in.byte();
        bool isNull = false;
        // Declared outside the switch, since its buffer has to outlive the calls given a pointer
        // into it and a case label may not jump over its initialisation.
        std::string text;
        char* t = nullptr;
        switch (op % 40) {
            case 0:
                vInitJubChart();
                break;
            case 1:
                text = in.text(&isNull);
                // For an empty text this still points at a terminating zero, so empty and null are
                // two separate cases.
                vAddMapFilePath(isNull ? nullptr : &text[0]);
                break;
            case 2:
                vUpdateJubChartSource();
                break;
            case 3:
                vCloseJubChart();
                break;
            case 4:
                SetViewPosition(in.raw<double>(), in.raw<double>());
                break;
            case 5:
                SetViewRotation(in.raw<double>());
                break;
            case 6:
                SetViewScale(in.raw<double>());
                break;
            case 7:
                SetViewSize(in.raw<int>(), in.raw<int>());
                break;
            case 8:
                vSetJubViews();
                break;
            case 9: {
                const uint8_t form = in.byte();
                const int w = 1 + in.byte() % 64, h = 1 + in.byte() % 64;
                SetFastRendering(in.byte() & 1);
                // Moves the clock on by 0 to 65535 ticks before the render, so frames follow each
                // other at once or after a long pause.
                s_now += in.raw<uint16_t>();
                if (form == 0) {
                    // Odd sizes, but never more pixels than the buffer holds: the interface trusts them.
                    const int rw = in.raw<int>(), rh = in.raw<int>();
                    // Zero and negative sizes go through to the engine; positive ones must
                    // multiply to 4096 or less. The product is taken in 64 bits because 65536 by
                    // 65536 would wrap to 0 in 32 and pass.
                    if (rw <= 0 || rh <= 0 || (long long)rw * rh <= 64 * 64)
                        vRenderJubChart(rw, rh, frame.data(), 0);
                } else if (form == 1)
                    vRenderJubChart(w, h, nullptr, 0);
                else
                    vRenderJubChart(w, h, frame.data(), form & 3);
                break;
            }
            case 10:
                GetRenderingPercentage(in.raw<int>());
                break;
            case 11:
                vSetNightMode(in.byte() & 1);
                break;
            case 12:
                vSetInternational(in.byte() & 1);
                break;
            case 13:
                vSetDisplayCategory(in.byte() & 1, in.raw<U32>());
                break;
            case 14:
                vSetSymbolScale(in.raw<float>());
                break;
            case 15:
                vSetTextScale(in.raw<float>());
                break;
            case 16:
                // The cast lets through numbers that need not match an enumerator, so the setter
                // can meet units it does not know.
                vSetDepthUnit((Jub_Unit)in.raw<int>());
                break;
            case 17:
                vSetSpeedUnit((Jub_Speed_Unit)in.raw<int>());
                break;
            case 18:
                vSetContourLinesInterval(in.raw<double>());
                break;
            case 19:
                vSetDepthShadingColor(in.raw<int>());
                break;
            case 20:
                vSetDepthShadingColorBlue(in.raw<int>());
                break;
            case 21:
                vSetDepthShadingMinRange(in.raw<double>());
                break;
            case 22:
                vSetDepthShadingMaxRange(in.raw<double>());
                break;
            case 23:
                vSetDepthHighlight1Color(in.raw<int>());
                break;
            case 24:
                vSetDepthHighlight2MinRange(in.raw<double>());
                break;
            case 25:
                vSetDepthHighlight3MaxRange(in.raw<double>());
                break;
            case 26:
                vSetDepthHighlight4(in.byte() & 1);
                break;
            case 27:
                vSetVossartSoundingFilterRange(in.raw<double>());
                break;
            case 28:
                vSetVossartRockFilter(in.byte() & 1);
                break;
            case 29:
                vSetContourLinesMinRange(in.raw<double>());
                break;
            case 30:
                vSetContourLinesMaxRange(in.raw<double>());
                break;
            case 31:
                bSetVossartGPSTimeInSec(in.raw<U32>());
                break;
            case 32:
                vSetShallowWaterDepth(in.raw<double>());
                break;
            case 33:
                vSetSafeDepth(in.raw<double>());
                vSetShallowContour(in.raw<double>());
                vSetDeepContour(in.raw<double>());
                // Gives -1 to 254. The three depths above are drawn independently, so they may
                // come in any order or be not-a-number.
                vSetDepthShades((S32)in.byte() - 1);
                break;
            case 34:
                vSetWaterLevelOffset(in.raw<double>());
                break;
            case 35:
                text = in.text(&isNull);
                t = isNull ? nullptr : &text[0];
                s32CheckJubFile(t);
                rGetVersions(t);
                bGetmapInfo(t);
                break;
            case 36:
                text = in.text(&isNull);
                t = isNull ? nullptr : &text[0];
                pGetVossartChartFamily(t);
                pGetVossartChartFamilyGroup(t);
                // strlen walks each returned text, so it must be non-null and terminated even for
                // a null or unknown name, and at most 254 characters long.
                if (strlen(pGetVossartChartVersion(t)) > 254 || strlen(pGetVossartChartPartName(t)) > 254 ||
                    strlen(pGetVossartChartLayerNames(t)) > 254)
                    abort();
                break;
            case 37: {
                // Any 32-bit number, negative ones too; it is not held to the counts, so the
                // lookups must cope with an index outside the lists.
                const S32 index = in.raw<S32>();
                s32GetVossartFeatureCategoryCount();
                s32GetVossartFindNearestCategoryCount();
                u32GetVossartFeatureCategoryMask(index);
                if (strlen(pGetVossartFeatureCategoryName(index)) > 254 ||
                    strlen(pGetVossartFindNearestCategoryName(index)) > 254)
                    abort();
                break;
            }
            case 38:
                text = in.text(&isNull);
                t = isNull ? nullptr : &text[0];
                u32GetVossartFeatureCategoryMaskByName(t);
                u32GetVossartFindNearestCategoryMaskByName(t);
                break;
            default:
                vSetDepthHighlight(in.byte() & 1);
                vSetShallowWaterHighlight(in.byte() & 1);
                vSetSymbolHighlight(in.byte() & 1);
                vSetSoundingHighlight(in.byte() & 1);
                vSetIconSize(in.byte());
                vSetTextSize(in.byte());
                vSetShallowWaterColor(in.raw<int>());
                break;
        }
    }
    // Runs whatever the calls above did, so it may follow a close made by case 3 with nothing
    // opened in between.
    vCloseJubChart();
    return 0;
}
