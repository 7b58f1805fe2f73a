// The proximity search of the C interface and the getters of its items.
#include <stdio.h>
#include <string.h>

#include <QtGui/QImage>
#include <cmath>

#include "chartengine/capi/jub_quillet_query_state.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/tiles/web_mercator.h"

using namespace JubLib;

// Runs a proximity search and keeps its answer in one process-wide state, which the getters then
// read by item index. bProximitySearch drops the old answer, queries the chart set and remembers
// one station for the tide and current functions; texts and icon records are made only when a
// getter asks for them. The entry points work inside JubCapiGuarded, so an exception ends as a
// failure value. Results are pointers into static storage: a text lasts until the same getter is
// called again, an icon's pixels until the next search.
JubCapiQueryState& JubCapiQuery() {
    static JubCapiQueryState state;
    return state;
}

// Gives the rows bottom first, with red and blue swapped. Pixel 0xFF112233 keeps alpha and green
// as 0xFF002200, then 0x11 goes to the low byte and 0x33 up by 16 bits, which makes 0xFF332211.
std::vector<uint32_t> JubIconPixels(const QImage& icon) {
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width(), h = argb.height();
    std::vector<uint32_t> out((size_t)w * (size_t)h);
    for (int row = 0; row < h; row++) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(h - 1 - row));
        for (int x = 0; x < w; x++) {
            const uint32_t p = line[x];
            out[(size_t)row * w + x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        }
    }
    return out;
}

// The item holds its file weakly, so a file that has been destroyed gives null, as does one no
// longer in the open set. fileIndex is written only after the file is found and the object index
// fits it, so callers preset it.
JubTideStationPtr JubItemStation(const JubQueryItem& item, int* fileIndex) {
    const JubFileWithBackgroundPtr& set = JubCapi().m_pJubFileWithBackground;
    const JubFilePtr file = item.file.toStrongRef();
    if (!set || !file || item.objectIndex < 0) return JubTideStationPtr();
    for (int i = 0; i < set->fileCount(); i++) {
        if (set->file(i) != file) continue;
        if (item.objectIndex >= file->GetTideStationCount()) return JubTideStationPtr();
        if (fileIndex) *fileIndex = i;
        return file->GetTideStation(item.objectIndex);
    }
    return JubTideStationPtr();
}

