#pragma once
// The attribute values of a feature: one value per schema record of its definition, decoded from
// the feature's attribute value stream (raw little-endian bytes, one value after the other, each as
// wide as its kind). JubAttribute holds the chart's own attributes, JubEncAttribute the S-57
// attributes of ENC data. Names and String values are dictionary texts looked up on first use;
// each dictionary reference is dropped once nothing more is to be resolved from it.
//
// An attribute object is used by one thread at a time (name() and value() write their caches).

#include <string.h>

#include <QtCore/QDataStream>
#include <QtCore/QSet>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <utility>
#include <vector>

#include "chartengine/features/jub_depth.h"
#include "chartengine/features/jub_height.h"
#include "chartengine/files/jub_dictionary.h"
#include "chartengine/files/jub_enc_attribute_acronym.h"
#include "chartengine/files/jub_enum_collection.h"
#include "chartengine/files/jub_feature_structs.h"

namespace JubLib {

// A feature's attribute values as its attributes read them, one after the other: from bytes in
// memory (the feature table's and a tile's, without a stream and device between them and each
// value) or from a stream. A value cut short by the end keeps the bytes that arrived, the rest as
// preset, as a stream's raw read leaves it.
class JubValueReader {
public:
    explicit JubValueReader(QDataStream& stream) : m_stream(&stream) {}
    JubValueReader(const char* data, qint64 size) : m_data(data), m_end(data + qMax<qint64>(0, size)) {}
    // Up to size bytes; the count read.
    qint64 read(void* into, qint64 size) {
        if (m_stream) return m_stream->readRawData(static_cast<char*>(into), (int)size);
        const qint64 n = qMin<qint64>(size, m_end - m_data);
        if (n <= 0) return 0;
        memcpy(into, m_data, (size_t)n);
        m_data += n;
        return n;
    }

private:
    QDataStream* m_stream = nullptr;
    const char* m_data = nullptr;
    const char* m_end = nullptr;
};

class JubAttributeBase {
public:
    explicit JubAttributeBase(const JubAttributeStruct& record);

    virtual QString name() = 0;
    virtual QString name(const JubDictionaryPtr& dictionary) = 0;
    virtual QVariant value() = 0;
    virtual QString toString() = 0;
    virtual QString toString(JubEnumCollectionPtr collection) = 0;
    virtual JubAttributeFlag flags() const { return m_flags; }
    virtual int toInt() { return value().toInt(); }
    virtual Int64 toInt64() { return value().toLongLong(); }
    virtual float toFloat() { return value().toFloat(); }
    virtual double toDouble() { return value().toDouble(); }
    virtual void toBytes(std::vector<unsigned char>& bytes) = 0;
    virtual bool includes(byte v) = 0;
    virtual bool contains(byte v) = 0;
    virtual QSet<int> toIntQSet() = 0;
    virtual JubDepth toJubDepth() = 0;
    virtual JubHeight toJubHeight() = 0;
    virtual JubEncAttributeAcronym attributeAcronym() = 0;
    virtual bool isEnc() const { return m_flags & JubAttributeFlag_EncAttribute; }
    virtual ~JubAttributeBase();
    virtual UInt32 NameIndex() const = 0;

    // The four list kinds, whatever the ENC bit says.
    bool isList() const;
    bool isQSet() const { return m_hasQSet; }
    // A Double or Single value that is NaN, or an invalid chart depth or height.
    bool isNaN();
    // The integers of a comma list, parts that do not convert skipped; empty unless the value is
    // marked as such a list.
    QSet<int> toQSet(const QString& text) const;

