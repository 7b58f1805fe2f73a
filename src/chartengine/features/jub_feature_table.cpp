/*
 * Turns the feature numbers of a chart's vector objects into decoded features. A number selects an
 * 8-byte record, which names a definition and an offset into the attribute values; together they
 * are decoded into a feature that a least recently used cache keeps. Definitions come in through
 * ProcessBlock and must be there before features are asked for, since records refer to them by
 * position. The loadFeatureCache methods work through many objects under one lock, with per-call
 * verdicts on whether a definition is hidden, shared or decoded per record.
 */
#include "chartengine/features/jub_feature_table.h"

#include <unistd.h>

#include <QtCore/QDebug>
#include <QtCore/QMutexLocker>

#include "chartengine/files/jub_exception.h"
#include "chartengine/query/jub_view_options.h"

namespace JubLib {

// Each file given must stand at its block header: the header is read from there, and the position
// after it is kept as the start of the data. Either file may be null; decoding a feature without
// the table then throws.
JubFeatureDefinitionTable::JubFeatureDefinitionTable(const JubDictionaryPtr& dictionary,
                                                     JubQFilePtr featureTableFile,
                                                     JubQFilePtr featureValuesFile,
                                                     const JubDictionaryPtr& encDictionary)
    : m_dictionary(dictionary),
      m_featureTableFilePtr(featureTableFile),
      m_featureValuesFilePtr(featureValuesFile),
      m_featureCache(CacheSize),
      m_encDictionary(encDictionary) {
    JubBlockHeaderStruct table, values;
    if (m_featureTableFilePtr) {
        table = JubBlockHeaderStruct(m_featureTableFilePtr);
        m_featureTablePos = m_featureTableFilePtr->pos();
    }
    if (m_featureValuesFilePtr) {
        values = JubBlockHeaderStruct(m_featureValuesFilePtr);
        m_featureValuesPos = m_featureValuesFilePtr->pos();
    }
    // Records and values are found by adding an offset to the block start, which does not work on
    // compressed bytes. Joining the flags lets one test cover both blocks.
    if ((table.CompactBlockHeader.Flags | values.CompactBlockHeader.Flags) & JubBlockFlags_Compressed)
        throw JubException("Compressed feature tables and attribute values are not supported");
    // Records are 8 bytes, so 80 bytes hold 10 records and 84 bytes are refused. A negative size
    // of the values block is instead taken as empty.
    if (table.CompactBlockHeader.DataSize < 0 || table.CompactBlockHeader.DataSize % 8 != 0)
        throw JubException("Invalid feature table block");
    m_count = table.CompactBlockHeader.DataSize / 8;
    m_featureValuesSize = qMax(0, values.CompactBlockHeader.DataSize);
}

JubFeatureDefinitionTable::~JubFeatureDefinitionTable() {
    if (m_featureTableFilePtr) m_featureTableFilePtr->close();
    m_featureTableFilePtr.reset();
    if (m_featureValuesFilePtr) m_featureValuesFilePtr->close();
    m_featureValuesFilePtr.reset();
}

JubEncFeatureDefinitionTable::~JubEncFeatureDefinitionTable() = default;

// A definition's number is its position in m_featureDefinitions, so the order of appending is what
// lets records find it. If a later record throws, the definitions before it stay.
template <typename Definition>
bool JubFeatureDefinitionTable::decodeDefinitions(JubBlockPtr block, const JubDictionaryPtr& dictionary) {
    QMutexLocker lock(&m_mutex);
    JubQBufferPtr buffer = block->Buffer();
    while (!buffer->atEnd()) {
        const qint64 at = buffer->pos();
        JubFeatureDefinitionPtr d(new Definition(buffer, dictionary));
        // A record always moves on (its header size is at least 2); never loop in place.
        if (buffer->pos() <= at) throw JubException("Invalid feature definition");
        m_featureDefinitions.push_back(d);
    }
    return true;
}

bool JubFeatureDefinitionTable::decodeFeatureDefinitions(JubBlockPtr block) {
    return decodeDefinitions<JubFeatureDefinition>(block, m_dictionary);
}

bool JubFeatureDefinitionTable::decodeEncFeatureDefinitions(JubBlockPtr block) {
    return decodeDefinitions<JubEncFeatureDefinition>(block, m_encDictionary);
}

bool JubFeatureDefinitionTable::ProcessBlock(JubBlockPtr block, Int64, QSharedPointer<JubFileSource>) {
    if (block && block->blockId() == JubBlockId_FeatureDefinitions) decodeFeatureDefinitions(block);
    return true;
}

// This table takes just the ENC definitions block and passes over others with true.
bool JubEncFeatureDefinitionTable::ProcessBlock(JubBlockPtr block, Int64, QSharedPointer<JubFileSource>) {
    if (block && block->blockId() == JubBlockId_EncFeatureDefinitions) decodeEncFeatureDefinitions(block);
    return true;
}

// The low 24 bits are the definition number: 0x05000002 names definition 2. A number out of range
// gives the empty static pointer, which outlives the call. A reference into the vector holds only
// until definitions are added.
const JubFeatureDefinitionPtr& JubFeatureDefinitionTable::checkedDefinition(UInt32 vectorSourceIndex) const {
    static const JubFeatureDefinitionPtr none;
    const UInt32 d = vectorSourceIndex & 0xFFFFFF;
    return d < m_featureDefinitions.size() ? m_featureDefinitions[d] : none;
}

JubFeaturePtr JubFeatureDefinitionTable::insert(int n, const JubFeaturePtr& feature) {
    m_featureCache.insert(n, feature);
    return feature;
}

JubFeatureLru::JubFeatureLru(int capacity) : m_capacity(qMax(1, capacity)) {
    // Slots are made as features come: a chart just opened would write them all before its first
    // frame, most of them for nothing. Never more than the room, so that none moves.
    m_slots.reserve((size_t)m_capacity);
    // A power of two lets & m_mask replace a modulo, and twice the capacity keeps at least half
    // the entries empty, so probing reaches an empty one and stops. A capacity of 100 gives 256
    // buckets.
    size_t buckets = 2;
    while (buckets < 2 * (size_t)m_capacity) buckets *= 2;
    m_index.assign(buckets, Entry{});
    m_mask = buckets - 1;
}

// Gives the entry that holds the key or, if it is absent, the empty entry where it belongs;
// callers tell them apart by the sign of slot. The multiplier is odd, so consecutive keys start at
// different entries.
size_t JubFeatureLru::bucket(int key) const {
    // Feature numbers run in sequence; spread them over the table.
    size_t at = ((uint32_t)key * 0x9E3779B1u) & m_mask;
    while (m_index[at].slot >= 0 && m_index[at].key != key) at = (at + 1) & m_mask;
    return at;
}

// Takes a slot out of the age list, where -1 marks a missing neighbour and so an end of the list.
// Its key, feature and index entry stay, so the caller has to push the slot back.
void JubFeatureLru::unlink(int slot) {
    Slot& s = m_slots[(size_t)slot];
    if (s.newer >= 0)
        m_slots[(size_t)s.newer].older = s.older;
    else
        m_newest = s.older;
    if (s.older >= 0)
        m_slots[(size_t)s.older].newer = s.newer;
    else
        m_oldest = s.newer;
    s.newer = s.older = -1;
}

// The slot must not be in the list already. In an empty list it becomes the newest and the oldest
// at once.
void JubFeatureLru::pushNewest(int slot) {
    Slot& s = m_slots[(size_t)slot];
    s.newer = -1;
    s.older = m_newest;
    if (m_newest >= 0) m_slots[(size_t)m_newest].newer = slot;
    m_newest = slot;
    if (m_oldest < 0) m_oldest = slot;
}

void JubFeatureLru::eraseIndex(size_t at) {
    // Linear probing: entries after the hole that would no longer be found move into it.
    m_index[at].slot = -1;
    // The first empty entry ends the loop, since no search runs past one. With mask 7 and the hole
    // at 2, an entry at 3 with home 2 has distances 1 and 1 and moves; with home 3 they are 0 and
    // 1, and it stays.
    for (size_t next = (at + 1) & m_mask; m_index[next].slot >= 0; next = (next + 1) & m_mask) {
        const size_t home = ((uint32_t)m_index[next].key * 0x9E3779B1u) & m_mask;
        // Moves when its home is not within (at, next], cyclically.
        if (((next - home) & m_mask) >= ((next - at) & m_mask)) {
            m_index[at] = m_index[next];
            m_index[next].slot = -1;
            at = next;
        }
    }
}

// A lookup also makes the feature the newest, so what is in use is dropped last. The pointer leads
// into a slot that a later insert may fill with another feature; copy the feature before that.
const JubFeaturePtr* JubFeatureLru::object(int key) {
    const int slot = m_index[bucket(key)].slot;
    if (slot < 0) return nullptr;
    if (slot != m_newest) {
        unlink(slot);
        pushNewest(slot);
    }
    return &m_slots[(size_t)slot].feature;
}

void JubFeatureLru::insert(int key, const JubFeaturePtr& feature) {
    size_t at = bucket(key);
    int slot = m_index[at].slot;
    // A known key keeps its slot and index entry and just gets the new feature; a new key takes an
    // unused slot while there is room, then the oldest one.
    if (slot >= 0) {
        unlink(slot);
    } else if (m_count < m_capacity) {
        slot = m_count++;
        m_slots.emplace_back();
        m_index[at] = Entry{slot, key};
    } else {
        slot = m_oldest;
        unlink(slot);
        // The slot still holds the old key, which is needed to find its index entry, so this comes
        // before the key is overwritten.
        eraseIndex(bucket(m_slots[(size_t)slot].key));
        // eraseIndex may have moved entries, so the place found at the start can be wrong by now.
        at = bucket(key);
        m_index[at] = Entry{slot, key};
    }
    m_slots[(size_t)slot].key = key;
    m_slots[(size_t)slot].feature = feature;
    pushNewest(slot);
}

namespace {

// size bytes at a file position, as many as arrive; one pread where the file has a descriptor,
// so that its buffer is neither filled nor thrown away.
qint64 readAt(QFile& file, Int64 position, char* into, qint64 size) {
    const int fd = file.handle();
    if (fd >= 0) {
        qint64 done = 0;
        // pread may deliver less than asked, so the loop goes on until the size is reached; end of
        // file or an error ends it with the bytes so far.
        while (done < size) {
            const ssize_t n = ::pread(fd, into + done, (size_t)(size - done), (off_t)(position + done));
            if (n <= 0) break;
            done += n;
        }
        return done;
    }
    if (!file.seek(position)) return 0;
    return qMax<qint64>(0, file.read(into, size));
}

}  // namespace

// Copies bytes out of the page in memory, loading another when it does not hold them all. The
// count returned can be less than asked, at the block's end or after a short read, so callers have
// to check it.
qint64 JubFeatureDefinitionTable::Page::read(QFile& file, Int64 blockStart, Int64 blockSize, Int64 offset,
                                             char* into, qint64 size) {
    // Within the block only.
    size = qMax<Int64>(0, qMin<Int64>(size, blockSize - offset));
    if (size == 0 || offset < 0) return 0;
    if (offset < m_start || offset + size > m_start + m_bytes.size()) {
        if (size > PageSize) return readAt(file, blockStart + offset, into, size);
        // Pages start at multiples of PageSize unless the bytes would cross into the next. If
        // PageSize were 4096, 100 bytes at 5000 would load from 4096, but at 8150 they would pass
        // 8192, so the page would start at 8150.
        m_start = offset - offset % PageSize;
        if (offset + size > m_start + PageSize) m_start = offset;
        m_bytes.resize(qMin<Int64>(PageSize, blockSize - m_start));
        // The second resize drops the bytes that did not arrive, so later hits see just data from
        // the file.
        m_bytes.resize(readAt(file, blockStart + m_start, m_bytes.data(), m_bytes.size()));
        size = qMin<Int64>(size, m_start + m_bytes.size() - offset);
        if (size <= 0) return 0;
    }
    memcpy(into, m_bytes.constData() + (offset - m_start), (size_t)size);
    return size;
}

bool JubFeatureDefinitionTable::featureRecord(int n, JubFeatureStruct& record) {
    QMutexLocker lock(&m_mutex);
    return readRecord(n, record);
}

// Expects the lock to be held. A failure leaves a default record, and the separate struct keeps a
// short read from leaving half a record behind. Record 5 lies at byte 40; the cast to Int64 keeps
// 8 * n from overflowing.
bool JubFeatureDefinitionTable::readRecord(int n, JubFeatureStruct& record) {
    record = JubFeatureStruct();
    if (!m_featureTableFilePtr || n < 0 || n >= m_count) return false;
    JubFeatureStruct read;
    if (m_tablePage.read(*m_featureTableFilePtr, m_featureTablePos, 8 * (Int64)m_count, 8 * (Int64)n,
                         reinterpret_cast<char*>(&read), sizeof read) != (qint64)sizeof read)
        return false;
    record = read;
    return true;
}

// Records of a definition without attributes decode to the same feature, so one object serves
// them. Null comes back when the definition has attributes or when PreRender would store something
// in the feature.
JubFeaturePtr JubFeatureDefinitionTable::plainFeature(UInt32 d, const JubFeatureDefinitionPtr& definition) {
    if (definition->hasAttributes()) return JubFeaturePtr();
    if (m_plainKind.size() <= d) {
        m_plainKind.resize(m_featureDefinitions.size(), 0);
        m_plainFeatures.resize(m_featureDefinitions.size());
    }
    // 0 means not tried yet, 1 shared, 2 not shareable. The 2 is remembered too, so the trial
    // feature is not made again.
    if (m_plainKind[d] == 0) {
        const JubFeaturePtr made =
            JubFeature::Create(definition, QByteArray(), m_dictionary, m_encDictionary);
        m_plainKind[d] = made->preparesAnything() ? 2 : 1;
        if (m_plainKind[d] == 1) m_plainFeatures[d] = made;
    }
    return m_plainFeatures[d];
}

// The filter is asked once for a definition in a call, and before plainFeature, so no shared
// feature is made for a hidden one. The verdict depends on the view options, which is why
// beginCall clears it.
JubFeatureDefinitionTable::Verdict JubFeatureDefinitionTable::learnVerdict(
    UInt32 d, const JubViewOptions* viewOptions) {
    // _getFeature refuses a record naming no definition.
    if (d >= m_featureDefinitions.size()) return Decoded;
    char& v = m_verdicts[d];
    if (v == Unknown) {
        const JubFeatureDefinitionPtr& definition = m_featureDefinitions[d];
        if (viewOptions && viewOptions->filterFeature(definition.data()))
            v = Hidden;
        else
            v = plainFeature(d, definition) ? Plain : Decoded;
    }
    return (Verdict)v;
}

// holdPlain indexes m_plainHeldAt without a check, so the tables are sized here to the definitions
// now known; -1 means not held yet.
void JubFeatureDefinitionTable::beginCall() {
    m_verdicts.assign(m_featureDefinitions.size(), Unknown);
    m_plainHeldAt.assign(m_featureDefinitions.size(), -1);
    m_inCall = true;
}

// Fetches the records of a whole load in a few large reads. A run count of 0 means that records
// come one by one through the page in readRecord.
void JubFeatureDefinitionTable::readCallRecords(const VectorObjectStruct* objects, int objectCount) {
    m_runCount = 0;
    m_lastRun = 0;
    if (!m_featureTableFilePtr || objectCount <= 0) return;
    // Runs of numbers no more than Gap apart; numbers too scattered for a few runs are left to
    // the page.
    constexpr int Gap = 512;
    // With a Gap of 512, a run of 10 records from 1000 takes in numbers from 488 to 1522.
    const auto near = [&](int r, int n) {
        return n >= m_runs[r].first - Gap && n <= m_runs[r].first + m_runs[r].count + Gap;
    };
    for (int i = 0; i < objectCount; i++) {
        const int n = objects[i].FeatureId;
        if (n < 0 || n >= m_count) continue;
        int r = m_lastRun;
        if (r >= m_runCount || !near(r, n))
            for (r = 0; r < m_runCount; r++)
                if (near(r, n)) break;
        if (r == m_runCount) {
            if (m_runCount == MaxRuns) {
                m_runCount = 0;
                return;
            }
            m_runs[m_runCount++] = Run{n, 1, 0};
        } else if (n < m_runs[r].first) {
            // The count grows before first moves, because it needs the old first: 990 turns a run
            // of 10 from 1000 into a run of 20 from 990.
            m_runs[r].count += m_runs[r].first - n;
            m_runs[r].first = n;
        } else if (n >= m_runs[r].first + m_runs[r].count) {
            m_runs[r].count = n - m_runs[r].first + 1;
        }
        m_lastRun = r;
    }
    // Runs also span records no object asked for. 100 objects in one run allow 2 * 100 + 512 = 712
    // records; beyond that the runs are dropped and the page is used.
    size_t total = 0;
    for (int r = 0; r < m_runCount; r++) total += (size_t)m_runs[r].count;
    // Only where the runs are about what the objects need.
    if (total > 2 * (size_t)objectCount + (size_t)Gap * (size_t)m_runCount) {
        m_runCount = 0;
        return;
    }
    m_callRecords.resize(total);
    size_t at = 0;
    for (int r = 0; r < m_runCount; r++) {
        Run& run = m_runs[r];
        run.at = at;
        const qint64 bytes =
            readAt(*m_featureTableFilePtr, m_featureTablePos + 8 * (Int64)run.first,
                   reinterpret_cast<char*>(m_callRecords.data() + at), 8 * (qint64)run.count);
        // A short read keeps the records that arrived; the others are read one by one.
        run.count = (int)(qMax<qint64>(0, bytes) / 8);
        // Moves on by the records that arrived, so the next run is written over the unused tail.
        at += (size_t)run.count;
    }
    m_lastRun = 0;
}

// Looks through the runs for n, remembers the one that holds it for the next lookup, and turns to
// the page when none does.
bool JubFeatureDefinitionTable::otherCallRecord(int n, JubFeatureStruct& record) {
    int r = 0;
    while (r < m_runCount && (n < m_runs[r].first || n - m_runs[r].first >= m_runs[r].count)) r++;
    if (r == m_runCount) return readRecord(n, record);
    m_lastRun = r;
    record = m_callRecords[m_runs[r].at + (size_t)(n - m_runs[r].first)];
    return true;
}

JubFeaturePtr JubFeatureDefinitionTable::_getFeature(int n, const JubViewOptions* viewOptions,
                                                     bool cachePlain) {
    JubFeatureStruct record;
    readRecord(n, record);
    return _getFeature(n, record, viewOptions, cachePlain);
}

// Expects the lock to be held. Null means hidden by the view options; a bad number, a missing
// definition or a missing file throws. The filter and the shared feature come first, as they can
// spare the reading of attribute bytes.
JubFeaturePtr JubFeatureDefinitionTable::_getFeature(int n, const JubFeatureStruct& record,
                                                     const JubViewOptions* viewOptions, bool cachePlain,
                                                     JubFeatureArena* arena) {
    if (!m_featureTableFilePtr) throw JubException("Feature table file missing");
    // Numbers outside the table would read the bytes after it as a record.
    if (n < 0 || n >= m_count) throw JubException("Feature number out of range");
    // Held by the table, which keeps its definitions while it lives: no counted copy per feature.
    const JubFeatureDefinitionPtr& definition = checkedDefinition(record.m_vectorSourceIndex);
    if (!definition) {
        qDebug() << "indexOffset:" << m_featureTablePos + 8 * (Int64)n << "m_featureTableFilePtr.isNull()"
                 << (m_featureTableFilePtr.isNull() ? "true" : "false");
        qDebug() << "Index:" << n << "VectorSourceIndex:" << (record.m_vectorSourceIndex & 0xFFFFFF)
                 << "m_featureDefinitions.size():" << m_featureDefinitions.size();
        throw JubException("VectorSourceIndex out of range!");
    }
    const UInt32 d = record.m_vectorSourceIndex & 0xFFFFFF;
    // The verdicts belong to one call, so outside a call the filter is asked directly.
    if (viewOptions &&
        (m_inCall ? verdict(d, viewOptions) == Hidden : viewOptions->filterFeature(definition.data())))
        return JubFeaturePtr();
    if (const JubFeaturePtr plain = plainFeature(d, definition)) return cachePlain ? insert(n, plain) : plain;
    m_values.resize(0);
    if (definition->hasAttributes()) {
        if (!m_featureValuesFilePtr) throw JubException("Feature values file missing");
        // Only the bytes inside the values block; a run that leaves it is cut short.
        const Int64 offset = record.m_attributeOffset;
        // With 100 bytes of values, an offset of 96 and 10 bytes wanted, 4 are read; an offset
        // past the end gives a negative size and no read.
        const Int64 size = qMin<Int64>(definition->attributesSize(), m_featureValuesSize - offset);
        if (size > 0) {
            m_values.resize(size);
            m_values.resize(m_valuesPage.read(*m_featureValuesFilePtr, m_featureValuesPos,
                                              m_featureValuesSize, offset, m_values.data(), size));
        }
    }
    JubValueReader values(m_values.constData(), m_values.size());
    return insert(n, arena ? arena->create(definition, values, m_dictionary, m_encDictionary)
                           : JubFeature::Create(definition, values, m_dictionary, m_encDictionary));
}

// Serves tiles that bring their own records and values. It uses verdict without asking m_inCall,
// so it has to run within a call, and it does not check n against the table.
JubFeaturePtr JubFeatureDefinitionTable::_getFeature(int n, const JubFeatureStruct& record,
                                                     const QByteArray& attributeValues,
                                                     const JubViewOptions* viewOptions, bool cachePlain,
                                                     JubFeatureArena* arena) {
    const JubFeatureDefinitionPtr& definition = checkedDefinition(record.m_vectorSourceIndex);
    if (!definition) throw JubException("VectorSourceIndex out of range!");
    const UInt32 d = record.m_vectorSourceIndex & 0xFFFFFF;
    if (viewOptions && verdict(d, viewOptions) == Hidden) return JubFeaturePtr();
    if (const JubFeaturePtr plain = plainFeature(d, definition)) return cachePlain ? insert(n, plain) : plain;
    // Offsets past the tile's values read no bytes.
    const qint64 offset = qMin<qint64>(record.m_attributeOffset, attributeValues.size());
    JubValueReader values(attributeValues.constData() + offset, attributeValues.size() - offset);
    return insert(n, arena ? arena->create(definition, values, m_dictionary, m_encDictionary)
                           : JubFeature::Create(definition, values, m_dictionary, m_encDictionary));
}

// For definitions judged Plain, whose feature already exists. The first object adds it to the held
// list and later ones get the same index: 300 objects of one definition share one entry.
UInt32 JubFeatureDefinitionTable::holdPlain(UInt32 d, JubHeldFeatures& held) {
    Int32& at = m_plainHeldAt[d];
    if (at < 0) {
        at = (Int32)held.features.size();
        held.features.push_back(m_plainFeatures[d]);
    }
    return (UInt32)at;
}

namespace {

void hold(JubHeldFeatures& held, JubFeaturePtr feature) {
    // The size before the push is the index of the new feature, so this line must come first.
    held.of.push_back((UInt32)held.features.size());
    held.features.push_back(std::move(feature));
}

}  // namespace

// No view options are passed, so a feature the view hides is returned too. The copy is made while
// the lock is held, since another insert could refill the slot.
JubFeaturePtr JubFeatureDefinitionTable::getFeature(int featureNumber, bool onlyCached) {
    QMutexLocker lock(&m_mutex);
    if (const JubFeaturePtr* hit = m_featureCache.object(featureNumber)) return *hit;
    if (onlyCached) return JubFeaturePtr();
    return _getFeature(featureNumber, nullptr);
}

// Appends the objects that are not hidden to filteredObjects, in their order. When features is
// given, its list of indices grows by one for each object kept, so the two stay parallel. An
// exception leaves what was added so far.
void JubFeatureDefinitionTable::loadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                                                 std::vector<VectorObjectStruct>& filteredObjects,
                                                 const JubViewOptions* viewOptions,
                                                 JubHeldFeatures* features) {
    QMutexLocker lock(&m_mutex);
    // Declared after the lock, so the call ends before the lock is released.
    CallScope call(*this);
    readCallRecords(objects, objectCount);
    // The features one load decodes lie together, as its objects use them.
    JubFeatureArena arena;
    // Tiles' own records may name a number otherwise: the cache decides for them.
    const bool byRecord = features && !m_tileRecordsCached;
    for (int i = 0; i < objectCount; i++) {
        const int n = objects[i].FeatureId;
        JubFeatureStruct record;
        const bool have = byRecord && callRecord(n, record);
        // A tile holding its features takes a plain one by its record, without the cache, which
        // would give it the same feature; a hidden one may still be cached, and then passes.
        if (have && verdict(record.m_vectorSourceIndex & 0xFFFFFF, viewOptions) == Plain) {
            filteredObjects.push_back(objects[i]);
            features->of.push_back(holdPlain(record.m_vectorSourceIndex & 0xFFFFFF, *features));
            continue;
        }
        // A cached feature is taken as it is, without asking the view options again.
        const JubFeaturePtr* hit = m_featureCache.object(n);
        if (!hit && !byRecord) callRecord(n, record);
        // An ENC tile (no features held) finds its chart features in the cache afterwards.
        JubFeaturePtr feature = hit ? *hit : _getFeature(n, record, viewOptions, !features, &arena);
        if (!feature) continue;
        filteredObjects.push_back(objects[i]);
        if (features) hold(*features, std::move(feature));
    }
}

