// Dictionary selection of a file source: which dictionary of a chain a language gets, readers on
// handles of their own (also in segment files), the chart's text dictionary and what damaged or
// missing dictionaries give.
#include <gtest/gtest.h>

#include "chart_test_util.h"
#include "chartengine/files/jub_file_source.h"
#include "fixtures/chart_record_samples.h"
#include "fixtures/chart_records.h"

using namespace JubLib;
using chart_test::qpath;
using chart_test::thrownText;
using tessix_test::ChainField;
using tessix_test::ChartBlock;
using tessix_test::ChartWriter;
using tessix_test::dictionaryPayload;

namespace {

constexpr DictionaryLanguage kUnknown = DictionaryLanguage_Unknown;
constexpr DictionaryLanguage kEnglish = DictionaryLanguage_English;
constexpr DictionaryLanguage kAny = DictionaryLanguage_Any;

// A dictionary block whose one entry names its position in the chain.
ChartBlock dictionary(uint16_t language, int position, uint16_t id = 3, uint8_t flags = 0) {
    ChartBlock b;
    b.id = id;
    b.flags = flags;
    b.data = dictionaryPayload(language, {"dictionary " + std::to_string(position)});
    return b;
}

ChartBlock other(uint16_t id) {
    ChartBlock b;
    b.id = id;
    b.data = std::vector<uint8_t>(40, 0x11);
    return b;
}

class Selection : public ::testing::Test {
protected:
    // Writes the chart and opens it; returns the offset of the first block of the chain.
    Int64 open(ChartWriter& w, int first) {
        w.setChain(ChainField::Dictionary, first);
        const std::string path = dir.file("d.jub");
        EXPECT_TRUE(w.write(path));
        source = JubFileSourceFile::Create(qpath(path));
        return w.offsetOf(first);
    }
    // The position the chosen dictionary names, or the exception's text.
    std::string chosen(Int64 offset, DictionaryLanguage language, JubBlockId id = JubBlockId_Dictionary) {
        std::string name;
        const std::string thrown =
            thrownText([&] { name = source->GetDictionary(offset, id, language)->Lookup(0).toStdString(); });
        return thrown.empty() ? name : thrown;
    }
    tessix_test::TempDir dir;
    JubFileSourceFilePtr source;
};

TEST_F(Selection, TheFirstExactMatchElseTheChainsFirstDictionary) {
    const struct {
        const char* name;
        std::vector<uint16_t> languages;
        DictionaryLanguage asked;
        int expected;
    } cases[] = {
        {"EnglishUnknownAskAny", {1, 0}, kAny, 0},
        {"EnglishUnknownAskUnknown", {1, 0}, kUnknown, 1},
        {"UnknownEnglishEnglishAskEnglish", {0, 1, 1}, kEnglish, 1},
        {"NoMatchGivesTheFirst", {0, 7, 0}, kEnglish, 0},
        {"AnyMatchesOnlyAny", {1, 0xFFFF}, kAny, 1},
        {"AnyIsNoWildcard", {0xFFFF, 1}, kEnglish, 1},
    };
    for (const auto& c : cases) {
        ChartWriter w;
        std::vector<ChartBlock> chain = {other(2048)};
        for (size_t i = 0; i < c.languages.size(); i++) {
            chain.push_back(dictionary(c.languages[i], (int)i));
            chain.push_back(other(2048));
        }
        const Int64 offset = open(w, w.chain(chain));
        EXPECT_EQ(chosen(offset, c.asked), "dictionary " + std::to_string(c.expected)) << c.name;
        EXPECT_EQ(source->GetDictionary(offset, c.asked)->Lookup(0).toStdString(),
                  "dictionary " + std::to_string(c.expected))
            << c.name << ": the form without an id looks for id 3";
    }
}

TEST_F(Selection, SetLanguageSelectsTheTextDictionaryAndKeepsItOnFailure) {
    ChartWriter w;
    w.header.chartNameIndex = 0;
    w.header.partNameIndex = 5;
    const Int64 offset = open(w, w.chain({dictionary(1, 0), dictionary(0, 1)}));
    EXPECT_TRUE(source->GetDictionary().isNull());
    EXPECT_TRUE(source->GetDictionaryEntry(5).isNull()) << "no dictionary selected yet";
    EXPECT_TRUE(source->ChartName().isNull());

    EXPECT_EQ(source->SetLanguage(offset, kAny), kEnglish) << "no Any: the first dictionary's language";
    EXPECT_EQ(source->ChartName().toStdString(), "dictionary 0");
    EXPECT_TRUE(source->PartName().isNull()) << "index 5 is beyond the dictionary";
    EXPECT_EQ(source->SetLanguage(offset, kUnknown), kUnknown);
    EXPECT_EQ(source->GetDictionaryEntry(0).toStdString(), "dictionary 1");

    const JubDictionaryPtr before = source->GetDictionary();
    EXPECT_EQ(thrownText([&] { source->SetLanguage(0, kEnglish); }), "Dictionary not found");
    EXPECT_EQ(source->GetDictionary(), before);
}

TEST_F(Selection, MissingAndDamagedDictionaries) {
    ChartWriter w;
    const int none = w.chain({other(2048), other(4)});
    ChartBlock shortHeader = dictionary(1, 0);
    shortHeader.data.resize(31);
    const int cut = w.chain({shortHeader});
    const int compressed = w.chain({dictionary(1, 0, 3, tessix_test::kBlockCompressed)});
    const int compressedLater =
        w.chain({dictionary(0, 0), dictionary(1, 1, 3, tessix_test::kBlockCompressed)});
    const int compressedFirst =
        w.chain({dictionary(1, 0, 3, tessix_test::kBlockCompressed), other(9), dictionary(0, 1)});
    ChartBlock leaves = dictionary(1, 0);
    const int32_t count = 100;
    memcpy(&leaves.data[16], &count, 4);
    const int table = w.chain({leaves});
    open(w, none);
    const struct {
        const char* name;
        Int64 offset;
        DictionaryLanguage asked;
        std::string text;
    } cases[] = {
        {"NoOffset", 0, kEnglish, "Dictionary not found"},
        {"NegativeOffset", -5, kEnglish, "Dictionary not found"},
        {"NoBlockOfTheId", w.offsetOf(none), kEnglish, "Dictionary not found"},
        {"PayloadShorterThanTheHeader", w.offsetOf(cut), kEnglish, "Error reading dictionary header"},
        // A compressed dictionary cannot be read in place: passed over, it fails only a chain
        // that has nothing else.
        {"StoredCompressed", w.offsetOf(compressed), kEnglish, "Error reading dictionary header"},
        {"CompressedOneVisitedLater", w.offsetOf(compressedLater), kEnglish, "dictionary 0"},
        {"CompressedOneNotVisited", w.offsetOf(compressedLater), kUnknown, "dictionary 0"},
        {"CompressedFirst", w.offsetOf(compressedFirst), kEnglish, "dictionary 1"},
        {"CompressedFirstAsked", w.offsetOf(compressedFirst), kUnknown, "dictionary 1"},
        {"OffsetTableLeavesThePayload", w.offsetOf(table), kEnglish, "Error reading Dictionary."},
    };
    for (const auto& c : cases) EXPECT_EQ(chosen(c.offset, c.asked), c.text) << c.name;

    std::string message;
    try {
        source->GetDictionary(JubBlockId_Dictionary, kEnglish);
    } catch (const JubNotImplementedException& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "Not implemented yet!");
}

TEST_F(Selection, AChainThatLeadsBackToADictionaryEnds) {
    ChartWriter w;
    const int first = w.chain({dictionary(0, 0), other(9), dictionary(0, 1)});
    w.link(first + 2, first);
    const Int64 offset = open(w, first);
    EXPECT_EQ(chosen(offset, kEnglish), "Error reading block header");
    EXPECT_EQ(chosen(offset, kUnknown), "dictionary 0");
}

TEST_F(Selection, ReadersUseHandlesOfTheirOwnInTheBlocksSegmentFile) {
    const std::string path = dir.file("dicts.jub");
    ChartWriter w = tessix_test::sampleDictionaries(false, 4096);
    ASSERT_TRUE(w.write(path));
    source = JubFileSourceFile::Create(qpath(path));
    JubFileHeaderStruct h;
    source->GetFileHeader(&h, 272);
    // The Unknown dictionary lies in k01: its payload at 64 + 32 bytes into that file.
    const JubDictionaryPtr unknown = source->GetDictionary(h.DictionaryOffset, kUnknown);
    EXPECT_EQ(unknown->Language(), kUnknown);
    EXPECT_EQ(unknown->Lookup(0).toStdString(), "Sample chart (Unknown)");
    const JubDictionaryPtr seven = source->GetDictionary(h.DictionaryOffset, (DictionaryLanguage)7);
    const JubDictionaryPtr enc =
        source->GetDictionary(h.DictionaryOffset, JubBlockId_EncDictionary, kEnglish);
    // The source's own reads in between do not disturb the readers, nor they each other.
    for (int round = 0; round < 2; round++) {
        source->GetBlock(h.DictionaryOffset, JubBlockId_ANY);
        EXPECT_EQ(seven->Lookup(1).toStdString(), "Part Seven");
        EXPECT_EQ(unknown->GetBytes(3).toStdString(), std::string("abc\0def", 7));
        EXPECT_EQ(enc->Lookup(2).toStdString(), "stake, pole, perch, post");
    }
    source.reset();
    EXPECT_EQ(unknown->Lookup(4).toStdString(), "Über 10 m ✓ 水深") << "readers outlive their source";
}

TEST_F(Selection, TheSampleChartsTextsAreTheChartsNames) {
    const std::string path = dir.file("dicts.jub");
    ASSERT_TRUE(tessix_test::sampleDictionaries(true).write(path));
    source = JubFileSourceFile::Create(qpath(path));
    JubFileHeaderStruct h;
    source->GetFileHeader(&h, 272);
    EXPECT_EQ(source->SetLanguage(h.DictionaryOffset, kEnglish), kEnglish);
    EXPECT_EQ(source->ChartName().toStdString(), "Sample chart (English)");
    EXPECT_EQ(source->PartNumberText().toStdString(), "Part English");
    const std::vector<std::string> entries = tessix_test::sampleDictionaryEntries("English", true);
    const JubDictionaryPtr d = source->GetDictionary();
    ASSERT_EQ(d->Count(), (Int32)entries.size());
    for (Int32 i = 0; i < d->Count(); i++) EXPECT_EQ(d->GetBytes(i).toStdString(), entries[i]) << i;
    EXPECT_EQ(source->SetLanguage(h.DictionaryOffset, kAny), kAny);
    EXPECT_EQ(source->ChartName().toStdString(), "Sample chart (Any)");
}

}  // namespace
