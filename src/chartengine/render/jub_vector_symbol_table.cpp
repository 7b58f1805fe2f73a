/*
 * Reads a block of vector symbol records into maps from name index, and from name when a
 * dictionary is given, to SVG index. A second class keeps one such table per symbol type and
 * passes lookups on to the one asked for. Tables must be added before they are queried: a lookup
 * in an empty slot throws, while an unknown name in a present table only logs and gives 0.
 */
#include "chartengine/render/jub_vector_symbol_table.h"

#include <QtCore/QDebug>

#include "chartengine/files/jub_exception.h"

namespace JubLib {

namespace {

const char kUnknownType[] = "Unknown vector symbol type!";

// The range check comes first because a kind of 0 would wrap to a huge index; kind 1 gives slot 0.
size_t slot(JubVectorSymbolType kind) {
    if (kind < JubVectorSymbolType_Point || kind > JubVectorSymbolType_Area) throw JubException(kUnknownType);
    return (size_t)kind - 1;
}

}  // namespace

JubVectorSymbolRecord::JubVectorSymbolRecord(QSharedPointer<QIODevice> device, int recordSize) {
    JubVectorSymbolRecordStruct record;
    record.NameIndex = 0;
    record.SvgIndex = 0;
    ReadOrThrow(record.Read(device, recordSize), "Error reading vector symbol record");
    m_nameIndex = record.NameIndex;
    m_svgIndex = record.SvgIndex;
}

JubVectorSymbolTable::JubVectorSymbolTable(JubBlockPtr block, JubDictionaryPtr dictionary) {
    if (!block || block->blockId() != JubBlockId_VectorSymbolTable)
        throw JubException("Not a vector symbol table block");
    const JubQBufferPtr buffer = block->Buffer();
    buffer->seek(0);
    m_header = JubVectorSymbolTableHeaderStruct(buffer);
    // The loop below ends only when the records have moved the buffer to its end, so a zero size
    // is refused first.
    if (m_header.RecordSize == 0) throw JubException("Error in JubVectorSymbol");
    while (!buffer->atEnd()) {
        const JubVectorSymbolRecord record(buffer, m_header.RecordSize);
        // A later record with the same name index replaces the earlier one.
        m_nameIndexToSvgIndexTable[record.NameIndex()] = record.SvgIndex();
        if (dictionary)
            m_nameToSvgIndexTable.insert(dictionary->Lookup((Int32)record.NameIndex()), record.SvgIndex());
    }
}

UInt32 JubVectorSymbolTable::GetSvgIndex(UInt32 nameIndex) const {
    const auto it = m_nameIndexToSvgIndexTable.find(nameIndex);
    if (it != m_nameIndexToSvgIndexTable.end()) return it->second;
    qDebug() << "GetSvgIndex"
             << "Couldn't find nameIndex" << QString::number(nameIndex);
    // A stored index of 0 reads the same as a missing entry.
    return 0;
}

UInt32 JubVectorSymbolTable::GetSvgIndex(const QString& name) const {
    const auto it = m_nameToSvgIndexTable.constFind(name);
    if (it != m_nameToSvgIndexTable.constEnd()) return it.value();
    qDebug() << "GetSvgIndex"
             << "Type:" << (int)m_header.VectorSymbolType << "Couldn't find name:" << name;
    return 0;
}

void JubVectorSymbolTables::Add(JubVectorSymbolTablePtr table) {
    if (!table) throw JubException(kUnknownType);
    // A second table of the same type replaces the first.
    m_tables[slot(table->VectorSymbolType())] = table;
}

void JubVectorSymbolTables::Add(JubBlockPtr block, JubDictionaryPtr dictionary) {
    Add(JubVectorSymbolTablePtr(new JubVectorSymbolTable(block, dictionary)));
}

// Gives null for a type with no table, where present() throws; both throw for a type out of range.
JubVectorSymbolTablePtr JubVectorSymbolTables::GetTable(JubVectorSymbolType kind) const {
    return m_tables[slot(kind)];
}

const JubVectorSymbolTable& JubVectorSymbolTables::present(JubVectorSymbolType kind) const {
    const JubVectorSymbolTablePtr& table = m_tables[slot(kind)];
    if (!table) throw JubException("There are no vector symbols present!");
    return *table;
}

UInt32 JubVectorSymbolTables::GetSvgIndex(JubVectorSymbolType kind, const QString& name) const {
    return present(kind).GetSvgIndex(name);
}

UInt32 JubVectorSymbolTables::GetSvgIndex(JubVectorSymbolType kind, UInt32 nameIndex) const {
    return present(kind).GetSvgIndex(nameIndex);
}

UInt32 JubVectorSymbolTables::ThemeNameIndex(JubVectorSymbolType kind) const {
    return present(kind).ThemeNameIndex();
}

}  // namespace JubLib
