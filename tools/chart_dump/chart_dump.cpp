// Prints what the chart engine's file source reads from a chart file:
//   chart_dump header FILE   the header fields, whether the file is valid, its segment files,
//                            the chart data size, part number and card type
//   chart_dump chains FILE   every block of every chain of the file header: offset, segment key,
//                            id and name, flags, header form, stored and inflated payload size
//   chart_dump view ...      a chart window's view: level, root corners and bounds, date-line
//                            flags and the tiles it needs (chart_dump_tiles.cpp)
//   chart_dump tilemap ...   reads, prints and writes tile coverage maps
//   chart_dump frames|nodes|raster ...  a chart's tile index and raster tiles
//   chart_dump tile|render|select ...  a vector tile's header, objects, soundings and runs, its
//                            drawing, and selections of its objects
//                            (chart_dump_vector.cpp)
//   chart_dump settings|textdefs|symbols|contours ...  the settings file and presentation tables
//   chart_dump presentation FILE [--theme NAME] [--icons DIR]  the presentation under a theme
//                            (chart_dump_tileindex.cpp)
//   chart_dump catalogue|set ...  the chart catalogue of chart folders and the chart set built from
//                            it (chart_dump_sets.cpp)
// the feature views of chart_dump_features.cpp (features, categories, light)
// the dictionary and record views of chart_dump_records.cpp (dict, records) and the tide tables
// of chart_dump_tides.cpp (tides, station: one tide or current station's glyph drawn), and
// follow-the-contour on a chart (chart_dump_ftc.cpp, ftc).
// Exit status 1 when the file is not a valid chart or a chain could not be walked.

#include <stdio.h>
#include <string.h>

#include <QtCore/QFileInfo>
#include <set>
#include <string>

#include "chart_dump_features.h"
#include "chart_dump_ftc.h"
#include "chart_dump_presentation.h"
#include "chart_dump_records.h"
#include "chart_dump_s52.h"
#include "chart_dump_sets.h"
#include "chart_dump_query.h"
#include "chart_dump_tides.h"
#include "chart_dump_tileindex.h"
#include "chart_dump_tiles.h"
#include "chart_dump_vector.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/query/jub_datetime.h"

using namespace JubLib;

