// Dictionary selection of a file source: which dictionary of a chain a reader is made for.

#include <QtCore/QDebug>
#include <QtCore/QMutexLocker>
#include <algorithm>
#include <unordered_set>

#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file_source.h"

namespace JubLib {

JubDictionaryPtr JubFileSourceFile::GetDictionary(Int64 offset, DictionaryLanguage language) {
    return GetDictionary(offset, JubBlockId_Dictionary, language);
}

JubDictionaryPtr JubFileSourceFile::GetDictionary(Int64 offset, JubBlockId blockId,
                                                  DictionaryLanguage language) {
    QMutexLocker lock(m_fileMutex.data());
    if (offset <= 0) throw JubException("Dictionary not found");
    struct Choice {
        QString file;
        qint64 position = -1;
        Int32 size = 0;
    } chosen;
    // Blocks of the id already visited: a chain that leads back to one of them is corrupt.
    std::unordered_set<Int64> visited;
    bool skippedCompressed = false;
    for (Int64 at = offset; at > 0;) {
        Int32 dataSize = 0, headerSize = 0;
        at = getOffset(at, blockId, dataSize, headerSize);
        if (at <= 0) break;
        if (!visited.insert(at).second || (int)visited.size() > MaxChainBlocks)
            throw JubException("Error reading block header");
        JubBlockHeaderStruct block;
        JubQFilePtr file = findBlockHeader(&block, at, JubBlockId_ANY);
        // The reader reads the payload in place: a compressed one has no header to read there,
        // and is passed over for the dictionaries that can be read.
        if (block.CompactBlockHeader.Flags & JubBlockFlags_Compressed) {
            skippedCompressed = true;
            at = block.NextBlockOffset;
            continue;
        }
        const qint64 position = file->pos();
        const qint64 available = std::min<qint64>(dataSize, file->size() - position);
        if (available < (qint64)sizeof(DictionaryHeaderStruct))
            throw JubException("Error reading dictionary header");
        const DictionaryHeaderStruct header(file);
        const bool match = header.Language == language;
        if (chosen.position < 0 || match) chosen = Choice{file->fileName(), position, dataSize};
        if (match) break;
        at = block.NextBlockOffset;
    }
    if (chosen.position < 0)
        throw JubException(skippedCompressed ? "Error reading dictionary header" : "Dictionary not found");
    QSharedPointer<QFile> own(new QFile(chosen.file));
    if (!own->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) throw JubException("Cannot open dictionary");
    return JubDictionaryPtr(new JubDictionaryReader(own, chosen.position, chosen.size));
}

JubDictionaryPtr JubFileSourceFile::GetDictionary(JubBlockId blockId, DictionaryLanguage language) {
    qDebug() << "GetDictionary"
             << "Not Implemented: " << (int)blockId << (int)language;
    throw JubNotImplementedException("Not implemented yet!");
}

DictionaryLanguage JubFileSourceFile::SetLanguage(Int64 offset, DictionaryLanguage language) {
    JubDictionaryPtr dictionary = GetDictionary(offset, JubBlockId_Dictionary, language);
    m_dictionary = dictionary;
    return m_dictionary->Language();
}

QString JubFileSourceFile::GetDictionaryEntry(Int32 index) {
    return m_dictionary ? m_dictionary->Lookup(index) : QString();
}

}  // namespace JubLib
