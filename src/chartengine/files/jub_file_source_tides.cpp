// The tide tables of a file source: blocks of the tide chain handed to their readers.

#include "chartengine/files/jub_file_source.h"
#include "chartengine/files/jub_tide_station.h"

namespace JubLib {

JubTideStationReaderPtr JubFileSourceFile::GetTideStationReader(Int64 offset) {
    if (m_psourceHeader.isNull() || m_psourceHeader->Version < 8) return JubTideStationReaderPtr();
    JubTideStationReaderPtr reader = JubTideStationReader::Create();
    GetBlocks(offset, reader);
    return reader;
}

JubMoonPhasePredictorPtr JubFileSourceFile::GetMoonPhases(Int64 offset) {
    if (m_psourceHeader.isNull() || m_psourceHeader->Version < 8) return JubMoonPhasePredictorPtr();
    JubMoonPhasePredictorPtr phases = JubMoonPhasePredictor::Create();
    GetBlocks(offset, JubBlockProcessorPtr(phases));
    return phases;
}

}  // namespace JubLib
