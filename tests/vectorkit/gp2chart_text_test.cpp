// Languages and texts of a chart: the language directory, selection, the index of text records, the
// look-up with its fallback to the first language, 16-bit texts and capacities.

#include <memory>
#include <string>

#include "kit_fixture.h"

namespace kit_test {
namespace {

using Entry = std::pair<U16, std::string>;
using TextRecord = std::vector<Entry>;

struct Language {
    std::string code;
    bool wide;
    std::vector<TextRecord> records;
};

// A chart whose language directory lists the languages (and `extra` more items pointing at the
// first), each language's text chain a run of text records with another record among them and an end
// record.
Bytes textChart(const std::vector<Language>& languages, int extra = 0) {
    Db db;
    Body dir;
    for (size_t i = 0; i < languages.size() + extra; i++) {
        const Language& l = languages[i < languages.size() ? i : 0];
        dir.text(i < languages.size() ? l.code : "X" + std::string(1, (char)('A' + i)))
            .u8(l.wide ? 1 : 0)
            .u32(0);
    }
    const U32 directory = Db::bodyOf(db.record(5, dir, 1));
    db.link(0xFFFFFFFFu);
    std::vector<U32> chains;
    for (const Language& l : languages) {
        chains.push_back(db.at());
        db.record(30, Body().u32(7));
        for (const TextRecord& r : l.records) {
            Body b = Body().u16(r.front().first).u16(r.back().first);
            for (const Entry& e : r) b.u16(e.first).u16((U32)e.second.size()).text(e.second);
            db.record(48, b, 1);
        }
        db.record(0, Body().u32(0xFFFFFFFF));
    }
    for (size_t i = 0; i < languages.size() + extra; i++)
        db.set32(directory + 7 * (U32)i + 3, chains[i < languages.size() ? i : 0]);
    return db.b;
}

struct Text {
    ERRORCODE status;
    std::string bytes;  // the buffer's first `length` bytes
    UINT16 length;
    char after;  // the byte after them
};

class Texts : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        m_r.reset(new RESOURCECONTEXT2());
    }
    // Loads the directory, selects the language and, when asked, indexes it.
    void load(const Bytes& db, const char* language, bool index = true, ERRORCODE* indexed = nullptr) {
        m_slot = open(db);
        m_r.reset(new RESOURCECONTEXT2());
        m_r->iChartDeviceId = m_slot;
        ASSERT_TRUE(read([&] {
            SINT n;
            m_load = ch2_LoadLanguageDirectory(m_slot, m_r.get(), &n);
            m_select = ch2_SetLanguage(language, m_r.get());
            m_index = index ? ch2_LoadTextResourceTable(m_r.get()) : 0;
        }));
        if (indexed) *indexed = m_index;
    }
    Text text(UINT32 id, UINT16 capacity = 64) {
        char buffer[80];
        memset(buffer, '#', sizeof buffer);
        Text t = {0, "", capacity, 0};
        EXPECT_TRUE(read([&] { t.status = ch2_GetResourceText(id, m_r.get(), buffer, &t.length); }));
        if (t.status == CH2_SUCCESS) t.bytes.assign(buffer, t.length);
        t.after = buffer[t.status == CH2_SUCCESS ? t.length : 0];
        return t;
    }
    std::unique_ptr<RESOURCECONTEXT2> m_r;
    S32 m_slot = -1;
    ERRORCODE m_load = 0, m_select = 0, m_index = 0;
};

const std::vector<Language> kTwo = {
    {"EN", false, {{{9, "Nine"}, {10, "Ten"}}, {{20, "Twenty"}, {22, "Twenty-two"}}, {{30, "Thirty"}}}},
    {"DE",
     true,
     {{{10, std::string("Z\0e\0h\0n\0!", 9)}, {11, std::string("E\0l\0f\0", 6)}}, {{20, ""}, {23, "x"}}}},
};

TEST_F(Texts, DirectoryAndSelection) {
    load(textChart(kTwo), "DE");
    EXPECT_EQ(m_load, CH2_SUCCESS);
    EXPECT_EQ(m_r->sLanguageDirectory.iNumOfLanguages, 2);
    EXPECT_EQ(m_select, CH2_SUCCESS);
    EXPECT_EQ(m_r->usCurrentlySelectedLanguage, 1);
    EXPECT_EQ(m_r->sLanguageDirectory.sLanglist[1].ucUnicodeIndicator, 1);
    EXPECT_EQ(ch2_SetLanguage("FR", m_r.get()), CH2_NO_LANGUAGE);
    EXPECT_EQ(m_r->usCurrentlySelectedLanguage, 1);
    char code[2];
    ch2_GetLanguage(code, m_r.get());
    EXPECT_EQ(std::string(code, 2), "DE");
    m_r->usCurrentlySelectedLanguage = 2;
    EXPECT_EQ(ch2_LoadTextResourceTable(m_r.get()), CH2_BAD_LANGUAGE);
}

