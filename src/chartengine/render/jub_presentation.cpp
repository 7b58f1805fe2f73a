#include "chartengine/render/jub_presentation.h"

#include <cstring>

#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file_source.h"

namespace JubLib {

namespace {

constexpr int kTextureHeader = 8;
constexpr int kTextureInfo = 24;

// OriginX, OriginY, Width, Height lead each 24-byte icon record.
struct IconCell {
    Int32 x = 0, y = 0, width = 0, height = 0;
};

}  // namespace

JubPresentation::JubPresentation(JubDictionaryPtr dictionary) : m_dictionary(dictionary) {
    m_themeToUuid.insert(QString(), QUuid());
    m_uuidToTheme.insert(QUuid(), QString());
}

bool JubPresentation::CheckBlockId(JubBlockId blockId) {
    return blockId == JubBlockId_TextureMap;
}

bool JubPresentation::ProcessBlock(JubBlockPtr block, Int64 offset, QSharedPointer<JubFileSource>) {
    if (!block || block->blockId() != JubBlockId_TextureMap || block->data().size() < kTextureHeader)
        return true;
    UInt32 nameIndex = 0;
    memcpy(&nameIndex, block->data().constData(), sizeof nameIndex);
    const QString name = m_dictionary ? m_dictionary->Lookup((Int32)nameIndex) : QString();
    if (m_iconTableOffsets.isEmpty()) {
        m_iconTableOffsets.insert(QString(), offset);
        m_uuidToTableOffset.insert(QUuid(), offset);
    }
    if (name.isEmpty() || m_iconTableOffsets.contains(name)) return true;
    const QUuid uuid = block->IncludesUuid() ? block->getUuid() : QUuid::createUuid();
    m_iconTableOffsets.insert(name, offset);
    m_uuidToTableOffset.insert(uuid, offset);
    m_uuidToTheme.insert(uuid, name);
    m_themeToUuid.insert(name, uuid);
    return true;
}

QSet<QUuid> JubPresentation::GetAllIconTableUuids(JubFileSourcePtr) const {
    QSet<QUuid> out;
    for (auto it = m_uuidToTheme.cbegin(); it != m_uuidToTheme.cend(); ++it) out.insert(it.key());
    return out;
}

JubQImagePtr JubPresentation::GetIconImage(JubFileSourcePtr fileSource, QUuid uuid, Int32 index) {
    const QPair<QUuid, Int32> key(uuid, index);
    if (m_iconImages.contains(key)) return m_iconImages.value(key);
    if (!fileSource || !m_uuidToTableOffset.contains(uuid) || index < 0) return JubQImagePtr();
    const JubBlockPtr block = fileSource->GetBlock(m_uuidToTableOffset.value(uuid), JubBlockId_ANY);
    if (!block || block->blockId() != JubBlockId_TextureMap) return JubQImagePtr();
    const QByteArray& data = block->data();
    if (data.size() < kTextureHeader) return JubQImagePtr();
    UInt32 count = 0;
    memcpy(&count, data.constData() + 4, sizeof count);
    const qint64 imageAt = kTextureHeader + qint64(kTextureInfo) * count;
    if ((UInt32)index >= count || imageAt > data.size()) return JubQImagePtr();
    IconCell cell;
    memcpy(&cell, data.constData() + kTextureHeader + kTextureInfo * qint64(index), sizeof cell);
    const QImage map = QImage::fromData(data.mid((int)imageAt));
    const QRect rect = QRect(cell.x, cell.y, cell.width, cell.height);
    if (map.isNull() || rect.isEmpty() || !map.rect().contains(rect)) return JubQImagePtr();
    const JubQImagePtr image(new QImage(map.copy(rect)));
    m_iconImages.insert(key, image);
    return image;
}

bool JubPresentation::SelectTheme(QString themeName, JubFileSourcePtr source) {
    QString matched;
    for (auto it = m_iconTableOffsets.cbegin(); it != m_iconTableOffsets.cend(); ++it) {
        if (it.key().isEmpty()) continue;
        if (themeName.endsWith(it.key()) || themeName.startsWith(it.key())) {
            matched = it.key();
            break;
        }
    }
    if (m_iconTableOffsets.contains(matched) && source) {
        const JubBlockPtr block = source->GetBlock(m_iconTableOffsets.value(matched), JubBlockId_ANY);
        if (!block || block->blockId() != JubBlockId_TextureMap)
            throw JubException(QStringLiteral("Theme %1 icon block not found.").arg(matched));
    }
    if (matched != m_currentTheme) m_iconImages.clear();
    m_currentTheme = matched;
    return true;
}

}  // namespace JubLib
