#pragma once
// Icon tables of a theme (texture map blocks, 769): the rectangles of the icons in one sheet image
// that follows them, and the glyph atlases that texts such as soundings are copied from.

#include <QtCore/QHash>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QUuid>
#include <vector>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_presentation_structs.h"
#include "chartengine/render/jub_render_types.h"

namespace JubLib {

class JubIconTable {
public:
    // Throws "Not a texture map table block", and "Error reading Texture Map Header." for a header
    // cut short or an IconCount that is negative or larger than the records the payload holds.
    // Without a stored UUID the table gets a fresh random one.
    explicit JubIconTable(JubBlockPtr block);

    UInt32 NameIndex() const { return m_header.ThemeNameIndex; }
    Int32 IconCount() const { return m_header.IconCount; }
    // An all-zero record outside the table.
    TextureInfoStruct Icon(int index) const;
    QUuid uuid() const { return m_uuid; }
    bool uuidWasGenerated() const { return m_uuidWasGenerated; }
    void setUuid(const QUuid& uuid) { m_uuid = uuid; }

    // The sheet image after the icon records, decoded by its own format within Qt's image
    // allocation limit; an empty image when it does not decode. Throws as the constructor.
    static JubQImagePtr GetIconTextureMap(JubBlockPtr block);

private:
    TextureMapHeaderStruct m_header;
    std::vector<TextureInfoStruct> m_icons;
    QUuid m_uuid;
    bool m_uuidWasGenerated = false;
};
typedef QSharedPointer<JubIconTable> JubIconTablePtr;

// Icon `info` copied out of the sheet, clipped to it; null when nothing of it lies on the sheet.
JubQImagePtr getIconImage(const JubQImagePtr& textureMap, const TextureInfoStruct& info);

// Where one glyph lies in an atlas, in pixels, and its advance.
struct JubSoundingsTextureInfo {
    Int32 OriginX = 0;
    Int32 OriginY = 0;
    Int32 Width = 0;
    Int32 Height = 0;
    Int32 CharacterWidth = 0;
};
typedef JubSoundingsTextureInfo JubTextureInfo;

// The glyphs of a string drawn once, side by side in one row of a power-of-two image.
class JubDynamicTextureMap {
public:
    // A blank 2 x 2 transparent atlas; every character gets {0, 0, 1, 1, 0}.
    explicit JubDynamicTextureMap(const QString& characters);
    // The atlas; blank when drawing it fails. The outline pen may be null.
    JubDynamicTextureMap(const QString& characters, const QFont& font, const QFontMetrics& metrics,
                         const QPenPtr& foreground, const QPenPtr& outline);

    JubQImagePtr GetImage() const { return m_image; }
    bool HasTextureInfo(const QString& character) const { return m_charMap.contains(character); }
    // A zero record for a character the atlas does not hold.
    JubSoundingsTextureInfo GetTextureInfo(const QString& character) const {
        return m_charMap.value(character);
    }

    static int next2power(int v);
    static int charactersPerRow(const QString& characters);

private:
    void createBlankMap(const QString& characters);
    void init(const QString& characters, const QFont& font, const QFontMetrics& metrics,
              const QPenPtr& foreground, const QPenPtr& outline);

    JubQImagePtr m_image;
    QHash<QString, JubSoundingsTextureInfo> m_charMap;
};
typedef QSharedPointer<JubDynamicTextureMap> JubDynamicTextureMapPtr;

}  // namespace JubLib