namespace {

bool isStation(const JubQueryItem& item) {
    return item.featureType == JubFeatureTypes_TideStation ||
           item.featureType == JubFeatureTypes_CurrentStation ||
           item.featureType == JubFeatureTypes_TideCurrentStation;
}

// The pointer leads into the result vector and is good only until the next search. With ten items,
// 0 to 9 answer and 10 gives null.
const JubQueryItem* itemAt(U32 index) {
    const JubQueryItemsPtr& result = JubCapiQuery().m_QueryResult;
    if (!result || index >= result->size()) return nullptr;
    return &(*result)[index];
}

// Icon records are blanked in place, so an ICON pointer a caller still holds then shows zero size
// and a null bitmap. The time zone shift is left alone.
void clearAnswer() {
    JubCapiQueryState& q = JubCapiQuery();
    if (q.m_QueryResult) q.m_QueryResult->clear();
    q.m_QueryIconIndex = 0;
    q.m_itemIcon.clear();
    for (int i = 0; i < JubQueryIconCount; i++) {
        q.m_QueryIcons[i].nWidth = q.m_QueryIcons[i].nHeight = 0;
        q.m_QueryIcons[i].pBitmap = nullptr;
        q.m_QueryIcons[i].u32BitmapBytes = 0;
        q.m_QueryIcons[i].eCompression = ICON_PNG_IMAGE32;
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<uint32_t>().swap(q.m_QueryIconPixels[i]);
    }
    q.currentTideStation.reset();
    q.eTideStationType = -1;
    q.m_s32CurrentTideStationFileIndex = -1;
    q.m_currentTideStationFile.clear();
    q.m_s32CurrentTideStationIndex = -1;
}

// Title then value, the value cut so that the whole stays within 254 characters.
char* compose(char* buffer, U32* length, const QString& title, const QString& value) {
    // Latin-1 takes one byte per character, so these byte counts are character counts: "Name: "
    // uses 6 and leaves 248 for the value.
    QByteArray text = title.toLatin1().left(254);
    text += value.toLatin1().left(254 - text.size());
    JubCapiText(buffer, text);
    if (length) *length = (U32)strlen(buffer);
    return buffer;
}

// Getters call this before their guarded part, so an early return or an exception hands back an
// empty, terminated text.
char* empty(char* buffer, U32* length) {
    memset(buffer, 0, 256);
    if (length) *length = 0;
    return buffer;
}

// Records are assigned on first request. m_itemIcon maps an item to its record, -1 meaning none
// yet: if item 7 is asked for first it gets record 0, and asking again returns that record without
// a new conversion. Null means a bad index, no usable icon, or no record left.
ICON* iconOf(U32 index) {
    JubCapiQueryState& q = JubCapiQuery();
    const JubQueryItem* item = itemAt(index);
    if (!item || !item->icon || item->icon->width() < 1 || item->icon->height() < 1) return nullptr;
    if (q.m_itemIcon.size() < q.m_QueryResult->size()) q.m_itemIcon.resize(q.m_QueryResult->size(), -1);
    int& record = q.m_itemIcon[index];
    if (record < 0) {
        if (q.m_QueryIconIndex >= JubQueryIconCount) return nullptr;
        record = q.m_QueryIconIndex++;
        ICON& icon = q.m_QueryIcons[record];
        // The pixels are stored in the state before their address is taken, so pBitmap outlives
        // this call. A 16 by 16 icon gives 256 values, 1024 bytes.
        q.m_QueryIconPixels[record] = JubIconPixels(*item->icon);
        icon.nWidth = item->icon->width();
        icon.nHeight = item->icon->height();
        icon.pBitmap = q.m_QueryIconPixels[record].data();
        icon.u32BitmapBytes = (U32)(q.m_QueryIconPixels[record].size() * 4);
        icon.eCompression = ICON_PNG_IMAGE32;
    }
    return &q.m_QueryIcons[record];
}

// The query at the view's level, ten nearest, and the last station item's station.
BOOLEAN search(double dLatitude, double dLongitude, double dRadiusInMeter, double dMMPerPixel) {
    JubCapiState& s = JubCapi();
    JubCapiQueryState& q = JubCapiQuery();
    const double f = WebMercator::MetersPerMercatorMeter(dLatitude);
    // Turns ground metres into a fraction of the Web Mercator world's width. With f = 0.5, 1000 m
    // are 2000 Mercator metres, about 0.00005 of the width.
    const double r = dRadiusInMeter / (f * 40075016.68557849);
    const int level = s.m_pJubView->MaxLevel();
    JubLocation at(dLatitude, dLongitude);
    q.m_QueryResult = s.m_pJubFileWithBackground->Query(r, level, at, 0, 10, JubQueryFlags_ChartInfo, 0,
                                                        QSet<int>(), s.m_pRenderAssets);
    printf("bProximitySearch pos %f, %f, radius in meter %f, resolution %f result %zd\n", dLatitude,
           dLongitude, dRadiusInMeter, dMMPerPixel, (size_t)q.m_QueryResult->size());
    if (q.m_QueryResult->empty()) return 0;
    // A later station replaces an earlier one, but one that cannot be resolved is skipped: with
    // stations at items 1 and 4, item 4 wins unless its station is null.
    for (const JubQueryItem& item : *q.m_QueryResult) {
        if (!isStation(item)) continue;
        int fileIndex = -1;
        const JubTideStationPtr station = JubItemStation(item, &fileIndex);
        if (!station) continue;
        q.currentTideStation = station;
        q.eTideStationType = item.featureType;
        q.m_s32CurrentTideStationFileIndex = fileIndex;
        q.m_currentTideStationFile = item.file;
        q.m_s32CurrentTideStationIndex = item.objectIndex;
    }
    return 1;
}

}  // namespace

