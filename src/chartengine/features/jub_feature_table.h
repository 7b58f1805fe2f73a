#pragma once
// Feature definition tables: the features of one chart file by feature number. The definitions
// are held in memory (blocks 515, or 528 for ENC data); the features are decoded on demand, in
// place, from the feature table block (8-byte records naming a definition and the offset of the
// feature's attribute values) and the feature values block, both stored uncompressed, and the
// 8192 most recently used are cached. Vector tiles that carry their own feature records decode
// from those instead, into the same cache.
//
// The table's mutex covers every file read, decode and cache access, look-ups included.

#include <QtCore/QDataStream>
#include <QtCore/QMutex>
#include <QtCore/QSharedPointer>
#include <vector>

#include "chartengine/features/jub_feature.h"
#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_tile_structs.h"

namespace JubLib {

class JubViewOptions;

class CachedFeature {
public:
    CachedFeature(const JubFeatureDefinitionPtr& definition, const QByteArray& values,
                  const JubDictionaryPtr& dictionary, const JubDictionaryPtr& encDictionary)
        : m_feature(JubFeature::Create(definition, values, dictionary, encDictionary)) {}
    CachedFeature(const JubFeatureDefinitionPtr& definition, QDataStream& values,
                  const JubDictionaryPtr& dictionary, const JubDictionaryPtr& encDictionary)
        : m_feature(JubFeature::Create(definition, values, dictionary, encDictionary)) {}
    explicit CachedFeature(JubFeaturePtr feature) : m_feature(feature) {}
    JubFeaturePtr getFeature() const { return m_feature; }

    JubFeaturePtr m_feature;
};

// The most recently used features by number, at most Capacity: a look-up makes its entry the
// newest, an insert beyond the capacity drops the oldest. A tile of thousands of features inserts
// and looks up every one, so both are a probe of a flat table, without an allocation.
class JubFeatureLru {
public:
    explicit JubFeatureLru(int capacity);
    // Null when absent.
    const JubFeaturePtr* object(int key);
    void insert(int key, const JubFeaturePtr& feature);
    int count() const { return m_count; }

private:
    struct Slot {
        int key = 0;
        int newer = -1, older = -1;
        JubFeaturePtr feature;
    };
    // The index's bucket of key, or the empty one where it would go.
    size_t bucket(int key) const;
    void unlink(int slot);
    void pushNewest(int slot);
    void eraseIndex(size_t at);

    // A bucket holds its slot's key too: a probe compares keys without reaching into the slots,
    // which a tile of thousands of features would otherwise miss in the cache at every step.
    struct Entry {
        int slot = -1;  // -1 empty
        int key = 0;
    };
    std::vector<Slot> m_slots;  // m_count of them, room for m_capacity
    int m_capacity = 0;
    std::vector<Entry> m_index;  // a power of two at least twice the capacity
    size_t m_mask = 0;
    int m_count = 0;
    int m_newest = -1, m_oldest = -1;
};

// The features of a load call's objects as a tile holds them: each feature once, however many of
// the objects name it (every object of a definition without attributes shares its one plain
// feature, which a count per object made a cost per object), and for each object kept, in order,
// where its feature stands among them.
struct JubHeldFeatures {
    std::vector<JubFeaturePtr> features;
    std::vector<UInt32> of;
    // The feature of kept object i.
    const JubFeaturePtr& operator[](size_t i) const { return features[of[i]]; }
    size_t size() const { return of.size(); }
};

class JubFeatureTableInterface : public JubBlockProcessorInterface {
public:
    // The feature with that number; null when onlyCached and it is not cached.
    virtual JubFeaturePtr getFeature(int featureNumber, bool onlyCached) = 0;
    // Caches the feature of every object and appends, in input order, the objects whose feature
    // is cached or was decoded and not hidden by viewOptions (which may be null), and their
    // features to features when given (which starts empty): held there, no later eviction from
    // the cache loses them.
    virtual void loadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                                  std::vector<VectorObjectStruct>& filteredObjects,
                                  const JubViewOptions* viewOptions, JubHeldFeatures* features = nullptr) = 0;
    // The same, decoding a miss from the tile's own record i (parallel to the objects) and the
    // tile's attribute values.
    virtual void loadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                                  std::vector<VectorObjectStruct>& filteredObjects,
                                  const JubFeatureStruct* featureRecords, const QByteArray& attributeValues,
                                  const JubViewOptions* viewOptions, JubHeldFeatures* features = nullptr) = 0;
    virtual int count() = 0;
};

