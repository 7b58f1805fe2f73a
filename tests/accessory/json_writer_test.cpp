#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "accessory/u_JSON_decoder.h"
#include "accessory/u_JSON_encoder.h"
#include "accessory/json_canon.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"

namespace {

// Runs the writing steps on a memory stream and gives the text.
template <typename Fn>
std::string written(JSON_type_t outer, Fn steps, int* doneResult = nullptr) {
    char* text = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&text, &len);
    JSON_encoder w = new_JSON_encoder(f, outer);
    steps(w, f);
    const int r = JSON_encoder_done(w, f, outer);
    if (doneResult) *doneResult = r;
    fclose(f);
    std::string out(text, len);
    free(text);
    return out;
}

TEST(JsonWriter, LaysOutAMessage) {
    int done = -1;
    const std::string text = written(
        JSON_TYPE_OBJECT,
        [](JSON_encoder w, FILE* f) {
            const S32 one = 1, mode = 3;
            JSON_encode(w, JSON_TYPE_INT, "apiver", &one, f);
            JSON_encode(w, JSON_TYPE_STRING, "type", "vantleMsgCmd", f);
            JSON_encode(w, JSON_TYPE_OBJECT, "input", nullptr, f);
            JSON_encode(w, JSON_TYPE_INT, "mode", &mode, f);
            JSON_encode(w, JSON_TYPE_OBJECT_END, nullptr, nullptr, f);
        },
        &done);
    EXPECT_EQ(text,
              "{\n   \"apiver\" : 1,\n   \"type\" : \"vantleMsgCmd\",\n   \"input\" : {\n      \"mode\" : 3\n   }\n}\n");
    EXPECT_EQ(done, 0);
    EXPECT_EQ(written(JSON_TYPE_OBJECT, [](JSON_encoder, FILE*) {}), "{\n}\n");
}

TEST(JsonWriter, WritesEachKindOfValue) {
    const std::string text = written(JSON_TYPE_OBJECT, [](JSON_encoder w, FILE* f) {
        const float real = 2.5f, inf = INFINITY;
        const S64 big = 4294967297LL;
        JSON_encode(w, JSON_TYPE_REAL, "r", &real, f);
        JSON_encode(w, JSON_TYPE_INT64, "b", &big, f);
        JSON_encode(w, JSON_TYPE_REAL, "inf", &inf, f);
        JSON_encode(w, JSON_TYPE_ARRAY, "a", nullptr, f);
        JSON_encode(w, JSON_TYPE_BOOLEAN_TRUE, "ignored", nullptr, f);
        JSON_encode(w, JSON_TYPE_NULL, "ignored", nullptr, f);
        JSON_encode(w, JSON_TYPE_ARRAY_END, nullptr, nullptr, f);
        JSON_encode(w, JSON_TYPE_STRING, "q\"\\", "tab\there\x01 \xc3\xa9", f);
        JSON_encode(w, JSON_TYPE_OBJECT_END, nullptr, nullptr, f);  // mismatched: written, stack kept
    });
    EXPECT_EQ(text,
              "{\n   \"r\" : 2.5000,\n   \"b\" : 4294967297,\n   \"inf\" : null,\n   \"a\" : [\n      true,\n"
              "      null\n   ],\n   \"q\\\"\\\\\" : \"tab\\there\\u0001 \xc3\xa9\"\n}\n}\n");
}

TEST(JsonWriter, AnInvalidWriterWritesNothing) {
    char* text = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&text, &len);
    int stack[JSON_ENCODER_DEPTH] = {MODE_DONE, MODE_OBJECT};
    JSON_encoder_struct dead = {0, STATE_GO, JSON_ENCODER_DEPTH, 1, stack};
    const S32 v = 1;
    EXPECT_EQ(JSON_encode(&dead, JSON_TYPE_INT, "a", &v, f), 0);
    EXPECT_EQ(JSON_encoder_done(&dead, f, JSON_TYPE_OBJECT), 0);
    fclose(f);
    EXPECT_EQ(len, 0u);
    free(text);
}

