/*
 * Boils the registration mails sent by code under test down to text lines a test can compare. The
 * constructor stores one mailbox number under two settings, run() lets the code post there while a
 * second task hands its mails to apply(), and lines() renders what is left. Tab items are kept per
 * tab; everything else sits in a map from an identity string to the line shown. A removal has to
 * build the same identity as the registration, so both go through the same formatting helpers.
 */
#include "registration_capture.h"

#include <stdlib.h>

#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/u_mail.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_system.h"

namespace tessix_test {

namespace {

constexpr MBOX kMailbox = M_MENU;

// Entry 0 of the text is shown in quotes. The quotes also mark where a label begins and ends,
// which the suffix match in apply() relies on.
std::string text(MENU_TEXT t) {
    return t ? std::string("\"") + t[0] + "\"" : std::string("-");
}

// Unpacks the id from its lowest byte up: 0x44434241 gives ABCD.
std::string key(FOURCHARID id) {
    if (id == 0) return "-";
    std::string s;
    for (int i = 0; i < 4; i++) s += (char)((id >> (8 * i)) & 0xFF);
    return s;
}

// The control type decides which parameter block holds the id. Controls without a case yield 0,
// which key() shows as a dash.
FOURCHARID itemKey(const MENU_DESCRIPTOR& d) {
    switch (d.control) {
        case M_SLIDER:
        case M_SLIDER_VARIABLE_STEP:
        case M_SLIDER_IMMEDIATE:
            return d.parameters.slider.FourCharId;
        case M_PROGRESS_BAR:
            return d.parameters.progress.FourCharId;
        case M_SELECTION_BOX:
            return d.parameters.selector.FourCharId;
        case M_NUMERIC_ENTRY:
            return d.parameters.numEntry.FourCharId;
        default:
            return 0;
    }
}

std::string pane(LAYER_ID view, SPLIT_WINDOW_TYPE split) {
    return layerName(view) + "/" + paneName(split);
}

}  // namespace

// The macro turns an enumerator into its own spelling. An unlisted value stays distinguishable:
// 999 becomes LAYER_999.
std::string layerName(S32 layer) {
#define NAME(x) \
    case x:     \
        return #x;
    switch (layer) {
        NAME(SONAR_VIEW_PRIORITY)
        NAME(SONAR_ICE_VIEW_PRIORITY)
        NAME(SONAR_FLASHER_ICE_PRIORITY)
        NAME(SONAR_2D_PLUS_FLASHER_ICE_PRIORITY)
        NAME(SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY)
        NAME(SONAR_ZOOM_VIEW_PRIORITY)
        NAME(SONAR_ZOOM_ICE_VIEW_PRIORITY)
        NAME(SONAR_SIDEVIEW_AND_DOWN)
        NAME(ZAVN_DIGIT_VIEW_PRIORITY)
        NAME(ZAVN_DIGIT_ICE_VIEW_PRIORITY)
        NAME(SONAR_DUAL_BEAM_VIEW_PRIORITY)
        NAME(SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY)
        NAME(SONAR_SIDESCAN_PLUS_2D_PRIORITY)
        NAME(CHART_PLUS_2D_VIEW_PRIORITY)
        NAME(CHART_PLUS_2D_ICE_VIEW_PRIORITY)
        NAME(CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY)
        NAME(SONAR_3D_PLUS_2D_VIEW_PRIORITY)
        NAME(CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY)
        NAME(NADRELIMAGING_PLUS_2D_VIEW_PRIORITY)
        NAME(VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY)
        NAME(VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY)
        NAME(SONAR_SIDEVIEW)
        NAME(SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY)
        NAME(CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY)
        NAME(NADRELIMAGING_VIEW_PRIORITY)
        NAME(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY)
        NAME(INFO_SONAR_VIEW_LAYER)
        NAME(INFO_SONAR_ZOOM_VIEW_LAYER)
        NAME(INFO_ZAVN_DIGIT_LAYER)
        NAME(INFO_DUAL_BEAM_VIEW_LAYER)
        NAME(INFO_FLASHER_SONAR_LAYER)
        NAME(INFO_FLASHER_SONAR_ZOOM_LAYER)
        NAME(INFO_SONAR_SIDE_VIEW_LAYER)
        NAME(INFO_SONAR_SIDE_PLUS_SIDE_VIEW_LAYER)
        NAME(INFO_NADRELIMAGING_VIEW_LAYER)
        NAME(INFO_NADRELIMAGING_VIEW_2D_LAYER)
        default:
            return "LAYER_" + std::to_string(layer);
    }
#undef NAME
}

std::string paneName(S32 split) {
    switch (split) {
        case SPLIT_FULL_WINDOW:
            return "full";
        case SPLIT_LEFT_WINDOW:
            return "left";
        case SPLIT_RIGHT_WINDOW:
            return "right";
        default:
            return "pane" + std::to_string(split);
    }
}

RegistrationCapture::RegistrationCapture() {
    vInitRuntime();
    H_DATABASE_vInit();
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), kMailbox, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("TVUE"), kMailbox, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    // apply() drops items whose tab is not registered, so tabs that the code under test uses
    // without registering them must be present from the start.
    m_tabs.insert(Setup);
    m_tabs.insert(Sonar_Alarms);
}