namespace {

// Using-declarations re-export two inherited methods as public members, so header() and chains()
// can turn a file offset into a segment's file name and key. The class adds no state of its own.
class DumpSource : public JubFileSourceFile {
public:
    // Both header() and chains() construct this only after IsValid() has accepted the path; keep
    // that order in new callers.
    explicit DumpSource(const QString& fileName) : JubFileSourceFile(fileName) {}
    using JubFileSourceFile::offsetToSegmentFileName;
    using JubFileSourceFile::offsetToSegmentKey;
};

// Turns a block id into the name shown in the id column of chains(). The result is never null, so
// the caller can append it to a std::string without a check: 516 gives "VectorTile" and 5, which
// has no row, gives "(reserved)".
const char* idName(UInt16 id) {
    static const struct {
        UInt16 id;
        const char* name;
    } names[] = {
        {0, "Null"},
        {1, "Empty"},
        {2, "Information"},
        {3, "Dictionary"},
        {4, "TileIndex"},
        {6, "QuadTree"},
        {7, "OriginalHeader"},
        {128, "Disabled"},
        {256, "RasterTilePng"},
        {257, "RasterTileJpeg"},
        {512, "VectorSources"},
        {513, "FeatureTable"},
        {514, "FeatureValues"},
        {515, "FeatureDefinitions"},
        {516, "VectorTile"},
        {517, "FeatureCategories"},
        {518, "FindNearestCategories"},
        {528, "EncFeatureDefinitions"},
        {529, "EncFeatureTable"},
        {530, "EncFeatureValues"},
        {531, "EncTile"},
        {752, "Ju0FeatureInfo"},
        {753, "Ju0FeatureCoverage"},
        {754, "Ju0FeatureConsolidation"},
        {767, "Ju0VectorBlock"},
        {768, "ColorTable"},
        {769, "TextureMap"},
        {770, "TextDefinitions_OLD"},
        {771, "PointDefinitions"},
        {772, "LineDefinitions"},
        {773, "AreaDefinitions"},
        {774, "VectorOptions"},
        {775, "PresentationLookupTables"},
        {776, "TextDefinitions"},
        {777, "LinePatterns"},
        {778, "ColorTableNames"},
        {779, "VectorSymbolTable"},
        {780, "ThemeAliasTable"},
        {781, "ContourIntervals"},
        {784, "EncSvgDictionary"},
        {785, "EncSvgSymbols"},
        {786, "EncSvgLines"},
        {787, "EncSvgPatterns"},
        {788, "EncObjectDescriptions"},
        {789, "EncObjectAcronyms"},
        {790, "EncAttributeDescriptions"},
        {791, "EncAttributeAcronyms"},
        {792, "EncMarinerSettings"},
        {793, "EncAssetLookupTable"},
        {800, "EncAttributeEnums"},
        {1024, "InformationBlock"},
        {1025, "BuildLog"},
        {1026, "BuildNotes"},
        {1027, "LayerInfo"},
        {1028, "LayerInfoDictionary"},
        {1029, "SourceFiles"},
        {1030, "LayerZOrders"},
        {1031, "PoiInfo"},
        {1152, "DisabledInformationBlock"},
        {1153, "BuildLogDisabled"},
        {1154, "BuildNotesDisabled"},
        {1155, "LayerInfoDisabled"},
        {1156, "LayerInfoDictionaryDisabled"},
        {1157, "SourceFilesDisabled"},
        {1158, "LayerZOrdersDisabled"},
        {1279, "JubProject"},
        {1536, "DownloadState"},
        {1792, "EncPicrepFiles"},
        {1793, "EmbeddedFileTestBlock"},
        {2048, "EncDictionary"},
        {2304, "TideAndCurrents"},
        {2305, "TideStations"},
        {2306, "TidePredictions"},
        {2307, "MoonPhaseTable"},
        {2816, "Metadata"},
        {0xFE00, "FileStructure"},
        {0xFE01, "ReservedSegments"},
        {0xFF00, "BlockGroup"},
        {0xFFFD, "Invalid"},
        {0xFFFE, "Test"},
        {0xFFFF, "ANY"},
    };
    // A plain scan from the top. The ids in the table are distinct, so the order of the rows has
    // no effect on the result and a new id may go anywhere.
    for (const auto& n : names) {
        if (n.id == id) return n.name;
    }
    // The table has gaps, for example between 531 and 752. Chains can hold such ids, and they are
    // listed like other blocks, with the number printed beside this text.
    return "(reserved)";
}

// Lists the set bits from lowest to highest, joined by "|". All eight bits have a row, the ones
// without a name as plain hex, so no set bit is lost from the dump. Flags of 37 (1 + 4 + 32) give
// "Compressed|CompactHeader|IncludesUuid".
std::string flagNames(byte flags) {
    static const struct {
        byte bit;
        const char* name;
    } names[] = {{1, "Compressed"}, {2, "0x02"},          {4, "CompactHeader"}, {8, "0x08"},
                 {16, "0x10"},      {32, "IncludesUuid"}, {64, "Opaque"},       {128, "Footer"}};
    std::string s;
    for (const auto& n : names) {
        // The separator goes in front of each name except the first, so there is no trailing "|"
        // to cut off. The brackets around the conditional are needed because + binds tighter than
        // ?:.
        if (flags & n.bit) s += (s.empty() ? "" : "|") + std::string(n.name);
    }
    // Zero flags become "None", so the column is never blank and the output can still be split
    // into fields.
    return s.empty() ? "None" : s;
}

// Describes which header layout a block uses. The number is the header's size in bytes: 8 for the
// compact part, 8 more when the next offset is present, and 16 more for a uuid. The two forms
// without CompactHeader are therefore 16 and 32, the two with it 8 and 24.
const char* headerForm(byte flags) {
    // The mask drops the unrelated bits, such as Compressed, which would otherwise keep a block
    // from matching its case.
    switch (flags & (JubBlockFlags_CompactHeader | JubBlockFlags_IncludesUuid)) {
        case 0:
            return "16 next";
        case JubBlockFlags_IncludesUuid:
            return "32 next+uuid";
        case JubBlockFlags_CompactHeader:
            return "8 compact";
        // With two bits left after the mask there are four possible values, so this is reached
        // only when both bits are set.
        default:
            return "24 compact+uuid";
    }
}

// Stored as in memory: the first three groups little-endian.
std::string guid(const Guid& g) {
    QUuid uuid;
    // Copies the 16 bytes as they stand instead of parsing them. On a little-endian machine the
    // first three groups then read reversed: stored bytes 01 02 03 04 05 06 07 08 print as
    // 04030201-0605-0807.
    memcpy(static_cast<void*>(&uuid), g.data, sizeof g.data);
    // Prints both forms, because the grouped text does not show the bytes in file order and cannot
    // be searched for directly in a hex view of the file.
    return uuid.toString().toStdString() +
           " (as stored: " + QByteArray(reinterpret_cast<const char*>(g.data), 16).toHex(' ').toStdString() +
           ")";
}

std::string time(const JubDateTimeStruct& t) {
    return JubDateTime(t.MSecsSinceEpoch).toQDateTime().toString(Qt::ISODateWithMs).toStdString();
}

// Prints the leading header fields. header() calls it for valid files and also for rejected ones
// whose header could still be read, so nothing here may assume that the values make sense.
void printSourceHeader(const JubFileSourceHeaderStruct& h) {
    // The magic is compared here as well because a file can carry the right magic and still be
    // refused by IsValid(); this line tells the two cases apart. The casts to long long below
    // match %lld whatever type Int64 stands for.
    printf("FormatId          %s\n",
           h.FormatId == JubFileFormatId ? "\"trassoV\" (valid magic)" : "not the magic");
    printf("HeaderSize        %lld\n", (long long)h.HeaderSize);
    printf("BlockHeaderSize   %lld\n", (long long)h.BlockHeaderSize);
    printf("FileSegmentSize   %lld\n", (long long)h.FileSegmentSize);
    printf("FileSegmentCount  %lld\n", (long long)h.FileSegmentCount);
    printf("Uuid              %s\n", guid(h.Uuid).c_str());
    printf("Version           %lld\n", (long long)h.Version);
    printf("MinimumVersion    %lld\n", (long long)h.MinimumVersion);
}

// Pairs a printed name with the header field that holds a chain's first offset. One table serves
// both commands: header() prints the offsets and chains() walks them.
struct Chain {
    const char* name;
    // A pointer to member, read as h.*c.field on a loaded header. Only Int64 fields of
    // JubFileHeaderStruct can be listed this way.
    Int64 JubFileHeaderStruct::*field;
};
// The order of the rows is the order of output in both commands. A chain added here appears in
// both without further changes.
const Chain kChains[] = {
    {"TileOffset", &JubFileHeaderStruct::TileOffset},
    {"PresentationOffset", &JubFileHeaderStruct::PresentationOffset},
    {"FeatureOffset", &JubFileHeaderStruct::FeatureOffset},
    {"DictionaryOffset", &JubFileHeaderStruct::DictionaryOffset},
    {"InfoOffset", &JubFileHeaderStruct::InfoOffset},
    {"DownloadStateOffset", &JubFileHeaderStruct::DownloadStateOffset},
    {"EmbeddedFilesOffset", &JubFileHeaderStruct::EmbeddedFilesOffset},
    {"ReservedSegmentsOffset", &JubFileHeaderStruct::ReservedSegmentsOffset},
    {"TidesAndCurrentsOffset", &JubFileHeaderStruct::TidesAndCurrentsOffset},
    {"BuildInfoOffset", &JubFileHeaderStruct::BuildInfoOffset},
    {"MetadataOffset", &JubFileHeaderStruct::MetadataOffset},
};

// Returns 0 for a valid chart and 1 otherwise. A rejected file still gets its raw leading fields
// printed when they can be read, which helps to see why it was refused. A missing segment file is
// reported in the listing but does not change the status.
int header(const QString& path) {
    printf("file              %s\n", path.toLocal8Bit().constData());
    const bool valid = JubFileSourceFile::IsValid(path);
    printf("valid             %s\n", valid ? "yes" : "no");
    if (!valid) {
        JubQFilePtr file(new QFile(path));
        JubFileSourceHeaderStruct h;
        // The order of the tests matters: isFile() rules out folders and missing paths, Read()
        // runs only on an opened file, and h is printed only once Read() has filled it.
        if (QFileInfo(path).isFile() && file->open(QIODevice::ReadOnly) && h.Read(file)) {
            printSourceHeader(h);
        } else {
            printf("(not a regular file of at least 72 bytes)\n");
        }
        return 1;
    }
    DumpSource s(path);
    JubFileHeaderStruct h;
    s.GetFileHeader(&h, (int)JubFileHeaderSize);
    // The full header begins with the same fields as the source header, so its start can be viewed
    // as that struct and printed by the same function. This holds only while both structs keep the
    // same leading layout.
    printSourceHeader(*reinterpret_cast<const JubFileSourceHeaderStruct*>(&h));
    printf("Flags             0x%llx\n", (unsigned long long)h.Flags);
    printf("TileSize          %lld\n", (long long)h.TileSize);
    // Prints zero offsets too, unlike chains(), which skips them; a zero here shows that the chart
    // has no such chain.
    for (const Chain& c : kChains) printf("%-22s %lld\n", c.name, (long long)(h.*c.field));
    printf("SoftwareVersion   %d.%d.%d.%d\n", s.SoftwareVersionMajor(), s.SoftwareVersionMinor(),
           s.SoftwareVersionBuild(), s.SoftwareVersionRevision());
    // Several header fields are indexes of texts and not the texts themselves. Here and for the
    // revision, chart name and part name only the index is printed; the part number below is shown
    // both as text and as index.
    printf("BuildNumber       %u (x1000), text index %u\n", s.BuildNumberTimes1000(), h.BuildNumberIndex);
    printf("EngineeringRev    text index %u\n", h.EngineeringRevIndex);
    printf("PartNumber        \"%s\" (text index %u)\n", s.PartNumber().toLatin1().constData(),
           h.PartNumberTextIndex);
    printf("ProductFamily     0x%08x%s\n", (unsigned)s.ProductFamily(),
           s.ProductFamily() == JubProductFamily_InternalBaseMap ? " (internal base map)" : "");
    printf("CreationTime      %s\n", time(s.CreationTime()).c_str());
    printf("ModificationTime  %s\n", time(s.ModificationTime()).c_str());
    printf("ChartName         text index %u\n", h.ChartNameIndex);
    printf("PartName          text index %u\n", h.PartNameIndex);
    printf("CardType          \"%s\"\n", s.CardType().toLatin1().constData());
    printf("ChartDataSize     %lld\n", (long long)s.ChartDataSize());
    // The count comes from the file, so it is held to 0..MaxSegments before it drives the loop. A
    // count of -1 lists nothing, and a huge one stops at MaxSegments.
    const Int64 count = std::clamp<Int64>(h.FileSegmentCount, 0, JubFileSourceFile::MaxSegments);
    printf("segment files     %lld\n", (long long)count);
    for (Int64 i = 0; i < count; i++) {
        // The lookup takes an offset and not a segment number, so the loop passes the first offset
        // of each segment. With segments of 1000 bytes, i = 2 asks for offset 2000, the start of
        // the third segment.
        const QString name = s.offsetToSegmentFileName(i * h.FileSegmentSize);
        const QFileInfo info(name);
        // The c_str() pointers belong to temporaries that live until the end of this printf
        // statement. Moving one of them into a variable first would leave it dangling.
        printf("  %-5s %s  %s\n", s.offsetToSegmentKey(i * h.FileSegmentSize).toLatin1().constData(),
               name.toLocal8Bit().constData(),
               info.isFile() ? (std::to_string(info.size()) + " bytes").c_str() : "missing");
    }
    return 0;
}

// For each chain in kChains, follows NextBlockOffset from block to block and prints a row for
// each. A failure is printed in place and turns the result to 1, but the remaining chains are
// still walked, so one run shows all the damage that can be reached.
int chains(const QString& path) {
    if (!JubFileSourceFile::IsValid(path)) {
        fprintf(stderr, "chart_dump: %s is not a valid chart file\n", path.toLocal8Bit().constData());
        return 1;
    }
    DumpSource s(path);
    JubFileHeaderStruct h;
    s.GetFileHeader(&h, (int)JubFileHeaderSize);
    int status = 0;
    for (const Chain& c : kChains) {
        Int64 offset = h.*c.field;
        // An offset of zero or less means that the chart has no such chain, and then not even the
        // title is printed.
        if (offset <= 0) continue;
        // The column widths repeat those of the row printed in the loop below; change both
        // together or the headings drift from their columns.
        printf("%s\n  %12s  %-5s  %-32s %-28s %-16s %10s %10s\n", c.name, "offset", "seg", "id", "flags",
               "header", "stored", "inflated");
        // Kept per chain, so a block reached from two different chains is not taken for a loop.
        std::set<Int64> visited;
        try {
            while (offset > 0) {
                // The second member of insert()'s result is false when the offset was already
                // there. A chain 100, 200, 100 prints two rows, then "loops back to 100", and ends
                // with status 1. Without this test the walk would not end.
                if (!visited.insert(offset).second) {
                    printf("  loops back to %lld\n", (long long)offset);
                    status = 1;
                    break;
                }
                // JubBlockId_ANY is passed because a chain mixes blocks of different ids. An
                // exception from here goes to the outer catch and ends this chain, since without
                // the header there is no next offset to follow.
                const JubBlockHeaderStruct bh = s.GetBlockHeader(offset, JubBlockId_ANY);
                const JubBlockCompactHeaderStruct& ch = bh.CompactBlockHeader;
                std::string inflated;
                // The payload has its own try: the header has already been read, so a block that
                // cannot be loaded or inflated shows the error text in the last column and the
                // walk goes on to the next block.
                try {
                    inflated = std::to_string(s.GetBlock(offset, JubBlockId_ANY)->data().size());
                } catch (const JubException& e) {
                    inflated = e.what();
                    status = 1;
                }
                const std::string id = std::to_string(ch.BlockId) + " " + idName(ch.BlockId);
                printf("  %12lld  %-5s  %-32s %-28s %-16s %10d %10s\n", (long long)offset,
                       s.offsetToSegmentKey(offset).toLatin1().constData(), id.c_str(),
                       flagNames(ch.Flags).c_str(), headerForm(ch.Flags), ch.DataSize, inflated.c_str());
                // Taken from the header and not from the payload, so it is known even when the
                // payload failed. Zero ends the loop.
                offset = bh.NextBlockOffset;
            }
        } catch (const JubException& e) {
            // Reached when a block header could not be read. Only this chain ends; the for loop
            // continues with the next one.
            printf("  %s\n", e.what());
            status = 1;
        }
    }
    return status;
}

}  // namespace

