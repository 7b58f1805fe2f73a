#pragma once
// The feature of a chart object: its definition, its decoded attribute values, the presentation
// indexes its attributes override, its S-57 attributes by code, its S-52 instruction records and
// where its depths come from. Shared by every object that names it, made only by Create.
//
// A feature takes no lock; the engine's callers serialise its use.

#include <QtCore/QByteArray>
#include <QtCore/QDataStream>
#include <QtCore/QSharedPointer>
#include <QtCore/QWeakPointer>
#include <QtGui/QTransform>
#include <vector>

#include "chartengine/features/jub_attribute.h"
#include "chartengine/features/jub_feature_definition.h"

class QPainter;

namespace JubLib {

class JubBaseVectorTile;
class JubContext;
class JubGeometryInterface;
class JubRenderAssets;
class JubS52SymbologyCS;
class JubTileRenderAssets;
class JubVectorObject;
class JubViewOptions;

enum JubDepthSource : Int32 {
    JubDepthSource_None = 0,
    JubDepthSource_ENC = 1,
    JubDepthSource_HD = 2,
};

// The S-57 attribute code of the chart's depth-source attribute.
constexpr UInt32 JubDepthSourceAttributeCode = 65006;

// S-57 object classes the feature tells apart.
enum : UInt16 {
    JubEncObjl_DEPARE = 42,
    JubEncObjl_DEPCNT = 43,
    JubEncObjl_DRGARE = 46,
    JubEncObjl_DAYMAR = 39,
    JubEncObjl_None = 0xFFFF,
};

// An S-57 attribute of a feature, held by the feature.
struct JubS52Attribute {
    JubEncAttributeAcronym m_acronym;
    JubAttributeBase* m_attribute;
};

class JubFeature {
public:
    // The feature of a definition and its attribute values, read from the stream's position or
    // from the bytes. The attribute decoding's exceptions pass; no feature is made then.
    static QSharedPointer<JubFeature> Create(const JubFeatureDefinitionPtr& definition,
                                             QDataStream& attributeStream, const JubDictionaryPtr& dictionary,
                                             const JubDictionaryPtr& encDictionary);
    static QSharedPointer<JubFeature> Create(const JubFeatureDefinitionPtr& definition,
                                             const QByteArray& attributeData,
                                             const JubDictionaryPtr& dictionary,
                                             const JubDictionaryPtr& encDictionary);
    static QSharedPointer<JubFeature> Create(const JubFeatureDefinitionPtr& definition,
                                             JubValueReader& values, const JubDictionaryPtr& dictionary,
                                             const JubDictionaryPtr& encDictionary);
    JubFeature(const JubFeature&) = delete;
    JubFeature& operator=(const JubFeature&) = delete;
    ~JubFeature();

    void SetSelf(QWeakPointer<JubFeature> self) { m_self = self; }
    QSharedPointer<JubFeature> self() const { return m_self.toStrongRef(); }

    // The attributes live in the feature: a counted pointer to one keeps the feature; the raw
    // ones (attributeAt, firstEnc, textLabel) are the feature's while it lives.
    int attributeCount() const { return m_attributes.size(); }
    // Throws std::out_of_range for i outside 0 .. attributeCount() - 1.
    JubAttributePtr attribute(int i) const { return counted(attributeAt(i)); }
    JubAttributeBase* attributeAt(int i) const;
    // The first S-57 attribute with the code; null when none.
    JubAttributePtr encAttribute(JubEncAttributeAcronym code) const { return counted(firstEnc(code)); }
    JubAttributeBase* firstEnc(UInt16 code) const;
    const std::vector<JubS52Attribute>& s52Attributes() const { return m_s52AttributesList; }
    const std::vector<JubS52SymbologyStruct>& s52Symbologies() const {
        return m_definition->s52Symbologies();
    }
    // An S-52 feature: its definition carries S-52 instruction records.
    bool hasEnc() const { return m_hasEnc; }

