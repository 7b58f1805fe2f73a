#pragma once
// The ENC attribute enumerations of a chart (block 800): for each enumerated attribute the
// dictionary index of every value's text, loaded once into memory.
//
// Payload: a JubEnumCollectionHeaderStruct (its stored size first), Count enumeration headers of
// JubEnumHeaderSize bytes each from JubEnumCollectionHeaderSize on, and each enumeration's value
// table, Count 32-bit dictionary indexes at its Offset (0xFFFFFFFF: the value has no text).

#include <QtCore/QMap>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QVector>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_dictionary.h"
#include "chartengine/files/jub_info_structs.h"

namespace JubLib {

// One enumeration; copies share the value table and the dictionary.
class JubEnum {
public:
    JubEnum() = default;
    // Reads the value table from the payload buffer. Throws "Error reading JubEnumHeaderStruct"
    // when it does not lie wholly in the payload.
    JubEnum(JubEnumHeaderStruct header, JubQBufferPtr buffer, JubDictionaryPtr dictionary);
    ~JubEnum();

    // The text of a value; null for values outside the table, values without text and without a
    // dictionary.
    QString GetText(int value) const;
    // The values in the table.
    int Count() const { return m_dictionaryIndices.size(); }
    // The dictionary texts of the enumeration's name and description.
    QString Name() const;
    QString Description() const;

    UInt32 NameDictionaryIndex() const { return m_nameDictionaryIndex; }
    UInt32 DescriptionDictionaryIndex() const { return m_descriptionDictionaryIndex; }
    const QVector<UInt32>& DictionaryIndices() const { return m_dictionaryIndices; }

private:
    QString text(UInt32 index) const;

    UInt32 m_nameDictionaryIndex = 0xFFFFFFFF;
    UInt32 m_descriptionDictionaryIndex = 0xFFFFFFFF;
    QVector<UInt32> m_dictionaryIndices;
    JubDictionaryPtr m_dictionary;
};

// Takes no lock; after construction it is only read, as long as callers ask EnumExists before
// GetEnum.
class JubEnumCollection {
public:
    // Reads the whole block. Throws "Error reading JubEnumCollectionHeader" when the collection
    // header cannot be read and "Error reading JubEnumHeaderStruct" when an enumeration's header
    // or value table does not lie wholly in the payload.
    JubEnumCollection(JubBlockPtr block, JubDictionaryPtr dictionary);
    ~JubEnumCollection();

    // Enumerations are keyed by their position in the block; those without values are not kept.
    bool EnumExists(int key) const { return m_enumsDict.contains(key); }
    // A copy of the enumeration; a key not held gets (and keeps) a default one.
    JubEnum GetEnum(int key) { return m_enumsDict[key]; }
    // The keys held, in order.
    QList<int> Keys() const { return m_enumsDict.keys(); }

private:
    QMap<Int32, JubEnum> m_enumsDict;
    JubDictionaryPtr m_dictionary;
};

typedef QSharedPointer<JubEnumCollection> JubEnumCollectionPtr;

}  // namespace JubLib
