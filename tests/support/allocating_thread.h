// Test helper: a thread that allocates and frees small heap blocks until it goes. Beside it, a heap
// block written after it was freed soon breaks an allocation (Wine's heap then writes to address 0):
// tests of threads that end run it to make such a write fail them at once.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace TestSupport {

class AllocatingThread
{
public:
    AllocatingThread()
        : m_thread([this] {
              // Bursts of blocks of every small size, all freed again: each burst takes the blocks freed
              // most recently and then the older ones from the heap's free lists, and so soon reaches a
              // block that was written after it was freed.
              std::vector<std::unique_ptr<char[]>> blocks(4096);
              while (!m_stop)
              {
                  for (size_t i = 0; i < blocks.size(); ++i)
                  {
                      const size_t size = 8 + i % 57;
                      blocks[i].reset(new char[size]);
                      blocks[i][0] = char(size);
                  }
                  for (std::unique_ptr<char[]>& block : blocks)
                      block.reset();
                  ++m_bursts;
              }
          })
    {
    }
    ~AllocatingThread()
    {
        m_stop = true;
        m_thread.join();
    }
    AllocatingThread(const AllocatingThread&) = delete;
    AllocatingThread& operator=(const AllocatingThread&) = delete;

    // Bursts allocated and freed so far.
    unsigned long Bursts() const { return m_bursts; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<unsigned long> m_bursts{0};
    std::thread m_thread;
};

}  // namespace TestSupport
