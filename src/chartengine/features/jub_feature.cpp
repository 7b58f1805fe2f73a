/*
 * Builds features from a definition and encoded attribute values, and answers questions about
 * their class and depths. The Create overloads end in the one taking a JubValueReader, which picks
 * a room size for the attributes; JubFeatureArena places features in shared blocks instead. Both
 * finish with withSelf, which must run before counted can hand out pointers that keep the feature.
 * The constructor sorts the decoded attributes in one pass into indexes, pointers and the S-57
 * list, and the depth methods read those later.
 */
#include "chartengine/features/jub_feature.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "chartengine/files/jub_exception.h"

namespace JubLib {

namespace {

// S-57 object classes that carry the DRVAL1, DRVAL2 and VALDCO depths.
enum : UInt16 {
    DRVAL1 = 87,
    DRVAL2 = 88,
    VALDCO = 174,
};

// Room for a feature's attributes ahead of the feature in its allocation: constructed before it
// and given up after it.
template <size_t Bytes>
struct AttributeRoom {
    alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) char bytes[Bytes];
};

// The attributes' room and the feature together, so that the counted pointer's one allocation
// holds both.
template <size_t Bytes>
class FeatureWithRoom : private AttributeRoom<Bytes>, public JubFeature {
public:
    FeatureWithRoom(const JubFeatureDefinitionPtr& definition, JubValueReader& values,
                    const JubDictionaryPtr& dictionary, const JubDictionaryPtr& encDictionary)
        : JubFeature(definition, AttributeRoom<Bytes>::bytes, values, dictionary, encDictionary) {}
};

}  // namespace

template <size_t Room>
JubFeaturePtr JubFeature::withRoom(const JubFeatureDefinitionPtr& definition, JubValueReader& values,
                                   const JubDictionaryPtr& dictionary,
                                   const JubDictionaryPtr& encDictionary) {
    // The count remembers the derived type it created, so the whole object is destroyed correctly
    // through a JubFeaturePtr although the destructor of JubFeature is not virtual.
    return QSharedPointer<FeatureWithRoom<Room>>::create(definition, values, dictionary, encDictionary);
}

bool JubFeature::drawsOwnObjects() const {
    switch (featureType()) {
        case JubFeatureTypes_ENC_DEPCNT:
        case JubFeatureTypes_DepthContour:
        case JubFeatureTypes_TarnmarkContour:
        case JubFeatureTypes_ExternalBoundary:
        case JubFeatureTypes_InternalBoundary:
        case JubFeatureTypes_TarnmarkLand:
        case JubFeatureTypes_ENC_DEPARE:
            return true;
        default:
            return hasEnc();
    }
}

// The stored pointer is weak: a strong one would make the feature hold itself and never be freed.
JubFeaturePtr JubFeature::withSelf(JubFeaturePtr p) {
    // Set from the strong pointer itself: a weak copy made and handed over costs a tile of
    // thousands of features three more counter changes each.
    p->m_self = p;
    return p;
}

JubFeaturePtr JubFeature::Create(const JubFeatureDefinitionPtr& definition, QDataStream& attributeStream,
                                 const JubDictionaryPtr& dictionary, const JubDictionaryPtr& encDictionary) {
    JubValueReader values(attributeStream);
    return Create(definition, values, dictionary, encDictionary);
}

JubFeaturePtr JubFeature::Create(const JubFeatureDefinitionPtr& definition, const QByteArray& attributeData,
                                 const JubDictionaryPtr& dictionary, const JubDictionaryPtr& encDictionary) {
    JubValueReader values(attributeData.constData(), attributeData.size());
    return Create(definition, values, dictionary, encDictionary);
}