TEST(JsonWriter, LineReturnIndentsByTheOpenContainers) {
    char* text = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&text, &len);
    JSON_encoder w = new_JSON_encoder(f, JSON_TYPE_ARRAY);
    JSON_encode(w, JSON_TYPE_OBJECT, nullptr, nullptr, f);
    char line[16] = "x";
    JSON_LineReturn(w, line, sizeof line);
    EXPECT_STREQ(line, "x\n      ");
    char tight[8] = "x";
    JSON_LineReturn(w, tight, sizeof tight);
    EXPECT_STREQ(tight, "x");
    JSON_encoder_done(w, f, JSON_TYPE_ARRAY);
    fclose(f);
    free(text);
}

// Texts of random items (names and texts with quotes, backslashes, control characters and
// UTF-8, long items, nested containers) load in python's json and in jq, with the values the
// reader finds in them.
TEST(JsonWriter, EveryTextLoadsInPythonAndJq) {
    std::mt19937 rng(128);
    const auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
    const auto word = [&](int maxLen) {
        static const char* bits[] = {"a", "Z", "\"", "\\", "\n", "\t", "\x01", "\x1f", "/", "\xc3\xa9", "\xe2\x82\xac", " "};
        std::string s;
        const int n = pick(maxLen);
        for (int i = 0; i < n; i++) s += bits[pick(12)];
        return s;
    };
    std::vector<std::string> texts;
    for (int t = 0; t < 300; t++) {
        texts.push_back(written(pick(2) ? JSON_TYPE_OBJECT : JSON_TYPE_ARRAY, [&](JSON_encoder w, FILE* f) {
            int depth = 0;
            for (int i = pick(12); i > 0; i--) {
                const std::string name = word(12), value = t == 7 ? std::string(300, 'v') : word(40);
                const S32 i32 = (S32)rng();
                const S64 i64 = ((S64)rng() << 32) | rng();
                const float r = (float)(S32)rng() / 64.0f;
                switch (pick(9)) {
                    case 0: JSON_encode(w, JSON_TYPE_STRING, name.c_str(), value.c_str(), f); break;
                    case 1: JSON_encode(w, JSON_TYPE_INT, name.c_str(), &i32, f); break;
                    case 2: JSON_encode(w, JSON_TYPE_INT64, name.c_str(), &i64, f); break;
                    case 3: JSON_encode(w, JSON_TYPE_REAL, name.c_str(), &r, f); break;
                    case 4: JSON_encode(w, (JSON_type_t)(JSON_TYPE_BOOLEAN_TRUE + pick(3)), name.c_str(), nullptr, f); break;
                    case 5:
                    case 6:
                        if (depth < 5) {
                            JSON_encode(w, pick(2) ? JSON_TYPE_OBJECT : JSON_TYPE_ARRAY, name.c_str(), nullptr, f);
                            depth++;
                        }
                        break;
                    default:
                        if (depth > 0) {
                            JSON_encode(w, w->stack[w->top] == MODE_OBJECT ? JSON_TYPE_OBJECT_END : JSON_TYPE_ARRAY_END,
                                        nullptr, nullptr, f);
                            depth--;
                        }
                }
            }
            for (; depth > 0; depth--)
                JSON_encode(w, w->stack[w->top] == MODE_OBJECT ? JSON_TYPE_OBJECT_END : JSON_TYPE_ARRAY_END, nullptr,
                            nullptr, f);
        }));
    }
    tessix_test::TempDir dir;
    {
        std::ofstream all(dir.file("all.json")), hexes(dir.file("texts.txt"));
        for (const std::string& text : texts) {
            all << text;
            for (unsigned char c : text) {
                char b[3];
                snprintf(b, sizeof b, "%02x", c);
                hexes << b;
            }
            hexes << "\n";
        }
    }
    const std::string jq = "jq -c . '" + dir.file("all.json") + "' > /dev/null";
    EXPECT_EQ(system(jq.c_str()), 0);
    const std::string py = "python3 '" + std::string(tessix_test::kSourceDir) + "/tests/accessory/json_reference.py' canon '" +
                           dir.file("texts.txt") + "' '" + dir.file("canon.txt") + "'";
    ASSERT_EQ(system(py.c_str()), 0);
    std::ifstream canon(dir.file("canon.txt"));
    std::string line;
    size_t i = 0;
    while (std::getline(canon, line)) {
        ASSERT_LT(i, texts.size());
        EXPECT_NE(line, "REFUSE") << texts[i];
        EXPECT_EQ(read(texts[i]), line) << texts[i];
        i++;
    }
    EXPECT_EQ(i, texts.size());
}

}  // namespace
