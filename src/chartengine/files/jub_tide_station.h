#pragma once
// Tide and current stations of a chart: the station table (block 2305) with the dictionary of
// their texts (2304) and of their prediction series (2306), the reader that turns a station
// number into a station and caches it, and the station's values built on its predictors.
//
// Stations and predictors take no lock: a station's operations move its predictors' cursors, so
// callers serialise all use of one reader and its stations.

#include <QtCore/QCache>
#include <QtCore/QString>
#include <QtCore/QWeakPointer>
#include <vector>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_dictionary.h"
#include "chartengine/files/jub_moon_sun_predictors.h"
#include "chartengine/files/jub_tide_current_predictor.h"
#include "chartengine/files/jub_tide_height_predictors.h"

namespace JubLib {

// One station record as stored (64 bytes, read tolerantly with the first record's StructSize).
struct JubTideStationStruct {
    Int32 StructSize = 0;
    UInt32 IdStrIndex = 0;
    UInt32 NameStrIndex = 0;
    UInt32 ReferenceIdStrIndex = 0;
    double Latitude = qQNaN();
    double Longitude = qQNaN();
    UInt16 Flags = 0;
    UInt16 reserved = 0;
    UInt32 DatumIndex = 0xFFFFFFFF;
    UInt32 IntervalPredictionsIndex = 0xFFFFFFFF;
    UInt32 ExtremePredictionsIndex = 0xFFFFFFFF;
    UInt32 CurrentPredictionsIndex = 0xFFFFFFFF;
    UInt32 MoonEventsIndex = 0xFFFFFFFF;
    UInt32 SunEventsIndex = 0xFFFFFFFF;
    UInt32 padding = 0;

    // The defaults, then `size` bytes over them (64 at most; a longer record's rest is skipped).
    // Throws JubTideCurrentException "Error reading tide station struct." on a short read.
    JubTideStationStruct() = default;
    JubTideStationStruct(QSharedPointer<QIODevice> device, Int64 size);
    // The same from a buffer, false instead of throwing.
    bool Read(QSharedPointer<QIODevice> buffer, Int64 size);
};
static_assert(sizeof(JubTideStationStruct) == 64 && offsetof(JubTideStationStruct, Latitude) == 16 &&
              offsetof(JubTideStationStruct, DatumIndex) == 36 &&
              offsetof(JubTideStationStruct, CurrentPredictionsIndex) == 48 &&
              offsetof(JubTideStationStruct, SunEventsIndex) == 56);

struct JubTideDatum {
    QString name;
    QString description;
    float height = 0;
};

// Never filled by the reader: every station's datum is empty.
class JubTideStationDatum {
public:
    QString m_orthometricDatum;
    std::vector<JubTideDatum> m_datums;
};
typedef QSharedPointer<JubTideStationDatum> JubTideStationDatumPtr;

class JubTideStation;
typedef QSharedPointer<JubTideStation> JubTideStationPtr;

class JubTideStation {
public:
    JubTideStation();
    // A series whose header cannot be read leaves its predictor empty; an unknown encoding
    // throws JubException and no station is made.
    JubTideStation(JubTideStationStruct station, JubDictionaryPtr stringDictionary,
                   JubDictionaryPtr binaryDictionary);
    // The interval and current series prepared for dateTime - before .. dateTime + after.
    JubTideStation(JubTideStationStruct station, JubDictionaryPtr stringDictionary,
                   JubDictionaryPtr binaryDictionary, JubDateTime dateTime, JubTimeSpan before,
                   JubTimeSpan after);

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    QString referenceID() const { return m_referenceID; }
    JubLocation location() const { return m_location; }
    JubTideStationDatumPtr datum() const { return m_datum; }
    JubTideIntervalPredictorPtr TideIntervalPredictor() const { return m_tideIntervalPredictor; }
    JubTideExtremesPredictorPtr TideExtremesPredictor() const { return m_tideExtremesPredictor; }
    JubTideCurrentPredictorPtr TideCurrentPredictor() const { return m_tideCurrentPredictor; }
    JubMoonSunPredictorPtr SunPredictor() const { return m_sunPredictor; }
    JubMoonSunPredictorPtr MoonPredictor() const { return m_moonPredictor; }

