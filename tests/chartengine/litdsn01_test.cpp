// Light descriptions: the S-52 text of a light from its S-57 attributes, the code tables checked
// against gdal-data's s57expectedinput.csv, and inputs longer than the working buffers.
#include "chartengine/features/litdsn01.h"

#include <gtest/gtest.h>
#include <math.h>

#include <map>
#include <string>
#include <thread>

#include "fixtures/chart_features.h"

using namespace JubLib;

namespace {

// One light per row: the attributes that describe() passes on, then the expected text. catlit,
// colour and status are comma-separated code lists, and text stays null where a test compares the
// result itself.
struct Light {
    const char* catlit;
    int litchr;
    const char* siggrp;
    const char* colour;
    float period, height, range;
    const char* status;
    const char* text;
};

// The buffer starts as 0xEE bytes, so a missing terminator shows up as junk in the result instead
// of passing by luck on zeroed memory. size is also the capacity passed to litdsn01.
std::string describe(const Light& l, size_t size = 256) {
    std::string out(size, '\xEE');
    litdsn01(l.catlit, &l.litchr, l.siggrp, l.colour, &l.period, &l.height, &l.range, l.status, &out[0],
             size);
    return out.c_str();
}

TEST(Litdsn01, Descriptions) {
    // With litchr 25 the first group belongs to Q and the second to LFl, so "(6)(1)" gives
    // "Q(6)+LFl(1)" and an empty "()" prints nothing. For catlit, "1,6" gives Aero but "6,4" gives
    // no prefix. Zero, negative, NaN and infinite numbers are left out, while 2.5 and 12.5 print
    // as 2 and 12.
    const Light cases[] = {
        {"1", 2, "(3)", "1,3", 10, 12, 15, "2", "Dir Fl(3)WR 10s12m15M (occas)"},
        {"", 2, "", "", 0, 0, 0, "", "Fl "},
        {"", 25, "(6)(1)", "", 0, 0, 0, "", "Q(6)+LFl(1) "},
        {"", 25, "(6)", "", 0, 0, 0, "", "Q(6)+LFl "},
        {"", 25, "()(1)", "", 0, 0, 0, "", "Q+LFl(1) "},
        {"", 25, "", "4", 0, 0, 0, "", "Q+LFlG "},
        {"", 2, "()(1)", "", 0, 0, 0, "", "Fl(1) "},
        {"6", 1, "", "1,2,3", 0, 0, 0, "", "Aero FWR "},
        {"1,6", 7, "", "", 0, 0, 0, "", "Aero Iso "},
        {"6,4", 7, "", "", 0, 0, 0, "", "Iso "},
        {"5", 7, "", "", 0, 0, 0, "", "Aero Iso "},
        {"", 2, "", "", 2.5f, 12.5f, NAN, "", "Fl 2s12m"},
        {"", 2, "", "", -1, 0, INFINITY, "7,3", "Fl  (temp)"},
        {"", 22, "", "6", 0, 0, 0, "11,8", "Y  (exting) (priv)"},
        {nullptr, 8, nullptr, nullptr, 0, 0, 0, nullptr, "Oc "},
    };
    for (const Light& l : cases) EXPECT_EQ(describe(l), l.text) << l.text;

    // Here colours are raw bytes with an explicit count. Codes 2 and 9 add no letter, which leaves
    // W for 1 and R for 3.
    const unsigned char colours[] = {2, 1, 3, 9};
    const int litchr = 2;
    const float zero = 0;
    char out[64];
    litdsn01_ex("", &litchr, "", colours, 4, &zero, &zero, &zero, "", out, sizeof out);
    EXPECT_STREQ(out, "FlWR ");
}

TEST(Litdsn01, LongListsAreCutNotOverrun) {
    std::string groups, colours, status;
    for (int i = 0; i < 200; i++) groups += "(123456789012)";
    for (int i = 0; i < 300; i++) colours += "1,";
    for (int i = 0; i < 300; i++) status += "2,";
    // Each field is oversized at once: 1e30 written without an exponent takes 31 digits, and
    // sixteen catlit codes must still give a single "Dir".
    const Light l = {"1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
                     2,
                     groups.c_str(),
                     colours.c_str(),
                     1e30f,
                     1e30f,
                     1e30f,
                     status.c_str(),
                     nullptr};
    const std::string text = describe(l);
    // The first group is cut to "(" and eight digits, losing its ")". The 23 characters are 6 for
    // "Dir Fl", 9 for that group and 8 of the next.
    EXPECT_EQ(text.substr(0, 23), "Dir Fl(12345678(1234567");
    // Together these two checks pin the colour letters at exactly five, however long the list is.
    EXPECT_NE(text.find("WWWWW "), std::string::npos);
    EXPECT_EQ(text.find("WWWWWW"), std::string::npos);
    // A size of 12 leaves 11 characters and the terminator; a size of 1 leaves room for the
    // terminator alone.
    EXPECT_EQ(describe(l, 12), "Dir Fl(1234");
    EXPECT_EQ(describe({"1", 2, "(3)", "1,3", 10, 12, 15, "2", nullptr}, 1), "");
    std::vector<unsigned char> many(1000, 3);
    const int litchr = 2;
    char out[32];
    // Null period, height and range pointers must be accepted and print nothing.
    litdsn01_ex(nullptr, &litchr, nullptr, many.data(), (int)many.size(), nullptr, nullptr, nullptr, nullptr,
                out, sizeof out);
    EXPECT_STREQ(out, "FlRRRRR ");
}

// Even and odd threads describe different lights at the same time, so working buffers shared
// between calls could mix the two texts.
TEST(Litdsn01, ReentrantAcrossThreads) {
    std::vector<std::thread> threads;
    // Sized before the threads start, so each one writes its own element without a lock or a
    // reallocation.
    std::vector<std::string> results(4);
    for (int t = 0; t < 4; t++)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; i++) {
                const Light l = {
                    t % 2 ? "6" : "1", 2, "(2)(1)", t % 2 ? "4,6" : "1,3", 5, 0, 0, "2,7", nullptr};
                results[t] = describe(l);
            }
        });
    // The results may be read only after every thread has been joined.
    for (auto& th : threads) th.join();
    EXPECT_EQ(results[0], "Dir Fl(2)(1)WR 5s (occas) (temp)");
    EXPECT_EQ(results[1], "Aero Fl(2)(1)GY 5s (occas) (temp)");
}

