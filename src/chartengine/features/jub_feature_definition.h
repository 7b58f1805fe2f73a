#pragma once
// Feature definitions: one kind of chart feature as a chart file describes it once (presentation
// definitions, levels, categories, names, the schema of its features' attribute values and, for
// ENC data, the S-57 object class and the S-52 instruction records). Stored back to back in the
// definitions blocks: header (its stored size first), AttributesSize / 8 attribute records, then
// S52SymbologyCount S-52 records.
//
// A definition takes no lock: name(), featureName() and decodeAttributes write members, and run
// under the feature table's mutex or in the engine's serialised callers.

#include <QtCore/QByteArray>
#include <QtCore/QDataStream>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <vector>

#include "chartengine/features/jub_attribute.h"
#include "chartengine/files/jub_dictionary.h"
#include "chartengine/files/jub_feature_structs.h"
#include "chartengine/files/jub_symbol_structs.h"

namespace JubLib {

enum JubFeatureTypes : Int32 {
    JubFeatureTypes_Unknown = -1,
    JubFeatureTypes_General = 0,
    JubFeatureTypes_DepthSounding = 1,
    JubFeatureTypes_DepthArea = 2,
    JubFeatureTypes_DepthContour = 3,
    JubFeatureTypes_EncCellInfo = 4,
    JubFeatureTypes_TarnmarkContour = 5,
    JubFeatureTypes_TarnmarkDepthArea = 6,
    JubFeatureTypes_TideStation = 7,
    JubFeatureTypes_CurrentStation = 8,
    JubFeatureTypes_TideCurrentStation = 9,
    JubFeatureTypes_ENC_Point = 10,
    JubFeatureTypes_ENC_LINE = 11,
    JubFeatureTypes_ENC_AREA = 12,
    JubFeatureTypes_ENC = 13,
    JubFeatureTypes_Flatrule = 14,
    JubFeatureTypes_TarnmarkSplitLine = 15,
    JubFeatureTypes_ENC_DEPARE = 16,
    JubFeatureTypes_ENC_DEPCNT = 17,
    JubFeatureTypes_ENC_SOUNDG = 18,
    JubFeatureTypes_ExternalBoundary = 19,
    JubFeatureTypes_InternalBoundary = 20,
    JubFeatureTypes_TarnmarkLand = 21,
};

typedef std::vector<JubAttributePtr> JubAttributeVector;

class JubFeatureDefinitionInterface {
public:
    virtual ~JubFeatureDefinitionInterface() = default;
    virtual UInt16 attributesSize() const = 0;
    virtual bool hasAttributes() const = 0;
    virtual UInt32 nameIndex() const = 0;
    virtual UInt32 attributionIndex() const = 0;
    virtual float priority() const = 0;
    virtual JubFeatureTypes featureType() const = 0;
    virtual Int32 pointDefinitionIndex() const = 0;
    virtual Int32 lineDefinitionIndex() const = 0;
    virtual Int32 areaDefinitionIndex() const = 0;
    virtual Int32 depthAttributeIndex() const = 0;
    virtual sbyte minLevel() const = 0;
    virtual sbyte maxLevel() const = 0;
    virtual UInt32 categories() const = 0;
    virtual UInt32 findNearestCategories() const = 0;
    virtual Int32 featureNameIndex() const = 0;
    virtual float zorder() const = 0;
    virtual QString name() = 0;
    virtual QString featureName() = 0;
    virtual JubFeatureDefinitionHeaderStruct definition() const = 0;
};

class JubFeatureDefinition : public JubFeatureDefinitionInterface {
public:
    // Reads one record at the buffer's position and leaves the buffer after it. Throws
    // JubException "Invalid feature definition" for a stored header size below 2 or an
    // AttributesSize that is not a multiple of 8, and the record readers' texts for records cut
    // short.
    JubFeatureDefinition(JubQBufferPtr buffer, const JubDictionaryPtr& dictionary);
    ~JubFeatureDefinition() override;

