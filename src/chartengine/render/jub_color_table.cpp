/*
 * Checks a block's kind and length, then copies its bytes out, so the table keeps no pointer into
 * the block.
 */
#include "chartengine/render/jub_color_table.h"

#include <string.h>

#include "chartengine/files/jub_exception.h"

namespace JubLib {

JubColorTable::JubColorTable(JubBlockPtr block) {
    if (!block || block->blockId() != JubBlockId_ColorTable) throw JubException("Not a color table block");
    const QByteArray& data = block->data();
    if (data.size() < 4) throw JubException("Error reading Color Table.");
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    memcpy(&m_nameIndex, bytes, sizeof m_nameIndex);
    // The name index takes the first four bytes: 14 bytes give 14 / 4 - 1 = 2 colours.
    const qsizetype count = data.size() / 4 - 1;
    m_colors.reserve((size_t)count);
    for (qsizetype k = 0; k < count; k++) {
        const unsigned char* c = bytes + 4 + 4 * k;
        m_colors.push_back(QColor(c[2], c[1], c[0], c[3]));
    }
}

}  // namespace JubLib
