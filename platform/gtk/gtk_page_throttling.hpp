#pragma once
// How much the engine slows a page while its window is minimised or hidden.
#include <webkit2/webkit2.h>

#include "platform/throttling_policy.hpp"

namespace kelto::platform::gtk {

// disabled: the page's timers keep their pace while it cannot be seen. throttle: they run about
// once a second, as the engine does by default. suspend: the same, the closest the engine offers;
// it cannot suspend a page.
void apply_page_throttling(WebKitSettings* settings, ThrottlingPolicy policy);

}  // namespace kelto::platform::gtk
