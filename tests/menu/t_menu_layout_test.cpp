// Display strings of numeric rows and the widths the menu layers are laid out by.

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "graphics/g_string.h"
#include "graphics/text_reference.h"
#include "menu/t_menu.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_view.h"

namespace {

// The text has 27 entries, and the tests read entry 0 of such arrays. Here each entry is the same,
// so the string does not depend on which one is picked.
const char* const kAuto[27] = {"Auto", "Auto", "Auto", "Auto", "Auto", "Auto", "Auto", "Auto", "Auto",
                               "Auto", "Auto", "Auto", "Auto", "Auto", "Auto", "Auto", "Auto", "Auto",
                               "Auto", "Auto", "Auto", "Auto", "Auto", "Auto", "Auto", "Auto", "Auto"};

class MenuLayout : public tessix_test::TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        U_CONVERT_vInitialiseConversionUtility();
    }
    // A slider on a fresh setting of its own.
    static MENU_ITEM slider(DATA_TYPE type, DATA_FORMAT format, DB_DATA_TYPE value, const MENU_LIMITS* limits,
                            MENU_TEXT suffix = nullptr, MENU_TEXT left = nullptr) {
        // The counter's last digit is added to the top byte of the key, so ten sliders in a row
        // get keys of their own before the keys repeat.
        static U32 s_next = 0;
        const FOURCHARID key = FCC("SLA0") + ((s_next++ % 10) << 24);
        // The item holds only the key of its value, so the setting has to exist before the display
        // strings are built from it.
        H_DATABASE_bUpdateEverything(key, value, P_DEFAULT_SETTING, type, nullptr, DB_NO_TIMEOUT);
        MENU_ITEM item = {};
        item.control = M_SLIDER;
        item.DataType = type;
        item.dataFormat = format;
        item.parameters.slider.FourCharId = key;
        item.parameters.slider.pLimits = limits;
        item.parameters.slider.valueStrSuffix = suffix;
        item.parameters.slider.pCtrlTextLeft = left;
        T_MENU_vUpdateDisplayStrings(&item, TRUE);
        return item;
    }
};

const MENU_LIMITS kFrequency[] = {{U_NONE, 50.0f, 200.0f, 1.0f}};
const MENU_LIMITS kTen[] = {{U_NONE, 0.0f, 10.0f, 1.0f}};
const MENU_LIMITS kSeconds[] = {{U_NONE, 0.0f, 600.0f, 1.0f}};

// The value 50 sits exactly on the lower limit, where the left text could stand in for the number.
TEST_F(MenuLayout, FrequencySlidersShowTheirUnitEvenInPlaceOfALimitText) {
    const MENU_ITEM item = slider(D_FREQUENCY, DF_UNSIGNED32, DB_dbFromU32(50), kFrequency, nullptr, kAuto);
    EXPECT_EQ(std::string(item.value_string), std::string("50 ") + Freq_kHz[0]);
    EXPECT_EQ(item.unitsValue.u32Val, 50u);
}

// The setting of 20 lies above the maximum of 10, so the item's own value becomes 10 although its
// value string stays empty.
TEST_F(MenuLayout, HiddenSlidersShowNothingButStillClampAndPrintTheirLimits) {
    const MENU_ITEM item = slider(D_UNKNOWN, DF_UNSIGNED32, DB_dbFromU32(20), kTen, Hidden);
    EXPECT_STREQ(item.value_string, "");
    EXPECT_EQ(item.unitsValue.u32Val, 10u);
    EXPECT_STREQ(item.parameters.slider.maxString, "10");
    EXPECT_STREQ(item.parameters.slider.minString, "0");
}

// 125 seconds are 2 * 60 + 5, hence "2:05". Only the first four characters are compared, which
// leaves whatever follows them open.
TEST_F(MenuLayout, TimeSlidersShowMinutesAndSeconds) {
    const MENU_ITEM item = slider(D_TIME, DF_UNSIGNED32, DB_dbFromU32(125), kSeconds);
    EXPECT_EQ(std::string(item.value_string).substr(0, 4), "2:05");
}

TEST_F(MenuLayout, PrecisionFollowsTheStep) {
    const std::pair<float, U8> kCases[] = {{0.25f, 2}, {0.5f, 1}, {2.0f, 0}, {0.125f, 3}};
    for (const auto& k : kCases) EXPECT_EQ(T_MENU_u8FindPrecision(k.first), k.second) << k.first;
}

// 999 takes three digits, and the signed format adds a fourth place for the sign. For the float,
// 25 with two decimals also makes four digits, and the decimal point adds no width of its own.
// Each box is 6 wider than its digits.
TEST_F(MenuLayout, NumericBoxesMakeRoomForEveryDigitAndASign) {
    const FONT_DEF* bold14 = sans_bold_size14_font_def_ptr;
    M_NUMERIC_ENTRY_PARAMETERS p = {};
    p.minValue = DB_dbFromU32(0);
    p.maxValue = DB_dbFromU32(999);
    EXPECT_EQ(T_MENU_u32FindNumericEntryBoxWidth(&p, DF_SIGNED32), G_STRING_u32GetWidth(bold14, "0000") + 6);
    EXPECT_EQ(T_MENU_u32FindNumericEntryBoxWidth(&p, DF_UNSIGNED32), G_STRING_u32GetWidth(bold14, "000") + 6);
    p.minValue = DB_dbFromFloat(0.0f);
    p.maxValue = DB_dbFromFloat(25.0f);
    p.u8precision = 2;
    EXPECT_EQ(T_MENU_u32FindNumericEntryBoxWidth(&p, DF_FLOAT), G_STRING_u32GetWidth(bold14, "0000") + 6);
}

// With no item to measure, the width comes from the notice text plus 12.
TEST_F(MenuLayout, AnEmptyMenuIsAsWideAsItsNotice) {
    EXPECT_EQ(T_MENU_u32FindMinMenuWidths(0),
              G_STRING_u32GetWidth(sans_size17_font_def_ptr, No_Menus_Available[0]) + 12);
}

}  // namespace
