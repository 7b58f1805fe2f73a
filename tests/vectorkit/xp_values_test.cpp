// Values of a stored description: the attribute search, value texts, depths and heights in the
// user's unit, the light bundle and the first letter's case.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "vectorkit/xp_descr.h"

namespace {

struct Entry {
    UCHAR kind;
    UINT16 code;
    XP_OBJECT_VALUE value;
};

XP_OBJECT_VALUE vFloat(double d) {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = CH2_ATTR_FLOAT;
    v.unAttributeValue.fFloat = d;
    return v;
}
XP_OBJECT_VALUE vEnum(UCHAR e) {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = CH2_ATTR_ENUM;
    v.unAttributeValue.ucEnum = e;
    return v;
}
XP_OBJECT_VALUE vList(std::initializer_list<UCHAR> l) {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = CH2_ATTR_LIST;
    v.unAttributeValue.sList.iNoInList = (SINT)l.size();
    int i = 0;
    for (UCHAR c : l) v.unAttributeValue.sList.ucAttributeListValue[i++] = c;
    return v;
}
XP_OBJECT_VALUE vInt(S32 i, UCHAR type = CH2_ATTR_SIGNED) {
    XP_OBJECT_VALUE v{};
    v.ucAttributeType = type;
    v.unAttributeValue.slSignedInteger = i;
    return v;
}

XP_OBJ_DESCR describe(std::initializer_list<Entry> entries) {
    XP_OBJ_DESCR d{};
    for (const Entry& e : entries) xp_store_attributes(&d, e.kind, e.code, &e.value);
    return d;
}

struct Values : ::testing::Test {
    void TearDown() override { xp_Init(XP_ENGLISH, nullptr, nullptr, nullptr, 1); }
};

TEST_F(Values, DepthsInTheUsersUnit) {
    struct Case {
        double value;
        UCHAR unit;
        SINT depthUnit;
        const char* text;
        const char* label;
    };
    const Case cases[] = {
        {10.0, 2, 2, "32.81", "ft"},      {10.0, 2, 1, "10", "m"},          {10.0, 2, 3, "5.47", "fms"},
        {5.0, 4, 2, "30", "ft"},          {5.0, 4, 1, "9.14", "m"},         {5.0, 4, 3, "5", "fms"},
        {0.5, 2, 1, "0.50", "m"},         {2.25, 2, 1, "2.25", "m"},        {-1.5, 2, 1, "-1.50", "m"},
        {100.0, 3, 1, "30.48", "m"},      {6.0, 3, 3, "1.00", "fms"},       {12.0, 3, 2, "12", "ft"},
        {10.0, 2, 0, "0", ""},            {10.0, 2, 4, "0", ""},            {12.5, 7, 2, "12.50", "NM"},
        {4.0, 10, 1, "4", "s"},           {90.0, 5, 1, "90", "\xB0"},       {3.0, 12, 3, "3", "Hz"},
        {3.0, 0, 1, "3", ""},             {3.0, 15, 1, "3", ""},            {4e9, 0, 1, "4000000000.00", ""},
    };
    for (const Case& c : cases) {
        xp_Init(XP_ENGLISH, nullptr, nullptr, nullptr, c.depthUnit);
        const XP_OBJ_DESCR d = describe({{0, 41, {}}, {(UCHAR)((c.unit << 4) + 1), 90, vFloat(c.value)}});
        char text[XP_TEXT_BUFFER] = "x", label[8] = "x";
        EXPECT_EQ(xp_ConvertUnits(&d, 1, text, label), XP_SUCCESS);
        EXPECT_EQ(std::string(text), c.text) << c.value << " unit " << (int)c.unit << " in " << c.depthUnit;
        EXPECT_EQ(std::string(label), c.label) << c.value << " unit " << (int)c.unit << " in " << c.depthUnit;
    }
}

TEST(XpValues, WidenedSinglePrecisionFactors) {
    EXPECT_EQ(xp_ConvertMetertoFeet(10.0), 32.80839920043945);
    EXPECT_EQ(xp_ConvertFathomsToMeters(5.0), 9.143999814987183);
    EXPECT_EQ(xp_ConvertMetertoFathoms(1.0), 0.5470200181007385);
    EXPECT_EQ(xp_ConvertFeetToMeter(1.0), 0.30480000376701355);
    EXPECT_EQ(xp_ConvertFeetToFathoms(1.0), 0.16666999459266663);
    EXPECT_EQ(xp_ConvertFathomsToFeet(5.0), 30.0);
}

TEST(XpValues, UnitLabels) {
    const char* want[] = {"", "'", "m", "ft", "fms", "\xB0", "", "NM", "kt", "t", "s", "mm", "Hz"};
    for (int u = 0; u < 13; u++) EXPECT_EQ(std::string(xp_GetsPlUnitLabel(u)), want[u]) << u;
    EXPECT_EQ(std::string(xp_GetsPlUnitLabel(13)), "");
    EXPECT_EQ(std::string(xp_GetsPlUnitLabel(-1)), "");
}

TEST(XpValues, AttributeSearch) {
    // Buoy 14 with BOYSHP and COLOUR, light 71 with LITCHR; an attribute entry whose code is 71.
    const XP_OBJ_DESCR d = describe({{0, 14, {}}, {1, 2, vEnum(1)}, {1, 72, vList({3})}, {0, 71, {}},
                                     {1, 101, vEnum(2)}, {1, 71, vInt(5)}, {1, 9, vInt(1)}});
    const XP_OBJ_DESCR lone = describe({{0, 41, {}}});
    const XP_OBJ_DESCR none{};
    struct Case {
        const char* what;
        const XP_OBJ_DESCR* d;
        SINT object, attribute;
        SINT found, index;
    };
    const Case cases[] = {
        {"buoy colour", &d, 14, 72, 1, 2},
        {"buoy light character: stops at the light", &d, 14, 101, 0, 2},
        {"light character", &d, 71, 101, 1, 4},
        {"light, absent: the last attribute compared", &d, 71, 128, 0, 6},
        {"object code of an attribute entry", &d, 9, 1, 0, 6},
        {"code met only as an attribute", &d, 2, 72, 1, 2},
        {"absent object", &d, 143, 72, 0, 6},
        {"only the object", &lone, 41, 90, 0, 0},
        {"empty description", &none, 41, 90, 0, -1},
    };
    for (const Case& c : cases) {
        SINT index = 99, found = 99;
        EXPECT_EQ(xp_search_attrib_code(c.object, c.attribute, c.d, &index, &found), XP_SUCCESS);
        EXPECT_EQ(found, c.found) << c.what;
        EXPECT_EQ(index, c.index) << c.what;
    }
}

TEST(XpValues, LightValues) {
    const XP_OBJ_DESCR d = describe({{0, 14, {}}, {1, 128, vFloat(9.0)}, {0, 71, {}}, {1, 101, vEnum(2)},
                                     {1, 72, vList({3, 1})}, {0xA1, 128, vFloat(4.0)}, {0x71, 142, vFloat(12.5)}});
    SINT cf = 9, colf = 9, pf = 9, rf = 9;
    UCHAR ch = 0;
    XP_OBJECT_VALUE colours{};
    double period = -1, range = -1;
    EXPECT_EQ(xp_get_light_attrib_values(&cf, &ch, &colf, &colours, &pf, &period, &rf, &range, &d), XP_SUCCESS);
    EXPECT_EQ(cf, 1);
    EXPECT_EQ(ch, 2);
    EXPECT_EQ(colf, 1);
    EXPECT_EQ(colours.unAttributeValue.sList.iNoInList, 2);
    EXPECT_EQ(colours.unAttributeValue.sList.ucAttributeListValue[1], 1);
    EXPECT_EQ(pf, 1);
    EXPECT_EQ(period, 4.0);
    EXPECT_EQ(rf, 1);
    EXPECT_EQ(range, 12.5);

    const XP_OBJ_DESCR dark = describe({{0, 71, {}}, {1, 101, vEnum(1)}});
    period = range = -1;
    xp_get_light_attrib_values(&cf, &ch, &colf, &colours, &pf, &period, &rf, &range, &dark);
    EXPECT_EQ(cf, 1);
    EXPECT_EQ(ch, 1);
    EXPECT_EQ(colf, 0);
    EXPECT_EQ(pf, 0);
    EXPECT_EQ(rf, 0);
    EXPECT_EQ(period, -1);
    EXPECT_EQ(range, -1);
}

TEST(XpValues, ValueTexts) {
    XP_OBJECT_VALUE str{};
    str.ucAttributeType = CH2_ATTR_STRING;
    str.unAttributeValue.sString.iNoOfCharsInString = 15;
    memcpy(str.unAttributeValue.sString.cString, "ABCDEFGHIJKLMNO", 15);
    XP_OBJECT_VALUE shortStr = str;
    shortStr.unAttributeValue.sString.iNoOfCharsInString = 2;
    XP_OBJECT_VALUE other{};
    other.ucAttributeType = CH2_ATTR_DISPLAY;
    XP_OBJECT_VALUE emptyList = vList({});
    struct Case {
        const char* what;
        SINT object, attribute;
        XP_OBJECT_VALUE value;
        const char* text;
    };
    const Case cases[] = {
        {"colour list", 14, 72, vList({3, 1}), "red"},
        {"colour list of the port service guide", 214, 72, vList({3, 1}), "Red"},
        {"empty list", 14, 72, emptyList, ""},
        {"beacon shape", 7, 1, vEnum(1), "stake, pole, perch, post"},
        {"not available", 7, 1, vEnum(254), "data not available"},
        {"value 0", 7, 1, vEnum(0), ""},
        {"float whole", 41, 90, vFloat(3.0), "3"},
        {"float", 41, 90, vFloat(3.125), "3.13"},
        {"signed", 41, 191, vInt(-5), "-5"},
        {"unsigned", 41, 191, vInt(17, CH2_ATTR_UNSIGNED), "17"},
        {"string of fifteen", 41, 106, str, "aBCDEFGHIJKLMNO"},
        {"string by its count", 41, 106, shortStr, "aB"},
        {"system text id", 41, 109, vInt(2, CH2_ATTR_TEXT_ID), "unknown"},
        {"chart text without a chart", 41, 109, vInt(900, CH2_ATTR_TEXT_ID), ""},
        {"other type leaves the buffer", 41, 164, other, "kept"},
    };
    for (const Case& c : cases) {
        char text[XP_TEXT_BUFFER] = "Kept";
        EXPECT_EQ(xp_getstring_from_attrib_value(c.object, c.attribute, &c.value, text), XP_SUCCESS);
        EXPECT_EQ(std::string(text), c.text) << c.what;
    }
}

TEST(XpValues, FirstLetterCase) {
    const std::pair<const char*, const char*> upper[] = {
        {"abc", "Abc"}, {"Abc", "Abc"}, {"\xE9t\xE9", "\xE9t\xE9"}, {"", ""}, {"1a", "1a"}, {"zZ", "ZZ"}};
    for (auto& c : upper) {
        char s[16];
        strcpy(s, c.first);
        EXPECT_EQ(xp_FormatTextString(s), XP_SUCCESS);
        EXPECT_EQ(std::string(s), c.second) << c.first;
    }
    const std::pair<const char*, const char*> lower[] = {{"ABC", "aBC"}, {"\xC9t\xE9", "\xC9t\xE9"}, {"[x", "[x"}};
    for (auto& c : lower) {
        char s[16];
        strcpy(s, c.first);
        EXPECT_EQ(xp_MakeStringLowerCase(s), XP_SUCCESS);
        EXPECT_EQ(std::string(s), c.second) << c.first;
    }
}

}  // namespace
