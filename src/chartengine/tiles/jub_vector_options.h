#pragma once
// The chart-wide vector options (block 774): background colour, sounding radius, query theme and
// the text definitions of soundings and of plain labels.

#include <QtCore/QSharedPointer>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_dictionary.h"
#include "chartengine/files/jub_presentation_structs.h"

namespace JubLib {

class JubVectorOptions {
public:
    // Throws "Not a vector options block", "Error reading Vector Options Block Header." and
    // "Error reading Vector Options.". The options always start at offset 8; a stored size up to
    // 20 fills that much over the defaults, a longer one is read as 20 bytes.
    explicit JubVectorOptions(JubBlockPtr block);

    Int32 BackgroundColorIndex() const { return m_vectorOptions.BackgroundColorIndex; }
    Int32 SoundingRadius() const { return m_vectorOptions.SoundingRadius; }
    UInt32 QueryThemeNameIndex() const { return m_vectorOptions.QueryThemeName; }
    Int32 SoundingTextIndex() const { return m_vectorOptions.SoundingTextIndex; }
    Int32 DefaultTextIndex() const { return m_vectorOptions.DefaultTextIndex; }
    QString QueryThemeName(JubDictionaryPtr dictionary) const;
    // Colour 0 is never a background.
    bool hasBackgroundColor() const { return m_vectorOptions.BackgroundColorIndex > 0; }
    bool hasDefaultTextIndex() const { return m_vectorOptions.DefaultTextIndex > 0; }

private:
    JubVectorOptionsStruct m_vectorOptions;
};
typedef QSharedPointer<JubVectorOptions> JubVectorOptionsPtr;

}  // namespace JubLib
