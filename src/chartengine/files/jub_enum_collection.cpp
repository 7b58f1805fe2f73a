/*
 * Loads a chart's enumerations: the collection's constructor walks the stored headers, and for
 * each one a JubEnum reads its table of dictionary indexes. No text is looked up then; each later
 * request takes an index from memory to the shared dictionary. The buffer serves construction
 * only, and every read moves its position.
 */
#include "chartengine/files/jub_enum_collection.h"

namespace JubLib {

JubEnum::JubEnum(JubEnumHeaderStruct header, JubQBufferPtr buffer, JubDictionaryPtr dictionary)
    : m_nameDictionaryIndex(header.NameDictionaryIndex),
      m_descriptionDictionaryIndex(header.DescriptionDictionaryIndex),
      m_dictionary(dictionary) {
    if (header.Count <= 0) return;
    // Counts and offsets come from the file: the table must lie in the payload, in 64 bits.
    const qint64 bytes = 4 * (qint64)header.Count;
    // With Count 3 the table takes 12 bytes, so in a payload of 100 bytes Offset may be at most
    // 88.
    if (!buffer || header.Offset < 0 || (qint64)header.Offset + bytes > buffer->size() ||
        !buffer->seek(header.Offset))
        throw JubException("Error reading JubEnumHeaderStruct");
    m_dictionaryIndices.resize(header.Count);
    if (buffer->read(reinterpret_cast<char*>(m_dictionaryIndices.data()), bytes) != bytes)
        throw JubException("Error reading JubEnumHeaderStruct");
}

JubEnum::~JubEnum() = default;

QString JubEnum::text(UInt32 index) const {
    if (index == 0xFFFFFFFF || !m_dictionary) return QString();
    return m_dictionary->Lookup((Int32)index);
}

QString JubEnum::GetText(int value) const {
    if (value < 0 || value >= m_dictionaryIndices.size()) return QString();
    return text(m_dictionaryIndices[value]);
}

QString JubEnum::Name() const {
    return text(m_nameDictionaryIndex);
}

QString JubEnum::Description() const {
    return text(m_descriptionDictionaryIndex);
}

JubEnumCollection::JubEnumCollection(JubBlockPtr block, JubDictionaryPtr dictionary)
    : m_dictionary(dictionary) {
    if (!block) throw JubException("Error reading JubEnumCollectionHeader");
    JubQBufferPtr buffer = block->Buffer();
    const JubEnumCollectionHeaderStruct header(buffer);
    // Headers of no bytes hold no values: nothing would be kept.
    if (header.JubEnumHeaderSize == 0) return;
    const qint64 size = buffer->size();
    for (Int32 i = 0; i < header.Count; i++) {
        // With a collection header of 12 bytes and enumeration headers of 20, number 2 starts at
        // 52. The seek below is needed each time because the JubEnum before has moved the buffer
        // to its own table.
        const qint64 at = (qint64)header.JubEnumCollectionHeaderSize + (qint64)i * header.JubEnumHeaderSize;
        if (header.JubEnumHeaderSize < 0 || at < 0 || at + header.JubEnumHeaderSize > size ||
            !buffer->seek(at))
            throw JubException("Error reading JubEnumHeaderStruct");
        const JubEnumHeaderStruct enumHeader(buffer, header.JubEnumHeaderSize);
        JubEnum values(enumHeader, buffer, m_dictionary);
        // The key is the position i, so skipped enumerations leave gaps and later keys do not
        // shift.
        if (enumHeader.Count != 0) m_enumsDict.insert(i, values);
    }
}

JubEnumCollection::~JubEnumCollection() = default;

}  // namespace JubLib
