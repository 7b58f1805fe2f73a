// The pictures of the sonar menus, and the items that carry them once the menu task has them.

#include "sonar/s_sonar_icons.h"

#include <gtest/gtest.h>
#include <string.h>

#include <set>
#include <string>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/g_icon.h"
#include "menu/menu_fixture.h"
#include "runtime/l_mutex.h"
#include "sonar/s_transducer_menus.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"

namespace {

using tessix_test::Canvas;

constexpr COLOR kBackground = 0x1234;  // no colour of the icon palette

struct Named {
    const char* name;
    const ICON* icon;
};

// The palette thumbnails stay out of this table: they are opaque and would break the nine-tenths
// limit on drawn pixels.
const Named kArt[] = {
    {"sensitivity", &Sonar_Sensitivity_icon},
    {"chart speed", &Sonar_ChartSpeed_icon},
    {"palette", &Sonar_Palette_icon},
    {"bottom lock", &Sonar_BottomLock_icon},
    {"upper range", &Sonar_UpperRange_icon},
    {"lower range", &Sonar_LowerRange_icon},
    {"side view", &Sonar_SideView_icon},
    {"range", &Sonar_Range_icon},
    {"enhance", &Sonar_Enhance_icon},
    {"fish alarm off", &Sonar_FishAlarmOff_icon},
    {"fish alarm all", &Sonar_FishAlarmAll_icon},
    {"fish alarm medium and large", &Sonar_FishAlarmMediumLarge_icon},
    {"fish alarm large", &Sonar_FishAlarmLarge_icon},
};

// The drawn picture as text, one character per pixel, for comparisons.
std::string picture(const ICON* icon) {
    // Larger than the 64 by 40 pixels allowed for the art in kArt, so none of it is cut off.
    // Unpainted background goes into the text too, so two pictures of different shape differ even
    // where their colours agree.
    Canvas c(80, 50, kBackground);
    POINT at = {0, 0};
    G_ICON_vPut(c.bitmap(), icon, &at);
    // The comma after each value keeps neighbours apart; without it 1 and 23 would read the same
    // as 12 and 3.
    std::string out;
    for (PIXEL y = 0; y < 50; y++)
        for (PIXEL x = 0; x < 80; x++) out += std::to_string(c.At(x, y)) + ",";
    return out;
}

TEST(SonarIcons, ArtFitsAMenuRowDrawsInsideItsBoxAndLeavesTheRestSeeThrough) {
    for (const Named& a : kArt) {
        SCOPED_TRACE(a.name);
        const S32 w = (S32)G_ICON_u32GetWidth(a.icon), h = (S32)G_ICON_u32GetHeight(a.icon);
        EXPECT_GE(w, 16);
        EXPECT_LE(w, 64);
        EXPECT_GE(h, 16);
        EXPECT_LE(h, 40);  // the hot menu's title bar is 40 rows high
        // The margin of 10 pixels makes a spill to the left or above visible. Even the largest
        // picture ends at column 74 and row 50, inside the canvas.
        Canvas c(100, 60, kBackground);
        POINT at = {10, 10};
        G_ICON_vPut(c.bitmap(), a.icon, &at);
        const auto changed = c.Changed();
        // For a picture of 32 by 32 pixels the limits are at least 102 and fewer than 921 changed
        // pixels.
        EXPECT_GE(changed.size(), (size_t)(w * h / 10)) << "too little drawn";
        EXPECT_LT(changed.size(), (size_t)(w * h * 9 / 10)) << "transparent parts painted";
        for (const auto& p : changed) {
            EXPECT_GE(p.first, 10);
            EXPECT_LT(p.first, 10 + w);
            EXPECT_GE(p.second, 10);
            EXPECT_LT(p.second, 10 + h);
        }
    }
}

TEST(SonarIcons, EveryPictureDiffers) {
    // One set serves all three groups, so a thumbnail may not repeat a picture from another group
    // either. A repeat shows as an insert whose second is false.
    std::set<std::string> seen;
    for (const Named& a : kArt) EXPECT_TRUE(seen.insert(picture(a.icon)).second) << a.name;
    for (U32 i = 0; i < S_SONAR_ICONS_2D_PALETTES; i++)
        EXPECT_TRUE(seen.insert(picture(&Sonar_2DPalette_Thumbnails[i])).second) << "2D palette " << i + 1;
    for (U32 i = 0; i < S_SONAR_ICONS_IMAGING_PALETTES; i++)
        EXPECT_TRUE(seen.insert(picture(&Sonar_ImagingPalette_Thumbnails[i])).second)
            << "imaging palette " << i + 1;
}

TEST(SonarIcons, ThumbnailsAreOpaqueFramedGradients) {
    std::vector<const ICON*> all;
    for (const ICON& t : Sonar_2DPalette_Thumbnails) all.push_back(&t);
    for (const ICON& t : Sonar_ImagingPalette_Thumbnails) all.push_back(&t);
    for (size_t i = 0; i < all.size(); i++) {
        SCOPED_TRACE(i);
        const S32 w = S_SONAR_ICONS_THUMBNAIL_WIDTH, h = S_SONAR_ICONS_THUMBNAIL_HEIGHT;
        // Must stop the test on a mismatch, since the pixel loop below reads the bitmap as four
        // bytes per pixel.
        ASSERT_EQ(all[i]->eCompression, ICON_PNG_IMAGE32);
        EXPECT_EQ((S32)G_ICON_u32GetWidth(all[i]), w);
        EXPECT_EQ((S32)G_ICON_u32GetHeight(all[i]), h);
        const U8* px = static_cast<const U8*>(all[i]->pBitmap);
        std::set<U32> colours;
        for (S32 p = 0; p < w * h; p++) {
            ASSERT_EQ(px[4 * p + 3], 255) << "pixel " << p;
            // Packs the three colour bytes into one number to count distinct colours; the fourth
            // byte, checked just above, is left out.
            colours.insert((U32)px[4 * p] << 16 | (U32)px[4 * p + 1] << 8 | px[4 * p + 2]);
        }
        EXPECT_GE(colours.size(), 20u) << "a gradient has many levels";
        // Rows inside the frame are all alike: the levels run left to right.
        const S32 row = w * 4;
        // Row 1 is the reference, so the comparison starts at row 2 and stops before the bottom
        // frame row. The first and last columns are frame as well: with a width of 10, a row is 40
        // bytes and 32 of them are compared, from byte 4 on.
        for (S32 y = 2; y < h - 1; y++)
            EXPECT_EQ(0, memcmp(px + row + 4, px + y * row + 4, (size_t)(w - 2) * 4)) << "row " << y;
    }
}

// The registered items, read from the menu task's own model.
class SonarMenuIcons : public tessix_test::MenuTaskTest {
protected:
    void SetUp() override {
        MenuTaskTest::SetUp();
        put("SICE", 0);
        U_MENU_bRegisterTab(Sonar, SONAR_TAB_PRIORITY, nullptr, M_BASIC);
        U_MENU_bRegisterTab(Sonar_Alarms, ALARM_TAB_PRIORITY, nullptr, M_BASIC);
    }

