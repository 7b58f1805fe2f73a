#pragma once
// One task of the unit for a whole fuzz run, running each input's work in turn: a task started
// afresh for every input would leave a thread and a stack behind each time, and the work needs a
// task of its own (its recovery point, the locks it owns).

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "fixtures/test_runtime.h"

namespace tessix_fuzz {

class TaskWorker {
public:
    // The task lent to the target (TESSIX_LEND_UNIT_TASK) and started at once; it never ends.
    explicit TaskWorker(TASK task) : m_task(new tessix_test::TaskRunner(task, [this] { serve(); })) {
        m_task->Abandon();
    }
    TaskWorker(const TaskWorker&) = delete;
    TaskWorker& operator=(const TaskWorker&) = delete;

    // Runs job on the task and returns once it has run.
    void Run(std::function<void()> job) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_job = std::move(job);
        m_done = false;
        m_cv.notify_all();
        m_cv.wait(lock, [this] { return m_done; });
    }

private:
    void serve() {
        for (;;) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cv.wait(lock, [this] { return !m_done; });
            m_job();
            m_done = true;
            m_cv.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::function<void()> m_job;
    bool m_done = true;
    // Last: the task starts serving once the rest is made.
    std::unique_ptr<tessix_test::TaskRunner> m_task;
};

}  // namespace tessix_fuzz