// A directory of more than ten languages is read as its first ten.
TEST_F(Texts, AtMostTenLanguages) {
    load(textChart(kTwo, 11), "XL");
    EXPECT_EQ(m_r->sLanguageDirectory.iNumOfLanguages, 10);
    EXPECT_EQ(m_select, CH2_NO_LANGUAGE);  // item 12 lies beyond the ten
    EXPECT_EQ(ch2_SetLanguage("XJ", m_r.get()), CH2_SUCCESS);
    EXPECT_EQ(m_r->usCurrentlySelectedLanguage, 9);
}

// Texts by id, indexed or scanned: 8-bit texts as stored, 16-bit texts in whole characters (11 bytes
// give 10, and the length says 10); capacities truncate; ids 0 to 8 are reserved; a text missing in
// the selected language comes from the first; missing there too, nothing.
TEST_F(Texts, LookUps) {
    struct Case {
        const char* language;
        UINT32 id;
        UINT16 capacity;
        ERRORCODE status;
        std::string bytes;
    };
    const Case cases[] = {
        {"EN", 9, 64, CH2_SUCCESS, "Nine"},
        {"EN", 22, 64, CH2_SUCCESS, "Twenty-two"},
        {"EN", 22, 6, CH2_SUCCESS, "Twenty"},
        {"EN", 30, 64, CH2_SUCCESS, "Thirty"},
        {"EN", 21, 64, CH2_NO_TEXT, ""},
        {"EN", 40, 64, CH2_NO_TEXT, ""},
        {"DE", 10, 64, CH2_SUCCESS, std::string("Z\0e\0h\0n\0", 8)},
        {"DE", 11, 5, CH2_SUCCESS, std::string("E\0l\0", 4)},
        {"DE", 20, 64, CH2_SUCCESS, ""},
        {"DE", 9, 64, CH2_SUCCESS, "Nine"},         // below the first record: the first language's
        {"DE", 22, 64, CH2_SUCCESS, "Twenty-two"},  // inside a record's range but absent
        {"DE", 30, 64, CH2_SUCCESS, "Thirty"},      // beyond the last record
        {"DE", 21, 64, CH2_NO_TEXT, ""},
    };
    for (const bool index : {true, false}) {
        for (const Case& c : cases) {
            load(textChart(kTwo), c.language, index);
            const Text t = text(c.id, c.capacity);
            SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.id) + (index ? " indexed" : ""));
            EXPECT_EQ(t.status, c.status);
            if (c.status != CH2_SUCCESS) {
                EXPECT_EQ(t.length, c.capacity);
                EXPECT_EQ(t.after, '#');
                continue;
            }
            EXPECT_EQ(t.bytes, c.bytes);
            EXPECT_EQ(t.length, c.bytes.size());
            EXPECT_EQ(t.after, '#');
        }
    }
    load(textChart(kTwo), "EN");
    const Text reserved = text(5);
    EXPECT_EQ(reserved.status, CH2_RESERVED_TEXT);
    EXPECT_EQ(reserved.after, '\0');
}

// 5003 text records: the first 5000 are indexed and found by the binary search, the rest through the
// address after the table.
TEST_F(Texts, MoreRecordsThanTheIndexHolds) {
    Language l = {"EN", false, {}};
    for (U16 k = 0; k < 5003; k++) l.records.push_back({{(U16)(10 + 3 * k), "t" + std::to_string(k)}});
    ERRORCODE indexed = 0;
    load(textChart({l}), "EN", true, &indexed);
    EXPECT_EQ(indexed, CH2_TEXT_TABLE_FULL);
    EXPECT_EQ(m_r->sTextResourceTable.iNumOfEntries, 5000);
    int found = 0, absent = 0;
    ASSERT_TRUE(read([&] {
        char buffer[16];
        for (U16 k = 0; k < 5003; k++) {
            UINT16 length = sizeof buffer;
            const std::string want = "t" + std::to_string(k);
            found += ch2_GetResourceText(10 + 3 * k, m_r.get(), buffer, &length) == CH2_SUCCESS &&
                     std::string(buffer, length) == want;
            length = sizeof buffer;
            absent += ch2_GetResourceText(11 + 3 * k, m_r.get(), buffer, &length) == CH2_NO_TEXT;
        }
    }));
    EXPECT_EQ(absent, 5003);
    EXPECT_EQ(found, 5003);
}

// An entry whose length runs past its record is no text.
TEST_F(Texts, EntriesRunningPastTheirRecord) {
    Db db;
    const U32 dir = Db::bodyOf(db.record(5, Body().text("EN").u8(0).u32(0)));
    db.link(0xFFFFFFFFu);
    db.set32(dir + 3, db.at());
    db.record(48, Body().u16(9).u16(11).u16(9).u16(200).text("short"), 1);
    db.record(48, Body().u16(12).u16(13).u16(12).u16(3).text("abc").u16(13), 1);
    db.record(0, Body().u32(0xFFFFFFFF));
    for (const bool index : {false, true}) {
        load(db.b, "EN", index);
        EXPECT_EQ(text(9).status, CH2_NO_TEXT) << index;
        EXPECT_EQ(text(12).bytes, "abc") << index;
        EXPECT_EQ(text(13).status, CH2_NO_TEXT) << index;
    }
}

}  // namespace
}  // namespace kit_test
