// Object names read from a chart's texts in sentences: a name that brings its own double quote, and
// names longer than a sentence holds.

#include <string.h>

#include <memory>
#include <string>

#include "kit_fixture.h"
#include "vectorkit/xp_descr.h"

namespace kit_test {
namespace {

// A chart with one language, "EN", whose texts are the given (identifier, text) pairs in one record.
Bytes namesChart(const std::vector<std::pair<U16, std::string>>& texts) {
    Db db;
    const U32 directory = Db::bodyOf(db.record(5, Body().text("EN").u8(0).u32(0), 1));
    db.link(0xFFFFFFFFu);
    const U32 chain = db.at();
    db.record(30, Body().u32(7));
    Body b = Body().u16(texts.front().first).u16(texts.back().first);
    for (const auto& t : texts) b.u16(t.first).u16((U32)t.second.size()).text(t.second);
    db.record(48, b, 1);
    db.record(0, Body().u32(0xFFFFFFFF));
    db.set32(directory + 3, chain);
    return db.b;
}

void vAdd(XP_OBJ_DESCR* d, UCHAR kind, UINT16 code, UCHAR type, U32 value, std::initializer_list<UCHAR> list = {}) {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = type;
    v.unAttributeValue.ulUnsignedInteger = value;
    if (type == CH2_ATTR_LIST) {
        v.unAttributeValue.sList.iNoInList = (SINT)list.size();
        int i = 0;
        for (UCHAR c : list) v.unAttributeValue.sList.ucAttributeListValue[i++] = c;
    }
    xp_store_attributes(d, kind, code, &v);
}

// Buoy 14, red-white when coloured, named by text id.
XP_OBJ_DESCR namedBuoy(U32 name, bool coloured) {
    XP_OBJ_DESCR d{};
    vAdd(&d, XP_KIND_OBJECT, 14, 0, 0);
    if (coloured) vAdd(&d, XP_KIND_ATTRIBUTE, 72, CH2_ATTR_LIST, 0, {3, 1});
    vAdd(&d, XP_KIND_ATTRIBUTE, 109, CH2_ATTR_TEXT_ID, name);
    return d;
}

class SentenceNames : public KitTest {
protected:
    void TearDown() override {
        xp_Init(XP_ENGLISH, nullptr, nullptr, nullptr, 1);
        KitTest::TearDown();
    }
};

TEST_F(SentenceNames, NamesFromTheChart) {
    const std::string long2000(2000, 'x');
    const S32 slot = open(namesChart({{100, "\"Quoted\""}, {101, "Alpha"}, {102, long2000}}));
    std::unique_ptr<RESOURCECONTEXT2> r(new RESOURCECONTEXT2());
    r->iChartDeviceId = slot;
    static char quoted[XP_TEXT_BUFFER], alpha[XP_TEXT_BUFFER], longSentence[XP_TEXT_BUFFER], longRule[XP_TEXT_BUFFER];
    const XP_OBJ_DESCR q = namedBuoy(100, true), a = namedBuoy(101, true), l = namedBuoy(102, true),
                       plain = namedBuoy(102, false);
    ASSERT_TRUE(read([&] {
        SINT n;
        ch2_LoadLanguageDirectory(slot, r.get(), &n);
        ch2_SetLanguage("EN", r.get());
        ch2_LoadTextResourceTable(r.get());
        xp_Init(XP_ENGLISH, r.get(), nullptr, nullptr, 1);
        pfPhraseConstr[1](&q, quoted);
        pfPhraseConstr[1](&a, alpha);
        ULONG abbreviated;
        xp_GetNaturalLanguageString(&l, longSentence, &abbreviated);
        xp_IdentifyTextStringRule(14, &plain, longRule);
    }));
    EXPECT_STREQ(quoted, "red-white lateral buoy \"Quoted\"");
    EXPECT_STREQ(alpha, "red-white lateral buoy \"Alpha\"");
    // The name reads as 1023 characters; the sentence stops at 1023, the full stop cut off.
    EXPECT_EQ(strlen(longSentence), 1023u);
    EXPECT_EQ(std::string(longSentence), "Red-white lateral buoy \"" + long2000.substr(0, 1023 - 24));
    // Phrase 09: 1020 characters up to the closing double quote.
    EXPECT_EQ(std::string(longRule), "Lateral buoy \"" + long2000.substr(0, 1020 - 14) + "\"");
}

}  // namespace
}  // namespace kit_test
