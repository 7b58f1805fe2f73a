// The chirp menus as the ping and the history task both register and tear them down at once: what
// the menu task ends up holding must be what the sonar module believes it registered.

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "menu/menu_fixture.h"
#include "runtime/l_mutex.h"
#include "sonar/s_transducer.h"
#include "sonar/s_transducer_menus.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_system.h"

namespace {

// Two threads in place of the ping and the history task, each running its calls of a round when the
// round is released, so that the calls of the two overlap; the test looks at the menus between
// rounds. Plain threads, not test tasks: they wait for their rounds outside the runtime, where the
// test clock would take a task for busy.
class ChirpCallers {
public:
    explicit ChirpCallers(std::function<void(int task, int round)> fn) : m_fn(std::move(fn)) {
        for (int t = 0; t < 2; t++) m_threads[t] = std::thread([this, t] { loop(t); });
    }
    ~ChirpCallers() {
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_round = -1;
        }
        m_cv.notify_all();
        for (std::thread& t : m_threads) t.join();
    }
    // Runs one round on both tasks and returns once both calls have returned.
    void round(int n) {
        std::unique_lock<std::mutex> g(m_lock);
        m_round = n;
        m_done = 0;
        m_cv.notify_all();
        m_cv.wait(g, [&] { return m_done == 2; });
    }

private:
    void loop(int task) {
        int last = 0;
        for (;;) {
            int n;
            {
                std::unique_lock<std::mutex> g(m_lock);
                m_cv.wait(g, [&] { return m_round != last; });
                if (m_round < 0) return;
                n = last = m_round;
            }
            m_fn(task, n);
            {
                std::lock_guard<std::mutex> g(m_lock);
                m_done++;
            }
            m_cv.notify_all();
        }
    }

    std::function<void(int, int)> m_fn;
    std::mutex m_lock;
    std::condition_variable m_cv;
    int m_round = 0, m_done = 0;
    std::thread m_threads[2];
};

class ChirpMenusTogether : public tessix_test::MenuTaskTest {
protected:
    void SetUp() override {
        MenuTaskTest::SetUp();
        put("SCHC", 1);  // a chirp transducer
        U_MENU_bRegisterTab(::Setup, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
        // The module's state lives on from test to test: it is put back as found.
        m_rejection = S_TRANSDUCER_u32InterferenceRejection();
        m_bSelector = S_TRANSDUCER_bChirpMenusRegistered();
        S_TRANSDUCER_vUpdateICEMenus(1, TRUE, 0);  // the configuration exists only without rejection
    }
    void TearDown() override {
        vMenuChirpConfig(FALSE);
        S_TRANSDUCER_vUpdateICEMenus(1, m_rejection == 0, m_rejection);
        vMenuChirpSelect(m_bSelector);
        sync();
        MenuTaskTest::TearDown();
    }

    static bool holds(const MENU_ITEM* p, MENU_TEXT title) {
        for (; p; p = p->pNextMenu)
            if (p->pMenuTitle == title) return true;
        return false;
    }
    // "CHIRP Configuration" in the Setup tab, as the menu task has it once its mail is read.
    static bool configurationShown() {
        sync();
        L_MUTEX_LockWait(RES_MENU);
        const MENU_MODEL m = T_MENU_sGetModel();
        bool found = false;
        for (U32 i = 0; i < NUM_TAB_PRIORITIES && !found; i++)
            if (m.pMainMenuTabs[i].pTabTitle == ::Setup)
                found = holds(m.pMainMenuTabs[i].pFirstItem, Sonar_CHIRP_Configuration);
        L_MUTEX_Unlock(RES_MENU);
        return found;
    }
    // The 2D chirp mode selector inside the configuration's sub menu.
    static bool selectorShown() {
        sync();
        L_MUTEX_LockWait(RES_MENU);
        const MENU_MODEL m = T_MENU_sGetModel();
        bool found = false;
        for (U32 i = 0; i < MENU_NUM_SUB_MENUS && !found; i++)
            if (m.pSubMenus[i].pSubMenuName == Sonar_CHIRP_Configuration)
                found = holds(m.pSubMenus[i].pFirstItem, Sonar_TwoD_CHIRP_Mode);
        L_MUTEX_Unlock(RES_MENU);
        return found;
    }

    static constexpr int kRounds = 1000;
    U32 m_rejection = 0;
    BOOLEAN m_bSelector = FALSE;
};

// Each task registers and tears down in turn, the other one doing the opposite at the same time.
bool chirpRegisters(int task, int round, int call) {
    return ((task + round + call) & 1) == 0;
}

TEST_F(ChirpMenusTogether, ConfigurationMenuIsThereExactlyWhenTheModuleSaysSo) {
    ChirpCallers tasks([](int task, int round) {
        for (int call = 0; call < 3; call++)
            vMenuChirpConfig(chirpRegisters(task, round, call) ? TRUE : FALSE);
    });
    for (int n = 1; n <= kRounds; n++) {
        tasks.round(n);
        // The module tells what it believes only by what it does next: a teardown when it believes
        // the menu there, a registration when it believes it gone, each changes what is shown.
        const bool shown = configurationShown();
        vMenuChirpConfig(shown ? FALSE : TRUE);
        ASSERT_NE(configurationShown(), shown)
            << "round " << n << ": the menu is " << (shown ? "there" : "gone")
            << " while the module believes " << (shown ? "it gone" : "it there");
    }
}

TEST_F(ChirpMenusTogether, ModeSelectorIsThereExactlyWhenTheModuleSaysSo) {
    ChirpCallers tasks([](int task, int round) {
        for (int call = 0; call < 3; call++)
            vMenuChirpSelect(chirpRegisters(task, round, call) ? TRUE : FALSE);
    });
    for (int n = 1; n <= kRounds; n++) {
        tasks.round(n);
        ASSERT_EQ(selectorShown(), S_TRANSDUCER_bChirpMenusRegistered() == TRUE) << "round " << n;
    }
}

}  // namespace