typedef QSharedPointer<JubFeatureTableInterface> JubFeatureTablePtr;

class JubFeatureDefinitionTable : public JubFeatureTableInterface {
public:
    static constexpr int CacheSize = 8192;

    // The two handles stand at the headers of the feature table and feature values blocks and
    // become the table's. Throws JubException "Compressed feature tables and attribute values
    // are not supported", "Invalid feature table block" (a table size not a multiple of 8) and
    // the block header reader's text. A missing handle makes a table of no features.
    JubFeatureDefinitionTable(const JubDictionaryPtr& dictionary, JubQFilePtr featureTableFile,
                              JubQFilePtr featureValuesFile, const JubDictionaryPtr& encDictionary);
    // As the chart file source calls it; the block headers give their own stored size.
    JubFeatureDefinitionTable(const JubDictionaryPtr& dictionary, JubQFilePtr featureTableFile,
                              JubQFilePtr featureValuesFile, Int64 blockHeaderSize,
                              const JubDictionaryPtr& encDictionary)
        : JubFeatureDefinitionTable(dictionary, featureTableFile, featureValuesFile, encDictionary) {
        Q_UNUSED(blockHeaderSize);
    }
    ~JubFeatureDefinitionTable() override;

    bool CheckBlockId(JubBlockId blockId) override { return blockId == JubBlockId_FeatureDefinitions; }
    // Decodes the definitions of an accepted block, appending them; throws what a definition
    // throws (the ones decoded before stay).
    bool ProcessBlock(JubBlockPtr block, Int64 offset, QSharedPointer<JubFileSource> source) override;

    // Throws JubException "Feature number out of range" for a number outside 0 .. count() - 1,
    // "VectorSourceIndex out of range!" for a record naming no definition, and "Feature table
    // file missing" / "Feature values file missing" without the handles.
    JubFeaturePtr getFeature(int featureNumber, bool onlyCached) override;
    void loadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                          std::vector<VectorObjectStruct>& filteredObjects, const JubViewOptions* viewOptions,
                          JubHeldFeatures* features = nullptr) override;
    void loadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                          std::vector<VectorObjectStruct>& filteredObjects,
                          const JubFeatureStruct* featureRecords, const QByteArray& attributeValues,
                          const JubViewOptions* viewOptions, JubHeldFeatures* features = nullptr) override;
    int count() override { return m_count; }

    int definitionCount() const { return (int)m_featureDefinitions.size(); }
    JubFeatureDefinitionPtr definition(int i) const { return m_featureDefinitions.at(i); }
    // The feature's record as stored; false when it cannot be read.
    bool featureRecord(int featureNumber, JubFeatureStruct& record);
    int cachedCount();

protected:
    bool decodeFeatureDefinitions(JubBlockPtr block);
    bool decodeEncFeatureDefinitions(JubBlockPtr block);

