/*
 * Draws the sounding glyphs into one image, full size on top and subscript size below, and fills
 * two maps from a character to its rectangle there. The constructor runs init, which empties both
 * maps and replaces the image, so rectangles taken before a further init belong to the earlier
 * image.
 */
#include "chartengine/tiles/jub_sounding_texture.h"

#include <QtGui/QPainter>

#include "chartengine/render/jub_presentation.h"

namespace JubLib {

const QString& JubSoundingTexture::Characters() {
    static const QString characters = QStringLiteral("0123456789-");
    return characters;
}

JubSoundingTexture::JubSoundingTexture(JubPresentation* presentation, Int32 textIndex, float scaleFactor,
                                       QPenPtr foregroundPen, QPenPtr outlinePen)
    : m_image(new QImage) {
    init(presentation, textIndex, scaleFactor, foregroundPen, outlinePen);
}

void JubSoundingTexture::init(JubPresentation* presentation, Int32 textIndex, float scaleFactor,
                              QPenPtr foregroundPen, QPenPtr outlinePen) {
    const QString& characters = Characters();
    m_digitMap.clear();
    m_subscriptMap.clear();
    JubDynamicTextureMapPtr full, sub;
    if (presentation) {
        full = presentation->GetTextureMappedCharacters(characters, textIndex, scaleFactor, foregroundPen,
                                                        outlinePen);
        sub = presentation->GetTextureMappedCharacters(
            characters, textIndex, scaleFactor * JubPresentation::DepthSoundingSubscriptRatio, foregroundPen,
            outlinePen);
    } else {
        // Without a presentation both sizes are built from the characters alone, so the text
        // index, scale and pens have no effect.
        full.reset(new JubDynamicTextureMap(characters));
        sub.reset(new JubDynamicTextureMap(characters));
    }
    const QImage& a = *full->GetImage();
    const QImage& b = *sub->GetImage();
    const int width = JubDynamicTextureMap::next2power(std::max(a.width(), b.width()));
    // Strictly greater than both heights: the subscripts start one row below the full glyphs.
    const int height = JubDynamicTextureMap::next2power(a.height() + b.height() + 1);
    m_image.reset(new QImage(width, height, QImage::Format_ARGB32));
    m_image->fill(19u);
    {
        QPainter painter(m_image.data());
        painter.drawImage(0, 0, a);
        painter.drawImage(0, a.height() + 1, b);
    }
    for (const QChar c : characters) {
        const QString s(c);
        m_digitMap.insert(s, full->GetTextureInfo(s));
        JubSoundingsTextureInfo info = sub->GetTextureInfo(s);
        // The origin was relative to the subscript image and moves down as far as that image was
        // drawn. If the full-size image is 20 rows high, a glyph at row 3 is found at row 24.
        info.OriginY += a.height() + 1;
        m_subscriptMap.insert(s, info);
    }
}

}  // namespace JubLib
