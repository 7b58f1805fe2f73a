#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "accessory/u_JSON_decoder.h"
#include "accessory/json_canon.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"

namespace {

std::string reference() {
    return std::string(tessix_test::kSourceDir) + "/tests/accessory/json_reference.py";
}

TEST(JsonReader, ReadsValuesAsJsonDefinesThem) {
    const struct {
        const char* text;
        const char* tree;
    } cases[] = {
        {R"({"a":1,"b":[true,"x"]})", "{s61:i1,s62:[T,s78]}"},
        {R"({"n":-12,"r":-0.25,"z":-0,"big":4294967297})", "{s6e:i-12,s72:f-0.25,s7a:i0,s626967:i4294967297}"},
        {"[1e3, 1.5e2, -2E-3, 0e0]", "[f1000,f150,f-0.002,f0]"},
        {R"(["a\nb","\"\\\/","\u00e9\u20ac","\ud83d\ude00","\ud800"])",
         "[s610a62,s225c2f,sc3a9e282ac,sf09f9880,seda080]"},
        {"[true,false,null]", "[T,F,N]"},
        {R"({"o":{"a":[1,{"b":2}],"c":3},"d":4})", "{s6f:{s61:[i1,{s62:i2}],s63:i3},s64:i4}"},
        // Members after an empty object or array stay in their own object.
        {R"({"a":{},"b":1,"c":[],"d":[[],{}],"e":2})", "{s61:{},s62:i1,s63:[],s64:[[],{}],s65:i2}"},
        {"[]", "[]"},
        {"{}", "{}"},
        {" \t\r\n[1] \n ", "[i1]"},
        // Refused: not an object or array, cut off, beyond the grammar or the limits.
        {"1", "REFUSE"},
        {"\"x\"", "REFUSE"},
        {"", "REFUSE"},
        {R"({"a":1)", "REFUSE"},
        {R"({"a":"xy)", "REFUSE"},
        {"[1,2", "REFUSE"},
        {"[\"a\tb\"]", "REFUSE"},
        {"[1.]", "REFUSE"},
        {"[NaN]", "REFUSE"},
        {"[Infinity]", "REFUSE"},
        {"[1e400]", "REFUSE"},
        {"[9223372036854775808]", "REFUSE"},
        {"[-9223372036854775809]", "REFUSE"},
        {"[\"\\u0000\"]", "REFUSE"},
        {"{\"a\":1}}", "REFUSE"},
        {"[1] x", "REFUSE"},
        {"[tru]", "REFUSE"},
        // Raw text must be UTF-8.
        {"[\"\xc3\xa9\xf0\x9f\x98\x80\"]", "[sc3a9f09f9880]"},
        {"[\"\xc3\"]", "REFUSE"},
        {"[\"\xc0\xaf\"]", "REFUSE"},
        {"[\"\xed\xa0\x80\"]", "REFUSE"},
        {"[\"\xf4\x90\x80\x80\"]", "REFUSE"},
        {"[\"\xe2\x82\\n\"]", "REFUSE"},
        {"[\"\xff\"]", "REFUSE"},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.text), c.tree) << c.text;
}

TEST(JsonReader, GettersGiveTheStoredValues) {
    JSON_decoder root = new_JSON_decoder(R"({"n":4294967297,"t":true,"s":"x"})");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(JSON_util_get_child_count(root), 3);
    JSON_decoder n = JSON_util_get_child(root, 0);
    EXPECT_STREQ(JSON_util_get_key(n), "n");
    EXPECT_EQ(JSON_util_get_int(n), 1);
    EXPECT_EQ(JSON_util_get_int64(n), 4294967297LL);
    JSON_decoder t = JSON_util_get_child(root, 1);
    EXPECT_EQ(JSON_util_get_type(t), JSON_TYPE_BOOLEAN_TRUE);
    EXPECT_EQ(JSON_util_get_child_count(t), 1);
    EXPECT_EQ(t->value[0], nullptr);
    EXPECT_EQ(JSON_util_get_child(root, 3), nullptr);
    EXPECT_EQ(JSON_util_get_child(root, -1), nullptr);
    EXPECT_EQ(JSON_decoder_done(root), 0);
}

