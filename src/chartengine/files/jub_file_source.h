#pragma once
// A chart file opened as a file source: owns the open chart and segment files, checks the
// header, maps the chart's 64-bit logical offsets onto the segment files and serves blocks,
// chains and header values. The rest of the engine reads chart files only through it.
//
// Logical offsets: offset 0 is the first byte of the chart file; no block starts there, so an
// offset of zero or below means "no block" and ends a chain. Segment i of S bytes
// (FileSegmentSize) holds the offsets i*S to (i+1)*S-1 at position offset mod S of its file:
// segment 0 is the chart file itself ("k00"), segments 1 to 255 "k01" to "kff" and 256 to 511
// "kx0" to "kxff", each the chart's path with its extension replaced by the key.

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QWeakPointer>
#include <array>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_dictionary.h"
#include "chartengine/files/jub_file_structs.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/tiles/jub_tile_id.h"

namespace JubLib {

class JubFileSource;
class JubFileSourceFile;
class JubFeatureTableInterface;
typedef QSharedPointer<JubFeatureTableInterface> JubFeatureTablePtr;
class JubFile;
typedef QWeakPointer<JubFile> JubFileWeakPtr;
class JubQuadTreeInterface;
typedef QSharedPointer<JubQuadTreeInterface> JubQuadTreePtr;
class JubTideStationReader;
typedef QSharedPointer<JubTideStationReader> JubTideStationReaderPtr;
class JubMoonPhasePredictor;
typedef QSharedPointer<JubMoonPhasePredictor> JubMoonPhasePredictorPtr;
typedef QSharedPointer<JubFileSource> JubFileSourcePtr;
typedef QSharedPointer<JubFileSourceFile> JubFileSourceFilePtr;
typedef QSharedPointer<JubFileSourceHeaderStruct> JubFileSourceHeaderPtr;
typedef QMap<QString, JubQFilePtr> JubSegments;
class JubEncMarinerSettings;
typedef QSharedPointer<JubEncMarinerSettings> JubEncMarinerSettingsPtr;
class JubEnumCollection;
typedef QSharedPointer<JubEnumCollection> JubEnumCollectionPtr;

// True when the path exists and is a folder.
bool dirExists(const QString& path);

// Every failure throws JubException with a fixed text. Block, chain and header reads hold the
// source's recursive lock while they move the shared segment files.
class JubFileSource {
public:
    virtual ~JubFileSource() = default;