    int valueType() const { return m_flags & JubAttributeFlag_ValueType; }
    int usage() const { return (m_flags & JubAttributeFlag_UsageMask) >> 8; }
    bool popup() const { return m_processingFlags & JubAttributeProcessingFlag_Popup; }
    bool excludeFromQueries() const {
        return m_processingFlags & JubAttributeProcessingFlag_ExcludeFromQueries;
    }
    bool isString() const { return valueType() == JubAttributeFlag_String; }
    bool isInteger() const { return valueType() == JubAttributeFlag_Integer; }
    bool isInt64() const { return valueType() == JubAttributeFlag_Int64; }
    bool isSingle() const { return valueType() == JubAttributeFlag_Single; }
    bool isDouble() const { return valueType() == JubAttributeFlag_Double; }
    bool isNumeric() const {
        return valueType() >= JubAttributeFlag_Integer && valueType() <= JubAttributeFlag_Double;
    }
    bool isColor() const { return usageOf(JubAttributeFlag_Color); }
    bool isPoint() const { return usageOf(JubAttributeFlag_Point); }
    bool isLine() const { return usageOf(JubAttributeFlag_Line); }
    bool isArea() const { return usageOf(JubAttributeFlag_Area); }
    bool isText() const { return usageOf(JubAttributeFlag_Text); }
    bool isDepth() const { return usageOf(JubAttributeFlag_Depth); }
    bool isHeight() const { return usageOf(JubAttributeFlag_Height); }
    bool isDistance() const { return usageOf(JubAttributeFlag_Distance); }
    bool isSpeed() const { return usageOf(JubAttributeFlag_Speed); }
    bool isDirection() const { return usageOf(JubAttributeFlag_Direction); }
    bool isDescription() const { return usageOf(JubAttributeFlag_Description); }
    bool isTextLabel() const { return usageOf(JubAttributeFlag_TextLabel); }
    bool isName() const { return usageOf(JubAttributeFlag_Name); }
    bool isAttachment() const { return usageOf(JubAttributeFlag_AttachmentName); }
    bool isCompilationScale() const { return usageOf(JubAttributeFlag_CompilationScale); }
    bool isJubDepth() const { return kind() == JubAttributeFlag_JubDepth; }
    bool isJubHeight() const { return kind() == JubAttributeFlag_JubHeight; }
    bool isJubShallowDepth() const { return kind() == JubAttributeFlag_JubShallowDepth; }
    bool isJubDeepDepth() const { return kind() == JubAttributeFlag_JubDeepDepth; }
    bool isObjectIndex() const { return usageOf(JubAttributeFlag_ObjectIndex); }
    bool isByteList32() const { return kind() == JubAttributeFlag_ByteList32; }
    bool isByteList64() const { return kind() == JubAttributeFlag_ByteList64; }
    bool isNibbleList32() const { return kind() == JubAttributeFlag_NibbleList32; }
    bool isNibbleList64() const { return kind() == JubAttributeFlag_NibbleList64; }
    bool isDepthSource() const { return usageOf(JubAttributeFlag_DepthSources); }
    // Bits 0 (ENC) and 1 (high-definition survey) of a depth-sources value.
    bool isEncDepthSource() { return isDepthSource() && (toInt() & 1); }
    bool isHdDepthSource() { return isDepthSource() && (toInt() & 2); }
    bool hasHazardDepth() const { return kind() == JubAttributeFlag_HazardDepth; }
    bool hasHazardJubDepth() const { return kind() == JubAttributeFlag_HazardJubDepth; }

protected:
    // Reads one value at the stream's position: a list kind, else by the value type (a String
    // value is looked up at once). Throws JubException "Unrecognized attribute value type" for
    // other kinds. Missing bytes read as zeros, a missing Single as NaN.
    QVariant decodeAttributeValue(JubValueReader& values, const JubDictionaryPtr& dictionary);
    // The flag word without the ENC bit.
    int kind() const { return m_flags & ~JubAttributeFlag_EncAttribute; }
    bool usageOf(JubAttributeFlag f) const {
        return (m_flags & JubAttributeFlag_UsageMask) == (f & JubAttributeFlag_UsageMask);
    }
    // The integers of a list value, else none.
    static bool listElements(const QVariant& value, std::vector<int>& out);