// featureRecords must hold one record for each object, at the same index. The attribute bytes come
// from attributeValues, not from the values file.
void JubFeatureDefinitionTable::loadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                                                 std::vector<VectorObjectStruct>& filteredObjects,
                                                 const JubFeatureStruct* featureRecords,
                                                 const QByteArray& attributeValues,
                                                 const JubViewOptions* viewOptions,
                                                 JubHeldFeatures* features) {
    QMutexLocker lock(&m_mutex);
    CallScope call(*this);
    // Set before this load caches anything; from then on the other overload looks in the cache
    // before it goes by the table's records.
    m_tileRecordsCached = true;
    JubFeatureArena arena;
    for (int i = 0; i < objectCount; i++) {
        const int n = objects[i].FeatureId;
        const JubFeaturePtr* hit = m_featureCache.object(n);
        if (!hit && features) {
            // A plain feature held once for the call, whatever number of objects share it.
            const UInt32 index = featureRecords[i].m_vectorSourceIndex;
            // A record that names no definition skips this branch and reaches _getFeature, which
            // throws.
            if (checkedDefinition(index) && verdict(index & 0xFFFFFF, viewOptions) == Plain) {
                filteredObjects.push_back(objects[i]);
                features->of.push_back(holdPlain(index & 0xFFFFFF, *features));
                continue;
            }
        }
        JubFeaturePtr feature =
            hit ? *hit : _getFeature(n, featureRecords[i], attributeValues, viewOptions, !features, &arena);
        if (!feature) continue;
        filteredObjects.push_back(objects[i]);
        if (features) hold(*features, std::move(feature));
    }
}

int JubFeatureDefinitionTable::cachedCount() {
    QMutexLocker lock(&m_mutex);
    return m_featureCache.count();
}

}  // namespace JubLib
