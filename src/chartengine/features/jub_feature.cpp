#include "chartengine/features/jub_feature.h"

#include <algorithm>

#include "chartengine/files/jub_exception.h"

namespace JubLib {

namespace {

// S-57 object classes that carry the DRVAL1, DRVAL2 and VALDCO depths.
enum : UInt16 {
    DRVAL1 = 87,
    DRVAL2 = 88,
    VALDCO = 174,
};

}  // namespace

bool JubFeature::drawsOwnObjects() const {
    switch (featureType()) {
        case JubFeatureTypes_ENC_DEPCNT:
        case JubFeatureTypes_DepthContour:
        case JubFeatureTypes_TarnmarkContour:
        case JubFeatureTypes_ExternalBoundary:
        case JubFeatureTypes_InternalBoundary:
        case JubFeatureTypes_TarnmarkLand:
        case JubFeatureTypes_ENC_DEPARE:
            return true;
        default:
            return hasEnc();
    }
}

JubFeaturePtr JubFeature::withSelf(JubFeaturePtr p) {
    // Set from the strong pointer itself: a weak copy made and handed over costs a tile of
    // thousands of features three more counter changes each.
    p->m_self = p;
    return p;
}

JubFeaturePtr JubFeature::Create(const JubFeatureDefinitionPtr& definition, QDataStream& attributeStream,
                                 const JubDictionaryPtr& dictionary, const JubDictionaryPtr& encDictionary) {
    return withSelf(QSharedPointer<JubFeature>::create(
        definition, definition->decodeAttributes(attributeStream, dictionary, encDictionary)));
}

JubFeaturePtr JubFeature::Create(const JubFeatureDefinitionPtr& definition, const QByteArray& attributeData,
                                 const JubDictionaryPtr& dictionary, const JubDictionaryPtr& encDictionary) {
    return withSelf(QSharedPointer<JubFeature>::create(
        definition, definition->decodeAttributes(attributeData, dictionary, encDictionary)));
}

JubFeaturePtr JubFeature::Create(const JubFeatureDefinitionPtr& definition, JubValueReader& values,
                                 const JubDictionaryPtr& dictionary, const JubDictionaryPtr& encDictionary) {
    return withSelf(QSharedPointer<JubFeature>::create(
        definition, definition->decodeAttributes(values, dictionary, encDictionary)));
}

JubFeature::JubFeature(const JubFeatureDefinitionPtr& definition, JubAttributeVector attributes)
    : m_definition(definition),
      m_pointDefinitionIndex(definition->pointDefinitionIndex()),
      m_lineDefinitionIndex(definition->lineDefinitionIndex()),
      m_areaDefinitionIndex(definition->areaDefinitionIndex()),
      m_attributes(std::move(attributes)) {
    m_jubDepthAttributeIterator = m_jubShallowDepthAttributeIterator = m_jubDeepDepthAttributeIterator =
        m_attributes.end();
    // Room only where there are S-52 attributes: most features have none, and a tile makes thousands.
    const size_t encAttributes = (size_t)std::count_if(m_attributes.begin(), m_attributes.end(),
                                                       [](const JubAttributePtr& a) { return a->isEnc(); });
    if (encAttributes) m_s52AttributesList.reserve(encAttributes);
    const bool encType = isEncFeatureType(featureType());
    for (Position p = m_attributes.begin(); p != m_attributes.end(); ++p) {
        JubAttributeBase& a = **p;
        switch (a.flags()) {
            case JubAttributeFlag_Point:
                if (a.toInt() != -1) m_pointDefinitionIndex = a.toInt();
                break;
            case JubAttributeFlag_Line:
                if (a.toInt() != -1) m_lineDefinitionIndex = a.toInt();
                break;
            case JubAttributeFlag_Area:
                if (a.toInt() != -1) m_areaDefinitionIndex = a.toInt();
                break;
            case JubAttributeFlag_JubDepth:
                m_jubDepthAttributeIterator = p;
                break;
            case JubAttributeFlag_TextLabel:
                m_textLabelAttributeIndex = (Int32)(p - m_attributes.begin());
                break;
            case JubAttributeFlag_JubShallowDepth:
                m_jubShallowDepthAttributeIterator = p;
                break;
            case JubAttributeFlag_JubDeepDepth:
                m_jubDeepDepthAttributeIterator = p;
                break;
            case JubAttributeFlag_CompilationScale:
                m_compilationScale = a.toInt();
                break;
            case JubAttributeFlag_DepthSources:
                m_DepthSource = a.value().toInt();
                break;
            default:
                if (!a.isEnc()) break;
                m_s52AttributesList.push_back(JubS52Attribute{a.attributeAcronym(), *p});
                if (encType && sourceId() == JubEncObjl_DEPARE) m_areaDefinitionIndex = a.toInt();
                if (a.NameIndex() == JubDepthSourceAttributeCode) m_DepthSource = a.toInt();
                break;
        }
    }
    const int count = definition->s52SymbologyCount();
    m_s52Symbologies.reserve(count);
    for (int i = 0; i < count; i++) m_s52Symbologies.push_back(definition->S52SymbologyStruct(i));
}

JubFeature::~JubFeature() = default;

bool JubFeature::isEncFeatureType(JubFeatureTypes type) {
    return (type >= JubFeatureTypes_ENC_Point && type <= JubFeatureTypes_ENC) ||
           (type >= JubFeatureTypes_ENC_DEPARE && type <= JubFeatureTypes_ENC_SOUNDG);
}

bool JubFeature::isEncGroup1Feature() const {
    const byte f = featureDefinitionFlags();
    return f == 1 || f == 2 || f == 4;
}

bool JubFeature::isEncObjlNavAid() const {
    if (!isEncFeatureType(featureType())) return false;
    const UInt16 c = sourceId();
    return (c >= 5 && c <= 9) || (c >= 14 && c <= 19) || c == JubEncObjl_DAYMAR;
}

JubAttributePtr JubFeature::encAttribute(JubEncAttributeAcronym code) const {
    for (const JubS52Attribute& e : m_s52AttributesList)
        if (e.m_acronym == code) return e.m_attribute;
    return JubAttributePtr();
}

JubAttributeBase* JubFeature::firstEnc(UInt16 code) const {
    for (const JubS52Attribute& e : m_s52AttributesList)
        if (e.m_acronym == code) return e.m_attribute.data();
    return nullptr;
}

JubAttributeBase* JubFeature::firstOfKind(int kind) const {
    for (const JubAttributePtr& a : m_attributes)
        if (a->flags() == kind) return a.data();
    return nullptr;
}

bool JubFeature::hasJubDepth() const {
    if (m_jubDepthAttributeIterator != m_attributes.end() &&
        (*m_jubDepthAttributeIterator)->toJubDepth().IsValid())
        return true;
    JubAttributeBase* valdco = firstEnc(VALDCO);
    return valdco && valdco->toJubDepth().IsValid();
}

JubDepth JubFeature::jubDepth() const {
    return hasEnc() ? depthOf(firstEnc(VALDCO)) : depthAt(m_jubDepthAttributeIterator);
}

bool JubFeature::hasJubShallowDepth() const {
    return hasEnc() ? firstEnc(DRVAL1) != nullptr : m_jubShallowDepthAttributeIterator != m_attributes.end();
}

JubDepth JubFeature::jubShallowDepth() const {
    return hasEnc() ? depthOf(firstEnc(DRVAL1)) : depthAt(m_jubShallowDepthAttributeIterator);
}

bool JubFeature::hasJubDeepDepth() const {
    return hasEnc() ? firstEnc(DRVAL2) != nullptr : m_jubDeepDepthAttributeIterator != m_attributes.end();
}

JubDepth JubFeature::jubDeepDepth() const {
    return hasEnc() ? depthOf(firstEnc(DRVAL2)) : depthAt(m_jubDeepDepthAttributeIterator);
}

JubDepth JubFeature::hazardJubDepth() const {
    return depthOf(firstOfKind(JubAttributeFlag_HazardJubDepth));
}

JubDepth JubFeature::hazardDepth() const {
    return depthOf(firstOfKind(JubAttributeFlag_HazardDepth));
}

double JubFeature::depth() const {
    const Int32 i = m_definition->depthAttributeIndex();
    if (i < 0) {
        if (hasHazardDepth()) return hazardDepth().Meters();
        throw JubException("no depth??");
    }
    // The index comes from the same schema as the attributes; guard a mismatch all the same.
    if (i >= (Int32)m_attributes.size()) throw JubException("no depth??");
    JubAttributeBase& a = *m_attributes[i];
    if (a.valueType() == JubAttributeFlag_Single) return a.toFloat();
    if (a.valueType() == JubAttributeFlag_Double) return a.toDouble();
    throw JubException("depths must be floating point");
}

}  // namespace JubLib
