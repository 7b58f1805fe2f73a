// The menu pictures: the sizes the layouts rely on, and the tab pictures' active variants.

#include "menu/u_menu_icons.h"

#include <gtest/gtest.h>

#include <cstring>

#include "menu/u_dialog.h"

namespace {

struct Sized {
    const char* name;
    const ICON* icon;
    S32 w, h;
};

// Size of the picture data, which packs two pixels into a byte. The + 1 rounds an odd pixel count
// up: 34 x 34 is 1156 pixels and 578 bytes, while 5 x 5 would be 25 pixels and 13 bytes.
size_t bytes(const ICON& i) {
    return ((size_t)i.nWidth * (size_t)i.nHeight + 1) / 2;
}

TEST(MenuIcons, EachNamedPictureHasItsSize) {
    const Sized kIcons[] = {
        {"Data_icon", &Data_icon, 34, 34},
        {"Data_icon_over", &Data_icon_over, 34, 34},
        {"acc_icon", &acc_icon, 34, 34},
        {"acc_icon_over", &acc_icon_over, 34, 34},
        {"Alarm_icon", &Alarm_icon, 34, 34},
        {"Alarm_icon_over", &Alarm_icon_over, 34, 34},
        {"ChartTab_icon", &ChartTab_icon, 34, 34},
        {"ChartTab_icon_over", &ChartTab_icon_over, 34, 34},
        {"Vorlane_Cartography_icon", &Vorlane_Cartography_icon, 34, 34},
        {"Vorlane_Cartography_icon_over", &Vorlane_Cartography_icon_over, 34, 34},
        {"Navtab_icon", &Navtab_icon, 34, 34},
        {"Navtab_icon_over", &Navtab_icon_over, 34, 34},
        {"NetworkTab_icon", &NetworkTab_icon, 34, 34},
        {"NetworkTab_icon_over", &NetworkTab_icon_over, 34, 34},
        {"PremTab_icon", &PremTab_icon, 34, 34},
        {"PremTab_icon_over", &PremTab_icon_over, 34, 34},
        {"Setup_icon", &Setup_icon, 34, 34},
        {"Setup_icon_over", &Setup_icon_over, 34, 34},
        {"SonarTab_icon", &SonarTab_icon, 34, 34},
        {"SonarTab_icon_over", &SonarTab_icon_over, 34, 34},
        {"ViewTab_icon", &ViewTab_icon, 34, 34},
        {"ViewTab_icon_over", &ViewTab_icon_over, 34, 34},
        {"Radar_icon_over", &Radar_icon_over, 34, 34},
        {"System_icon_over", &System_icon_over, 34, 34},
        {"NMEA2K_icon_over", &NMEA2K_icon_over, 34, 34},
        {"Zvl_Zorvu_Action_Arrow", &Zvl_Zorvu_Action_Arrow, 30, 30},
        {"Zvl_Zorvu_Action_Arrow_Left", &Zvl_Zorvu_Action_Arrow_Left, 30, 30},
        {"Zvl_Zorvu_Footer_Both", &Zvl_Zorvu_Footer_Both, 56, 21},
        {"Zvl_Zorvu_Footer_Up", &Zvl_Zorvu_Footer_Up, 56, 21},
        {"Zvl_Zorvu_Footer_Down", &Zvl_Zorvu_Footer_Down, 56, 21},
    };
    for (const Sized& k : kIcons) {
        // Every row runs the same checks, so the trace is what tells a failure's picture by name.
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.icon->nWidth, k.w);
        EXPECT_EQ(k.icon->nHeight, k.h);
        // An assertion, because the scan below reads through this pointer; a null picture ends the
        // test here, with the remaining rows unchecked.
        ASSERT_NE(k.icon->pBitmap, nullptr);
        // Something is drawn: not every pixel is the transparent colour.
        const U8* p = static_cast<const U8*>(k.icon->pBitmap);
        bool bDrawn = false;
        // A byte of 0xFF is two transparent pixels, so one pixel of another colour anywhere makes
        // its byte differ. The scan stops at the first such byte.
        for (size_t i = 0; i < bytes(*k.icon) && !bDrawn; i++) bDrawn = p[i] != 0xFF;
        EXPECT_TRUE(bDrawn);
    }
}

TEST(MenuIcons, TheActiveTabShowsTheOverVariantOfEachTabPicture) {
    const ICON* const kPairs[][2] = {
        {&Data_icon, &Data_icon_over},
        {&acc_icon, &acc_icon_over},
        {&Alarm_icon, &Alarm_icon_over},
        {&ChartTab_icon, &ChartTab_icon_over},
        {&Vorlane_Cartography_icon, &Vorlane_Cartography_icon_over},
        {&Navtab_icon, &Navtab_icon_over},
        {&NetworkTab_icon, &NetworkTab_icon_over},
        {&PremTab_icon, &PremTab_icon_over},
        {&Setup_icon, &Setup_icon_over},
        {&SonarTab_icon, &SonarTab_icon_over},
        {&ViewTab_icon, &ViewTab_icon_over},
    };
    for (const auto& pair : kPairs) {
        // Compares addresses: the lookup must return the variant object itself, not a picture that
        // looks the same.
        EXPECT_EQ(U_MENU_pTabIconOver(pair[0]), pair[1]);
        // The length comes from the plain picture and is used for both, so the two must have equal
        // sizes. The size table above holds that for these pairs, at 34 x 34 each; a smaller
        // variant would be read past its end.
        EXPECT_NE(std::memcmp(pair[0]->pBitmap, pair[1]->pBitmap, bytes(*pair[0])), 0)
            << "the variant must look different";
    }
    // Other pictures, and none, stay as they are.
    for (const ICON* p :
         {&Radar_icon_over, &route_icon_menu, &Setup_icon_over, static_cast<const ICON*>(nullptr)})
        EXPECT_EQ(U_MENU_pTabIconOver(p), p);
}

}  // namespace