private:
    template <typename Definition>
    bool decodeDefinitions(JubBlockPtr block, const JubDictionaryPtr& dictionary);
    // Under the mutex. Null when viewOptions hide the feature. A feature of a definition without
    // attributes is that definition's one plain feature (see plainFeature), cached only when
    // cachePlain asks: a tile that holds its features finds it again by its record at no cost.
    JubFeaturePtr _getFeature(int n, const JubViewOptions* viewOptions, bool cachePlain = true);
    JubFeaturePtr _getFeature(int n, const JubFeatureStruct& record, const QByteArray& attributeValues,
                              const JubViewOptions* viewOptions, bool cachePlain = true,
                              JubFeatureArena* arena = nullptr);
    // The feature every number naming definition d shares when d has no attributes: such features
    // hold nothing of their own. Null for a definition with attributes, and for one whose features
    // prepare S-52 drawing, which they keep per object.
    JubFeaturePtr plainFeature(UInt32 d, const JubFeatureDefinitionPtr& definition);
    // What one load call knows of each definition under its view options, learnt at its first
    // object: a tile names few definitions for thousands of objects, and the view's filter and the
    // plain-feature test cost a hash look-up and a virtual call each.
    enum Verdict : char { Unknown = 0, Plain, Hidden, Decoded };
    Verdict verdict(UInt32 d, const JubViewOptions* viewOptions) {
        return d < m_verdicts.size() && m_verdicts[d] != Unknown ? (Verdict)m_verdicts[d]
                                                                 : learnVerdict(d, viewOptions);
    }
    Verdict learnVerdict(UInt32 d, const JubViewOptions* viewOptions);
    // A load call's span: verdicts are learnt afresh for each call's view options.
    void beginCall();
    struct CallScope {
        explicit CallScope(JubFeatureDefinitionTable& table) : m_table(table) { table.beginCall(); }
        ~CallScope() { m_table.m_inCall = false; }
        JubFeatureDefinitionTable& m_table;
    };
    // The records of the feature numbers of a load call's objects, read at once when the numbers
    // lie close together (a tile's features do): one read instead of one per page. Record n is
    // taken from there when read, else read as featureRecord does; false when it cannot be read.
    void readCallRecords(const VectorObjectStruct* objects, int objectCount);
    bool callRecord(int n, JubFeatureStruct& record) {
        const Run& run = m_runs[m_lastRun];
        if (m_lastRun >= m_runCount || n < run.first || n - run.first >= run.count)
            return otherCallRecord(n, record);
        record = m_callRecords[run.at + (size_t)(n - run.first)];
        return true;
    }
    bool otherCallRecord(int n, JubFeatureStruct& record);
    // _getFeature with n's record read already (the default record when it could not be); a
    // feature decoded is made in the arena when one is given.
    JubFeaturePtr _getFeature(int n, const JubFeatureStruct& record, const JubViewOptions* viewOptions,
                              bool cachePlain, JubFeatureArena* arena = nullptr);
    // Null when the index names no definition.
    const JubFeatureDefinitionPtr& checkedDefinition(UInt32 vectorSourceIndex) const;
    // featureRecord under the mutex.
    bool readRecord(int featureNumber, JubFeatureStruct& record);
    JubFeaturePtr insert(int n, const JubFeaturePtr& feature);

    JubDictionaryPtr m_dictionary;
    std::vector<JubFeatureDefinitionPtr> m_featureDefinitions;
    int m_count = 0;
    JubQFilePtr m_featureTableFilePtr;
    JubQFilePtr m_featureValuesFilePtr;
    Int64 m_featureTablePos = 0;
    Int64 m_featureValuesPos = 0;
    Int64 m_featureValuesSize = 0;
    JubFeatureLru m_featureCache;
    // By definition: 0 not looked at yet, 1 plain (its feature in m_plainFeatures), 2 not.
    std::vector<char> m_plainKind;
    std::vector<JubFeaturePtr> m_plainFeatures;
    bool m_tileRecordsCached = false;
    std::vector<char> m_verdicts;  // by definition, for the load call under way
    // By definition, for the load call under way: where its plain feature stands in the call's
    // held features, or -1 before its first object.
    std::vector<Int32> m_plainHeldAt;
    // The plain feature of definition d into held, once a call.
    UInt32 holdPlain(UInt32 d, JubHeldFeatures& held);
    bool m_inCall = false;
    // The runs of records a load call read: run i holds the numbers from m_runs[i].first on, its
    // records at m_runs[i].at in m_callRecords.
    struct Run {
        int first = 0, count = 0;
        size_t at = 0;
    };
    static constexpr int MaxRuns = 8;
    Run m_runs[MaxRuns];
    int m_runCount = 0;
    int m_lastRun = 0;
    std::vector<JubFeatureStruct> m_callRecords;
    JubDictionaryPtr m_encDictionary;
    QMutex m_mutex;

    // The last page read of a block: a tile's features lie close together in both blocks, so
    // one read serves many of them. The files are not written while a chart is open.
    class Page {
    public:
        static constexpr qint64 PageSize = 4096;
        // Up to size bytes at offset of a block of blockSize bytes from blockStart, never past
        // its end; the number copied.
        qint64 read(QFile& file, Int64 blockStart, Int64 blockSize, Int64 offset, char* into, qint64 size);

    private:
        Int64 m_start = 0;
        QByteArray m_bytes;
    };
    Page m_tablePage;
    Page m_valuesPage;
    // A feature's attribute values, read into one buffer every feature decodes from in turn.
    QByteArray m_values;
};

// The ENC table: ENC definitions (528) with the ENC dictionary.
class JubEncFeatureDefinitionTable : public JubFeatureDefinitionTable {
public:
    using JubFeatureDefinitionTable::JubFeatureDefinitionTable;
    ~JubEncFeatureDefinitionTable() override;

    bool CheckBlockId(JubBlockId blockId) override { return blockId == JubBlockId_EncFeatureDefinitions; }
    bool ProcessBlock(JubBlockPtr block, Int64 offset, QSharedPointer<JubFileSource> source) override;
};

}  // namespace JubLib
