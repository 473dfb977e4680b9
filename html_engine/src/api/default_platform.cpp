#include "html_engine/src/api/default_platform.h"

#include "html_engine/src/platform/fixed_metrics.h"

#include <mutex>

namespace html_engine {

namespace {

// The default platform's slot is never destroyed: the engine may be stopped from a destructor that runs
// at process exit, after the file-scope objects are gone.
struct PlatformSlot
{
    std::mutex lock;
    std::shared_ptr<Platform> platform;
};

PlatformSlot& Slot()
{
    static auto* slot = new PlatformSlot;
    return *slot;
}

}  // namespace

void SetDefaultPlatform(std::shared_ptr<Platform> platform)
{
    PlatformSlot& slot = Slot();
    std::shared_ptr<Platform> old;
    {
        std::lock_guard<std::mutex> lock(slot.lock);
        old = std::move(slot.platform);
        slot.platform = std::move(platform);
    }
}

std::shared_ptr<Platform> DefaultPlatform()
{
    PlatformSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.lock);
    if (!slot.platform)
        slot.platform = std::make_shared<FixedMetricsPlatform>();
    return slot.platform;
}

}  // namespace html_engine