    const JubFeatureDefinitionPtr& definition() const { return m_definition; }
    JubFeatureTypes featureType() const { return m_definition->featureType(); }
    sbyte minLevel() const { return m_definition->minLevel(); }
    sbyte maxLevel() const { return m_definition->maxLevel(); }
    UInt32 categories() const { return m_definition->categories(); }
    bool hasCategories() const { return categories() != 0; }
    UInt32 findNearestCategories() const { return m_definition->findNearestCategories(); }
    float zOrder() const { return m_definition->zorder(); }
    UInt16 sourceId() const { return m_definition->sourceId(); }
    byte renderFlags() const { return m_definition->renderFlags(); }
    bool hasDepthFilter() const { return renderFlags() == JubRenderFlags_DepthFilter; }
    byte featureDefinitionFlags() const { return m_definition->featureDefinitionFlags(); }
    bool isEncGroup1Feature() const;
    bool isEncGroup1Land() const {
        return featureDefinitionFlags() & JubFeatureDefinitionFlags_ENC_Group1_Land;
    }
    bool isEncGroup1Water() const {
        return featureDefinitionFlags() & JubFeatureDefinitionFlags_ENC_Group1_Water;
    }
    bool isEncGroup1Structure() const {
        return featureDefinitionFlags() & JubFeatureDefinitionFlags_ENC_Group1_Structures;
    }
    Int32 hazardPointDefinitionIndex() const { return m_definition->hazardPointDefinitionIndex(); }
    Int32 hazardLineDefinitionIndex() const { return m_definition->hazardLineDefinitionIndex(); }
    Int32 hazardAreaDefinitionIndex() const { return m_definition->hazardAreaDefinitionIndex(); }
    bool hasHazardPoint() const { return hazardPointDefinitionIndex() >= 0; }
    bool hasHazardLine() const { return hazardLineDefinitionIndex() >= 0; }
    bool hasAreaLine() const { return hazardAreaDefinitionIndex() >= 0; }
    bool hasFeatureName() const { return m_definition->featureNameIndex() >= 0; }
    bool hasDepth() const { return m_definition->depthAttributeIndex() >= 0; }
    QString name() const { return m_definition->name(); }
    QString featureName() const { return m_definition->featureName(); }
    UInt32 nameIndex() const { return m_definition->nameIndex(); }
    UInt32 attributionIndex() const { return m_definition->attributionIndex(); }
    float priority() const { return m_definition->priority(); }
    byte queryFlags() const { return m_definition->queryFlags(); }
    UInt32 dataCreditIndex() const { return m_definition->dataCreditIndex(); }
    bool hasDataCredit() const { return dataCreditIndex() != 0xFFFFFFFF; }

    // The S-57 object class of the ENC feature types (10 to 13, 16 to 18); 0xFFFF for others.
    static bool isEncFeatureType(JubFeatureTypes type);
    UInt16 EncObjl() const { return isEncFeatureType(featureType()) ? sourceId() : (UInt16)JubEncObjl_None; }
    bool hasEncObjl() const { return EncObjl() != JubEncObjl_None; }
    bool isEncObjlNavAid() const;
    bool hasEncDepthArea() const {
        return isEncFeatureType(featureType()) && sourceId() == JubEncObjl_DEPARE;
    }
    bool hasEncDepthContours() const {
        return isEncFeatureType(featureType()) && sourceId() == JubEncObjl_DEPCNT;
    }

    Int32 depthSource() const { return m_DepthSource; }
    bool hasEncDepthSource() const { return m_DepthSource & JubDepthSource_ENC; }
    bool hasHDDepthSource() const { return m_DepthSource & JubDepthSource_HD; }
    bool isInternalBoundary() const {
        return hasHDDepthSource() && featureType() == JubFeatureTypes_InternalBoundary;
    }
    bool isExternalBoundary() const {
        return hasHDDepthSource() && featureType() == JubFeatureTypes_ExternalBoundary;
    }

