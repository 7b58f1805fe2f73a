// Feature tables of JubFileSourceFile: two private handles at the headers of a chain's feature
// table and feature values blocks, and the chain's definitions blocks walked through the table.

#include "chartengine/features/jub_feature_table.h"
#include "chartengine/files/jub_file_source.h"

namespace JubLib {

namespace {

template <typename Table>
JubFeatureTablePtr makeTable(JubFileSourceFile& source, Int64 offset, JubQFilePtr table, JubQFilePtr values,
                             Int64 blockHeaderSize, JubDictionaryPtr dictionary,
                             JubDictionaryPtr encDictionary) {
    QSharedPointer<Table> made(new Table(dictionary, table, values, blockHeaderSize, encDictionary));
    // The new table is itself the block processor: it takes the blocks it wants from the same
    // chain before it is returned, so an exception in that walk reaches the caller instead of a
    // half-filled table.
    source.GetBlocks(offset, made);
    return made;
}

}  // namespace

JubFeatureTablePtr JubFileSourceFile::GetFeatureTable(Int64 offset, JubDictionaryPtr encDictionary) {
    if (!m_dictionary) throw JubException("Dictionary has not been loaded");
    Int32 size = 0;
    // This overload of getOffset takes the lock itself; the one without a size expects the caller
    // to hold it. The size is not used here.
    const Int64 table = getOffset(offset, JubBlockId_FeatureTable, size);
    const Int64 values = getOffset(offset, JubBlockId_FeatureValues, size);
    if (table <= 0 || values <= 0) throw JubException("Feature table not found");
    // Private handles let the table seek without moving the source's shared segment files. They
    // stand at the block headers, not at the payloads.
    return makeTable<JubFeatureDefinitionTable>(
        *this, offset, getBlockQFilePtr(table), getBlockQFilePtr(values),
        m_psourceHeader ? m_psourceHeader->BlockHeaderSize : 0, m_dictionary, encDictionary);
}

JubFeatureTablePtr JubFileSourceFile::GetEncFeatureTable(Int64 offset, JubDictionaryPtr encDictionary) {
    if (!encDictionary) throw JubException("Dictionary has not been loaded");
    JubQFilePtr table, values;
    try {
        Int32 size = 0;
        const Int64 tableAt = getOffset(offset, JubBlockId_EncFeatureTable, size);
        const Int64 valuesAt = getOffset(offset, JubBlockId_EncFeatureValues, size);
        if (tableAt <= 0 || valuesAt <= 0) return JubFeatureTablePtr();
        table = getBlockQFilePtr(tableAt);
        values = getBlockQFilePtr(valuesAt);
    } catch (const JubException&) {
        // A JubException while finding or opening the blocks counts as no ENC table. makeTable
        // runs outside the try, so a failure while filling the table still passes to the caller.
        return JubFeatureTablePtr();
    }
    return makeTable<JubEncFeatureDefinitionTable>(*this, offset, table, values,
                                                   m_psourceHeader ? m_psourceHeader->BlockHeaderSize : 0,
                                                   m_dictionary, encDictionary);
}

}  // namespace JubLib
