// Tide and current texts and day series of the station the last proximity search found. Times
// are local (the search's zone shift), now is the last GPS time handed to the engine.
#include <stdio.h>
#include <string.h>

#include <QtCore/QDateTime>

#include "chartengine/capi/jub_quillet_query_state.h"

using namespace JubLib;

namespace {

// Writes tide and current predictions of a station into the caller's records. bGetVossartInfoTide
// and bGetVossartInfoCurrent take an item index of the last search, while the day series use the
// station that search remembered. The first two find local midnight with today(), step a predictor
// on from there and pass each event to the s32Format functions, which append and therefore need a
// cleared buffer. Units, GPS time and zone shift are read from the shared state at each call, so
// changing them changes the next text.
const Int64 kDay = 86400000;

// Appends within the 254 characters a buffer may hold; returns the new length.
int append(char* buffer, const char* text) {
    // The existing length is capped at 254, so room cannot go below zero. With 250 characters
    // present, a text of 10 adds 4 and the result is 254; the terminator then goes to index 254,
    // so a buffer needs at least 255 bytes.
    const size_t have = strnlen(buffer, 254);
    const size_t room = 254 - have;
    const size_t add = std::min(room, strlen(text));
    memcpy(buffer + have, text, add);
    buffer[have + add] = 0;
    return (int)(have + add);
}

// Applies the shift of the last search before formatting: -18000 seconds turns 17:30 into 12:30.
QByteArray localTime(JubDateTime time, const char* pattern) {
    return time.toQDateTime()
        .addSecs(JubCapiQuery().m_s32TimeZoneShiftinSeconds)
        .toString(pattern)
        .toLatin1();
}

// The leading space separates the value from the time before it, so 1.5 metres read " 1.50m". Any
// unit other than metres or fathoms falls back to feet.
std::string heightText(JubHeight height) {
    char text[64];
    switch (JubCapi().m_eDepthUnit) {
        case Jub_Meter:
            snprintf(text, sizeof text, " %.2fm", height.Meters());
            break;
        case Jub_Fathom:
            snprintf(text, sizeof text, " %.2ffa", height.Fathoms());
            break;
        default:
            snprintf(text, sizeof text, " %.2fft", height.Feet());
            break;
    }
    return text;
}

// Predictions come in knots and are converted only for display: 10 knots read " 11.5mph", "
// 18.5kph" or " 10.0kts".
std::string speedText(float knots) {
    char text[64];
    switch (JubCapi().m_eSpeedUnit) {
        case Jub_MilesPerHour:
            snprintf(text, sizeof text, " %.1fmph", knots * 1.15);
            break;
        case Jub_KilometersPerHour:
            snprintf(text, sizeof text, " %.1fkph", knots * 1.852);
            break;
        default:
            snprintf(text, sizeof text, " %.1fkts", (double)knots);
            break;
    }
    return text;
}

std::string directionText(UInt16 direction) {
    char text[32];
    snprintf(text, sizeof text, " %d T", (int)direction);
    return text;
}

// Gives the instant of local midnight, not of UTC midnight. At 01:00 UTC with a shift of -5 hours,
// the local clock shows 20:00, so 20 hours are taken off and the result is 05:00 UTC of the day
// before. The shift is widened to 64 bits before it is multiplied.
Int64 today() {
    const Int64 now = JubCapi().m_s64GpsTimeInMSec;
    const Int64 shift = (Int64)JubCapiQuery().m_s32TimeZoneShiftinSeconds * 1000;
    return now - ((now + shift) % kDay);
}

// Has to run before a formatter fills the record, since formatters append to whatever cTemp holds.
void clearInfo(VOSSARTINFO* info) {
    memset(info->cTemp, 0, sizeof info->cTemp);
    info->s32InfoLength = 0;
}

// Separates two kinds of null. answered is true when the index is out of range or the item has
// another type, and callers then report success with a count of zero; when it is false, a null
// means the matching station could not be obtained, and they report failure.
JubTideStationPtr itemStation(U32 index, JubFeatureTypes type, bool* answered) {
    const JubQueryItemsPtr& result = JubCapiQuery().m_QueryResult;
    *answered = !result || index >= result->size() || (*result)[index].featureType != type;
    if (*answered) return JubTideStationPtr();
    return JubItemStation((*result)[index], nullptr);
}

void currentEntry(const JubTideCurrentPrediction& p, const JubTideCurrentPredictorPtr& predictor,
                  VOSSARTINFO* slack, VOSSARTINFO* ebbFlood, U32* count) {
    // Slack times collect in a single record, so it is not cleared here; the caller clears it once
    // before the first prediction.
    if (p.IsSlack()) slack->s32InfoLength = s32FormatCurrentSlack(slack->cTemp, p.GetDateTime());
    for (bool ebb : {true, false}) {
        if (ebb ? !p.IsEbb() : !p.IsFlood()) continue;
        // The caller's array is filled with six entries at most, and count is also the index of
        // the next free one.
        if (*count >= 6) return;
        VOSSARTINFO* record = &ebbFlood[*count];
        clearInfo(record);
        record->s32InfoLength = s32FormatCurrentEbbFlood(record->cTemp, p.GetDateTime(), p.GetKnots(),
                                                         predictor->GetDirection(p), ebb);
        (*count)++;
    }
}

// The current station for a day series: read again from its own chart file with its predictions
// ready for the day from start, or kept as it is when the set no longer holds that file at the
// recorded place. Null (logged) without a station or a record to write to.
JubTideStationPtr dayStation(JubDateTime start, const void* records) {
    JubCapiQueryState& q = JubCapiQuery();
    // Callers pass null records when their size pointer is missing, so this one test covers both
    // pointers.
    if (!q.currentTideStation || !records) {
        printf("invalid tide station pointer\n");
        return JubTideStationPtr();
    }
    const JubFileWithBackgroundPtr& set = JubCapi().m_pJubFileWithBackground;
    const int index = q.m_s32CurrentTideStationFileIndex;
    if (!set || index < 0 || index >= set->fileCount()) return q.currentTideStation;
    const JubFilePtr file = set->file(index);
    // The position alone proves nothing once the set has changed, so the file there must be the
    // very one the search recorded.
    if (file != q.m_currentTideStationFile.toStrongRef()) return q.currentTideStation;
    // The station read here replaces the remembered one, so later calls see it too. An index out
    // of range keeps the old station.
    if (q.m_s32CurrentTideStationIndex >= 0 && q.m_s32CurrentTideStationIndex < file->GetTideStationCount())
        q.currentTideStation =
            file->GetTideStation(q.m_s32CurrentTideStationIndex, start, JubTimeSpan(0), JubTimeSpan(kDay));
    return q.currentTideStation;
}

}  // namespace