    Int32 pointDefinitionIndex() const { return m_pointDefinitionIndex; }
    Int32 lineDefinitionIndex() const { return m_lineDefinitionIndex; }
    Int32 areaDefinitionIndex() const { return m_areaDefinitionIndex; }
    Int32 textLabelAttributeIndex() const { return m_textLabelAttributeIndex; }
    Int32 colorDefinitionIndex() const { return m_colorDefinitionIndex; }
    Int32 textDefinitionIndex() const { return m_textDefinitionIndex; }
    JubAttributeBase* textLabel() const {
        return m_textLabelAttributeIndex >= 0 ? m_attributes[m_textLabelAttributeIndex] : nullptr;
    }
    Int32 compilationScale() const { return m_compilationScale; }

    // Chart features take these from the attributes of the depth kinds, S-52 features from the
    // S-57 attributes DRVAL1, DRVAL2 and VALDCO; a missing attribute is an invalid depth.
    bool hasJubDepth() const;
    JubDepth jubDepth() const;
    bool hasJubShallowDepth() const;
    JubDepth jubShallowDepth() const;
    bool hasJubDeepDepth() const;
    JubDepth jubDeepDepth() const;
    bool hasHazardJubDepth() const { return firstOfKind(JubAttributeFlag_HazardJubDepth) != nullptr; }
    JubDepth hazardJubDepth() const;
    bool hasHazardDepth() const { return firstOfKind(JubAttributeFlag_HazardDepth) != nullptr; }
    JubDepth hazardDepth() const;
    // The depth in metres from the definition's depth attribute (Single or Double), else from a
    // HazardDepth attribute. Throws JubException "no depth??" without either, "depths must be
    // floating point" for another value type.
    double depth() const;

    // Whether an object of this feature is drawn at the context's level and options.
    bool isVisible(const QSharedPointer<JubContext>& context, const JubGeometryInterface* geometry) const;
    bool isVisible(const QSharedPointer<JubContext>& context,
                   const QSharedPointer<JubGeometryInterface>& geometry) const {
        return isVisible(context, geometry.data());
    }
    // The depth filters of the feature's type.
    bool shouldDrawContour(QSharedPointer<JubViewOptions> viewOptions) const;
    // A depth contour (chart, lake or ENC): its depth, from the depth attribute or else its chart
    // depth (VALDCO); invalid for other features and a contour without one.
    bool isDepthContour() const;
    JubDepth contourDepth() const;
    // False for a feature that PreRender prepares nothing for (most of a chart's): tiles ask
    // only the others. Kept beside PreRender: whatever PreRender comes to prepare, this says so.
    bool preparesAnything() const;
    // Prepares the S-52 objects the feature draws with; false for a chart feature, which has
    // none. Nothing is prepared when the tile's chart file is gone at the category test.
    // Both run for every object of a tile: the pointers are taken by reference.
    bool PreRender(Int32 id, const QSharedPointer<JubRenderAssets>& renderAssets,
                   const QSharedPointer<JubGeometryInterface>& geometry,
                   const QSharedPointer<JubBaseVectorTile>& vectorTile, const QTransform& transform,
                   double encScaleFactor);
    // True when the feature drew its object here.
    bool Render(QPainter& painter, double scaleFactor, const QSharedPointer<JubRenderAssets>& renderAssets,
                const QSharedPointer<JubGeometryInterface>& geometry,
                const QSharedPointer<JubTileRenderAssets>& tileRenderAssets,
                const QSharedPointer<JubContext>& context) const;
    // The same for an object of a tile: its geometry is counted only for the S-52 drawing, which
    // hands it on.
    bool Render(QPainter& painter, double scaleFactor, const QSharedPointer<JubRenderAssets>& renderAssets,
                const JubVectorObject& object, const QSharedPointer<JubTileRenderAssets>& tileRenderAssets,
                const QSharedPointer<JubContext>& context) const;
    // Whether Render may draw objects of this feature: S-52 features and the kinds it draws
    // itself. For any other feature Render draws nothing, changes nothing and returns false, so
    // a tile may ask such a feature's questions once for a run of its objects. Kept in step with
    // Render.
    bool drawsOwnObjects() const;
    // The conditional procedure object the last PreRender chose; null when none.
    QSharedPointer<JubS52SymbologyCS> s52Symbology() const { return m_s52Symbology; }

protected:
    // Decodes the attributes into room (see Create), or into a block of their own without it.
    JubFeature(const JubFeatureDefinitionPtr& definition, void* room, JubValueReader& values,
               const JubDictionaryPtr& dictionary, const JubDictionaryPtr& encDictionary);

private:
    // Made with its count and its attributes in one allocation: a tile decodes thousands.
    friend class QSharedPointer<JubFeature>;
    friend class JubFeatureArena;
    template <size_t Room>
    static QSharedPointer<JubFeature> withRoom(const JubFeatureDefinitionPtr& definition,
                                               JubValueReader& values, const JubDictionaryPtr& dictionary,
                                               const JubDictionaryPtr& encDictionary);
    // A counted pointer to one of the feature's attributes that keeps the feature; null for null.
    JubAttributePtr counted(JubAttributeBase* attribute) const;
    // Render's work: the geometry given counted, or else taken counted from the object when a
    // drawing hands it on.
    bool render(QPainter& painter, double scaleFactor, const QSharedPointer<JubRenderAssets>& renderAssets,
                JubGeometryInterface* geometry, const QSharedPointer<JubGeometryInterface>* counted,
                const JubVectorObject* object, const QSharedPointer<JubTileRenderAssets>& tileRenderAssets,
                const QSharedPointer<JubContext>& context) const;
    static QSharedPointer<JubFeature> withSelf(QSharedPointer<JubFeature> p);
    JubAttributeBase* firstOfKind(int kind) const;
    static JubDepth depthOf(JubAttributeBase* a) { return a ? a->toJubDepth() : JubDepth(); }

