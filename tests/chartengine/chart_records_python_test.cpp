// Dictionaries and the S-57 enumeration block written by the test writer and by an independent
// python writer (struct and csv) are the same bytes, and the engine reads python's with the texts
// of gdal-data's tables; the record sample's layers, with their coverage maps, read by python from
// the stored layout as the engine reads them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtCore/QBuffer>
#include <functional>
#include <sstream>

#include "chart_test_util.h"
#include "chartengine/files/jub_enum_collection.h"
#include "chartengine/files/jub_layer_info.h"
#include "chartengine/tiles/jub_tile_map.h"
#include "fixtures/chart_record_samples.h"
#include "fixtures/chart_records.h"
#include "fixtures/test_paths.h"

using namespace JubLib;
using chart_test::qbytes;

namespace {

// Compares C++ and Python on three kinds of chart record. For dictionaries and enumerations both
// sides build the payload from the same input and the bytes must match; the engine then reads
// Python's enumerations, not ours. For layers the roles differ: the C++ writer makes the chart,
// the script prints one line for each layer, and layerLine builds the same line from the engine's
// objects. Its wording and spacing therefore have to follow the script exactly.
const char* const kPython = "/usr/bin/python3";
const std::string kScript = std::string(TESSIX_SOURCE_DIR) + "/tests/chartengine/tools/records_py.py";

int run(const std::string& args) {
    return std::system((std::string(kPython) + " " + kScript + " " + args).c_str());
}

// The line the script prints for a layer, from what the engine made of its record.
std::string layerLine(const JubLayerInfo& l) {
    std::ostringstream out;
    out << "layer " << l.index() << " " << l.id().toStdString() << " " << l.name().toStdString() << " type "
        << (int)l.layerType() << " zorder " << l.zorder();
    if (const JubTileMapPtr map = l.tileCoverage()) {
        // The expected size is 12 bytes plus one for each node, so a map of 5 nodes takes 17. It
        // is printed twice because the script's stored size and its walked size must both equal
        // it.
        const int bytes = 12 + map->CountNodes();
        out << " stored " << bytes << " map " << bytes << " depth " << map->depth() << " nodes "
            << map->CountNodes() << " ";
        std::string cells;
        // Walks depth first, children in index order, since the order of the cells is part of the
        // compared line. Bit 0 of the child index goes to x and bit 1 to y: child 3 of cell 1,0 at
        // level 1 is 3,1 at level 2, printed as "3,1@2" if full. It is a std::function so that the
        // lambda can call itself.
        std::function<void(const JubTileNode&, int, int, int)> walk = [&](const JubTileNode& n, int x, int y,
                                                                          int level) {
            if (n.IsFull())
                cells += " " + std::to_string(x) + "," + std::to_string(y) + "@" + std::to_string(level);
            for (int c = 0; c < 4; c++)
                if (n.m_children[c]) walk(*n.m_children[c], 2 * x + (c & 1), 2 * y + (c >> 1), level + 1);
        };
        if (map->root()) walk(*map->root(), 0, 0, 0);
        // Each cell was added with a space before it, and the first of these is cut off.
        out << cells.substr(1);
    }
    return out.str();
}

class PythonRecords : public ::testing::Test {
protected:
    // Only the presence of Python is checked here; each test runs the script with its own command.
    void SetUp() override {
        struct stat st;
        if (stat(kPython, &st) != 0) GTEST_SKIP() << "no system python";
    }
    tessix_test::TempDir dir;
};

TEST_F(PythonRecords, DictionariesAreTheSameBytes) {
    // The explicit lengths 7 and 5 keep the NUL bytes inside the strings. The literal after \x9C
    // is split because b and e are hex digits and would be taken into the escape.
    const std::vector<std::string> entries = {"Alpha", "", std::string("abc\0def", 7),
                                              "\xC3\x9C"
                                              "ber \xE2\x9C\x93",
                                              std::string("\0tail", 5)};
    // The single quotes let the empty entry through the shell and keep \0 as two characters, since
    // an argument cannot hold a NUL byte; the script has to turn them into one.
    ASSERT_EQ(run("dict " + dir.file("d") + " 7 Alpha '' 'abc\\0def' 'Über ✓' '\\0tail'"), 0);
    EXPECT_TRUE(tessix_test::readBytes(dir.file("d")) == tessix_test::dictionaryPayload(7, entries));
}

TEST_F(PythonRecords, TheS57EnumerationsAreTheSameBytesAndReadAsGdalDataHasThem) {
    ASSERT_EQ(run("enums /usr/share/gdal " + dir.file("texts") + " " + dir.file("enums")), 0);
    tessix_test::DictionaryTexts texts;
    std::vector<tessix_test::EnumTable> tables;
    const std::vector<tessix_test::S57Enumeration> s57 = tessix_test::s57Enumerations();
    for (const auto& e : s57) {
        // The order of the add calls, acronym, name, then values, shapes the dictionary, so it has
        // to match the script's order for the bytes to agree.
        tessix_test::EnumTable t{texts.add(e.acronym), texts.add(e.name), {}};
        for (const auto& v : e.values) {
            // The values are indexed by their code, and codes without a text keep 0xFFFFFFFF.
            // Codes 1 and 3 alone give four slots, with 0 and 2 left at that mark.
            if ((size_t)v.first >= t.values.size()) t.values.resize(v.first + 1, 0xFFFFFFFF);
            t.values[v.first] = texts.add(v.second);
        }
        tables.push_back(t);
    }
    const std::vector<U8> pyTexts = tessix_test::readBytes(dir.file("texts"));
    const std::vector<U8> pyEnums = tessix_test::readBytes(dir.file("enums"));
    EXPECT_TRUE(pyTexts == tessix_test::dictionaryPayload(1, texts.entries()));
    EXPECT_TRUE(pyEnums == tessix_test::enumPayload(tables));

    QSharedPointer<QBuffer> device(new QBuffer);
    // QBuffer ignores setData while it is open, so the bytes go in before open.
    device->setData(qbytes(pyTexts));
    device->open(QIODevice::ReadOnly);
    JubEnumCollection c(
        JubBlockPtr(new JubBlock(qbytes(pyEnums), JubBlockId_EncAttributeEnums, JubBlockFlags_None, 0)),
        JubDictionaryPtr(new JubDictionaryReader(device, 0)));
    ASSERT_EQ(c.Keys().size(), (qsizetype)s57.size());
    const JubEnum colour = c.GetEnum(c.Keys().at(0));
    EXPECT_EQ(colour.Name().toStdString(), s57[0].acronym);
    EXPECT_EQ(colour.GetText(s57[0].values[0].first).toStdString(), s57[0].values[0].second);
}

// Walked by the maps, the three records and their maps come out whole, and where the script reads
// them the engine does: every stored size is the map's own.
TEST_F(PythonRecords, LayerRecordsFollowTheirCoverageMaps) {
    tessix_test::ChartWriter w = tessix_test::sampleRecords();
    const std::string chart = dir.file("records.jub");
    ASSERT_TRUE(w.write(chart));
    std::string out;
    ASSERT_EQ(tessix_test::runProgram({kPython, kScript, "layers", chart}, "", &out), 0);

    const JubFileSourceFilePtr source = JubFileSourceFile::Create(chart_test::qpath(chart));
    JubFileHeaderStruct header;
    source->GetFileHeader(&header, sizeof header);
    const JubFileLayers layers(header.InfoOffset, source);
    // Records with index 0 are left out, and the rest are sorted by index so that the lines stand
    // in the order the script prints them.
    std::vector<JubLayerInfoPtr> stored;
    for (const JubLayerInfoPtr& l : layers)
        if (l->index() > 0) stored.push_back(l);
    std::sort(stored.begin(), stored.end(), [](auto& a, auto& b) { return a->index() < b->index(); });
    std::string expected;
    for (const JubLayerInfoPtr& l : stored) expected += layerLine(*l) + "\n";
    // The count is checked on its own, so that two equally incomplete texts cannot pass as a
    // match.
    EXPECT_EQ(stored.size(), 3u);
    EXPECT_EQ(out, expected);
}

}  // namespace
