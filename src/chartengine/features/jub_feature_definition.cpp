/*
 * Reads one feature definition record from a buffer and then uses its attribute schema to decode
 * the values of features. The constructor consumes header, attribute records and S-52 records in
 * stored order, so each count must be known before its records are read. Names are looked up
 * later, on request, and the decode methods walk the schema against a value reader.
 */
#include "chartengine/features/jub_feature_definition.h"

#include "chartengine/files/jub_exception.h"

namespace JubLib {

namespace {

// The header, refusing a stored size that would read no record at all.
JubFeatureDefinitionHeaderStruct readHeader(const JubQBufferPtr& buffer) {
    // Peeking leaves the position unmoved, so the header reader below still starts at the size
    // field. With fewer than 2 bytes left the check is skipped and the header reader deals with
    // the short input.
    if (buffer && buffer->isOpen()) {
        UInt16 stored = 0;
        if (buffer->peek(reinterpret_cast<char*>(&stored), sizeof stored) == (qint64)sizeof stored &&
            stored < sizeof stored)
            throw JubException("Invalid feature definition");
    }
    return JubFeatureDefinitionHeaderStruct(buffer);
}

}  // namespace

JubFeatureDefinition::JubFeatureDefinition(JubQBufferPtr buffer, const JubDictionaryPtr& dictionary)
    : m_definition(readHeader(buffer)), m_dictionary(dictionary) {
    // Each attribute record takes 8 bytes: 24 gives three records, while 20 leaves a remainder of
    // 4 and throws.
    if (m_definition.AttributesSize % 8 != 0) throw JubException("Invalid feature definition");
    const int count = m_definition.AttributesSize / 8;
    m_attributes.reserve(count);
    for (int i = 0; i < count; i++) {
        m_attributes.push_back(JubAttributeStruct(buffer));
        // The running sum is cut to 16 bits and wraps past 65535.
        m_attributesSize = (UInt16)(m_attributesSize + m_attributes.back().ValueSize);
    }
    m_s52Symbology.reserve(m_definition.S52SymbologyCount);
    for (int i = 0; i < m_definition.S52SymbologyCount; i++)
        m_s52Symbology.push_back(JubS52SymbologyStruct(buffer));
    // Must follow the attribute loop, since the size is worked out from the filled schema.
    m_attributeBlockBytes = JubAttributeBlock::bytesFor(m_attributes);
}

JubFeatureDefinition::~JubFeatureDefinition() = default;
JubEncFeatureDefinition::~JubEncFeatureDefinition() = default;

QString JubFeatureDefinition::name() {
    // An empty result is not remembered: the lookup repeats on the next call, and the dictionary
    // stays held until both names have text.
    if (m_dictionary && m_name.isEmpty()) {
        m_name = m_dictionary->Lookup((Int32)m_definition.NameIndex);
        if (!m_featureName.isEmpty()) m_dictionary.reset();
    }
    return m_name;
}

QString JubFeatureDefinition::featureName() {
    if (m_dictionary && m_featureName.isEmpty()) {
        m_featureName = m_dictionary->Lookup(m_definition.FeatureNameIndex);
        if (!m_name.isEmpty()) m_dictionary.reset();
    }
    return m_featureName;
}

JubAttributeVector JubFeatureDefinition::decodeAttributes(QDataStream& stream,
                                                          const JubDictionaryPtr& dictionary,
                                                          const JubDictionaryPtr& encDictionary) {
    JubValueReader values(stream);
    return decodeAttributes(values, dictionary, encDictionary);
}

JubAttributeVector JubFeatureDefinition::decodeAttributes(JubValueReader& values,
                                                          const JubDictionaryPtr& dictionary,
                                                          const JubDictionaryPtr& encDictionary) {
    // Reset on each call, so the index describes the latest decode and not an earlier one.
    m_depthAttributeIndex = -1;
    JubAttributeVector out;
    if (m_attributes.empty()) return out;
    out.reserve(m_attributes.size());
    for (size_t i = 0; i < m_attributes.size(); i++) {
        // All attributes draw on the same reader, so they must be created in schema order.
        out.push_back(JubAttributeFactory::Create(m_attributes[i], values, dictionary, encDictionary));
        // Compares the whole flags value, so a depth flag combined with other bits does not count.
        if (out.back()->flags() == JubAttributeFlag_Depth) m_depthAttributeIndex = (Int32)i;
    }
    return out;
}

JubAttributeBlock JubFeatureDefinition::decodeAttributeBlock(JubValueReader& values,
                                                             const JubDictionaryPtr& dictionary,
                                                             const JubDictionaryPtr& encDictionary,
                                                             void* room) {
    // The depth index is handed to the block without the reset that decodeAttributes does.
    return JubAttributeBlock(m_attributes, values, dictionary, encDictionary, m_depthAttributeIndex, room);
}

JubAttributeVector JubFeatureDefinition::decodeAttributes(const QByteArray& bytes,
                                                          const JubDictionaryPtr& dictionary,
                                                          const JubDictionaryPtr& encDictionary) {
    // The reader is local, so each call starts again at the first byte.
    JubValueReader values(bytes.constData(), bytes.size());
    return decodeAttributes(values, dictionary, encDictionary);
}

}  // namespace JubLib