    JubAttributeFlag m_flags;
    JubAttributeProcessingFlag m_processingFlags;
    bool m_hasQSet = false;
};

typedef QSharedPointer<JubAttributeBase> JubAttributePtr;

// A chart attribute: its name is an entry of the chart dictionary.
class JubAttribute : public JubAttributeBase {
public:
    // Reads the value (a String value's dictionary index only). The chart dictionary is kept
    // until the name and any String value are resolved, so numeric attributes keep their names.
    JubAttribute(const JubAttributeStruct& record, JubValueReader& values,
                 const JubDictionaryPtr& dictionary);
    ~JubAttribute() override;

    QString name() override;
    QString name(const JubDictionaryPtr&) override { return name(); }
    QVariant value() override;
    // Read in place: depths and indexes are read for every object of every tile.
    int toInt() override { return resolved().toInt(); }
    float toFloat() override { return resolved().toFloat(); }
    double toDouble() override { return resolved().toDouble(); }
    QString toString() override { return resolved().toString(); }
    QString toString(JubEnumCollectionPtr) override { return toString(); }
    // Throws JubNotImplementedException "Not implemented yet!".
    void toBytes(std::vector<unsigned char>& bytes) override;
    bool includes(byte v) override { return includes((int)v); }
    bool includes(int v);
    bool contains(byte v) override { return includes(v); }
    QSet<int> toIntQSet() override { return QSet<int>(); }
    // The depth kinds: 0.1 mm counts, or metres for Depth and HazardDepth; invalid for others.
    JubDepth toJubDepth() override;
    JubHeight toJubHeight() override;
    // Throws JubNotImplementedException "Attribute acronym not valid".
    JubEncAttributeAcronym attributeAcronym() override;
    UInt32 NameIndex() const override { return m_nameIndex; }

    Int32 index() const { return m_index; }
    // Whether a dictionary is still held (for tests and the dump tool).
    bool holdsDictionary() const { return !m_dictionary.isNull(); }

private:
    void releaseWhenResolved();
    const QVariant& resolved();

    QString m_name;
    QVariant m_value;
    UInt32 m_nameIndex;
    Int32 m_index = -1;
    JubDictionaryPtr m_dictionary;
    Int32 m_dictionaryIndex = -1;
};

// An S-57 attribute: its NameIndex is the S-57 attribute code, which is also its name's entry in
// the ENC dictionary and the key of its enumeration.
class JubEncAttribute : public JubAttributeBase {
public:
    JubEncAttribute(const JubAttributeStruct& record, JubValueReader& values,
                    const JubDictionaryPtr& dictionary, const JubDictionaryPtr& encDictionary);
    ~JubEncAttribute() override;

    QString name() override;
    // The name in the given dictionary; the stored name when it is null or its lookup throws.
    QString name(const JubDictionaryPtr& dictionary) override;
    QVariant value() override;
    QString toString() override { return value().toString(); }
    // The enumeration texts of the value's codes joined by ","; the plain value text when the
    // collection has no enumeration for the code or no code has a text.
    QString toString(JubEnumCollectionPtr collection) override;
    // Only COLOUR: the colour codes (low 8 bits of each).
    void toBytes(std::vector<unsigned char>& bytes) override;
    bool includes(byte v) override;
    bool contains(byte v) override { return m_decodedValues.contains(v); }
    QSet<int> toIntQSet() override { return m_decodedValues; }
    // The value in metres; invalid when it is not a number.
    JubDepth toJubDepth() override;
    JubHeight toJubHeight() override;
    JubEncAttributeAcronym attributeAcronym() override {
        return (JubEncAttributeAcronym)(m_nameIndex & 0xFFFF);
    }
    UInt32 NameIndex() const override { return m_nameIndex; }

    Int32 index() const { return m_index; }
    bool holdsDictionary() const { return !m_dictionary.isNull(); }
    bool holdsEncDictionary() const { return !m_encDictionary.isNull(); }

private:
    // The value as metres, NaN when it is not a number.
    double metres();