    // The height at dateTime: on the curve through the samples of an interval series (a cubic whose
    // slope at each sample its neighbours give), half-cosine between high and low waters;
    // heightDelta and timeDelta get the change and the time still to the next prediction, high and
    // low are widened to the extremes within 12 hours either side. Without a prediction on each
    // side within those 12 hours (or without a height series) the result is the invalid height and
    // heightDelta and timeDelta are left as they are.
    JubHeight GetTidePredictionValues(JubDateTime dateTime, JubHeight& heightDelta, JubDateTime& timeDelta,
                                      JubHeight& high, JubHeight& low);
    // direction: 1 rising, -1 falling, 0 turning: the rate of the tide at dateTime against one
    // daily range (high minus low within 12 hours either side) a day.
    JubHeight GetTideHeightAndDirection(JubDateTime dateTime, int& direction);
    // Knots of the first current prediction after dateTime and its direction (the one before it
    // when that is slack); -1 and direction untouched without a current series.
    float GetCurrentSpeedAndDirection(JubDateTime dateTime, UInt16& direction);
    // knots interpolated at dateTime, knotsHigh the peak within 12 hours either side; returns the
    // next prediction after dateTime, invalid when there is none (outputs then as they were).
    JubTideCurrentPrediction GetCurrentPredictionValues(JubDateTime dateTime, float& knots, float& knotsHigh,
                                                        UInt16& direction);
    // One value per interval from startDate up to endDate, on the same curves, ending early where
    // the series ends; empty for startDate >= endDate, interval <= 0 or no series.
    std::vector<JubHeight> GetTidePredictionRange(JubDateTime startDate, JubDateTime endDate,
                                                  JubTimeSpan interval);
    std::vector<float> GetCurrentPredictionRange(JubDateTime startDate, JubDateTime endDate,
                                                 JubTimeSpan interval, std::vector<UInt16>& directions);

private:
    void build(const JubTideStationStruct& station, JubDictionaryPtr strings, JubDictionaryPtr binary,
               const JubDateTime* dateTime, JubTimeSpan before, JubTimeSpan after);
    // GetTidePredictionValues, with the rate of the tide in millimetres a millisecond.
    JubHeight tideAt(JubDateTime dateTime, JubHeight& heightDelta, JubDateTime& timeDelta, JubHeight& high,
                     JubHeight& low, double* rate);

    QString m_id;
    QString m_name;
    QString m_referenceID;
    JubLocation m_location;
    JubTideStationDatumPtr m_datum;
    JubTideIntervalPredictorPtr m_tideIntervalPredictor;
    JubTideExtremesPredictorPtr m_tideExtremesPredictor;
    JubTideCurrentPredictorPtr m_tideCurrentPredictor;
    JubMoonSunPredictorPtr m_sunPredictor;
    JubMoonSunPredictorPtr m_moonPredictor;
};

class JubTideStationReader;
typedef QSharedPointer<JubTideStationReader> JubTideStationReaderPtr;

class JubTideStationReader : public JubBlockProcessorInterface {
public:
    static constexpr int CacheCapacity = 0x500000;
    // Stations built for a window cover at least this much on either side.
    static constexpr Int64 MinimumWindow = 2419200000LL;

    static JubTideStationReaderPtr Create();

    bool CheckBlockId(JubBlockId id) override { return id == JubBlockId_TideStations; }
    // Loads the table and both dictionaries of the chain from offset. Throws "Error reading tide
    // station struct." for a record that cannot be read whole or a StructSize below 4, and the
    // dictionary errors of the source.
    bool ProcessBlock(JubBlockPtr block, Int64 offset, QSharedPointer<JubFileSource> source) override;

    Int32 Count() const { return m_count; }
    // Throws JubTideCurrentException "Station index out of range.". The cached station whatever
    // window it was built for; a station too big for the cache is returned without being kept.
    JubTideStationPtr ReadTideStation(int index);
    JubTideStationPtr ReadTideStation(int index, JubDateTime dateTime, JubTimeSpan before, JubTimeSpan after);
    int stationMemorySize(JubTideStationPtr station);

    JubTideStationStruct stationStruct(int index) const { return m_stationStructs.at((size_t)index); }

private:
    JubTideStationReader();
    void checkIndex(int index) const;
    JubTideStationPtr keep(int index, JubTideStationPtr station);

    QWeakPointer<JubTideStationReader> m_self;
    Int32 m_count = 0;
    JubDictionaryPtr m_stringDictionary;
    JubDictionaryPtr m_binaryDictionary;
    std::vector<JubTideStationStruct> m_stationStructs;
    QCache<int, JubTideStationPtr> m_stationCache;
};

}  // namespace JubLib
