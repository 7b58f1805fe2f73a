#pragma once
// Stand-in until the presentation tables are built: of a chart's presentation chain only the
// icon tables (texture map blocks, 769) are taken, with their themes, so that the chart set can
// find which chart holds an icon table, select themes and cut icons out of a table's image.

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QSharedPointer>
#include <QtCore/QUuid>
#include <QtGui/QBrush>
#include <QtGui/QImage>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_dictionary.h"
#include "chartengine/query/jub_contour_intervals.h"

namespace JubLib {

class JubFileSource;
typedef QSharedPointer<JubFileSource> JubFileSourcePtr;
typedef QSharedPointer<QImage> JubQImagePtr;

class JubPresentation : public JubBlockProcessorInterface {
public:
    explicit JubPresentation(JubDictionaryPtr dictionary);

    bool CheckBlockId(JubBlockId blockId) override;
    bool ProcessBlock(JubBlockPtr block, Int64 offset, QSharedPointer<JubFileSource> source) override;

    // The ENC attribute acronyms are not read yet: null.
    JubDictionaryPtr EncAttributeAcronymDictionary() const { return JubDictionaryPtr(); }
    // Every icon table's identifier and the null identifier of the unnamed theme.
    QSet<QUuid> GetAllIconTableUuids(JubFileSourcePtr source) const;
    // Icon index of the table with that identifier, cut out of the table's image; null when
    // the table, the icon or the image is missing. Cached per table and index.
    JubQImagePtr GetIconImage(JubFileSourcePtr fileSource, QUuid uuid, Int32 index);
    // The first theme name, in ascending order, that the request begins or ends with; none
    // selects the unnamed theme. Re-reads the theme's icon table block and throws "Theme %1 icon
    // block not found." when the block at its offset is not a texture map.
    bool SelectTheme(QString themeName, JubFileSourcePtr source);
    QString currentTheme() const { return m_currentTheme; }

    // The chart background is not read yet: null, so tiles use their own.
    QSharedPointer<QBrush> GetChartBackgroundBrush() const { return QSharedPointer<QBrush>(); }

    // The chart's contour-interval sets (null when it has none) and their checker.
    JubContourIntervalSetCollectionPtr m_contourIntervals;
    QSharedPointer<JubContourIntervalSetChecker> m_contourIntervalChecker;

private:
    JubDictionaryPtr m_dictionary;
    QMap<QString, Int64> m_iconTableOffsets;  // theme name -> texture map block
    QHash<QUuid, Int64> m_uuidToTableOffset;
    QHash<QUuid, QString> m_uuidToTheme;
    QHash<QString, QUuid> m_themeToUuid;
    QHash<QPair<QUuid, Int32>, JubQImagePtr> m_iconImages;
    QString m_currentTheme;
};
typedef QSharedPointer<JubPresentation> JubPresentationPtr;

}  // namespace JubLib