    // The first block of blockId in the chain from offset; with JubBlockId_ANY the block at
    // offset. Null when the chain has none or offset <= 0.
    virtual JubBlockPtr GetBlock(Int64 offset, JubBlockId blockId) = 0;
    // Up to max bytes as stored at offset + start: neither header nor compression interpreted.
    virtual QByteArray GetBlockData(Int64 offset, int max, int start) = 0;
    // Hands the blocks of the chain from offset that the processor wants to it, in chain order,
    // until it returns false; its exceptions pass through.
    virtual void GetBlocks(Int64 offset, JubBlockProcessorPtr blockProcessor) = 0;
    // The header of the first block of blockId in the chain (with ANY, the one at offset); the
    // last block's header when the chain has none, all zero for offset <= 0.
    virtual JubBlockHeaderStruct GetBlockHeader(Int64 offset, JubBlockId blockId) = 0;
    // Reads the file header as far as its stored size and headerSize reach.
    virtual void GetFileHeader(JubFileHeaderStruct* header, int headerSize) = 0;
    // Selects the chart's text dictionary (id 3) in the chain from offset and returns its language:
    // the one asked for when the chain holds it, else the first dictionary's. On failure the
    // exception passes and the dictionary selected before stays.
    virtual DictionaryLanguage SetLanguage(Int64 offset, DictionaryLanguage language) = 0;
    // A new reader, on a file handle of its own, of the first dictionary of the id in the chain
    // from offset whose language matches exactly, else of the chain's first one. Throws
    // "Dictionary not found" (offset <= 0, no block of the id), "Error reading dictionary header"
    // (a payload too short for the header, or stored compressed) and "Cannot open dictionary".
    virtual JubDictionaryPtr GetDictionary(Int64 offset, DictionaryLanguage language) = 0;
    virtual JubDictionaryPtr GetDictionary(Int64 offset, JubBlockId blockId, DictionaryLanguage language) = 0;
    // Throws JubNotImplementedException "Not implemented yet!".
    virtual JubDictionaryPtr GetDictionary(JubBlockId blockId, DictionaryLanguage language) = 0;
    // The dictionary SetLanguage selected; null before.
    virtual JubDictionaryPtr GetDictionary() = 0;
    // The dictionary text of an index; a null string while no dictionary is selected.
    virtual QString GetDictionaryEntry(Int32 index) = 0;
    virtual JubSettingsPtr GetJubSettings() = 0;
    // The chart's feature table over the chain at offset (its blocks 513 and 514, its definitions
    // 515). Throws "Dictionary has not been loaded" before a dictionary is selected and "Feature
    // table not found" when the chain lacks either block.
    virtual JubFeatureTablePtr GetFeatureTable(Int64 offset, JubDictionaryPtr encDictionary) = 0;
    // The ENC feature table (blocks 529, 530 and 528), or null when the chain has none. Throws
    // "Dictionary has not been loaded" without the ENC dictionary.
    virtual JubFeatureTablePtr GetEncFeatureTable(Int64 offset, JubDictionaryPtr encDictionary) = 0;
    // The quad-tree index over the first quad-tree block (6) of the chain from offset, reading its
    // nodes through a file handle of its own positioned at the payload (a compressed block is
    // inflated into memory); null when the chain has none.
    virtual JubQuadTreePtr GetQuadTree(JubFileWeakPtr file, Int64 offset) = 0;
    // The tide station table and the moon-phase table filled from the tide chain at offset;
    // null for a source without a header or of Version below 8. Throw what the walk throws.
    virtual JubTideStationReaderPtr GetTideStationReader(Int64 offset) = 0;
    virtual JubMoonPhasePredictorPtr GetMoonPhases(Int64 offset) = 0;
    virtual QString GetFilename() const = 0;
    // New readers of one block: "Block is not ENC mariner settings" for another id; the
    // enumeration collection throws what its reading throws.
    virtual JubEncMarinerSettingsPtr GetJubEncMarinerSettings(JubBlockPtr block) = 0;
    virtual JubEnumCollectionPtr GetJubEnumCollection(JubBlockPtr block, JubDictionaryPtr dictionary) = 0;

    virtual Int32 SoftwareVersionMajor() = 0;
    virtual Int32 SoftwareVersionMinor() = 0;
    virtual Int32 SoftwareVersionBuild() = 0;
    virtual Int32 SoftwareVersionRevision() = 0;
    virtual QString BuildNumber() = 0;
    virtual QString EngineeringRev() = 0;
    virtual QString PartNumberText() = 0;
    // "%1-%2": the major part number right-aligned in 6 characters, then the minor.
    virtual QString PartNumber() = 0;
    virtual UInt32 BuildNumberTimes1000() = 0;
    virtual UInt32 PartNumberMajor() = 0;
    virtual UInt32 PartNumberMinor() = 0;
    virtual JubProductFamily ProductFamily() = 0;
    virtual JubDateTimeStruct CreationTime() = 0;
    virtual JubDateTimeStruct ModificationTime() = 0;
    virtual QString CardType() = 0;
    virtual QString ChartName() = 0;
    virtual QString PartName() = 0;
    // Bytes of all the chart's segment files that exist.
    virtual Int64 ChartDataSize() = 0;
};

class JubFileSourceFile : public JubFileSource {
public:
    // Throws what the constructor throws ("File/Version error." for a path IsValid refuses).
    static JubFileSourceFilePtr Create(const QString& fileName);
    // A second source on the same chart with files, headers and settings of its own.
    static JubFileSourceFilePtr Create(const JubFileSourceFile& file);
    // Whether fileName is a regular file this source can read: magic, Version >= 5,
    // MinimumVersion < 13 and a segment size above 0 and below 4 GiB. Never throws.
    static bool IsValid(const QString& fileName);

    ~JubFileSourceFile() override;

    void SetSelf(QWeakPointer<JubFileSourceFile> ref) { m_self = ref; }