    const JubFeatureDefinitionPtr m_definition;
    Int32 m_pointDefinitionIndex;
    Int32 m_lineDefinitionIndex;
    Int32 m_areaDefinitionIndex;
    Int32 m_textLabelAttributeIndex = -1;
    Int32 m_colorDefinitionIndex = -1;
    Int32 m_textDefinitionIndex = -1;
    Int32 m_compilationScale = -1;
    QWeakPointer<JubFeature> m_self;
    const JubAttributeBlock m_attributes;
    std::vector<JubS52Attribute> m_s52AttributesList;
    bool m_hasEnc;
    JubAttributeBase* m_jubDepthAttribute = nullptr;
    JubAttributeBase* m_jubShallowDepthAttribute = nullptr;
    JubAttributeBase* m_jubDeepDepthAttribute = nullptr;
    QSharedPointer<JubS52SymbologyCS> m_s52Symbology;
    Int32 m_DepthSource = JubDepthSource_None;
};

typedef QSharedPointer<JubFeature> JubFeaturePtr;

// Features decoded one after the other, made side by side in blocks instead of one allocation
// each: a tile's load decodes hundreds, and on a chart just opened every one of those allocations
// took apart the free memory the last chart left. A feature's counted pointer counts its block,
// which lives until no feature made in it is held any longer; blocks are small, so that a feature
// kept long keeps little else. One arena serves one thread at a time.
class JubFeatureArena {
public:
    JubFeatureArena() = default;
    JubFeatureArena(const JubFeatureArena&) = delete;
    JubFeatureArena& operator=(const JubFeatureArena&) = delete;
    // The feature JubFeature::Create decodes, or what its decoding throws (nothing kept then).
    JubFeaturePtr create(const JubFeatureDefinitionPtr& definition, JubValueReader& values,
                         const JubDictionaryPtr& dictionary, const JubDictionaryPtr& encDictionary);

private:
    class Block;
    QSharedPointer<Block> m_block;
    // Blocks grow to their largest as features come, so that a few features hold little room idle.
    size_t m_nextBytes = 4096;
};

}  // namespace JubLib