size_t RegistrationCapture::run(const std::function<void()>& fn) {
    // State and counter carry over between runs, so the result is the growth during this call. The
    // end mark bypasses apply() and is not counted.
    const size_t before = m_mails;
    TaskRunner collector(kTestTasks[0], [this] {
        for (;;) {
            MsgHeader* m = L_MBOX_ReceiveWait(kMailbox);
            if (!m) abort();
            // Read before the mail is freed, because m must not be touched after
            // H_MEMORY_vDumpMail().
            const bool bEnd = reinterpret_cast<GENERIC_MESSAGE*>(m)->Cmd == CMD_ID_INVALID_ID;
            if (!bEnd) apply(m);
            H_MEMORY_vDumpMail(m);
            if (bEnd) return;
        }
    });
    vRunAsTask(kTestTasks[1], [&] {
        fn();
        U_MAIL_bPost(kMailbox, U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_INVALID_ID), MSG_PRIORITY_NORMAL);
    });
    // The collector task writes m_mails, so reading it before the join would be a race.
    collector.Join();
    return m_mails - before;
}

void RegistrationCapture::apply(const void* msg) {
    m_mails++;
    switch (static_cast<const GENERIC_MESSAGE*>(msg)->Cmd) {
        case CMD_ID_REGISTER_MENU_TAB:
            m_tabs.insert(static_cast<const MSG_ADD_MENU_TAB*>(msg)->pTabName);
            break;
        case CMD_ID_UNREGISTER_MENU_TAB:
            // Only the tab goes. Its items stay in m_tabItems and show again once the tab is
            // registered anew.
            m_tabs.erase(static_cast<const MSG_REMOVE_TAB*>(msg)->pTabName);
            break;
        case CMD_ID_REGISTER_MENU_ITEM: {
            const auto* m = static_cast<const MSG_ADD_MENU_ITEM*>(msg);
            const MENU_DESCRIPTOR& d = m->descriptor;
            const std::string tail = text(d.pMenuName) + " " + key(itemKey(d));
            if (m->pTabName) {
                // An item for an absent tab is lost. Otherwise the label pointer is the key, so
                // registering the label again replaces its line, even with another setting id.
                if (m_tabs.count(m->pTabName))
                    m_tabItems[m->pTabName][d.pMenuName] = "main " + text(m->pTabName) + " " + tail;
            } else if (m->pSubMenuName) {
                // The identity leaves out the setting id, so a removal mail, which is matched by
                // label, can find the entry.
                m_others["sub " + text(m->pSubMenuName) + " " + text(d.pMenuName)] =
                    "sub " + text(m->pSubMenuName) + " " + tail;
            } else {
                const std::string where = pane(m->view, m->splitType);
                m_others["hot " + where + " " + text(d.pMenuName)] = "hot " + where + " " + tail;
            }
            break;
        }
        case CMD_ID_UNREGISTER_MENU_ITEM: {
            const auto* m = static_cast<const MSG_REMOVE_MENU*>(msg);
            if (m->pTabName) {
                if (m_tabs.count(m->pTabName)) m_tabItems[m->pTabName].erase(m->pMenuName);
            } else if (m->pSubMenuName) {
                m_others.erase("sub " + text(m->pSubMenuName) + " " + text(m->pMenuName));
            } else {
                const std::string name = text(m->pMenuName);
                m_others.erase("hot " + pane(m->view, m->splitType) + " " + name);
                // A full-window removal reaches every pane of the view: the keys of the view's
                // panes stand together in the sorted map.
                if (m->splitType == SPLIT_FULL_WINDOW) {
                    // The slash ends the view name; without it SONAR_SIDEVIEW would also catch
                    // SONAR_SIDEVIEW_AND_DOWN.
                    const std::string viewPrefix = "hot " + layerName(m->view) + "/";
                    for (auto it = m_others.lower_bound(viewPrefix);
                         it != m_others.end() && it->first.rfind(viewPrefix, 0) == 0;) {
                        const std::string& k = it->first;
                        // The name includes its quotes, so removing "Gain" leaves "Auto Gain"
                        // alone.
                        const bool bMatch = k.size() > name.size() &&
                                            k.compare(k.size() - name.size(), std::string::npos, name) == 0;
                        // erase() returns the following entry, which keeps the walk valid. k
                        // refers into the erased entry and is dead from here on.
                        it = bMatch ? m_others.erase(it) : std::next(it);
                    }
                }
            }
            break;
        }
        case CMD_ID_REGISTER_HOT_MENU: {
            const auto* m = static_cast<const MSG_ADD_HOT_MENU*>(msg);
            const std::string where = pane(m->view, m->type);
            m_others["hotmenu " + where] = "hotmenu " + where;
            break;
        }
        case CMD_ID_REGISTER_LAYER: {
            const auto* m = static_cast<const MSG_REGISTER_LAYER*>(msg);
            const std::string id = "layer " + pane(m->layer, m->eLocation);
            // Both kinds of line share one identity, so a new registration replaces either kind
            // and a removal need not know where_used.
            if (m->where_used == USED_BY_NONE)
                m_others[id] = "layer " + pane(m->layer, m->eLocation) + " " + key(m->fcidDisplayFlag);
            else
                m_others[id] = "overlay " + layerName(m->layer) + " over " + layerName(m->where_used);
            break;
        }
        case CMD_ID_UNREGISTER_LAYER: {
            const auto* m = static_cast<const MSG_UNREGISTER_LAYER*>(msg);
            m_others.erase("layer " + pane(m->layer, m->eLocation));
            break;
        }
        default:
            break;
    }
}

std::vector<std::string> RegistrationCapture::lines() const {
    std::set<std::string> out;
    // Walking the registered tabs, not m_tabItems, hides the items of a removed tab. Tabs are
    // ordered by pointer, so the set of strings is what makes the result depend on the text alone.
    for (MENU_TEXT tab : m_tabs) {
        out.insert("tab " + text(tab));
        auto it = m_tabItems.find(tab);
        if (it == m_tabItems.end()) continue;
        for (const auto& item : it->second) out.insert(item.second);
    }
    for (const auto& o : m_others) out.insert(o.second);
    return std::vector<std::string>(out.begin(), out.end());
}

}  // namespace tessix_test
