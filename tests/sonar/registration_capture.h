#pragma once
// Runs sonar code with the menu and view mailboxes pointed at one mailbox of the test, and keeps
// what the registration mails leave behind, with the menu and view tasks' rules for replacing and
// removing. The state reads as sorted text lines (see data/transducer_menus.txt).

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "menu/u_menu.h"
#include "view/u_view.h"

namespace tessix_test {

class RegistrationCapture {
public:
    // Initialises the runtime and the settings database and registers the tabs of other tasks.
    RegistrationCapture();
    // Runs fn as a task while collecting its mails; returns the number of mails it sent.
    size_t run(const std::function<void()>& fn);
    std::vector<std::string> lines() const;

private:
    void apply(const void* msg);

    std::set<MENU_TEXT> m_tabs;
    std::map<MENU_TEXT, std::map<MENU_TEXT, std::string>> m_tabItems;  // kept while the tab is away
    std::map<std::string, std::string> m_others;                       // identity -> line
    size_t m_mails = 0;
};

std::string layerName(S32 layer);
std::string paneName(S32 pane);

}  // namespace tessix_test