    // The sum of the schema's ValueSize bytes, in 16 bits: the value bytes of each feature.
    UInt16 attributesSize() const override { return m_attributesSize; }
    bool hasAttributes() const override { return !m_attributes.empty(); }
    UInt32 nameIndex() const override { return m_definition.NameIndex; }
    UInt32 attributionIndex() const override { return m_definition.AttributionIndex; }
    float priority() const override { return m_definition.Priority; }
    JubFeatureTypes featureType() const override { return (JubFeatureTypes)m_definition.FeatureType; }
    Int32 pointDefinitionIndex() const override { return m_definition.PointDefinitionIndex; }
    Int32 lineDefinitionIndex() const override { return m_definition.LineDefinitionIndex; }
    Int32 areaDefinitionIndex() const override { return m_definition.AreaDefinitionIndex; }
    // The schema position of the attribute with the depth in metres (flags exactly 1540), -1
    // when there is none; the last such record wins.
    Int32 depthAttributeIndex() const override { return m_depthAttributeIndex; }
    sbyte minLevel() const override { return m_definition.MinLevel; }
    sbyte maxLevel() const override { return m_definition.MaxLevel; }
    UInt32 categories() const override { return m_definition.Categories; }
    UInt32 findNearestCategories() const override { return m_definition.FindNearestCategories; }
    Int32 featureNameIndex() const override { return m_definition.FeatureNameIndex; }
    float zorder() const override { return m_definition.ZOrder; }
    // Looked up on first use; the dictionary is dropped once both names are non-empty.
    QString name() override;
    QString featureName() override;
    JubFeatureDefinitionHeaderStruct definition() const override { return m_definition; }

    Int32 hazardPointDefinitionIndex() const { return m_definition.HazardPointDefinitionIndex; }
    Int32 hazardLineDefinitionIndex() const { return m_definition.HazardLineDefinitionIndex; }
    Int32 hazardAreaDefinitionIndex() const { return m_definition.HazardAreaDefinitionIndex; }
    byte featureDefinitionFlags() const { return m_definition.FeatureDefinitionFlags; }
    byte renderFlags() const { return m_definition.RenderFlags; }
    byte queryFlags() const { return m_definition.QueryFlags; }
    UInt16 sourceId() const { return m_definition.SourceId; }
    UInt32 dataCreditIndex() const { return m_definition.DataCreditIndex; }
    int attributesCount() const { return (int)m_attributes.size(); }
    const std::vector<JubAttributeStruct>& attributes() const { return m_attributes; }
    int s52SymbologyCount() const { return m_definition.S52SymbologyCount; }
    const JubS52SymbologyStruct& S52SymbologyStruct(uint i) const { return m_s52Symbology.at(i); }
    // All s52SymbologyCount() records: every feature of the definition draws with these.
    const std::vector<JubS52SymbologyStruct>& s52Symbologies() const { return m_s52Symbology; }
    byte S52Command(uint i) const { return m_s52Symbology.at(i).Command; }
    UInt32 S52InstructionIndex(uint i) const { return m_s52Symbology.at(i).InstructionIndex; }
    bool holdsDictionary() const { return !m_dictionary.isNull(); }

    // One feature's attribute values in schema order, from the stream's position or from the
    // start of the bytes; sets depthAttributeIndex(). The attribute factory's exceptions pass.
    JubAttributeVector decodeAttributes(QDataStream& stream, const JubDictionaryPtr& dictionary,
                                        const JubDictionaryPtr& encDictionary);
    JubAttributeVector decodeAttributes(JubValueReader& values, const JubDictionaryPtr& dictionary,
                                        const JubDictionaryPtr& encDictionary);
    JubAttributeVector decodeAttributes(const QByteArray& bytes, const JubDictionaryPtr& dictionary,
                                        const JubDictionaryPtr& encDictionary);
    // The same values built in one block, as a feature holds them: in room of at least
    // attributeBlockBytes() when given.
    JubAttributeBlock decodeAttributeBlock(JubValueReader& values, const JubDictionaryPtr& dictionary,
                                           const JubDictionaryPtr& encDictionary, void* room = nullptr);
    size_t attributeBlockBytes() const { return m_attributeBlockBytes; }

private:
    const JubFeatureDefinitionHeaderStruct m_definition;
    QString m_name;
    QString m_featureName;
    Int32 m_depthAttributeIndex = -1;
    std::vector<JubAttributeStruct> m_attributes;
    std::vector<JubS52SymbologyStruct> m_s52Symbology;
    JubDictionaryPtr m_dictionary;
    UInt16 m_attributesSize = 0;
    size_t m_attributeBlockBytes = 0;
};

// An ENC definition: the same record, its names in the ENC dictionary.
class JubEncFeatureDefinition : public JubFeatureDefinition {
public:
    JubEncFeatureDefinition(JubQBufferPtr buffer, const JubDictionaryPtr& dictionary)
        : JubFeatureDefinition(buffer, dictionary) {}
    ~JubEncFeatureDefinition() override;
};

typedef QSharedPointer<JubFeatureDefinition> JubFeatureDefinitionPtr;

}  // namespace JubLib