extern "C" {

BOOLEAN bProximitySearch(double dLatitude, double dLongitude, double dRadiusInMeter, double dMMPerPixel,
                         int s32TimeZoneShiftInSeconds) {
    return JubCapiGuarded<BOOLEAN>("bProximitySearch", 0, [&]() -> BOOLEAN {
        JubCapiState& s = JubCapi();
        JubCapiQueryState& q = JubCapiQuery();
        // Clearing comes before the checks, so a refused search also drops the previous answer.
        // The new shift is stored even then, and the tide texts use it.
        clearAnswer();
        q.m_s32TimeZoneShiftinSeconds = s32TimeZoneShiftInSeconds;
        // A negative or undefined radius has no objects inside it.
        if (!(dRadiusInMeter >= 0) || !std::isfinite(dRadiusInMeter)) {
            printf("bProximitySearch: radius %f refused\n", dRadiusInMeter);
            // The negated comparison also catches NaN, which compares false with everything;
            // infinity needs the isfinite test. A radius of zero is accepted.
            return 0;
        }
        if (!s.m_pJubFileWithBackground || !s.m_pJubView || !s.m_viewOptions || !s.m_pRenderAssets) return 0;
        // Any other value leaves the view's resolution as it was. This has to precede search(),
        // which reads the level from the view.
        if (std::isfinite(dMMPerPixel) && dMMPerPixel > 0) s.m_pJubView->SetMMPerPixel(dMMPerPixel);
        s.m_viewOptions->setTextScaleFactor(1.0);
        s.m_viewOptions->setSymbolScaleFactor(1.0);
        s.m_pRenderAssets->SetViewOptions(s.m_viewOptions);
        // An engine exception (a chart file gone, a broken tile or table) leaves no answer behind.
        try {
            return search(dLatitude, dLongitude, dRadiusInMeter, dMMPerPixel);
        } catch (...) {
            clearAnswer();
            // Rethrown so that JubCapiGuarded logs it and returns 0.
            throw;
        }
    });
}

U32 u32GetQueryResultCount(void) {
    return JubCapiGuarded<U32>("u32GetQueryResultCount", 0, [] {
        const JubQueryItemsPtr& result = JubCapiQuery().m_QueryResult;
        return result ? (U32)result->size() : 0u;
    });
}

ICON* pGetIcon(int s32IconIndex) {
    // Takes an item index, not a record number; -1 becomes 4294967295 and fails the bounds check.
    return JubCapiGuarded<ICON*>("pGetIcon", nullptr, [&] { return iconOf((U32)s32IconIndex); });
}

// The out values are optional and stay untouched for a bad index. They are filled before the icon
// is looked up, so a null return may also mean a valid item without an icon.
ICON* pGetVossartInfoAtIndex(U32 u32Index, U32* u32AttribCnt, double* fLat, double* fLon) {
    return JubCapiGuarded<ICON*>("pGetVossartInfoAtIndex", nullptr, [&]() -> ICON* {
        const JubQueryItem* item = itemAt(u32Index);
        if (!item) return nullptr;
        if (fLat) *fLat = item->latitude;
        if (fLon) *fLon = item->longitude;
        if (u32AttribCnt) *u32AttribCnt = (U32)item->attributes.size();
        printf("bGetVossartInfoAtIndex index %d, lat %f, long %f, attibute count %d\n", (int)u32Index,
               item->latitude, item->longitude, (int)item->attributes.size());
        return iconOf(u32Index);
    });
}

char* bGetVossartInfoAttrib(U32 u32Index, U32 u32AttribIndex, U32* pu32Len) {
    static char buffer[256];
    empty(buffer, pu32Len);
    return JubCapiGuarded<char*>("bGetVossartInfoAttrib", buffer, [&] {
        const JubQueryItem* item = itemAt(u32Index);
        // Station items get an empty text here, whatever their attribute count.
        if (!item || isStation(*item) || u32AttribIndex >= item->attributes.size()) return buffer;
        const JubQueryItemAttribute& a = item->attributes[u32AttribIndex];
        return compose(buffer, pu32Len, a.title.isEmpty() ? QString() : a.title + ": ", a.description);
    });
}

char* bGetVossartInfoFeatureType(U32 u32Index, U32* pu32Len) {
    static char buffer[256];
    empty(buffer, pu32Len);
    return JubCapiGuarded<char*>("bGetVossartInfoFeatureType", buffer, [&] {
        const JubQueryItem* item = itemAt(u32Index);
        if (!item) return buffer;
        // A TideCurrentStation counts as a station in isStation but gets an empty text here.
        if (item->featureType == JubFeatureTypes_TideStation)
            compose(buffer, pu32Len, QString(), "TIDE STATION");
        else if (item->featureType == JubFeatureTypes_CurrentStation)
            compose(buffer, pu32Len, QString(), "CURRENT STATION");
        else
            return buffer;
        printf("FeatureType: %s\n", buffer);
        return buffer;
    });
}

char* bGetVossartInfoName(U32 u32Index, U32* pu32Len) {
    static char buffer[256];
    empty(buffer, pu32Len);
    return JubCapiGuarded<char*>("bGetVossartInfoName", buffer, [&] {
        const JubQueryItem* item = itemAt(u32Index);
        if (!item || item->name.isEmpty()) return buffer;
        printf("name: %s\n", item->name.toLatin1().constData());
        return compose(buffer, pu32Len, isStation(*item) ? "Station ID: " : "Name: ", item->name);
    });
}

char* bGetVossartInfoDescription(U32 u32Index, U32* pu32Len) {
    static char buffer[256];
    empty(buffer, pu32Len);
    return JubCapiGuarded<char*>("bGetVossartInfoDescription", buffer, [&] {
        const JubQueryItem* item = itemAt(u32Index);
        if (!item || item->description.isEmpty()) return buffer;
        printf("description: %s\n", item->description.toLatin1().constData());
        return compose(buffer, pu32Len, "Description: ", item->description);
    });
}

char* bGetVossartInfoCredit(U32 u32Index, U32* pu32Len) {
    static char buffer[256];
    empty(buffer, pu32Len);
    return JubCapiGuarded<char*>("bGetVossartInfoCredit", buffer, [&] {
        const JubQueryItem* item = itemAt(u32Index);
        if (!item || item->dataCredit.isEmpty()) return buffer;
        printf("credit: %s\n", item->dataCredit.toLatin1().constData());
        // Without a title the credit may use all 254 characters.
        return compose(buffer, pu32Len, QString(), item->dataCredit);
    });
}

}  // extern "C"
