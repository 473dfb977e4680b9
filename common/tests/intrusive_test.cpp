/*
 * Tests DerivedIntrusive: an object whose count starts at zero is destroyed exactly at the Release
 * that brings the count back to zero, and AddRef/Release pairs on several threads never free it
 * early.
 */
#include "common/derived_intrusive.h"
#include "common/intrusive.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Counts its own destructions.
class Probe : public Common::IIntrusive
{
public:
    explicit Probe(int& destroyed) : m_destroyed(destroyed) {}

protected:
    ~Probe() { ++m_destroyed; }

private:
    int& m_destroyed;
};

}  // namespace

TEST(DerivedIntrusive, DestroysItselfOnceWhenTheLastReferenceGoes)
{
    int destroyed = 0;
    Common::IIntrusive* object = new Common::DerivedIntrusive<Probe>(destroyed);
    object->AddRef();
    object->AddRef();
    object->Release();
    EXPECT_EQ(0, destroyed);
    // The count went 0, 1, 2 with the AddRefs, then 1 after the first Release; this one reaches 0
    // and deletes.
    object->Release();
    EXPECT_EQ(1, destroyed);
}

TEST(DerivedIntrusive, CountsAtomicallyAcrossThreads)
{
    int destroyed = 0;
    Common::IIntrusive* object = new Common::DerivedIntrusive<Probe>(destroyed);
    object->AddRef();  // held by the test until the end

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        // Each pair moves the count from 1 to 2 and back, so it must never reach 0 while the
        // test's reference stands.
        threads.emplace_back([object] {
            for (int i = 0; i < 100000; ++i)
            {
                object->AddRef();
                object->Release();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(0, destroyed);
    object->Release();
    EXPECT_EQ(1, destroyed);
}
