#pragma once
// How a web view's page may be slowed while its window is minimised or hidden.

namespace kelto::platform {

enum class ThrottlingPolicy { disabled, suspend, throttle };

}  // namespace kelto::platform