// Appends to pcTemp and returns the length of the whole buffer text, such as "Now: 02:05 PM
// 1.50m". A null buffer gives 0.
int s32FormatTidenow(char* pcTemp, JubDateTime tideTime, JubHeight tideHeight) {
    if (!pcTemp) return 0;
    append(pcTemp, "Now: ");
    append(pcTemp, localTime(tideTime, "hh:mm AP").constData());
    const int length = append(pcTemp, heightText(tideHeight).c_str());
    printf("tide now %s,  %d\n", pcTemp, length);
    printf("tide now %s,\n", tideTime.toQDateTime().toString("hh:mm AP").toLatin1().constData());
    printf("tide shift %s,\n", localTime(tideTime, "hh:mm AP").constData());
    return length;
}

// The caller decides between low and high; a height alone does not tell.
int s32FormatTideExtreme(char* pcTemp, JubDateTime tideTime, JubHeight tideHeight, BOOLEAN bLow) {
    if (!pcTemp) return 0;
    append(pcTemp, bLow ? "Low Tide: " : "High Tide: ");
    append(pcTemp, localTime(tideTime, "hh:mm AP").constData());
    const int length = append(pcTemp, heightText(tideHeight).c_str());
    printf("tide extreme %s,  %d\n", pcTemp, length);
    return length;
}

