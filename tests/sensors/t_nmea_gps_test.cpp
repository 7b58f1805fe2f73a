// Confirmation of live position sources: the one-time view, tab and override selector, the keys
// each detection keeps alive, receiver types and compass status; and the receiver requests.

#include "sensors/t_nmea_gps.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/test_runtime.h"
#include "menu/u_menu.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "sensors/t_nmea.h"
#include "sensors/t_nmea_internal.h"
#include "texts/u_text_nmea.h"
#include "sensors/t_nmea_diag.h"
#include "view/u_view.h"

namespace {

void setU32(FOURCHARID k, U32 v, U32 priority = P_NORMAL) {
    H_DATABASE_bUpdateEverythingU32(k, v, priority, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

U32 fetch(FOURCHARID k) {
    U32 v = 0xDEADBEEF;
    H_DATABASE_bFetchU32(k, &v);
    return v;
}

class GpsDetection : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        // The view and menu tasks do not run: their mail stays in their mailboxes.
        setU32(FCC("TVUE"), M_VIEW);
        setU32(FCC("TMNU"), M_MENU);
        drain(M_VIEW);
        drain(M_MENU);
        drain(M_NMEA);
    }
    void TearDown() override {
        drain(M_VIEW);
        drain(M_MENU);
        drain(M_NMEA);
    }
    static std::vector<GENERIC_MESSAGE*> mails(MBOX mbox) {
        std::vector<GENERIC_MESSAGE*> out;
        while (MsgHeader* m = L_MBOX_Receive(mbox)) out.push_back(reinterpret_cast<GENERIC_MESSAGE*>(m));
        return out;
    }
    static void release(const std::vector<GENERIC_MESSAGE*>& ms) {
        for (GENERIC_MESSAGE* m : ms) H_MEMORY_vDumpMail(&m->msghdr);
    }
    static void drain(MBOX mbox) { release(mails(mbox)); }
    static bool gpsSignalled() { return L_SEMA_GetWaitingTaskID(SEMA_GPS_DETECTED) == -lsSEMA_DONE; }
    static DB_ATTRIBUTES attributes(FOURCHARID k) {
        DB_ATTRIBUTES a = {};
        U32 v;
        H_DATABASE_bFetchU32(k, &v, nullptr, &a);
        return a;
    }
};

// The parts come up once in a process, at its first detection, and any detection counts: the
// first-detection test needs a process where none came before it.
class GpsFirstDetection : public GpsDetection {};
TESSIX_PROCESS_PER_TEST(GpsFirstDetection);

// First sentence from the internal receiver while only it has been seen: the diagnostic view, its
// info layer, the Nav tab and an override offering "Auto" and "Internal GPS".
TEST_F(GpsFirstDetection, FirstDetectionBringsUpTheGpsPartsOnce) {
    setU32(FCC("GPSI"), GPS_TYPE_UBLOX);
    setU32(FCC("GPSE"), 0);
    L_SEMA_SetPending(SEMA_GPS_DETECTED);
    NMEA_PORT_INFO* port = T_NMEA_pInitPortInfo(ID_INTERNAL_GPS);
    ASSERT_NE(port, nullptr);
    port->eGPSType = GPS_TYPE_UBLOX;
    port->bPositionDelivered = TRUE;
    T_NMEA_vGPSDetected(port);
    EXPECT_TRUE(gpsSignalled());

    const auto views = mails(M_VIEW);
    ASSERT_EQ(views.size(), 2u);
    const auto* diag = reinterpret_cast<MSG_REGISTER_LAYER*>(views[0]);
    EXPECT_EQ(diag->header.Cmd, CMD_ID_REGISTER_LAYER);
    EXPECT_EQ(diag->layer, DIAGNOSTIC_GPS_CARTOGRAPHY);
    EXPECT_EQ(diag->where_used, USED_BY_NONE);
    EXPECT_EQ(diag->pDrawFunction, &T_NMEA_vDrawDiagnosticView);
    EXPECT_EQ(diag->fcidDisplayFlag, FCC("SVGD"));
    EXPECT_FALSE(diag->bDisplay);
    const auto* info = reinterpret_cast<MSG_REGISTER_LAYER*>(views[1]);
    EXPECT_EQ(info->layer, INFO_GPS_DIAGNOSTIC_LAYER);
    EXPECT_EQ(info->where_used, DIAGNOSTIC_GPS_CARTOGRAPHY);
    EXPECT_TRUE(info->bDisplay);
    release(views);

    const auto menus = mails(M_MENU);
    ASSERT_EQ(menus.size(), 3u);
    const auto* tab = reinterpret_cast<MSG_ADD_MENU_TAB*>(menus[0]);
    EXPECT_EQ(tab->header.Cmd, CMD_ID_REGISTER_MENU_TAB);
    EXPECT_EQ(tab->pTabName, Nav_Tab);
    EXPECT_EQ(tab->priority, NAV_TAB_PRIORITY);
    EXPECT_EQ(tab->menuUserLevel, M_BASIC);
    EXPECT_EQ(menus[1]->Cmd, CMD_ID_UNREGISTER_MENU_ITEM);
    const auto* item = reinterpret_cast<MSG_ADD_MENU_ITEM*>(menus[2]);
    EXPECT_EQ(item->header.Cmd, CMD_ID_REGISTER_MENU_ITEM);
    EXPECT_EQ(item->pTabName, Nav_Tab);
    EXPECT_EQ(item->descriptor.pMenuName, GPS_Receiver_Override);
    EXPECT_EQ(item->descriptor.menuUserLevel, M_ADVANCED);
    const M_SELECTION_BOX_PARAMETERS& sel = item->descriptor.parameters.selector;
    EXPECT_EQ(sel.FourCharId, FCC("SGPP"));
    ASSERT_EQ(sel.numberSelections, 2u);
    EXPECT_EQ(sel.pSelectionList[0], GPS_Source_Auto);
    EXPECT_EQ(sel.pSelectionList[1], Internal_GPS);
    EXPECT_EQ(sel.pSelectionValueArray[0], 14u);
    EXPECT_EQ(sel.pSelectionValueArray[1], 7u);
    release(menus);

    L_SEMA_SetPending(SEMA_GPS_DETECTED);
    T_NMEA_vGPSDetected(port);
    EXPECT_TRUE(mails(M_VIEW).empty());
    EXPECT_TRUE(mails(M_MENU).empty());
    EXPECT_FALSE(gpsSignalled());
}

// Each detection re-publishes the fix indicator and the source for 4 seconds at the port's
// priority, so a weaker source cannot take them over while they live.
TEST_F(GpsDetection, DetectionKeepsFixAndSourceAliveForTheStrongerSource) {
    NMEA_PORT_INFO* internal = T_NMEA_pInitPortInfo(ID_INTERNAL_GPS);
    NMEA_PORT_INFO* external = T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
    ASSERT_TRUE(internal && external);
    internal->bPositionDelivered = TRUE;
    external->bPositionDelivered = TRUE;
    internal->nDataTimeout = 7;
    internal->nWarmStarts = 2;
    T_NMEA_vGPSDetected(internal);
    EXPECT_EQ(fetch(FCC("IPFI")), 0u) << "no fix indicator yet: published as 0";
    EXPECT_EQ(fetch(FCC("CGPS")), (U32)ID_INTERNAL_GPS);
    EXPECT_EQ(attributes(FCC("CGPS")).u32TimeOut, 4u);
    EXPECT_EQ(internal->nDataTimeout, 0);
    EXPECT_EQ(internal->nWarmStarts, 0);
    EXPECT_EQ(internal->eGPSType, GPS_TYPE_LEGACY);
    EXPECT_EQ(fetch(FCC("GPSI")), (U32)GPS_TYPE_LEGACY);
    EXPECT_FALSE(s_aPortStatusArray[1].bLocked);

    H_DATABASE_bUpdateValueU32(FCC("IPFI"), 1, P_EXTERNAL_GPS);
    external->eGPSType = GPS_TYPE_NAVMAN;
    T_NMEA_vGPSDetected(external);
    EXPECT_EQ(fetch(FCC("CGPS")), (U32)ID_EXTERNAL_GPS);
    EXPECT_EQ(fetch(FCC("IPFI")), 1u);
    EXPECT_EQ(fetch(FCC("GPSE")), (U32)GPS_TYPE_NAVMAN);
    EXPECT_TRUE(s_aPortStatusArray[2].bLocked) << "the external port's rate is no longer scanned";

    T_NMEA_vGPSDetected(internal);
    EXPECT_EQ(fetch(FCC("CGPS")), (U32)ID_EXTERNAL_GPS) << "the weaker internal receiver";
}

TEST_F(GpsDetection, CompassReportsItselfConnectedOnlyWithAFix) {
    NMEA_PORT_INFO* external = T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
    ASSERT_NE(external, nullptr);
    NMEA_PORT_INFO* internal = T_NMEA_pInitPortInfo(ID_INTERNAL_GPS);
    ASSERT_NE(internal, nullptr);
    internal->bPositionDelivered = TRUE;
    external->eGPSType = GPS_TYPE_COMPASS;
    s_balready_disconnected = TRUE;
    setU32(FCC("GPSC"), 6);
    T_NMEA_vGPSDetected(internal);
    T_NMEA_vGPSDetected(external);
    EXPECT_EQ(fetch(FCC("GPSC")), 6u) << "heading without position";
    EXPECT_EQ(fetch(FCC("GPSE")), 5u);
    EXPECT_EQ(external->eGPSType, GPS_TYPE_COMPASS);
    // A compass that never delivered a position neither names itself the source nor keeps the
    // internal receiver's fix indicator alive.
    EXPECT_EQ(fetch(FCC("CGPS")), (U32)ID_INTERNAL_GPS);
    H_DATABASE_bUpdateValueU32(FCC("IPFI"), 1, P_INTERNAL_GPS);
    T_NMEA_vGPSDetected(external);
    EXPECT_EQ(fetch(FCC("IPFI")), 1u);
    EXPECT_EQ(H_DATABASE_bUpdateValueU32(FCC("IPFI"), 0, P_INTERNAL_GPS), FALSE)
        << "still the receiver's key";

    H_DATABASE_bUpdateValueU32(FCC("IPFI"), 1, P_INTERNAL_GPS);
    T_NMEA_vGPSDetected(external);
    EXPECT_EQ(fetch(FCC("GPSC")), 5u);
    EXPECT_FALSE(s_balready_disconnected);
    setU32(FCC("GPSC"), 6);
    T_NMEA_vGPSDetected(external);
    EXPECT_EQ(fetch(FCC("GPSC")), 6u) << "reported once";
}

// A changed receiver override is written back for the task's settings handler to apply.
TEST_F(GpsDetection, ChangedOverrideIsWrittenBack) {
    NMEA_PORT_INFO* internal = T_NMEA_pInitPortInfo(ID_INTERNAL_GPS);
    internal->bPositionDelivered = TRUE;
    s_u32SGPP = ID_AUTO_SELECT;
    setU32(FCC("SGPP"), ID_AUTO_SELECT);
    ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(FCC("SGPP"), M_NMEA, TRUE, FALSE, TRUE));
    T_NMEA_vGPSDetected(internal);
    EXPECT_TRUE(mails(M_NMEA).empty());
    setU32(FCC("SGPP"), ID_EXTERNAL_GPS);
    drain(M_NMEA);
    T_NMEA_vGPSDetected(internal);
    const auto notes = mails(M_NMEA);
    ASSERT_EQ(notes.size(), 1u);
    const auto* note = reinterpret_cast<MESSAGE_NEW_DATA*>(notes[0]);
    EXPECT_EQ(note->FourCharId, FCC("SGPP"));
    EXPECT_EQ(note->dbValue.u32Val, (U32)ID_EXTERNAL_GPS);
    release(notes);
}