JubFeaturePtr JubFeature::Create(const JubFeatureDefinitionPtr& definition, JubValueReader& values,
                                 const JubDictionaryPtr& dictionary, const JubDictionaryPtr& encDictionary) {
    // The room in steps, so that a feature takes about what its attributes need; a feature of
    // more attributes than the largest step holds has them in a block of their own.
    const size_t bytes = definition->attributeBlockBytes();
    if (bytes == 0)
        return withSelf(
            QSharedPointer<JubFeature>::create(definition, nullptr, values, dictionary, encDictionary));
    // The steps must stay in ascending order, and each room must be at least as large as its
    // bound, because the constructor receives only the address and not the size. A block of 200
    // bytes passes the first test and gets 256; one of 2049 passes them all and gets a null room.
    if (bytes <= 128) return withSelf(withRoom<128>(definition, values, dictionary, encDictionary));
    if (bytes <= 256) return withSelf(withRoom<256>(definition, values, dictionary, encDictionary));
    if (bytes <= 384) return withSelf(withRoom<384>(definition, values, dictionary, encDictionary));
    if (bytes <= 512) return withSelf(withRoom<512>(definition, values, dictionary, encDictionary));
    if (bytes <= 768) return withSelf(withRoom<768>(definition, values, dictionary, encDictionary));
    if (bytes <= 1024) return withSelf(withRoom<1024>(definition, values, dictionary, encDictionary));
    if (bytes <= 1536) return withSelf(withRoom<1536>(definition, values, dictionary, encDictionary));
    if (bytes <= 2048) return withSelf(withRoom<2048>(definition, values, dictionary, encDictionary));
    return withSelf(
        QSharedPointer<JubFeature>::create(definition, nullptr, values, dictionary, encDictionary));
}

// The three presentation indexes start as the definition's, and the loop below overrides them.
// When two attributes carry the same flag the later one wins, whereas firstEnc and firstOfKind
// return the earlier.
JubFeature::JubFeature(const JubFeatureDefinitionPtr& definition, void* room, JubValueReader& values,
                       const JubDictionaryPtr& dictionary, const JubDictionaryPtr& encDictionary)
    : m_definition(definition),
      m_pointDefinitionIndex(definition->pointDefinitionIndex()),
      m_lineDefinitionIndex(definition->lineDefinitionIndex()),
      m_areaDefinitionIndex(definition->areaDefinitionIndex()),
      m_attributes(definition->decodeAttributeBlock(values, dictionary, encDictionary, room)),
      m_hasEnc(!definition->s52Symbologies().empty()) {
    // Room only where there are S-52 attributes: most features have none, and a tile makes thousands.
    const size_t encAttributes = (size_t)std::count_if(m_attributes.begin(), m_attributes.end(),
                                                       [](const JubAttributeBase* a) { return a->isEnc(); });
    if (encAttributes) m_s52AttributesList.reserve(encAttributes);
    const bool encType = isEncFeatureType(featureType());
    for (int i = 0; i < m_attributes.size(); i++) {
        JubAttributeBase& a = *m_attributes[i];
        switch (a.flags()) {
            case JubAttributeFlag_Point:
                // -1 stands for no override and leaves the definition's index in place; the line
                // and area cases do the same.
                if (a.toInt() != -1) m_pointDefinitionIndex = a.toInt();
                break;
            case JubAttributeFlag_Line:
                if (a.toInt() != -1) m_lineDefinitionIndex = a.toInt();
                break;
            case JubAttributeFlag_Area:
                if (a.toInt() != -1) m_areaDefinitionIndex = a.toInt();
                break;
            case JubAttributeFlag_JubDepth:
                // A raw pointer is enough: the attribute block is a const member and lives as long
                // as the feature.
                m_jubDepthAttribute = &a;
                break;
            case JubAttributeFlag_TextLabel:
                m_textLabelAttributeIndex = i;
                break;
            case JubAttributeFlag_JubShallowDepth:
                m_jubShallowDepthAttribute = &a;
                break;
            case JubAttributeFlag_JubDeepDepth:
                m_jubDeepDepthAttribute = &a;
                break;
            case JubAttributeFlag_CompilationScale:
                m_compilationScale = a.toInt();
                break;
            case JubAttributeFlag_DepthSources:
                m_DepthSource = a.value().toInt();
                break;
            default:
                if (!a.isEnc()) break;
                m_s52AttributesList.push_back(JubS52Attribute{a.attributeAcronym(), &a});
                if (encType && sourceId() == JubEncObjl_DEPARE) m_areaDefinitionIndex = a.toInt();
                // An S-57 attribute can give the depth source by its code as well as by flag. The
                // value is read as bits, so 3 means both ENC and HD.
                if (a.NameIndex() == JubDepthSourceAttributeCode) m_DepthSource = a.toInt();
                break;
        }
    }
}

JubFeature::~JubFeature() = default;

