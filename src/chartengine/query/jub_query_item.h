#pragma once
// What a point query tells about one found chart object: a plain value built right after the
// search, holding the texts, position, depth, type, icon and attribute lines a caller shows.

#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QUuid>
#include <QtCore/QWeakPointer>
#include <limits>
#include <vector>

#include "chartengine/features/jub_feature_definition.h"
#include "chartengine/files/jub_feature_structs.h"
#include "chartengine/query/jub_object_filter.h"
#include "chartengine/render/jub_render_types.h"

namespace JubLib {

class JubQueryItemAttribute {
public:
    JubQueryItemAttribute() = default;
    JubQueryItemAttribute(const QString& title, const QString& description)
        : title(title), description(description) {}
    QString title;
    QString description;
};
bool operator==(const JubQueryItemAttribute& left, const JubQueryItemAttribute& right);

class JubQueryItem {
public:
    JubQueryItem() = default;
    // Throws JubException "file lost" when the object's chart file is gone.
    JubQueryItem(FoundObjectPtr obj, const JubQueryFlags& queryFlags);

    QString ToString() const;

    QString resultType;
    Int32 iconIndex = -1;
    QUuid uuid;
    JubQImagePtr icon;
    QString name;
    QString label;
    QString description;
    QString dataCredit;
    QString popUp;
    double latitude = 0;
    double longitude = 0;
    double depth = std::numeric_limits<double>::quiet_NaN();
    JubFeatureTypes featureType = (JubFeatureTypes)-1;
    UInt32 categories = 0;
    UInt32 findNearestCategories = 0;
    Int32 objectIndex = -1;
    std::vector<JubQueryItemAttribute> attributes;
    // The chart file the object came from (not owned), so that a station is looked up in its own
    // file.
    QWeakPointer<JubFile> file;
};
// Position, credit, icon, type, categories and object index take no part; NaN depths are equal.
bool operator==(const JubQueryItem& left, const JubQueryItem& right);

typedef QSharedPointer<std::vector<JubQueryItem>> JubQueryItemsPtr;

}  // namespace JubLib
