#include "platform/gtk/gtk_page_throttling.hpp"

#include <string_view>

namespace kelto::platform::gtk {

void apply_page_throttling(WebKitSettings* settings, ThrottlingPolicy policy) {
    // The engine's own switch; an engine without it leaves its timers as they are.
    const bool slowed = policy != ThrottlingPolicy::disabled;
    g_autoptr(WebKitFeatureList) features = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
        WebKitFeature* feature = webkit_feature_list_get(features, i);
        const std::string_view identifier = webkit_feature_get_identifier(feature);
        if (identifier == "HiddenPageDOMTimerThrottling") {
            webkit_settings_set_feature_enabled(settings, feature, slowed);
        }
    }
}

}  // namespace kelto::platform::gtk