    // choices and values run in parallel: choices[i] is the picture of the entry that sets
    // values[i]. Both stay empty for an item that is no selection box or has no selection icons.
    struct Found {
        const ICON* icon = nullptr;
        std::vector<const ICON*> choices;
        std::vector<U32> values;
        bool bFound = false;
    };

    // Walks the whole list without stopping at a match. If a title occurred twice, the last icon
    // would win and the choices of both would add up, which the tests on the number of choices
    // would notice. An empty list gives bFound false.
    static Found read(const MENU_ITEM* p, MENU_TEXT title) {
        Found f;
        for (; p; p = p->pNextMenu) {
            if (p->pMenuTitle != title) continue;
            f.bFound = true;
            f.icon = p->pMenuIcon;
            if (p->control == M_SELECTION_BOX && p->parameters.selector.pSelectionIcons)
                for (U32 i = 0; i < p->parameters.selector.numberSelections; i++) {
                    f.choices.push_back(p->parameters.selector.pSelectionIcons[i]);
                    f.values.push_back(p->parameters.selector.pSelectionValueArray[i]);
                }
        }
        return f;
    }

    static Found hot(LAYER_ID view, SPLIT_WINDOW_TYPE pane, MENU_TEXT title) {
        sync();
        // The model is a copy, but its pointers lead into the menu task's own lists, so the lock
        // is held until the items have been read. sync() comes first so that the registrations are
        // in the model by then.
        L_MUTEX_LockWait(RES_MENU);
        const MENU_MODEL m = T_MENU_sGetModel();
        Found f;
        // A menu that fits the view and pane but lacks the title does not end the search; only a
        // found item does.
        for (U32 i = 0; i < MENU_NUM_HOT_MENUS && !f.bFound; i++)
            if (m.pHotMenus[i].view == view && m.pHotMenus[i].type == pane)
                f = read(m.pHotMenus[i].pFirstItem, title);
        L_MUTEX_Unlock(RES_MENU);
        return f;
    }