TEST(JsonReader, LimitsOfTheRecords) {
    const auto nested = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
    const auto wide = [](int n) {
        std::string s = "[";
        for (int i = 0; i < n; i++) s += i ? ",0" : "0";
        return s + "]";
    };
    const struct {
        std::string text;
        bool accepted;
    } cases[] = {
        {nested(199), true},
        {nested(200), false},
        {wide(200), true},
        {wide(201), false},
        {"{\"" + std::string(63, 'k') + "\":1}", true},
        {"{\"" + std::string(64, 'k') + "\":1}", false},
        {"[\"" + std::string(1023, 's') + "\"]", true},
        {"[\"" + std::string(1024, 's') + "\"]", false},
        {"[\"" + std::string(1021, 's') + "\\u00e9\"]", true},
        {"[\"" + std::string(1022, 's') + "\\u00e9\"]", false},
    };
    for (const auto& c : cases) {
        JSON_decoder root = new_JSON_decoder(c.text.c_str());
        EXPECT_EQ(root != nullptr, c.accepted) << c.text.substr(0, 80) << " (" << c.text.size() << ")";
        JSON_decoder_done(root);
    }
    EXPECT_EQ(new_JSON_decoder(nullptr), nullptr);
}

TEST(JsonReader, ARefusedTextLeavesNothingBehind) {
    EXPECT_EQ(read(R"({"a":"half)"), "REFUSE");
    EXPECT_EQ(read("[\"\\ud83d"), "REFUSE");
    EXPECT_EQ(read(R"({"a":"b","c":12.5})"), "{s61:s62,s63:f12.5}");
}

TEST(JsonReader, TheCheckerRefusesOnceInvalid) {
    JSON_checker jc = new_JSON_checker(200);
    ASSERT_NE(jc, nullptr);
    JSON_decoder root = JSON_new_object(nullptr);
    JSON_decoder cursor = root;
    EXPECT_EQ(JSON_checker_char(jc, '[', &cursor), 1);
    EXPECT_EQ(JSON_util_get_type(root), JSON_TYPE_ARRAY);
    EXPECT_EQ(JSON_checker_char(jc, '1', &cursor), 1);
    EXPECT_EQ(JSON_checker_char(jc, ']', &cursor), 1);
    EXPECT_EQ(cursor, root);
    EXPECT_EQ(JSON_checker_done(jc), 1);
    JSON_decoder_done(root);
    EXPECT_EQ(new_JSON_checker(0), nullptr);
    // Without a cursor the text is only checked.
    for (const auto& c : {std::make_pair("{\"a\":[1,{},\"x\"],\"b\":null}", 1), std::make_pair("{\"a\":]", 0),
                          std::make_pair("[1,2", 0)}) {
        JSON_checker only = new_JSON_checker(200);
        int ok = 1;
        for (const char* p = c.first; *p && ok; p++) ok = JSON_checker_char(only, (unsigned char)*p, nullptr);
        if (ok) ok = JSON_checker_done(only);
        EXPECT_EQ(ok, c.second) << c.first;
    }
}

// python's json module reads every generated and mutated text as the reader does.
TEST(JsonReader, AgreesWithPythonsJson) {
    tessix_test::TempDir dir;
    const std::string list = dir.file("texts.txt");
    const std::string cmd = "python3 '" + reference() + "' texts '" + list + "' 20261216 8000";
    ASSERT_EQ(system(cmd.c_str()), 0);
    std::ifstream in(list);
    std::string line;
    int n = 0, accepted = 0;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos);
        std::string text;
        for (size_t i = 0; i + 1 < tab; i += 2) text += (char)std::stoi(line.substr(i, 2), nullptr, 16);
        const std::string want = line.substr(tab + 1);
        ASSERT_EQ(read(text), want) << text.substr(0, 200);
        n++;
        accepted += want != "REFUSE";
    }
    EXPECT_GT(n, 7500);
    EXPECT_GT(accepted, 1200);
}

}  // namespace
