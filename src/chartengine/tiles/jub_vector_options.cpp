/*
 * Reads the chart-wide options out of their block once, at construction, and turns the stored
 * query theme index into text on request.
 */
#include "chartengine/tiles/jub_vector_options.h"

#include "chartengine/files/jub_exception.h"

namespace JubLib {

JubVectorOptions::JubVectorOptions(JubBlockPtr block) {
    if (!block || block->blockId() != JubBlockId_VectorOptions)
        throw JubException("Not a vector options block");
    const JubQBufferPtr buffer = block->Buffer();
    // An earlier reader may have left the shared buffer anywhere, so reading starts from a known
    // place.
    buffer->seek(0);
    const VectorOptionsBlockHeaderStruct header(buffer, 8);
    JubVectorOptionsStruct options;
    if (!options.Read(buffer, header.VectorOptionsSize)) throw JubException("Error reading Vector Options.");
    m_vectorOptions = options;
}

QString JubVectorOptions::QueryThemeName(JubDictionaryPtr dictionary) const {
    return dictionary ? dictionary->Lookup((Int32)m_vectorOptions.QueryThemeName) : QString();
}

}  // namespace JubLib