    static Found main(MENU_TEXT tab, MENU_TEXT title) {
        sync();
        L_MUTEX_LockWait(RES_MENU);
        const MENU_MODEL m = T_MENU_sGetModel();
        Found f;
        // The same search as hot(), but by the title of a main menu tab.
        for (U32 i = 0; i < NUM_TAB_PRIORITIES && !f.bFound; i++)
            if (m.pMainMenuTabs[i].pTabTitle == tab) f = read(m.pMainMenuTabs[i].pFirstItem, title);
        L_MUTEX_Unlock(RES_MENU);
        return f;
    }
};

TEST_F(SonarMenuIcons, HotItemsCarryTheirPictures) {
    vMenuSensitivity(TRUE);
    vMenuChartSpeed(TRUE);
    vMenuUpperRange240ft(TRUE);
    vMenuLowerRange240ft(TRUE);
    vMenuSideView(TRUE);
    // The contrast row expects no picture, and the chart row checks that the left pane of a split
    // view gets the same one as the full window.
    const struct {
        LAYER_ID view;
        SPLIT_WINDOW_TYPE pane;
        MENU_TEXT title;
        const ICON* icon;
    } cases[] = {
        {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, Sonar_TwoD_Sensitivity, &Sonar_Sensitivity_icon},
        {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, Sonar_TwoD_Sensitivity, &Sonar_Sensitivity_icon},
        {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, Sonar_TwoD_Contrast, nullptr},
        {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, Sonar_Chart_Speed, &Sonar_ChartSpeed_icon},
        {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, Sonar_Upper_Range, &Sonar_UpperRange_icon},
        {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW, Sonar_Lower_Range, &Sonar_LowerRange_icon},
        {SONAR_SIDEVIEW, SPLIT_FULL_WINDOW, Sonar_VK_Side, &Sonar_SideView_icon},
    };
    for (const auto& k : cases) {
        const Found f = hot(k.view, k.pane, k.title);
        // Needed before the icon check: a missing item also reads as a null icon and would pass
        // for the contrast row.
        ASSERT_TRUE(f.bFound) << k.title[0];
        EXPECT_EQ(f.icon, k.icon) << k.title[0];
    }
}

TEST_F(SonarMenuIcons, PaletteChoicesShowTheThumbnailOfTheirOwnPaletteNumber) {
    for (U32 ice : {0u, 1u}) {
        // Set before the item is registered, because the number of choices depends on it: 19 with
        // 0 and 22 with 1.
        put("SICE", ice);
        vMenu2DSonarColors(TRUE);
        const Found f = hot(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, Sonar_Sonar_Colors);
        ASSERT_TRUE(f.bFound);
        EXPECT_EQ(f.icon, &Sonar_Palette_icon);
        ASSERT_EQ(f.choices.size(), ice ? 22u : 19u);
        for (size_t i = 0; i < f.choices.size(); i++) {
            // Palette numbers start at 1 and the thumbnails at index 0, so value 7 takes element
            // 6. A value of 0 would index outside the array, hence the ASSERT before the lookup.
            // Going by the value and not by the position in the list keeps the check independent
            // of the order of the choices.
            ASSERT_GE(f.values[i], 1u);
            ASSERT_LE(f.values[i], S_SONAR_ICONS_2D_PALETTES);
            EXPECT_EQ(f.choices[i], &Sonar_2DPalette_Thumbnails[f.values[i] - 1])
                << "palette " << f.values[i];
        }
    }
}

TEST_F(SonarMenuIcons, FishAlarmChoicesRunFromOffToLargeFishOnly) {
    vMenuFishAlarm(TRUE);
    const Found f = main(Sonar_Alarms, Sonar_Pescal_Alarm);
    ASSERT_TRUE(f.bFound);
    // Listed in the order of the values 0 to 3: off, all fish, medium and large, large only. From
    // 1 on, a higher value means fewer fish sound the alarm.
    const std::vector<const ICON*> expected = {&Sonar_FishAlarmOff_icon, &Sonar_FishAlarmAll_icon,
                                               &Sonar_FishAlarmMediumLarge_icon, &Sonar_FishAlarmLarge_icon};
    EXPECT_EQ(f.choices, expected);
    EXPECT_EQ(f.values, (std::vector<U32>{0, 1, 2, 3}));
}

}  // namespace