    JubBlockPtr GetBlock(Int64 offset, JubBlockId blockId) override;
    QByteArray GetBlockData(Int64 offset, int max, int start) override;
    void GetBlocks(Int64 offset, JubBlockProcessorPtr blockProcessor) override;
    JubBlockHeaderStruct GetBlockHeader(Int64 offset, JubBlockId blockId) override;
    void GetFileHeader(JubFileHeaderStruct* header, int headerSize) override;
    DictionaryLanguage SetLanguage(Int64 offset, DictionaryLanguage language) override;
    JubDictionaryPtr GetDictionary(Int64 offset, DictionaryLanguage language) override;
    JubDictionaryPtr GetDictionary(Int64 offset, JubBlockId blockId, DictionaryLanguage language) override;
    JubDictionaryPtr GetDictionary(JubBlockId blockId, DictionaryLanguage language) override;
    JubDictionaryPtr GetDictionary() override { return m_dictionary; }
    QString GetDictionaryEntry(Int32 index) override;
    JubSettingsPtr GetJubSettings() override { return m_jubSettings; }
    JubFeatureTablePtr GetFeatureTable(Int64 offset, JubDictionaryPtr encDictionary) override;
    JubFeatureTablePtr GetEncFeatureTable(Int64 offset, JubDictionaryPtr encDictionary) override;
    JubQuadTreePtr GetQuadTree(JubFileWeakPtr file, Int64 offset) override;
    JubTideStationReaderPtr GetTideStationReader(Int64 offset) override;
    JubMoonPhasePredictorPtr GetMoonPhases(Int64 offset) override;
    QString GetFilename() const override { return m_fileName; }
    JubEncMarinerSettingsPtr GetJubEncMarinerSettings(JubBlockPtr block) override;
    JubEnumCollectionPtr GetJubEnumCollection(JubBlockPtr block, JubDictionaryPtr dictionary) override;

    // A tile-index block with the tile it indexes and its squared distance from a view
    // (jub_file_source_tile_index.h).
    class TileIdIndex;
    typedef QSharedPointer<TileIdIndex> TileIdIndexPtr;
    // Nearer first.
    static bool compareTileIdIndex(TileIdIndexPtr left, TileIdIndexPtr right);

    Int32 SoftwareVersionMajor() override { return m_fileHeader.SoftwareVersionMajor; }
    Int32 SoftwareVersionMinor() override { return m_fileHeader.SoftwareVersionMinor; }
    Int32 SoftwareVersionBuild() override { return m_fileHeader.SoftwareVersionBuild; }
    Int32 SoftwareVersionRevision() override { return m_fileHeader.SoftwareVersionRevision; }
    QString BuildNumber() override { return GetDictionaryEntry((Int32)m_fileHeader.BuildNumberIndex); }
    QString EngineeringRev() override { return GetDictionaryEntry((Int32)m_fileHeader.EngineeringRevIndex); }
    QString PartNumberText() override { return GetDictionaryEntry((Int32)m_fileHeader.PartNumberTextIndex); }
    QString PartNumber() override;
    UInt32 BuildNumberTimes1000() override { return m_fileHeader.BuildNumber; }
    UInt32 PartNumberMajor() override { return m_fileHeader.PartNumberMajor; }
    UInt32 PartNumberMinor() override { return m_fileHeader.PartNumberMinor; }
    JubProductFamily ProductFamily() override { return (JubProductFamily)m_fileHeader.ProductFamily; }
    JubDateTimeStruct CreationTime() override { return m_fileHeader.CreationTime; }
    JubDateTimeStruct ModificationTime() override { return m_fileHeader.ModificationTime; }
    QString CardType() override { return QStringLiteral("Vorlane QJ"); }
    QString ChartName() override { return GetDictionaryEntry((Int32)m_fileHeader.ChartNameIndex); }
    QString PartName() override { return GetDictionaryEntry((Int32)m_fileHeader.PartNameIndex); }
    Int64 ChartDataSize() override;

    // Charts have at most this many segments; larger counts in a header are clamped.
    static constexpr int MaxSegments = 512;
    // A chain walk gives up after this many blocks.
    static constexpr int MaxChainBlocks = 1 << 16;
    // Block headers kept per source, so that walks and block reads of blocks seen before read
    // no header from the file; emptied when full.
    static constexpr int HeaderCacheSize = 4096;

protected:
    explicit JubFileSourceFile(const QString& fileName);
    JubFileSourceFile(const JubFileSourceFile& file);

