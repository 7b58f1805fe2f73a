/*
 * Collects symbol records from one or more blocks for a single colour palette at a time, keyed by
 * name index, with a second map leading from names to those indexes. Add fills both maps, and
 * lookups by name go through the second map into the first.
 */
#include "chartengine/render/jub_enc_svg_definition.h"

#include <math.h>

#include "chartengine/files/jub_exception.h"

namespace JubLib {

namespace {
// Lives at file scope because record returns a reference, which must outlast the call.
const EncSvgSymbolStruct kEmptyRecord;
}

void JubEncSvgDefinition::Add(JubBlockPtr block, unsigned short blockId, QSharedPointer<JubFileSource>,
                              EncColorPaletteId colourPalette, JubDictionaryPtr dictionary) {
    if (!checkBlockId(block, blockId))
        throw JubException("This block is not the block you are looking for...");
    const JubQBufferPtr buffer = block->Buffer();
    buffer->seek(0);
    const EncSvgSymbolTableStruct header(buffer);
    // A new palette drops the records but not the names, so a name added earlier can lead to
    // kEmptyRecord until its index is added again.
    if (colourPalette != m_currentColourPalette) {
        m_symbolTable.clear();
        m_currentColourPalette = colourPalette;
    }
    // Tested after the switch: asking for a new palette empties the table even if this block holds
    // another one.
    if (header.EncColorPalette != m_currentColourPalette) return;
    while (!buffer->atEnd()) {
        const EncSvgSymbolStruct r(buffer);
        // The first record of an index wins, across blocks too. The duplicate has already been
        // read, so the loop still moves on.
        if (m_symbolTable.count(r.NameIndex)) continue;
        m_symbolTable.emplace(r.NameIndex, r);
        const QString name = dictionary ? dictionary->Lookup((Int32)r.NameIndex) : QString();
        m_symbolNameToIndexTable.insert(name, r.NameIndex);
    }
}

// The reference points into m_symbolTable and dies when Add clears it for another palette;
// GetSymbolStruct returns a copy.
const EncSvgSymbolStruct& JubEncSvgDefinition::record(unsigned nameIndex) const {
    const auto it = m_symbolTable.find(nameIndex);
    if (it == m_symbolTable.end()) throw JubException("Name index not found!");
    return it->second;
}

const EncSvgSymbolStruct& JubEncSvgDefinition::record(const QString& name) const {
    const auto n = m_symbolNameToIndexTable.constFind(name);
    if (n == m_symbolNameToIndexTable.constEnd()) throw JubException("Name not found!");
    const auto it = m_symbolTable.find(n.value());
    return it == m_symbolTable.end() ? kEmptyRecord : it->second;
}

EncSvgSymbolStruct JubEncSvgDefinition::GetSymbolStruct(unsigned nameIndex) const {
    const auto it = m_symbolTable.find(nameIndex);
    if (it == m_symbolTable.end()) throw JubException("Invalid index!");
    return it->second;
}

EncSvgSymbolStruct JubEncSvgDefinition::GetSymbolStruct(const QString& name) const {
    const auto n = m_symbolNameToIndexTable.constFind(name);
    if (n == m_symbolNameToIndexTable.constEnd()) throw JubException("Invalid name");
    const auto it = m_symbolTable.find(n.value());
    return it == m_symbolTable.end() ? kEmptyRecord : it->second;
}

QList<unsigned> JubEncSvgDefinition::NameIndices() const {
    QList<unsigned> out;
    for (const auto& r : m_symbolTable) out.append(r.first);
    return out;
}

QString JubEncSvgDefinition::toString() const {
    return QStringLiteral("JubEncSvgDefinition:=> size=%1").arg(Count());
}

bool JubEncSvgDefinition::checkBlockId(JubBlockPtr block, unsigned short blockId) {
    return block && block->blockId() == blockId;
}

Int16 JubEncSvgDefinition::scale(Int16 value, float scaleFactor, float encScaleFactor) {
    const float product = scaleFactor * (float)value * encScaleFactor;
    // A product outside 32 bits (or not a number) has no truncation; it keeps no bits.
    if (!(product > -2147483648.0f && product < 2147483648.0f)) return 0;
    // Truncates toward zero, then keeps the low 16 bits: 3 * 0.5 = 1.5 gives 1, and a product of
    // 40000 gives -25536.
    return (Int16)(UInt16)(UInt32)(Int32)product;
}

}  // namespace JubLib