TEST_F(GpsDetection, RequestsReachTheNmeaTask) {
    T_NMEA_vGPSDetectedByID(ID_INTERNAL_GPS);
    T_NMEA_vConfigureGPS(DIAGNOSTIC_GPS_CARTOGRAPHY);
    T_NMEA_vResetGPS(NMEA_RESET_FACTORY, ID_INTERNAL_GPS);
    const auto ms = mails(M_NMEA);
    ASSERT_EQ(ms.size(), 3u);
    for (GENERIC_MESSAGE* m : ms) EXPECT_EQ(m->msghdr.MsgPriority, 3u);
    const auto* detect = reinterpret_cast<GPS_DETECT_MSG*>(ms[0]);
    EXPECT_EQ(detect->Header.Cmd, CMD_ID_NMEA_GPS_DETECT);
    EXPECT_EQ(detect->eSourceID, (S32)ID_INTERNAL_GPS);
    const auto* rate = reinterpret_cast<GPS_RATE_MSG*>(ms[1]);
    EXPECT_EQ(rate->Header.Cmd, CMD_ID_NMEA_GPS_RATE);
    EXPECT_EQ(rate->eView, DIAGNOSTIC_GPS_CARTOGRAPHY);
    const auto* reset = reinterpret_cast<GPS_RESET_MSG*>(ms[2]);
    EXPECT_EQ(reset->Header.Cmd, CMD_ID_NMEA_GPS_RESET);
    EXPECT_EQ(reset->eNMEAReset, (S32)NMEA_RESET_FACTORY);
    EXPECT_EQ(reset->eSourceID, (S32)ID_INTERNAL_GPS);
    release(ms);
}

TEST_F(GpsDetection, SourceNames) {
    EXPECT_EQ(T_NMEA_pGPSSource(), nullptr);
    const struct {
        U32 cgps;
        const char* name;
    } cases[] = {{6, "External GPS"}, {12, "External GPS"}, {13, "External GPS"},
                 {7, "Internal GPS"}, {14, "Auto"},         {0, "Auto"}};
    for (const auto& c : cases) {
        setU32(FCC("CGPS"), c.cgps);
        ASSERT_NE(T_NMEA_pGPSSource(), nullptr);
        EXPECT_STREQ(T_NMEA_pGPSSource(), c.name) << c.cgps;
    }
}

}  // namespace
