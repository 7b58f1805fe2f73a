#include "chartengine/query/jub_query_item.h"

#include <cmath>

#include "chartengine/features/jub_feature.h"
#include "chartengine/files/jub_enc_attribute_acronym.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/tiles/web_mercator.h"

namespace JubLib {

bool operator==(const JubQueryItemAttribute& left, const JubQueryItemAttribute& right) {
    return left.title == right.title && left.description == right.description;
}

namespace {

QString lookup(const JubDictionaryPtr& dictionary, Int32 index) {
    return dictionary ? dictionary->Lookup(index) : QString();
}

}  // namespace

JubQueryItem::JubQueryItem(FoundObjectPtr obj, const JubQueryFlags&) {
    const JubFilePtr jubFile = obj->JubFile().toStrongRef();
    if (!jubFile) throw JubException("file lost");
    file = jubFile;
    const QSharedPointer<JubFeature> feature = obj->VectorObject.feature();
    featureType = feature->featureType();
    categories = feature->categories();
    findNearestCategories = feature->findNearestCategories();
    // A chart file without presentation has no point definitions, enumerations or dictionaries.
    const JubPresentationPtr presentation = jubFile->GetPresentation();
    const JubDictionaryPtr objectDescriptions =
        presentation ? presentation->EncObjectDescriptionDictionary() : JubDictionaryPtr();
    const JubDictionaryPtr attributeDescriptions =
        presentation ? presentation->EncAttributeDescriptionDictionary() : JubDictionaryPtr();
    const JubEnumCollectionPtr enums =
        presentation ? presentation->EncAttributeEnums() : JubEnumCollectionPtr();
    if (feature->hasEncObjl()) {
        const UInt16 objl = feature->EncObjl();
        if (objl != 0xFFFF && objectDescriptions) description = objectDescriptions->Lookup(objl);
    }
    if (feature->hasDataCredit())
        dataCredit = lookup(jubFile->GetDictionary(), (Int32)feature->dataCreditIndex());
    QString alternativeName;
    if (feature->pointDefinitionIndex() >= 0 && presentation &&
        feature->pointDefinitionIndex() < presentation->GetPointDefinitionCount()) {
        const JubPointDefinitionStruct point =
            presentation->GetPointDefinition(feature->pointDefinitionIndex());
        if (point.DisplayNameIndex >= 0)
            alternativeName = lookup(jubFile->GetDictionary(), point.DisplayNameIndex);
        iconIndex = point.IconIndex;
        uuid = presentation->GetQueryIconTableUuid(jubFile->GetFileSource());
    }
    icon = obj->Icon();
    const QPointF at = obj->Location();
    WebMercator::RootToLatLon(at.x(), at.y(), latitude, longitude);

    attributes.reserve((size_t)feature->attributeCount());
    QString encTxtDsc, encTxtDscLabel;
    for (int i = 0; i < feature->attributeCount(); i++) {
        const JubAttributePtr a = feature->attribute(i);
        const bool enc = a->isEnc();
        const UInt16 code = enc ? (UInt16)a->attributeAcronym() : (UInt16)0xFFFF;
        const bool excluded = a->excludeFromQueries();
        if (a->popup()) popUp = a->toString(enums);
        switch ((UInt16)a->flags()) {
            case JubAttributeFlag_Point:
                continue;
            case JubAttributeFlag_Depth:
                depth = a->toDouble();
                continue;
            case JubAttributeFlag_JubDepth:
            case JubAttributeFlag_JubShallowDepth:
            case JubAttributeFlag_JubDeepDepth:
                depth = a->toJubDepth().Meters();
                continue;
            case JubAttributeFlag_Name:
                name = a->toString();
                continue;
            case JubAttributeFlag_Description:
                description = a->toString();
                continue;
            case JubAttributeFlag_TextLabel:
                label = a->toString();
                continue;
            case JubAttributeFlag_ObjectIndex:
                objectIndex = a->toInt();
                continue;
            default:
                break;
        }
        if (excluded || a->isNaN()) continue;
        const QString text = a->toString(enums);
        if (text.isEmpty()) continue;
        if (!enc) {
            attributes.emplace_back(a->name(attributeDescriptions), text);
        } else if (code == JubEncAttributeAcronym_OBJNAM) {
            name = text;
        } else if (code == JubEncAttributeAcronym_TXTDSC) {
            encTxtDsc = text;
            encTxtDscLabel = a->name(attributeDescriptions);
        } else {
            attributes.emplace_back(a->name(attributeDescriptions), text);
        }
    }
    if (!encTxtDsc.isEmpty()) attributes.emplace_back(encTxtDscLabel, encTxtDsc);
    if (name.isEmpty()) {
        if (!description.isEmpty())
            name = description;
        else if (!label.isEmpty())
            name = label;
        else if (!alternativeName.isEmpty())
            name = alternativeName;
        else
            name = feature->hasFeatureName() ? feature->featureName() : feature->name();
    }
    resultType = name;
}

bool operator==(const JubQueryItem& left, const JubQueryItem& right) {
    const bool leftNaN = std::isnan(left.depth), rightNaN = std::isnan(right.depth);
    const bool depthEqual = leftNaN || rightNaN ? leftNaN == rightNaN : left.depth == right.depth;
    return left.resultType == right.resultType && left.iconIndex == right.iconIndex && depthEqual &&
           left.name == right.name && left.description == right.description && left.label == right.label &&
           left.attributes == right.attributes;
}

QString JubQueryItem::ToString() const {
    const QString tag = iconIndex == -1 ? " (No Icon); " : " (Icon); ";
    QString attributeText;
    for (const JubQueryItemAttribute& a : attributes)
        attributeText += QString(" %1;").arg(QString("[%1 : %2]").arg(a.title, a.description));
    return QString("%1 Lat=%2 Lon=%3; Depth=%4 ObjIdx=%5 Attributes:%6")
        .arg(resultType + tag)
        .arg(latitude, 0, 'f', 10)
        .arg(longitude, 0, 'f', 10)
        .arg(depth)
        .arg(objectIndex)
        .arg(attributeText);
}

}  // namespace JubLib
