/*
 * Turns a category block into lookups between chart bits and names, and translates the user's
 * display categories into the chart's own bits. ProcessBlock fills the name list and both maps in
 * one pass, and maskByCategories later reads the display map. The link between the two numberings
 * is the name text alone, so until a block is processed every translation gives 0.
 */
#include "chartengine/features/jub_feature_categories.h"

#include "chartengine/files/jub_exception.h"

namespace JubLib {

// Matched exactly, case included, against the dictionary's names: an altered spelling leaves that
// display bit without a chart bit.
const char* const JubMivrenFeatureCategoryNames[16] = {"Ports",
                                                       "POIs",
                                                       "Natural Features (Water)",
                                                       "Nautical Objects",
                                                       "Fishing Objects",
                                                       "Shoreline Objects",
                                                       "Wrecks",
                                                       "Oil/Gas Production Areas",
                                                       "Roads",
                                                       "Caution and Routing Data",
                                                       "Navaids",
                                                       "Anchorage",
                                                       "Obstructions",
                                                       "Nature of Seabed",
                                                       "Natural Features (Land)",
                                                       "Rocks"};

JubFeatureCategories::JubFeatureCategories(JubBlockId blockType, JubDictionaryPtr dictionary)
    : m_dictionary(dictionary), m_blockType(blockType) {}

JubFeatureCategories::~JubFeatureCategories() = default;

bool JubFeatureCategories::ProcessBlock(QSharedPointer<JubBlock> block, Int64,
                                        QSharedPointer<JubFileSource>) {
    if (!block || block->blockId() != m_blockType) throw JubException("Incorrect category block");
    for (int b = 0; b < 16; b++) m_categoryToMask[1u << b] = 0;
    const QByteArray& payload = block->data();
    UInt32 bit = 1;
    // Stops when fewer than 4 bytes remain, so a 10-byte payload gives two names.
    for (qsizetype at = 0; at + 4 <= payload.size(); at += 4) {
        const UInt32 index = qFromLittleEndian<UInt32>(payload.constData() + at);
        // Without a dictionary the name is empty but still appended, which keeps list positions in
        // step with the bits.
        const QString name = m_dictionary ? m_dictionary->Lookup((Int32)index) : QString();
        m_categoryNames.append(name);
        m_nameToMask[name] = bit;
        // If "Wrecks" comes third in the payload, display bit 64 maps to chart bit 4. A repeated
        // name keeps its last bit.
        for (int b = 0; b < 16; b++)
            if (name == QLatin1String(JubMivrenFeatureCategoryNames[b])) m_categoryToMask[1u << b] = bit;
        // After 32 names the bit has been shifted out to 0, so later names are listed but select
        // nothing.
        bit <<= 1;
    }
    // Further blocks would append empty names, as lookups end here.
    m_dictionary.reset();
    return true;
}

UInt32 JubFeatureCategories::maskByCategories(UInt32 categories) const {
    UInt32 mask = 0;
    for (int b = 0; b < 16; b++)
        if (categories & (1u << b)) mask |= m_categoryToMask.value(1u << b, 0);
    return mask;
}

}  // namespace JubLib