namespace {

constexpr size_t kAlign = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

// Rounds up to a multiple of kAlign: with an alignment of 16, 20 becomes 32. Zero stays zero,
// which create relies on to recognise a feature without attributes.
constexpr size_t aligned(size_t bytes) {
    return (bytes + kAlign - 1) / kAlign * kAlign;
}

}  // namespace

// The features of a block each follow a link to the one made before them, so that the block
// destroys them without a list of its own.
class JubFeatureArena::Block {
public:
    explicit Block(size_t bytes) : m_bytes(static_cast<char*>(::operator new(bytes))), m_size(bytes) {}
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    // Runs the destructors by hand, newest feature first, because the memory was allocated as
    // plain bytes. It is released last, since attributes decoded into their room lie in it too.
    ~Block() {
        for (JubFeature* f = m_last; f;) {
            JubFeature* const before = linkOf(f);
            f->~JubFeature();
            f = before;
        }
        ::operator delete(static_cast<void*>(m_bytes));
    }
    // The link takes a full alignment step, more than a pointer may need, so that the feature
    // right after it stays aligned.
    static constexpr size_t linkBytes() { return aligned(sizeof(JubFeature*)); }
    // Returns the slot itself by reference, so create writes the link through the same function
    // that the destructor reads it with.
    static JubFeature*& linkOf(JubFeature* f) {
        return *reinterpret_cast<JubFeature**>(reinterpret_cast<char*>(f) - linkBytes());
    }

    char* const m_bytes;
    const size_t m_size;
    // Bytes handed out from the start of the block. Every amount added is a multiple of kAlign, so
    // the next feature starts aligned.
    size_t m_used = 0;
    // The newest feature, head of the chain; null in an empty block, and that null becomes the
    // first feature's link and ends the walk.
    JubFeature* m_last = nullptr;
};

JubFeaturePtr JubFeatureArena::create(const JubFeatureDefinitionPtr& definition, JubValueReader& values,
                                      const JubDictionaryPtr& dictionary,
                                      const JubDictionaryPtr& encDictionary) {
    // The attributes' room, the link and the feature, each at operator new's alignment, as an
    // allocation of their own would place them.
    static_assert(alignof(JubFeature) <= kAlign, "a feature needs more than operator new's alignment");
    // With an alignment of 16, 100 bytes of attributes take 112, and the link and the feature
    // follow.
    const size_t room = aligned(definition->attributeBlockBytes());
    const size_t bytes = room + Block::linkBytes() + aligned(sizeof(JubFeature));
    // m_used never exceeds m_size, so the unsigned difference cannot wrap.
    if (!m_block || m_block->m_size - m_block->m_used < bytes) {
        // Replacing the pointer drops only the arena's hold; features already made keep the old
        // block alive. A feature larger than the planned size gets a block that just fits it.
        m_block = QSharedPointer<Block>::create(std::max(bytes, m_nextBytes));
        // The planned sizes run 4096, 8192, 16384 and then stay there.
        m_nextBytes = std::min<size_t>(2 * m_nextBytes, 16384);
    }
    Block& block = *m_block;
    char* const at = block.m_bytes + block.m_used;
    // Nothing is kept of a feature whose decoding throws: its room is taken by the next.
    JubFeature* const feature = new (at + room + Block::linkBytes())
        JubFeature(definition, room ? at : nullptr, values, dictionary, encDictionary);
    // The chain and m_used change only after the constructor has returned, so the block never
    // destroys a feature that was not completed.
    Block::linkOf(feature) = block.m_last;
    block.m_last = feature;
    block.m_used += bytes;
    // The pointer aims at the feature but shares the block's count, and so does the weak m_self.
    // self() therefore still succeeds while the arena or another feature holds the block, even if
    // no pointer to this feature is left.
    return JubFeature::withSelf(QtSharedPointer::copyAndSetPointer(feature, m_block));
}

JubAttributeBase* JubFeature::attributeAt(int i) const {
    if (i < 0 || i >= m_attributes.size()) throw std::out_of_range("JubFeature::attributeAt");
    return m_attributes[i];
}

// The deleter is empty because its capture does the work: it holds a strong pointer to the feature
// until the last copy of the returned pointer goes.
JubAttributePtr JubFeature::counted(JubAttributeBase* attribute) const {
    if (!attribute) return JubAttributePtr();
    // The attribute is destroyed with the feature's block: the pointer holds the feature instead.
    return JubAttributePtr(attribute, [feature = self()](JubAttributeBase*) {});
}