    // Opens the chart, reads both headers and loads the chart's settings.
    void open(const QString& fileName);
    // The segment key of an offset; "Invalid offset" for offsets below 0 or at or beyond 512
    // segments.
    QString offsetToSegmentKey(Int64 offset);
    // The chart file itself for "k00", else the chart's path with its extension (everything
    // after the last ".", folders included) replaced by the key, or ".key" appended.
    QString offsetToSegmentFileName(Int64 offset);
    // The position inside the segment file.
    UInt32 segmentPosition(Int64 offset);
    // The shared segment file, open and positioned at offset (> 0). The caller holds the lock.
    JubQFilePtr seek(Int64 offset);
    // A private handle on the segment file positioned at offset, or null when the file is
    // missing, not a regular file, unreadable or shorter than the position.
    JubQFilePtr createSegmentFile(Int64 offset);

    // Finds the block as GetBlockHeader does, fills *pheader and returns the shared segment file
    // positioned at its first payload byte; null when there is none. The caller holds the lock.
    JubQFilePtr findBlockHeader(JubBlockHeaderStruct* pheader, Int64 offset, JubBlockId blockId);
    // The offset of the first block of blockId in the chain, or -1. The caller holds the lock.
    Int64 getOffset(Int64 offset, JubBlockId blockId);
    // The same under the lock, also giving the block's DataSize (and stored header size).
    Int64 getOffset(Int64 offset, JubBlockId blockId, Int32& dataSize);
    Int64 getOffset(Int64 offset, JubBlockId blockId, Int32& dataSize, Int32& blockHeaderSize);
    // A private handle on the segment file positioned at offset; null for offset <= 0; throws
    // "Cannot open segment" when it cannot be opened.
    JubQFilePtr getBlockQFilePtr(Int64 offset);
    // The offset of the tile-index node of a tile and layer, walking down from the node at
    // offset (the tile's root node for a level-0 tile); 0 when a node on the way lacks the layer.
    Int64 tileIndex(JubTileId tileId, int layer, Int64 offset);

    const QString KEY_PREFIX_K;
    const QString KEY_PREFIX_KX;
    const QString FIRST_SEGMENT_KEY;
    JubQMutexPtr m_fileMutex;
    QString m_fileName;
    JubSegments m_segments;
    JubFileSourceHeaderPtr m_psourceHeader;
    JubFileHeaderStruct m_fileHeader;
    int m_headerSize = 0;
    QWeakPointer<JubFileSourceFile> m_self;
    JubDictionaryPtr m_dictionary;
    JubSettingsPtr m_jubSettings;

private:
    class ChainWalk;
    // An open segment file and its size when it was opened.
    struct OpenSegment {
        JubQFilePtr file;
        qint64 bytes = 0;
        // The bytes the last read-ahead advice asked for: the blocks a frame reads lie side by
        // side, and an advice for bytes already asked for costs a system call for nothing.
        qint64 advisedFrom = 0, advisedTo = 0;
        bool advised(qint64 from, qint64 to) const { return from >= advisedFrom && to <= advisedTo; }
        // Asks the kernel for the bytes a block at position may take.
        void advise(qint64 position);
    };
    // Where an offset lies: its segment file, opened on first use as seek does (and with seek's
    // exceptions), the file's size and the position in it. The file is not moved.
    struct Location {
        OpenSegment* segment;
        qint64 position;
    };
    Location locate(Int64 offset);
    // A block read at offset with one read of its payload; the header is read first unless known.
    // Throws "Error reading block" as JubBlock(file) does.
    JubBlockPtr readBlockAt(Int64 offset, const JubBlockHeaderStruct* known);
    static QString segmentKey(Int64 index);
    // The file of a segment other than "k00".
    QString segmentFileName(const QString& key) const;
    // The header at offset; "Error reading block header" when it cannot be read.
    JubBlockHeaderStruct readHeaderAt(Int64 offset);
    Int64 segmentSize() const;

    // The segments opened so far by index: the hot paths find their file without a key.
    std::array<OpenSegment, MaxSegments> m_open;
    // Headers read so far by offset (the files are never written while open). Under the lock.
    QHash<Int64, JubBlockHeaderStruct> m_headers;
};

}  // namespace JubLib
