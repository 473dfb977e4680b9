// The tool's worker threads (one per search or removal). The entry point joins them once the message loop
// has ended and before the view holder goes, so no worker outlives the main window or the finder it uses.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

class WorkerThreads
{
public:
    WorkerThreads() = default;
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    ~WorkerThreads();

    // Runs the work on a new thread. Throws std::system_error when the thread cannot be started.
    void Start(std::function<void()> work);

    // Waits for every thread started so far.
    void JoinAll();

    // Threads started and not yet joined.
    size_t Count();

private:
    struct Worker
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    // Joins the threads that have already finished, so a long session does not pile them up.
    void JoinFinished();

    std::mutex m_lock;
    std::list<Worker> m_workers;
};