int s32FormatCurrentnow(char* pcTemp, JubDateTime tideTime, float fSpeed, UInt16 u16Direction) {
    if (!pcTemp) return 0;
    append(pcTemp, "Now: ");
    append(pcTemp, localTime(tideTime, "hh:mm AP").constData());
    append(pcTemp, speedText(fSpeed).c_str());
    // The last append returns the total length, so the earlier results can be ignored.
    const int length = append(pcTemp, directionText(u16Direction).c_str());
    printf("current now %s,  %d, real speed %f\n", pcTemp, length, (double)fSpeed);
    return length;
}

int s32FormatCurrentEbbFlood(char* pcTemp, JubDateTime tideTime, float fSpeed, UInt16 u16Direction,
                             BOOLEAN bEbb) {
    if (!pcTemp) return 0;
    append(pcTemp, bEbb ? "Ebb Max: " : "Flood Max: ");
    append(pcTemp, localTime(tideTime, "hh:mm AP").constData());
    append(pcTemp, speedText(fSpeed).c_str());
    const int length = append(pcTemp, directionText(u16Direction).c_str());
    printf("current ebb flood  %s,  %d\n", pcTemp, length);
    return length;
}

int s32FormatCurrentSlack(char* pcTemp, JubDateTime tideTime) {
    if (!pcTemp) return 0;
    // Only an empty buffer gets the title, so repeated calls build one line: "Slack: " is followed
    // by " 03:10 AM" and then " 09:25 AM".
    if (pcTemp[0] == 0) append(pcTemp, "Slack: ");
    const int length = append(pcTemp, localTime(tideTime, " hh:mm AP").constData());
    printf("current slack %s,  %d\n", pcTemp, length);
    return length;
}

