/*
 * Keeps each started thread with a shared done flag that the thread sets once its work has
 * returned or thrown. Start first joins the threads already done, so the list holds only running
 * or unjoined ones. JoinAll and the destructor take the whole list under the lock and join outside
 * it, so Start can run meanwhile.
 */
#include "app/worker_threads.h"

WorkerThreads::~WorkerThreads()
{
    JoinAll();
}

void WorkerThreads::Start(std::function<void()> work)
{
    JoinFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([work, done]() {
        try
        {
            work();
        }
        catch (...)
        {
            // The work reports its own failures; nothing may end the process from here.
        }
        // Set after catch as well, so a thread whose work threw is still joined by JoinFinished.
        done->store(true);
    });
    // The thread exists before the lock is taken; if its constructor throws, nothing is added.
    std::lock_guard<std::mutex> lock(m_lock);
    m_workers.push_back(Worker{std::move(thread), done});
}

void WorkerThreads::JoinAll()
{
    std::list<Worker> workers;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        workers.swap(m_workers);
    }
    for (Worker& worker : workers)
    {
        if (worker.thread.joinable())
            worker.thread.join();
    }
}

size_t WorkerThreads::Count()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_workers.size();
}

void WorkerThreads::JoinFinished()
{
    std::list<Worker> finished;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto it = m_workers.begin(); it != m_workers.end();)
        {
            if (it->done->load())
            {
                // After splice, it points into finished, so the next element of m_workers must be
                // taken first.
                auto next = std::next(it);
                finished.splice(finished.end(), m_workers, it);
                it = next;
            }
            else
            {
                ++it;
            }
        }
    }
    for (Worker& worker : finished)
        worker.thread.join();
}