// Tests ranges of the enumeration, so a type numbered inside either range counts as ENC; keep that
// in mind when adding one.
bool JubFeature::isEncFeatureType(JubFeatureTypes type) {
    return (type >= JubFeatureTypes_ENC_Point && type <= JubFeatureTypes_ENC) ||
           (type >= JubFeatureTypes_ENC_DEPARE && type <= JubFeatureTypes_ENC_SOUNDG);
}

bool JubFeature::isEncGroup1Feature() const {
    const byte f = featureDefinitionFlags();
    // Exactly one of the three bits must be set and nothing else: 3 fails here, although the
    // single-bit tests in the header may accept it.
    return f == 1 || f == 2 || f == 4;
}

bool JubFeature::isEncObjlNavAid() const {
    // The source id is compared with S-57 class numbers only for ENC types; EncObjl follows the
    // same rule.
    if (!isEncFeatureType(featureType())) return false;
    const UInt16 c = sourceId();
    return (c >= 5 && c <= 9) || (c >= 14 && c <= 19) || c == JubEncObjl_DAYMAR;
}

JubAttributeBase* JubFeature::firstEnc(UInt16 code) const {
    for (const JubS52Attribute& e : m_s52AttributesList)
        if (e.m_acronym == code) return e.m_attribute;
    return nullptr;
}

// Searches all attributes on each call, since the constructor keeps no pointer for the hazard
// kinds.
JubAttributeBase* JubFeature::firstOfKind(int kind) const {
    for (JubAttributeBase* a : m_attributes)
        if (a->flags() == kind) return a;
    return nullptr;
}

bool JubFeature::hasJubDepth() const {
    if (m_jubDepthAttribute && m_jubDepthAttribute->toJubDepth().IsValid()) return true;
    JubAttributeBase* valdco = firstEnc(VALDCO);
    return valdco && valdco->toJubDepth().IsValid();
}

JubDepth JubFeature::jubDepth() const {
    // An S-52 feature has no fallback to the chart attribute: without VALDCO, depthOf receives
    // null and gives the invalid depth.
    return depthOf(hasEnc() ? firstEnc(VALDCO) : m_jubDepthAttribute);
}

// Asks only whether the attribute is present, unlike hasJubDepth, which also wants a valid value;
// jubShallowDepth may still be invalid after true. The deep depth works alike.
bool JubFeature::hasJubShallowDepth() const {
    return (hasEnc() ? firstEnc(DRVAL1) : m_jubShallowDepthAttribute) != nullptr;
}

JubDepth JubFeature::jubShallowDepth() const {
    return depthOf(hasEnc() ? firstEnc(DRVAL1) : m_jubShallowDepthAttribute);
}

bool JubFeature::hasJubDeepDepth() const {
    return (hasEnc() ? firstEnc(DRVAL2) : m_jubDeepDepthAttribute) != nullptr;
}

JubDepth JubFeature::jubDeepDepth() const {
    return depthOf(hasEnc() ? firstEnc(DRVAL2) : m_jubDeepDepthAttribute);
}

JubDepth JubFeature::hazardJubDepth() const {
    return depthOf(firstOfKind(JubAttributeFlag_HazardJubDepth));
}

JubDepth JubFeature::hazardDepth() const {
    return depthOf(firstOfKind(JubAttributeFlag_HazardDepth));
}

double JubFeature::depth() const {
    const Int32 i = m_definition->depthAttributeIndex();
    if (i < 0) {
        // The hazard depth is a count of 0.1 mm and is converted, so 25000 gives 2.5; an invalid
        // one gives NaN and no exception.
        if (hasHazardDepth()) return hazardDepth().Meters();
        throw JubException("no depth??");
    }
    // The index comes from the same schema as the attributes; guard a mismatch all the same.
    if (i >= m_attributes.size()) throw JubException("no depth??");
    JubAttributeBase& a = *m_attributes[i];
    // The stored number is returned as metres, without passing through JubDepth, so it is not
    // rounded to 0.1 mm.
    if (a.valueType() == JubAttributeFlag_Single) return a.toFloat();
    if (a.valueType() == JubAttributeFlag_Double) return a.toDouble();
    throw JubException("depths must be floating point");
}

}  // namespace JubLib
