#pragma once
// The vector symbol tables of a theme (block 779): for point symbols, line styles and area
// patterns, the SVG number of each name, by dictionary index and by text. JubVectorSymbolTables
// holds one table per kind; kinds other than 1 to 3 are refused with "Unknown vector symbol type!".

#include <QtCore/QHash>
#include <QtCore/QIODevice>
#include <QtCore/QString>
#include <map>
#include <vector>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_dictionary.h"
#include "chartengine/files/jub_symbol_structs.h"

namespace JubLib {

class JubVectorSymbolRecord {
public:
    JubVectorSymbolRecord() = default;
    // One stored record; throws "Error reading vector symbol record".
    JubVectorSymbolRecord(QSharedPointer<QIODevice> device, int recordSize);

    UInt32 NameIndex() const { return m_nameIndex; }
    UInt32 SvgIndex() const { return m_svgIndex; }

private:
    UInt32 m_nameIndex = 0;
    UInt32 m_svgIndex = 0;
};

class JubVectorSymbolTable {
public:
    // Throws "Not a vector symbol table block", the header's read error, "Error in
    // JubVectorSymbol" for a record size of 0 and the record's read error for a cut record.
    JubVectorSymbolTable(JubBlockPtr block, JubDictionaryPtr dictionary);

    UInt32 ThemeNameIndex() const { return m_header.ThemeNameIndex; }
    JubVectorSymbolType VectorSymbolType() const { return (JubVectorSymbolType)m_header.VectorSymbolType; }
    // 0 (with a debug line) for a name not in the table; names match case-sensitively.
    UInt32 GetSvgIndex(UInt32 nameIndex) const;
    UInt32 GetSvgIndex(const QString& name) const;
    // Name index to SVG number, ascending.
    const std::map<UInt32, UInt32>& nameIndexes() const { return m_nameIndexToSvgIndexTable; }

private:
    JubVectorSymbolTableHeaderStruct m_header;
    std::map<UInt32, UInt32> m_nameIndexToSvgIndexTable;
    QHash<QString, UInt32> m_nameToSvgIndexTable;
};

typedef QSharedPointer<JubVectorSymbolTable> JubVectorSymbolTablePtr;

class JubVectorSymbolTables {
public:
    JubVectorSymbolTables() : m_tables(3) {}

    // The last table of a kind wins. Throws "Unknown vector symbol type!" for kinds other than
    // 1 to 3 (and for a null table), leaving the collection unchanged.
    void Add(JubVectorSymbolTablePtr table);
    void Add(JubBlockPtr block, JubDictionaryPtr dictionary);

    // Throw "Unknown vector symbol type!" for kinds other than 1 to 3 and "There are no vector
    // symbols present!" for a kind without a table.
    UInt32 GetSvgIndex(JubVectorSymbolType kind, const QString& name) const;
    UInt32 GetSvgIndex(JubVectorSymbolType kind, UInt32 nameIndex) const;
    UInt32 ThemeNameIndex(JubVectorSymbolType kind) const;
    // Null for a kind without a table; throws for kinds other than 1 to 3.
    JubVectorSymbolTablePtr GetTable(JubVectorSymbolType kind) const;

private:
    const JubVectorSymbolTable& present(JubVectorSymbolType kind) const;

    std::vector<JubVectorSymbolTablePtr> m_tables;
};

typedef QSharedPointer<JubVectorSymbolTables> JubVectorSymbolTablesPtr;

}  // namespace JubLib
