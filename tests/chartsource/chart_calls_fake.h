/*
 * Stands in for two tables of function pointers, so that chart code can run without drawing a real
 * chart. A test creates a Use, which clears the record and installs both tables, sets the answer
 * fields, runs the code and reads calls or named(). Functions in e serve the engine table and
 * those in l the lake table, and both append to the same record, so the order between the two is
 * kept. The variables are shared by the whole program, and Use resets none of them but calls, so a
 * changed answer lasts until a test sets it back.
 */
#pragma once
// A recording double of the chart engine's C interface and of the lake-chart library: each call
// is kept as a line "name(arguments)"; the answers come from the fields below.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chartsource/u_chart_generic_calls.h"
#include "runtime/h_database.h"

namespace chart_fake {

inline std::vector<std::string> calls;
inline S32 percentage = 90;
inline BOOLEAN searchResult = TRUE;
inline BOOLEAN seriesResult = FALSE;
// The lake library: the image a render leaves and its palette.
inline std::vector<U8> image;
// ClGetChartPalette gives out this object's address, so changes made through that pointer stay
// here.
inline ClPalette palette;
inline ClError renderResult = clError_Success;
inline bool createFails = false;
inline int metric = 1;
// A copy taken at the latest ClRenderChart, readable after the caller's own struct is gone.
inline ClRenderChartParams lastParams;
// Only its address matters: each successful ClCreateInstance returns the same handle.
inline ClChartInstance instance;
inline std::string cardName = "Lakes North";
inline std::string root;  // paths under it are recorded without it

// Cast to int so that the record shows a number, 1 or 0, whatever type BOOLEAN is.
inline std::string arg(BOOLEAN v) { return std::to_string((int)v); }
inline std::string arg(int v) { return std::to_string(v); }
inline std::string arg(double v) {
    char b[32];
    // Six significant digits are kept, so 47.1234567 is recorded as 47.1235 and expected lines
    // must be written that way.
    snprintf(b, sizeof b, "%g", v);
    return b;
}
inline std::string path(const char* p) {
    std::string s = p ? p : "";
    // The prefix is cut as plain text: with root /tmp/a, the path /tmp/a/x.jub is recorded as
    // /x.jub. A null path becomes an empty one.
    if (!root.empty() && s.rfind(root, 0) == 0) s = s.substr(root.size());
    return s;
}
inline void rec(const std::string& line) { calls.push_back(line); }

// Makes one recording function per entry of the setter list. The table below is filled from the
// same list, so a new setter needs no change here as long as arg() accepts its type.
#define CHART_FAKE_SETTER(name, type) \
    inline void name(type v) { rec(std::string(#name "(") + arg(v) + ")"); }
namespace e {
U_CHART_GENERIC_ENGINE_SETTERS(CHART_FAKE_SETTER)
inline void vInitQt() { rec("vInitQt()"); }
inline void vInitJubChart() { rec("vInitJubChart()"); }
inline void vAddMapFilePath(char* p) { rec("vAddMapFilePath(" + path(p) + ")"); }
inline void vUpdateJubChartSource() { rec("vUpdateJubChartSource()"); }
inline void vCloseJubChart() { rec("vCloseJubChart()"); }
// This call and rGetVersions go to the real engine and leave no record, so their answers depend on
// the file given.
inline int s32CheckJubFile(char* p) { return U_CHART_GENERIC_rRealEngine().s32CheckJubFile(p); }
inline JubMapDataInfo rGetVersions(char* p) { return U_CHART_GENERIC_rRealEngine().rGetVersions(p); }
inline void SetViewSize(int w, int h) { rec("SetViewSize(" + arg(w) + "," + arg(h) + ")"); }
inline void SetViewPosition(double a, double b) { rec("SetViewPosition(" + arg(a) + "," + arg(b) + ")"); }
inline void vSetJubViews() { rec("vSetJubViews()"); }
// The pixel buffer is left untouched; only the size and the last argument are recorded.
inline int vRenderJubChart(int w, int h, unsigned char*, int v) {
    rec("vRenderJubChart(" + arg(w) + "," + arg(h) + "," + arg(v) + ")");
    return 0;
}
inline S32 GetRenderingPercentage(int v) {
    rec("GetRenderingPercentage(" + arg(v) + ")");
    return percentage;
}
inline BOOLEAN bSetVossartGPSTimeInSec(U32 t) {
    rec("bSetVossartGPSTimeInSec(" + std::to_string(t) + ")");
    return TRUE;
}
inline BOOLEAN bProximitySearch(double lat, double lon, double r, double s, int shift) {
    rec("bProximitySearch(" + arg(lat) + "," + arg(lon) + "," + arg(r) + "," + arg(s) + "," + arg(shift) + ")");
    return searchResult;
}
// Fixed at 3 whatever searchResult says, and not recorded.
inline U32 u32GetQueryResultCount() { return 3; }
inline BOOLEAN bFindTideStation(BOOLEAN* t) {
    *t = TRUE;
    return TRUE;
}
inline ICON* pGetVossartInfoAtIndex(U32 i, U32* n, double*, double*) {
    *n = i + 1;
    return nullptr;
}
// Builds texts such as "name 2" with length 6, the terminator not counted. The getters below share
// one static buffer, so a caller must copy a text before asking for the next.
inline char* text(const char* what, U32 i, U32* len) {
    static char b[64];
    snprintf(b, sizeof b, "%s %u", what, (unsigned)i);
    *len = (U32)strlen(b);
    return b;
}
inline char* bGetVossartInfoAttrib(U32 i, U32, U32* len) { return text("attrib", i, len); }
inline char* bGetVossartInfoName(U32 i, U32* len) { return text("name", i, len); }
inline char* bGetVossartInfoFeatureType(U32 i, U32* len) { return text("type", i, len); }
inline char* bGetVossartInfoDescription(U32 i, U32* len) { return text("description", i, len); }
inline char* bGetVossartInfoCredit(U32 i, U32* len) { return text("credit", i, len); }
inline BOOLEAN bGetVossartInfoCurrent(U32, VOSSARTINFO*, VOSSARTINFO*, VOSSARTINFO*, U32* n) {
    *n = 2;
    return TRUE;
}
inline BOOLEAN bGetVossartInfoTide(U32, VOSSARTINFO*, VOSSARTINFO*, U32* n) {
    *n = 1;
    return TRUE;
}
// Reports no entries even when seriesResult is TRUE.
inline BOOLEAN bGetVossartTideInfo(int a, int b, VOSSARTTIDE*, int* n) {
    rec("bGetVossartTideInfo(" + arg(a) + "," + arg(b) + ")");
    *n = 0;
    return seriesResult;
}
inline BOOLEAN bGetVossartCurrentInfo(int a, int b, VOSSARTCURRENT* c, int* n) {
    rec("bGetVossartCurrentInfo(" + arg(a) + "," + arg(b) + ")");
    // The speed carries the arguments back: a = 3 and b = 10 give 7. It is written whatever
    // seriesResult is, so c needs room for one entry.
    c[0].fCurrentSpeed = (float)(b - a);
    *n = 1;
    return seriesResult;
}
}  // namespace e

namespace l {
inline ClInstanceHandle ClCreateInstance(const char* p) {
    rec("ClCreateInstance(" + path(p) + ")");
    // A failed creation is recorded too, before the null handle is returned.
    return createFails ? nullptr : &instance;
}
inline void ClDestroyInstance(ClInstanceHandle) { rec("ClDestroyInstance()"); }
inline int ClGetChartPalette(ClInstanceHandle, ClPalette** p) {
    *p = &palette;
    return 0;
}
inline ClError ClRenderChart(ClInstanceHandle, ClRenderChartParams* p, ClBitmap* b, ClAbortCallback, void*) {
    rec("ClRenderChart(" + arg(b->iWidth) + "," + arg(b->iHeight) + ")");
    lastParams = *p;
    // The library draws the picture before it loads the card's fonts: a font error comes with it.
    const bool drawn = renderResult == clError_Success ||
                       (renderResult >= clError_FontFileIo && renderResult <= clError_FontFileInvalid);
    // One byte per pixel is copied, and only if the sizes agree: a 4 by 2 bitmap needs exactly 8
    // bytes in image. Otherwise the caller's bitmap keeps its contents.
    if (drawn && image.size() == (size_t)b->iWidth * (size_t)b->iHeight)
        memcpy(b->pData, image.data(), image.size());
    return renderResult;
}
// Two fixed steps make the adjustment visible: 3 gives 2 and 3.5 gives 4.
inline double ClAdjustToClosestScale(double s) { return s > 3 ? 4.0 : 2.0; }
inline CL_BOOL ClChartCardName(const char* p, char* name, int size) {
    rec("ClChartCardName(" + path(p) + ")");
    // An empty cardName plays a path without a card name, and the caller's buffer is not written.
    if (cardName.empty()) return 0;
    snprintf(name, (size_t)size + 1, "%s", cardName.c_str());
    return 1;
}
inline int ClSetHeap(void*, unsigned long size) {
    rec("ClSetHeap(" + std::to_string(size) + ")");
    return 1;
}
// Only clears the caller's pointer; ClSetHeap kept nothing that could be released.
inline int ClReleaseHeap(void** p) {
    rec("ClReleaseHeap()");
    *p = nullptr;
    return 1;
}
inline int IsQuarvisMetric() { return metric; }
inline void ClCreatePath(ClInstanceHandle, const char* p) { rec("ClCreatePath(" + path(p) + ")"); }
inline TorvaneRequest* ClQMKPilotInit(double lat, double lon, double scale, int points, int, double spacing, char*,
                                      int*, int*, int*, int*) {
    rec("ClQMKPilotInit(" + arg(lat) + "," + arg(lon) + "," + arg(scale) + "," + arg(points) + "," + arg(spacing) + ")");
    return nullptr;
}
// The object texts an enumeration gives, one per call.
inline std::vector<std::string> objectTexts;
// The one position shared by all enumerations, so they cannot be nested; beginning another starts
// over at the first text.
inline size_t nextText = 0;
inline int ClBeginEnumObjectsText(ClInstanceHandle, int, double lat, double lon, double s1, double s2, void** h) {
    rec("ClBeginEnumObjectsText(" + arg(lat) + "," + arg(lon) + "," + arg(s1) + "," + arg(s2) + ")");
    nextText = 0;
    *h = &nextText;
    return 1;
}
inline int ClEnumNextObjectText(void*, char* buffer, int length) {
    // At the end the buffer is left as it was, and the 0 returned tells the caller to stop.
    if (nextText >= objectTexts.size()) return 0;
    snprintf(buffer, (size_t)length, "%s", objectTexts[nextText++].c_str());
    return 1;
}
inline void ClEndEnumObjectsText(void*) { rec("ClEndEnumObjectsText()"); }
}  // namespace l

#define CHART_FAKE_INIT1(name, type) &e::name,
#define CHART_FAKE_INIT(name) &e::name,
#define CHART_FAKE_LAKE_INIT(name) &l::name,
// Filled by position, setters first and then the others, so this order must match the table's
// fields. A listed name without a function in e does not compile.
inline const U_CHART_GENERIC_ENGINE_CALLS kEngine = {
    U_CHART_GENERIC_ENGINE_SETTERS(CHART_FAKE_INIT1) U_CHART_GENERIC_ENGINE_OTHERS(CHART_FAKE_INIT)};
inline const U_CHART_GENERIC_LAKE_CALLS kLake = {U_CHART_GENERIC_LAKE_CALLS_LIST(CHART_FAKE_LAKE_INIT)};

namespace keys {
// The array reference takes exactly four characters and the terminator, so a key of another length
// does not compile. These values go into the database itself, and Use does not take them back.
inline void putU32(const char (&k)[5], U32 v) {
    H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL);
}
inline void putS32(const char (&k)[5], S32 v) {
    H_DATABASE_bUpdateValueS32(FCC(k), v, P_NORMAL);
}
inline void putBool(const char (&k)[5], bool v) {
    H_DATABASE_bUpdateValueBoolean(FCC(k), v ? TRUE : FALSE, P_NORMAL);
}
inline void putFloat(const char (&k)[5], float v) {
    H_DATABASE_bUpdateValueFloat(FCC(k), v, P_NORMAL);
}
}  // namespace keys

// Puts the doubles in place for the life of the object.
struct Use {
    Use() {
        calls.clear();
        U_CHART_GENERIC_vUseEngineCalls(&kEngine);
        U_CHART_GENERIC_vUseLakeCalls(&kLake);
    }
    // Hands over null and not the tables that were there before, so two Use objects must not
    // overlap: the first to end would remove the doubles from under the other.
    ~Use() {
        U_CHART_GENERIC_vUseEngineCalls(nullptr);
        U_CHART_GENERIC_vUseLakeCalls(nullptr);
    }
};

// The recorded lines whose name starts with prefix.
inline std::vector<std::string> named(const std::string& prefix) {
    // Matching is by prefix, so "ClCreate" finds both ClCreateInstance and ClCreatePath; include
    // the bracket, as in "SetViewSize(", to get a single function.
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

}  // namespace chart_fake