    QString m_name;
    QVariant m_value;
    UInt32 m_nameIndex;
    QSet<int> m_decodedValues;
    Int32 m_index = -1;
    JubDictionaryPtr m_dictionary;
    JubDictionaryPtr m_encDictionary;
    Int32 m_dictionaryIndex = -1;
};

class JubAttributeFactory {
public:
    // A JubEncAttribute when the record's Flags has bit 15, else a JubAttribute; the stream is
    // left after this attribute's value.
    static JubAttributePtr Create(const JubAttributeStruct& record, QDataStream& values,
                                  const JubDictionaryPtr& dictionary, const JubDictionaryPtr& encDictionary);
    static JubAttributePtr Create(const JubAttributeStruct& record, JubValueReader& values,
                                  const JubDictionaryPtr& dictionary, const JubDictionaryPtr& encDictionary);
};

// The attribute values of one feature in schema order, built in place in one block that also
// holds their pointers: a tile decodes its features by the thousand, and an allocation for every
// value and another for their list cost a cold frame more than reading the values. Each value is
// made as the factory makes it; the block owns them.
class JubAttributeBlock {
public:
    JubAttributeBlock() = default;
    // Reads one value per record as the factory does; what a value's decoding throws passes, the
    // values built before it destroyed. depthIndex becomes the position of the last value of flags
    // Depth built (-1 before the first), also when a later value throws. Built in room when given
    // (at least bytesFor(schema) bytes at operator new's alignment, outliving the block), else in
    // a block of its own.
    JubAttributeBlock(const std::vector<JubAttributeStruct>& schema, JubValueReader& values,
                      const JubDictionaryPtr& dictionary, const JubDictionaryPtr& encDictionary,
                      Int32& depthIndex, void* room = nullptr);
    // The bytes the values of the schema take.
    static size_t bytesFor(const std::vector<JubAttributeStruct>& schema);
    JubAttributeBlock(JubAttributeBlock&& other) noexcept { swap(other); }
    JubAttributeBlock& operator=(JubAttributeBlock&& other) noexcept {
        JubAttributeBlock(std::move(other)).swap(*this);
        return *this;
    }
    JubAttributeBlock(const JubAttributeBlock&) = delete;
    JubAttributeBlock& operator=(const JubAttributeBlock&) = delete;
    ~JubAttributeBlock();

    int size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    JubAttributeBase* operator[](int i) const { return m_items[i]; }
    JubAttributeBase* const* begin() const { return m_items; }
    JubAttributeBase* const* end() const { return m_items + m_count; }

private:
    void release();
    void swap(JubAttributeBlock& other) noexcept {
        std::swap(m_items, other.m_items);
        std::swap(m_count, other.m_count);
        std::swap(m_owned, other.m_owned);
    }

    JubAttributeBase** m_items = nullptr;  // the block's start
    int m_count = 0;
    bool m_owned = false;  // the block was allocated for it
};

// Packed lists of a list value: entry i is byte or nibble i from the least significant end.
class AttributeList {
public:
    // Throws JubException "Index out of range".
    virtual byte at(int i) const = 0;
    virtual bool contains(byte v) const = 0;
    virtual ~AttributeList() = default;
};

template <typename Word, int Bits>
class JubPackedList : public AttributeList {
public:
    static constexpr int Count = (int)sizeof(Word) * 8 / Bits;
    explicit JubPackedList(Word data) : m_data(data) {}
    // Reads the raw word; missing bytes are zeros.
    explicit JubPackedList(JubValueReader& values) : m_data(0) { values.read(&m_data, sizeof m_data); }
    byte at(int i) const override;
    bool contains(byte v) const override {
        for (int i = 0; i < Count; i++)
            if (at(i) == v) return true;
        return false;
    }

    Word m_data;
};

class ByteList32 : public JubPackedList<Int32, 8> {
    using JubPackedList::JubPackedList;
};
class NibbleList32 : public JubPackedList<Int32, 4> {
    using JubPackedList::JubPackedList;
};
class NibbleList64 : public JubPackedList<Int64, 4> {
    using JubPackedList::JubPackedList;
};

template <typename Word, int Bits>
byte JubPackedList<Word, Bits>::at(int i) const {
    if (i < 0 || i >= Count) throw JubException("Index out of range");
    return (byte)(((UInt64)m_data >> (Bits * i)) & ((1u << Bits) - 1));
}

}  // namespace JubLib