extern "C" {

// After a search without a station the type is -1, so bTide becomes false and the result is 0. A
// combined tide and current station counts as tide.
BOOLEAN bFindTideStation(BOOLEAN* bTide) {
    return JubCapiGuarded<BOOLEAN>("bFindTideStation", 0, [&]() -> BOOLEAN {
        const JubCapiQueryState& q = JubCapiQuery();
        if (bTide)
            *bTide = q.eTideStationType == JubFeatureTypes_TideStation ||
                     q.eTideStationType == JubFeatureTypes_TideCurrentStation;
        return q.currentTideStation ? 1 : 0;
    });
}

BOOLEAN bGetVossartInfoTide(U32 u32Index, VOSSARTINFO* tideinfoNow, VOSSARTINFO* tideinfoHighLow,
                            U32* pu32InfoNum) {
    // Reset ahead of the guarded part, so that a missing argument or an early exception does not
    // leave the numbers of a previous call.
    if (pu32InfoNum) *pu32InfoNum = 0;
    if (tideinfoNow) tideinfoNow->s32InfoLength = 0;
    return JubCapiGuarded<BOOLEAN>("bGetVossartInfoTide", 0, [&]() -> BOOLEAN {
        if (!tideinfoNow || !tideinfoHighLow || !pu32InfoNum) return 0;
        bool answered = false;
        const JubTideStationPtr station = itemStation(u32Index, JubFeatureTypes_TideStation, &answered);
        if (answered) return 1;
        const JubDateTime now(JubCapi().m_s64GpsTimeInMSec);
        printf("current tide time %s \n", now.toString().toLatin1().constData());
        if (!station) return 0;
        clearInfo(tideinfoNow);
        JubHeight delta, high, low;
        JubDateTime timeDelta;
        // The current height is also needed further down, to classify a last extreme that has no
        // successor.
        const JubHeight heightNow = station->GetTidePredictionValues(now, delta, timeDelta, high, low);
        tideinfoNow->s32InfoLength = s32FormatTidenow(tideinfoNow->cTemp, now, heightNow);
        const JubDateTime day(today());
        printf("JubTimeToday tide time %s \n", day.toString().toLatin1().constData());
        const JubTideExtremesPredictorPtr predictor = station->TideExtremesPredictor();
        if (!predictor) {
            printf("no valid tide extreme predictor\n");
            return 0;
        }
        // The predictor keeps its place: GetFirstAfter sets it and each GetNext moves on from
        // there, so the order of these calls matters.
        JubTideExtremesPrediction e = predictor->GetFirstAfter(day);
        // The first extreme must fall within 24 hours of local midnight. The "Now" text is already
        // written and stays in its record when this fails.
        if (!e.IsValid() || e.GetDateTime().msecSinceEpoch() - day.msecSinceEpoch() >= kDay) {
            printf("no valid extreme tide for now\n");
            return 0;
        }
        JubTideExtremesPrediction n = predictor->GetNext();
        const auto write = [&](int k) {
            // An extreme is low when the one after it is higher: 0.40 m followed by 2.10 m is a
            // low tide. Without a valid next one it is compared with the height now.
            const bool low = n.IsValid() ? e.GetHeight().Meters() < n.GetHeight().Meters()
                                         : e.GetHeight().Meters() < heightNow.Meters();
            clearInfo(&tideinfoHighLow[k]);
            tideinfoHighLow[k].s32InfoLength =
                s32FormatTideExtreme(tideinfoHighLow[k].cTemp, e.GetDateTime(), e.GetHeight(), low);
            (*pu32InfoNum)++;
        };
        write(0);
        // Together with the entry already written this makes up to six, so tideinfoHighLow needs
        // room for six records.
        for (int k = 1; k <= 5; k++) {
            if (!n.IsValid() || std::llabs(n.GetDateTime().msecSinceEpoch() - day.msecSinceEpoch()) > kDay)
                break;
            // e and n move on before write(), which captures both by reference and compares e with
            // its successor.
            e = n;
            n = predictor->GetNext();
            write(k);
        }
        // A single extreme is still written and counted, but the result is then 0.
        return *pu32InfoNum >= 2 ? 1 : 0;
    });
}

// pu32InfoNum counts ebb and flood records only; slack times show in the length of their own
// record. The result can therefore be 1 with a count of 0.
BOOLEAN bGetVossartInfoCurrent(U32 u32Index, VOSSARTINFO* currentinfoNow, VOSSARTINFO* currentinfoSlack,
                               VOSSARTINFO* currentinfoEbbFlood, U32* pu32InfoNum) {
    if (pu32InfoNum) *pu32InfoNum = 0;
    if (currentinfoNow) currentinfoNow->s32InfoLength = 0;
    if (currentinfoSlack) currentinfoSlack->s32InfoLength = 0;
    return JubCapiGuarded<BOOLEAN>("bGetVossartInfoCurrent", 0, [&]() -> BOOLEAN {
        if (!currentinfoNow || !currentinfoSlack || !currentinfoEbbFlood || !pu32InfoNum) return 0;
        bool answered = false;
        const JubTideStationPtr station = itemStation(u32Index, JubFeatureTypes_CurrentStation, &answered);
        if (answered) return 1;
        const JubDateTime now(JubCapi().m_s64GpsTimeInMSec);
        printf("current current time %s \n", now.toString().toLatin1().constData());
        if (!station) return 0;
        float knots = 0, knotsHigh = 0;
        UInt16 direction = 0;
        station->GetCurrentPredictionValues(now, knots, knotsHigh, direction);
        clearInfo(currentinfoNow);
        // Written before the predictor is asked for, so the present speed remains available when
        // the function returns 0 below.
        currentinfoNow->s32InfoLength = s32FormatCurrentnow(currentinfoNow->cTemp, now, knots, direction);
        const JubTideCurrentPredictorPtr predictor = station->TideCurrentPredictor();
        if (!predictor) {
            printf("no valid current predictor\n");
            return 0;
        }
        const Int64 day = today();
        JubTideCurrentPrediction p = predictor->GetFirstAfter(JubDateTime(day));
        if (!p.IsValid() || p.GetDateTime().msecSinceEpoch() - day >= kDay) {
            printf("no valid currentor now\n");
            return 0;
        }
        clearInfo(currentinfoSlack);
        currentEntry(p, predictor, currentinfoSlack, currentinfoEbbFlood, pu32InfoNum);
        // Five further predictions at most, slack ones included, so a day with many slacks yields
        // fewer ebb and flood records.
        for (int k = 0; k < 5; k++) {
            p = predictor->GetNext();
            const Int64 d = p.GetDateTime().msecSinceEpoch() - day;
            // Stops at the first prediction that is invalid or a full day or more away from local
            // midnight.
            if (!p.IsValid() || !(d > -kDay && d < kDay)) break;
            currentEntry(p, predictor, currentinfoSlack, currentinfoEbbFlood, pu32InfoNum);
        }
        return 1;
    });
}

BOOLEAN bGetVossartTideInfo(int s32StartDateTime, int, VOSSARTTIDE* tides, int* ps32TideSize) {
    if (ps32TideSize) *ps32TideSize = 0;
    return JubCapiGuarded<BOOLEAN>("bGetVossartTideInfo", 0, [&]() -> BOOLEAN {
        // Widened before multiplying, because a start such as 1700000000 seconds times 1000 does
        // not fit in 32 bits. The start is used as given, without the zone shift.
        const JubDateTime start((Int64)s32StartDateTime * 1000);
        const JubTideStationPtr station = dayStation(start, ps32TideSize ? tides : nullptr);
        if (!station) return 0;
        // One value per 360000 ms, which is 6 minutes, so a day spans 240 steps.
        const std::vector<JubHeight> heights =
            station->GetTidePredictionRange(start, start + kDay, JubTimeSpan(360000));
        // JUB_DAY_SERIES_MAX bounds what is written to the caller's array. Heights go out in
        // metres, whatever depth unit is set for the texts.
        for (size_t i = 0; i < heights.size() && i < JUB_DAY_SERIES_MAX; i++) {
            tides[i].fTideHight = (float)heights[i].Meters();
            (*ps32TideSize)++;
            printf("bGetVossartTideInfo tide time %s , height %f\n",
                   (start + (Int64)i * 360000).toString().toLatin1().constData(), heights[i].Meters());
        }
        return 1;
    });
}

BOOLEAN bGetVossartCurrentInfo(int s32StartDateTime, int, VOSSARTCURRENT* currents, int* ps32CurrentSize) {
    if (ps32CurrentSize) *ps32CurrentSize = 0;
    return JubCapiGuarded<BOOLEAN>("bGetVossartCurrentInfo", 0, [&]() -> BOOLEAN {
        const JubDateTime start((Int64)s32StartDateTime * 1000);
        const JubTideStationPtr station = dayStation(start, ps32CurrentSize ? currents : nullptr);
        if (!station) return 0;
        std::vector<UInt16> directions;
        const std::vector<float> knots =
            station->GetCurrentPredictionRange(start, start + kDay, JubTimeSpan(360000), directions);
        // Speeds and directions arrive in separate vectors, so the loop ends with the shorter one.
        // Speeds stay in knots, whatever speed unit the texts use.
        for (size_t i = 0; i < knots.size() && i < directions.size() && i < JUB_DAY_SERIES_MAX; i++) {
            currents[i].fCurrentSpeed = knots[i];
            currents[i].fCurrentDirection = (float)directions[i];
            (*ps32CurrentSize)++;
            printf("bGetVossartCurrentInfo current time %s , speed %f, direction %d\n",
                   (start + (Int64)i * 360000).toString().toLatin1().constData(), (double)knots[i],
                   (int)directions[i]);
        }
        // A station with no predictions in the range also returns 1, with a size of 0.
        return 1;
    });
}

}  // extern "C"