// Picks the command from argv[1] and returns its result as the exit status. A command that needs a
// FILE but has the wrong number of words matches none of the tests and falls through to the usage
// text: "records" alone has argc 2, fails argc == 3 and ends with status 2.
int main(int argc, char** argv) {
    try {
        // Handlers get only the words after the command name. For "catalogue A B" argc is 4, so
        // the handler sees a count of 2 and argv[0] is "A".
        if (argc >= 2 && strcmp(argv[1], "catalogue") == 0) return chartDumpCatalogue(argc - 2, argv + 2);
        if (argc >= 2 && strcmp(argv[1], "set") == 0) return chartDumpSet(argc - 2, argv + 2);
        if (argc >= 2 && strcmp(argv[1], "view") == 0) return chartDumpView(argc - 2, argv + 2);
        if (argc >= 2 && strcmp(argv[1], "tides") == 0) return chartDumpTides(argc - 2, argv + 2);
        if (argc >= 2 && strcmp(argv[1], "query") == 0) return chartDumpQuery(argc - 2, argv + 2);
        if (argc >= 2 && strcmp(argv[1], "station") == 0) return chartDumpStation(argc - 2, argv + 2);
        if (argc >= 2 && strcmp(argv[1], "tilemap") == 0) return chartDumpTilemap(argc - 2, argv + 2);
        if (argc >= 2 && strcmp(argv[1], "frames") == 0) return chartDumpFrames(argc - 2, argv + 2);
        if (argc >= 2 && strcmp(argv[1], "nodes") == 0) return chartDumpNodes(argc - 2, argv + 2);
        if (argc >= 2 && strcmp(argv[1], "raster") == 0) return chartDumpRaster(argc - 2, argv + 2);
        if (argc >= 2 && strcmp(argv[1], "tile") == 0) return chartDumpTile(argc - 2, argv + 2);
        if (argc >= 2 && strcmp(argv[1], "s52") == 0) return chartDumpS52(argc - 2, argv + 2);
        if (argc >= 2 && strcmp(argv[1], "render") == 0) return chartDumpRender(argc - 2, argv + 2);
        if (argc >= 2 && strcmp(argv[1], "select") == 0) return chartDumpSelect(argc - 2, argv + 2);
        if (argc >= 2 && strcmp(argv[1], "geometry") == 0) return chartDumpGeometry(argc - 2, argv + 2);
        if (argc >= 2 && strcmp(argv[1], "ftc") == 0) return chartDumpFtc(argc - 2, argv + 2);
        if (argc >= 3 && strcmp(argv[1], "dict") == 0) return chartDumpDict(argc - 2, argv + 2);
        if (argc == 3 && strcmp(argv[1], "records") == 0)
            return chartDumpRecords(QString::fromLocal8Bit(argv[2]));
        if (argc >= 3 && strcmp(argv[1], "features") == 0) return chartDumpFeatures(argc - 2, argv + 2);
        if (argc == 3 && strcmp(argv[1], "categories") == 0) return chartDumpCategories(argc - 2, argv + 2);
        // Ten words are the program, "light" and eight attribute values. An attribute without a
        // value must still be passed as "" to keep the others in their places.
        if (argc == 10 && strcmp(argv[1], "light") == 0) return chartDumpLight(argc - 2, argv + 2);
        if (argc >= 3 && strcmp(argv[1], "presentation") == 0) return chartDumpThemes(argc - 2, argv + 2);
        if (argc >= 2 && strcmp(argv[1], "settings") == 0) return chartDumpSettings(argc - 2, argv + 2);
        // Three commands share one handler, so the command name is passed along to tell it which
        // table to print.
        if (argc >= 2 && (strcmp(argv[1], "textdefs") == 0 || strcmp(argv[1], "symbols") == 0 ||
                          strcmp(argv[1], "contours") == 0))
            return chartDumpPresentation(argv[1], argc - 2, argv + 2);
    } catch (const std::exception& e) {
        // Exceptions that a handler lets escape end here as a message and status 1, separate from
        // the 2 used for wrong arguments.
        fprintf(stderr, "chart_dump: %s\n", e.what());
        return 1;
    }
    // Only header and chains are left at this point, and both take exactly one FILE.
    if (argc != 3 || (strcmp(argv[1], "header") != 0 && strcmp(argv[1], "chains") != 0)) {
        fprintf(stderr,
                "usage: chart_dump header|chains|records FILE\n"
                "       chart_dump dict FILE [--block ID] [--lang L] [INDEX...]\n"
                "       chart_dump features FILE [N...] | categories FILE\n"
                "       chart_dump light CATLIT LITCHR SIGGRP COLOUR SIGPER HEIGHT VALNMR STATUS\n"
                "       chart_dump view|tilemap|frames|nodes|raster|tile|render|select|geometry|s52 ...\n"
                "       chart_dump settings PATH | textdefs|symbols|contours FILE ...\n"
                "       chart_dump presentation FILE [--theme NAME] [--icons DIR]\n"
                "       chart_dump catalogue DIR... | set DIR... [--view ...]\n"
                "       chart_dump ftc FILE LAT,LON [--radius M] [--offset M] [--level L] [--option N]\n"
                "       chart_dump tides FILE [--station N] --date YYYY-MM-DDTHH:MM [--days n]\n"
                "       chart_dump query DIR... --at LAT,LON --radius M --mpp X [--tz S] [--now T]\n"
                "       chart_dump station FILE N --time YYYY-MM-DDTHH:MM --level L [--scale S] OUT.png\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[2]);
    try {
        // The test above let just two names through, so whatever is not "header" is "chains".
        // These calls are outside the first try and need this one.
        return strcmp(argv[1], "header") == 0 ? header(path) : chains(path);
    } catch (const std::exception& e) {
        fprintf(stderr, "chart_dump: %s\n", e.what());
        return 1;
    }
}