// The codes of the tables mean in gdal-data what the words say.
TEST(Litdsn01, CodesMatchTheS57ExpectedInput) {
    // Keyed by attribute number and code value, the first two columns of a row.
    std::map<std::pair<int, int>, std::string> meaning;
    for (const auto& row : tessix_test::s57CsvRows("/usr/share/gdal/s57expectedinput.csv"))
        if (row.size() >= 3) meaning[{atoi(row[0].c_str()), atoi(row[1].c_str())}] = row[2];
    if (meaning.empty()) GTEST_SKIP() << "gdal-data is not installed";
    const int catlit = tessix_test::s57Attribute("CATLIT"), litchr = tessix_test::s57Attribute("LITCHR"),
              colour = tessix_test::s57Attribute("COLOUR"), status = tessix_test::s57Attribute("STATUS");
    struct {
        int attribute, code;
        const char* meaning;
    } cases[] = {{catlit, 1, "directional function"},
                 {catlit, 5, "aero light"},
                 {catlit, 6, "air obstruction light"},
                 {litchr, 1, "fixed"},
                 {litchr, 2, "flashing"},
                 {litchr, 7, "isophased"},
                 {litchr, 8, "occulting"},
                 {litchr, 25, "quick-flash plus long-flash"},
                 {colour, 1, "white"},
                 {colour, 3, "red"},
                 {colour, 4, "green"},
                 {colour, 6, "yellow"},
                 {status, 2, "occasional"},
                 {status, 7, "temporary"},
                 {status, 8, "private"},
                 {status, 11, "extinguished"}};
    for (const auto& c : cases) {
        const std::pair<int, int> key(c.attribute, c.code);
        // A code absent from the CSV yields an empty string through operator[], so it fails as a
        // mismatch.
        EXPECT_EQ(meaning[key], c.meaning) << c.attribute << " " << c.code;
    }
}

}  // namespace
