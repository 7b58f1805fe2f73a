/*
 * Decodes a feature's attribute values from a raw value stream and hands them out as text,
 * numbers, depths, heights and code lists. The factory and the block choose the chart or the S-57
 * class by the record's ENC bit. The constructor reads the value at once, so attributes sharing a
 * reader must be built in schema order, or later ones start at the wrong byte. A String value is
 * held as a dictionary index until it is first asked for, and the looked-up text then replaces the
 * index. The block constructs a feature's values behind an array of pointers in one piece of
 * memory and runs their destructors itself.
 */
#include "chartengine/features/jub_attribute.h"

#include <QtCore/QStringList>
#include <new>

#include "chartengine/files/jub_exception.h"

namespace JubLib {

namespace {

// Reads sizeof(T) bytes in host byte order. The count read is ignored: bytes that do not arrive
// keep the preset's, so the preset decides what a value missing from the stream looks like.
template <typename T>
T readRaw(JubValueReader& values, T preset = T()) {
    T v = preset;
    values.read(&v, sizeof v);
    return v;
}

// Unpacks all Count entries, least significant first, and keeps zeros: a NibbleList32 word
// 0x00000B03 becomes 3, 0, 11, 0, 0, 0, 0, 0.
template <typename List>
QVariant listValue(const List& list) {
    QVariantList out;
    out.reserve(List::Count);
    for (int i = 0; i < List::Count; i++) out.append((int)list.at(i));
    return out;
}

// Compares the whole flag word, not a part of it, so a word with any further bit set does not
// match.
bool isDepthCount(int flags) {
    return flags == JubAttributeFlag_JubDepth || flags == JubAttributeFlag_JubShallowDepth ||
           flags == JubAttributeFlag_JubDeepDepth || flags == JubAttributeFlag_HazardJubDepth;
}

}  // namespace

JubAttributeBase::JubAttributeBase(const JubAttributeStruct& record)
    : m_flags((JubAttributeFlag)record.Flags),
      m_processingFlags((JubAttributeProcessingFlag)record.ProcessingFlags) {}

JubAttributeBase::~JubAttributeBase() = default;

bool JubAttributeBase::isList() const {
    const int k = kind();
    return k == JubAttributeFlag_ByteList32 || k == JubAttributeFlag_ByteList64 ||
           k == JubAttributeFlag_NibbleList32 || k == JubAttributeFlag_NibbleList64;
}

// Appends to out without clearing it. For a value that is no list it returns false and leaves out
// untouched, which lets callers add a single value instead.
bool JubAttributeBase::listElements(const QVariant& value, std::vector<int>& out) {
    if (value.typeId() != QMetaType::QVariantList) return false;
    for (const QVariant& v : value.toList()) out.push_back(v.toInt());
    return true;
}

// Tests the value type before the flag word, so floating-point values are judged by their own NaN.
// A Single wholly missing from the stream is NaN through its preset, while a missing Double was
// read as 0 and is not.
bool JubAttributeBase::isNaN() {
    if (valueType() == JubAttributeFlag_Double) return qIsNaN(toDouble());
    if (valueType() == JubAttributeFlag_Single) return qIsNaN(toFloat());
    const int f = flags();
    if (f == JubAttributeFlag_JubDepth || f == JubAttributeFlag_JubShallowDepth ||
        f == JubAttributeFlag_JubDeepDepth)
        return toJubDepth().IsInvalid();
    if (f == JubAttributeFlag_JubHeight) return toJubHeight().IsInvalid();
    return false;
}

QSet<int> JubAttributeBase::toQSet(const QString& text) const {
    QSet<int> out;
    if (!m_hasQSet) return out;
    for (const QString& part : text.split(QLatin1Char(','), Qt::KeepEmptyParts)) {
        bool ok = false;
        const int v = part.toInt(&ok, 10);
        if (ok) out.insert(v);
    }
    return out;
}

QVariant JubAttributeBase::decodeAttributeValue(JubValueReader& values, const JubDictionaryPtr& dictionary) {
    // The list kinds are matched on the whole word without the ENC bit, and before the value type,
    // which is just some bits of that word. Each case consumes exactly the width of its kind,
    // leaving the reader at the next attribute.
    switch (kind()) {
        case JubAttributeFlag_ByteList32:
            return listValue(ByteList32(values));
        case JubAttributeFlag_ByteList64:
            return listValue(JubPackedList<Int64, 8>(values));
        case JubAttributeFlag_NibbleList32:
            return listValue(NibbleList32(values));
        case JubAttributeFlag_NibbleList64:
            return listValue(NibbleList64(values));
    }
    switch (valueType()) {
        case JubAttributeFlag_String: {
            const Int32 index = readRaw<Int32>(values, -1);
            if (NameIndex() == JubEncAttributeAcronym_CATREA || NameIndex() == JubEncAttributeAcronym_RESTRN)
                m_hasQSet = true;
            return dictionary ? dictionary->Lookup(index) : QString();
        }
        case JubAttributeFlag_Integer:
            return readRaw<Int32>(values);
        case JubAttributeFlag_Int64:
            // The cast gives QVariant its own 64-bit integer type, whichever type Int64 names.
            return (qlonglong)readRaw<Int64>(values);
        case JubAttributeFlag_Single:
            return readRaw<float>(values, qQNaN());
        case JubAttributeFlag_Double:
            return readRaw<double>(values);
    }
    // Nothing has been read here: the width of an unknown type is not known, so the values after
    // it cannot be located either.
    throw JubException("Unrecognized attribute value type");
}

// Chart attributes.

JubAttribute::JubAttribute(const JubAttributeStruct& record, JubValueReader& values,
                           const JubDictionaryPtr& dictionary)
    : JubAttributeBase(record), m_nameIndex(record.NameIndex), m_dictionary(dictionary) {
    // The index is read now to move the reader on, but the text is left for resolved(). Until then
    // the value is an empty string. On a little-endian machine the preset -1 keeps the index
    // negative even if three of its four bytes arrive, because the missing top byte holds the
    // sign.
    if (valueType() == JubAttributeFlag_String && !isList()) {
        m_value = QVariant(QString());
        m_dictionaryIndex = readRaw<Int32>(values, -1);
    } else {
        // The dictionary index stays -1 on this path, meaning that no text is pending, so the
        // dictionary is held for the name alone.
        m_value = decodeAttributeValue(values, dictionary);
    }
}

JubAttribute::~JubAttribute() = default;

// Name and String value share one dictionary, so it may go only when neither needs it. A numeric
// attribute drops it on the first name(); a String attribute with a valid index drops it after
// both name() and the value were asked for, in either order.
void JubAttribute::releaseWhenResolved() {
    if (!m_name.isNull() && m_dictionaryIndex < 0) m_dictionary.reset();
}

// A null name means not looked up yet, an empty one means looked up without a text. With no
// dictionary from the start the name stays null.
QString JubAttribute::name() {
    if (m_name.isNull() && m_dictionary) {
        m_name = m_dictionary->Lookup((Int32)m_nameIndex);
        // An index without a text resolves to the empty text, not again and again.
        if (m_name.isNull()) m_name = QLatin1String("");
        releaseWhenResolved();
    }
    return m_name;
}

QVariant JubAttribute::value() {
    return resolved();
}

// A non-negative index marks a pending text. If Lookup throws, the index is unchanged and the next
// access tries again.
const QVariant& JubAttribute::resolved() {
    if (m_dictionaryIndex >= 0 && m_dictionary) {
        m_value = m_dictionary->Lookup(m_dictionaryIndex);
        // Must come before releaseWhenResolved(), which keeps the dictionary while the index is
        // not negative.
        m_dictionaryIndex = -1;
        releaseWhenResolved();
    }
    return m_value;
}

void JubAttribute::toBytes(std::vector<unsigned char>&) {
    throw JubNotImplementedException("Not implemented yet!");
}

// Looks at the stored value without resolving it, which suffices because lists are decoded in the
// constructor. A value that is no list includes nothing, not even its own number.
bool JubAttribute::includes(int v) {
    std::vector<int> elements;
    if (!listElements(m_value, elements)) return false;
    for (int e : elements)
        if (e == v) return true;
    return false;
}

JubDepth JubAttribute::toJubDepth() {
    const int f = flags();
    // Count kinds go to JubDepth as they are, in units of 0.1 mm: 25000 is 2.5 m. The kinds below
    // hold metres and must go through setMeters() instead.
    if (isDepthCount(f)) return JubDepth(toInt());
    if (f == JubAttributeFlag_Depth || f == JubAttributeFlag_HazardDepth) {
        JubDepth d;
        switch (valueType()) {
            case JubAttributeFlag_String:
                return d;
            case JubAttributeFlag_Single:
                d.setMeters(toFloat());
                return d;
            case JubAttributeFlag_Double:
                d.setMeters(toDouble());
                return d;
            case JubAttributeFlag_Integer:
            case JubAttributeFlag_Int64:
                d.setMeters(toInt());
                return d;
        }
        throw JubException("Unrecognized attribute value type");
    }
    return JubDepth();
}

JubHeight JubAttribute::toJubHeight() {
    return flags() == JubAttributeFlag_JubHeight ? JubHeight(toInt()) : JubHeight();
}

JubEncAttributeAcronym JubAttribute::attributeAcronym() {
    throw JubNotImplementedException("Attribute acronym not valid");
}

// S-57 attributes.

JubEncAttribute::JubEncAttribute(const JubAttributeStruct& record, JubValueReader& values,
                                 const JubDictionaryPtr& dictionary, const JubDictionaryPtr& encDictionary)
    : JubAttributeBase(record), m_nameIndex(record.NameIndex), m_encDictionary(encDictionary) {
    // Two dictionaries serve this class: the chart's for a String value, the ENC one for the name.
    // The chart dictionary is stored just for a String value, and let go at once when the index is
    // negative, as there is nothing to look up.
    if (valueType() == JubAttributeFlag_String && !isList()) {
        m_dictionary = dictionary;
        m_value = QVariant(QString());
        m_dictionaryIndex = readRaw<Int32>(values, -1);
        if (m_dictionaryIndex < 0) m_dictionary.reset();
    } else {
        m_value = decodeAttributeValue(values, dictionary);
    }
}

JubEncAttribute::~JubEncAttribute() = default;

// The ENC dictionary is dropped after one completed lookup, whatever it returned, so a null result
// is not looked up again. If Lookup throws, the dictionary is kept for another try.
QString JubEncAttribute::name() {
    if (m_name.isNull() && m_encDictionary) {
        m_name = m_encDictionary->Lookup((Int32)m_nameIndex);
        m_encDictionary.reset();
    }
    return m_name;
}

// The result is not cached, so the same attribute can be named from different dictionaries. The
// fallback is what an earlier name() stored, and null before that.
QString JubEncAttribute::name(const JubDictionaryPtr& dictionary) {
    if (!dictionary) return m_name;
    try {
        return dictionary->Lookup((Int32)m_nameIndex);
    } catch (const JubException&) {
        return m_name;
    }
}

QVariant JubEncAttribute::value() {
    if (m_dictionaryIndex >= 0 && m_dictionary) {
        m_value = m_dictionary->Lookup(m_dictionaryIndex);
        m_dictionaryIndex = -1;
        // The name does not depend on this dictionary, so it can go without the check JubAttribute
        // makes.
        m_dictionary.reset();
    }
    return m_value;
}

// Codes come from a list value, from a comma-separated text or from a single number. Codes without
// a text are left out: if 3 and 7 have the texts "a" and "b" and 5 has none, "3,5,7" gives "a,b".
QString JubEncAttribute::toString(JubEnumCollectionPtr collection) {
    const QVariant v = value();
    if (!collection || !collection->EnumExists((int)m_nameIndex)) return v.toString();
    const JubEnum e = collection->GetEnum((int)m_nameIndex);
    std::vector<int> codes;
    if (!listElements(v, codes)) {
        if (valueType() == JubAttributeFlag_String) {
            // A part that does not convert counts as code 0, and so does an empty text, which
            // splits into one empty part.
            for (const QString& part : v.toString().split(QLatin1Char(','), Qt::KeepEmptyParts))
                codes.push_back(part.toInt(nullptr, 10));
        } else {
            codes.push_back(v.toInt());
        }
    }
    QString result;
    for (int c : codes) {
        const QString text = e.GetText(c);
        if (text.isEmpty()) continue;
        if (!result.isEmpty()) result += QLatin1Char(',');
        result += text;
    }
    return result.isEmpty() ? v.toString() : result;
}

// Appends to bytes and leaves them alone for other attributes. A packed list adds its zero entries
// too: a ByteList32 word 0x00000403 adds 3, 4, 0, 0.
void JubEncAttribute::toBytes(std::vector<unsigned char>& bytes) {
    if (m_nameIndex != JubEncAttributeAcronym_COLOUR) return;
    const QVariant v = value();
    std::vector<int> elements;
    if (!listElements(v, elements)) elements.push_back(v.toInt());
    for (int e : elements) bytes.push_back((unsigned char)(e & 0xFF));
}

bool JubEncAttribute::includes(byte v) {
    std::vector<int> elements;
    if (m_nameIndex == JubEncAttributeAcronym_COLOUR) {
        // A COLOUR value that is a single number matches by its low 8 bits, the same byte
        // toBytes() would give. It is read through value() since it may be a String still to be
        // looked up.
        if (!listElements(m_value, elements)) return (byte)(value().toInt() & 0xFF) == v;
    } else if (!m_decodedValues.isEmpty()) {
        return contains(v);
    } else if (!listElements(m_value, elements)) {
        return false;
    }
    for (int e : elements)
        if ((byte)(e & 0xFF) == v) return true;
    return false;
}

// A String value counts if its text parses as a number: "12.5" gives 12.5, an empty text gives
// NaN.
double JubEncAttribute::metres() {
    bool ok = false;
    const double m = value().toDouble(&ok);
    return ok ? m : qQNaN();
}

// The flags are not consulted here, unlike in JubAttribute: any numeric value is taken as metres.
JubDepth JubEncAttribute::toJubDepth() {
    JubDepth d;
    d.setMeters(metres());
    return d;
}

JubHeight JubEncAttribute::toJubHeight() {
    JubHeight h;
    h.setMeters(metres());
    return h;
}

JubAttributePtr JubAttributeFactory::Create(const JubAttributeStruct& record, QDataStream& values,
                                            const JubDictionaryPtr& dictionary,
                                            const JubDictionaryPtr& encDictionary) {
    // The reader buffers nothing, so a temporary one leaves the stream exactly behind the value.
    JubValueReader reader(values);
    return Create(record, reader, dictionary, encDictionary);
}

JubAttributePtr JubAttributeFactory::Create(const JubAttributeStruct& record, JubValueReader& values,
                                            const JubDictionaryPtr& dictionary,
                                            const JubDictionaryPtr& encDictionary) {
    // The attribute and its count in one allocation: a tile's named features make thousands.
    if (record.Flags & JubAttributeFlag_EncAttribute)
        return QSharedPointer<JubEncAttribute>::create(record, values, dictionary, encDictionary);
    return QSharedPointer<JubAttribute>::create(record, values, dictionary);
}

namespace {

// Room for one value in the block, each at the alignment operator new gives.
template <typename T>
constexpr size_t slotOf() {
    // Rounds the size up to a multiple of the alignment so that the next value starts aligned:
    // with an alignment of 16, a size of 72 takes (72 + 15) / 16 * 16 = 80 bytes.
    constexpr size_t a = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    static_assert(alignof(T) <= a, "an attribute needs more than operator new's alignment");
    return (sizeof(T) + a - 1) / a * a;
}

bool isEncRecord(const JubAttributeStruct& record) {
    return record.Flags & JubAttributeFlag_EncAttribute;
}

// Rounded up like a slot, because the first value follows the pointers: three 8-byte pointers take
// 24 bytes and reserve 32 at an alignment of 16.
size_t pointersFor(size_t count) {
    constexpr size_t a = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    return (count * sizeof(JubAttributeBase*) + a - 1) / a * a;
}

}  // namespace

// Must add up the same slots, chosen by the same test, as the constructor steps through. Any
// difference would let values run past the end of the block.
size_t JubAttributeBlock::bytesFor(const std::vector<JubAttributeStruct>& schema) {
    if (schema.empty()) return 0;
    size_t bytes = pointersFor(schema.size());
    for (const JubAttributeStruct& record : schema)
        bytes += isEncRecord(record) ? slotOf<JubEncAttribute>() : slotOf<JubAttribute>();
    return bytes;
}

JubAttributeBlock::JubAttributeBlock(const std::vector<JubAttributeStruct>& schema, JubValueReader& values,
                                     const JubDictionaryPtr& dictionary,
                                     const JubDictionaryPtr& encDictionary, Int32& depthIndex, void* room) {
    // Set before anything can return or throw, so the caller never sees a stale position.
    depthIndex = -1;
    if (schema.empty()) return;
    // Recorded before the values are built, since release() relies on it when one of them throws.
    m_owned = !room;
    char* const block = static_cast<char*>(room ? room : ::operator new(bytesFor(schema)));
    m_items = reinterpret_cast<JubAttributeBase**>(block);
    char* at = block + pointersFor(schema.size());
    try {
        for (const JubAttributeStruct& record : schema) {
            if (isEncRecord(record)) {
                m_items[m_count] = new (at) JubEncAttribute(record, values, dictionary, encDictionary);
                at += slotOf<JubEncAttribute>();
            } else {
                m_items[m_count] = new (at) JubAttribute(record, values, dictionary);
                at += slotOf<JubAttribute>();
            }
            if (m_items[m_count]->flags() == JubAttributeFlag_Depth) depthIndex = m_count;
            // Counted only once the value is fully built, so after a throw release() destroys the
            // finished values and not the one that failed.
            m_count++;
        }
    } catch (...) {
        // No destructor runs for a block whose constructor throws.
        release();
        throw;
    }
}

JubAttributeBlock::~JubAttributeBlock() {
    release();
}

// The values were built by placement new, so their destructors are called directly and the memory
// is freed once as a whole. Room given by the caller is left to the caller. The reset fields make
// a second call do nothing.
void JubAttributeBlock::release() {
    for (int i = 0; i < m_count; i++) m_items[i]->~JubAttributeBase();
    if (m_owned) ::operator delete(static_cast<void*>(m_items));
    m_items = nullptr;
    m_count = 0;
    m_owned = false;
}

}  // namespace JubLib
