#pragma once
// What the last proximity search left for the getters and the tide texts, beside the engine state
// (JubCapi). Guarded by JubCapiLock() like it.

#include <array>
#include <vector>

#include "chartengine/capi/jub_quillet_state.h"
#include "chartengine/files/jub_tide_station.h"
#include "chartengine/query/jub_datetime.h"
#include "chartengine/query/jub_query.h"

constexpr int JubQueryIconCount = 256;

struct JubCapiQueryState {
    JubLib::JubQueryItemsPtr m_QueryResult;
    std::array<ICON, JubQueryIconCount> m_QueryIcons{};
    std::array<std::vector<uint32_t>, JubQueryIconCount> m_QueryIconPixels;
    int m_QueryIconIndex = 0;
    std::vector<int> m_itemIcon;  // record of each item, -1 before its first pGetIcon
    int m_s32TimeZoneShiftinSeconds = 0;
    JubLib::JubTideStationPtr currentTideStation;
    int eTideStationType = -1;
    int m_s32CurrentTideStationFileIndex = -1;
    QWeakPointer<JubLib::JubFile> m_currentTideStationFile;  // the file at that index when found
    int m_s32CurrentTideStationIndex = -1;
};

JubCapiQueryState& JubCapiQuery();

// The item's icon as the C side draws it: 32-bit pixels bottom row first, red and blue swapped.
std::vector<uint32_t> JubIconPixels(const QImage& icon);

// The station of a station item from the item's own chart file; null when the file has left the
// set or holds no such station. fileIndex gets the file's place in the set.
JubLib::JubTideStationPtr JubItemStation(const JubLib::JubQueryItem& item, int* fileIndex);

// The text builders: append to pcTemp (at most 254 characters in all), return its length.
int s32FormatTidenow(char* pcTemp, JubLib::JubDateTime tideTime, JubLib::JubHeight tideHeight);
int s32FormatTideExtreme(char* pcTemp, JubLib::JubDateTime tideTime, JubLib::JubHeight tideHeight,
                         BOOLEAN bLow);
int s32FormatCurrentnow(char* pcTemp, JubLib::JubDateTime tideTime, float fSpeed,
                        JubLib::UInt16 u16Direction);
int s32FormatCurrentEbbFlood(char* pcTemp, JubLib::JubDateTime tideTime, float fSpeed,
                             JubLib::UInt16 u16Direction, BOOLEAN bEbb);
int s32FormatCurrentSlack(char* pcTemp, JubLib::JubDateTime tideTime);
