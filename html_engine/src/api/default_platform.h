// The platform the pages of new loads use: the window half's GDI platform from engine start to stop,
// else the headless one (platform/fixed_metrics.h).
#pragma once

#include "html_engine/src/platform/platform.h"

#include <memory>

namespace html_engine {

// Null goes back to the headless platform.
void SetDefaultPlatform(std::shared_ptr<Platform> platform);
std::shared_ptr<Platform> DefaultPlatform();

}  // namespace html_engine
