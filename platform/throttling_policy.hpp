#pragma once
// How a web view's page may be slowed while it cannot be seen.

namespace kelto::platform {

enum class ThrottlingPolicy { disabled, suspend, throttle };

}  // namespace kelto::platform
