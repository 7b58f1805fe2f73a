#pragma once
// The glyphs of sounding numbers ("0123456789-") at full and at subscript size in one image, so
// that many depths are drawn by copying rectangles.

#include <QtCore/QMap>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include "chartengine/render/jub_icon_table.h"
#include "chartengine/render/jub_render_types.h"

namespace JubLib {

class JubPresentation;

class JubSoundingTexture {
public:
    // The font comes from text definition textIndex of the presentation, the pens lend their
    // colours (null: the text definition's own).
    JubSoundingTexture(JubPresentation* presentation, Int32 textIndex, float scaleFactor,
                       QPenPtr foregroundPen, QPenPtr outlinePen);

    void init(JubPresentation* presentation, Int32 textIndex, float scaleFactor, QPenPtr foregroundPen,
              QPenPtr outlinePen);
    JubQImagePtr GetImage() const { return m_image; }
    bool HasTextureInfo(const QString& character, bool subscript) const {
        return (subscript ? m_subscriptMap : m_digitMap).contains(character);
    }
    // A zero record for a character the map does not hold.
    JubSoundingsTextureInfo GetTextureInfo(const QString& character, bool subscript) const {
        return (subscript ? m_subscriptMap : m_digitMap).value(character);
    }

    static const QString& Characters();

private:
    JubQImagePtr m_image;
    QMap<QString, JubSoundingsTextureInfo> m_digitMap;
    QMap<QString, JubSoundingsTextureInfo> m_subscriptMap;
};
typedef QSharedPointer<JubSoundingTexture> JubSoundingTexturePtr;

}  // namespace JubLib
