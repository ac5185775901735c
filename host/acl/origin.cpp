#include "host/acl/origin.hpp"

#include "runtime/ascii.hpp"

#include <algorithm>
#include <utility>

namespace kelto::host::acl {

namespace {

runtime::Url parse_known_address(std::string_view text) {
    // Only ever called with the compiled-in address, which is a valid absolute URL.
    return runtime::Url::parse(text).value();
}

}  // namespace

OriginClassifier::OriginClassifier(runtime::Url local_address, runtime::Url base_address,
                                   std::vector<std::string> custom_schemes)
    : local_address_(std::move(local_address)),
      base_address_(std::move(base_address)),
      custom_schemes_(std::move(custom_schemes)) {
    const std::string& path = base_address_.path();
    base_directory_ = path.substr(0, path.rfind('/') + 1);
    // URL schemes compare without regard to case; parsed URLs carry them lower-cased.
    for (auto& scheme : custom_schemes_) {
        scheme = runtime::to_lower_ascii(scheme);
    }
}

OriginClassifier OriginClassifier::for_bundled_front_end(std::vector<std::string> custom_schemes) {
    runtime::Url local = parse_known_address(kLocalContentAddress);
    return OriginClassifier(local, local, std::move(custom_schemes));
}

Origin OriginClassifier::classify(const runtime::Url& caller) const {
    if (caller.scheme() == local_address_.scheme() && caller.host() == local_address_.host()) {
        return LocalOrigin{};
    }
    if (under_base_address(caller)) {
        return LocalOrigin{};
    }
    if (std::ranges::find(custom_schemes_, caller.scheme()) != custom_schemes_.end()) {
        return LocalOrigin{};
    }
    return RemoteOrigin{caller};
}

bool OriginClassifier::under_base_address(const runtime::Url& caller) const {
    // A relative reference from the base only exists within the same scheme and authority, and
    // it reaches down from the base's directory, never up out of it.
    return caller.scheme() == base_address_.scheme() && caller.host() == base_address_.host() &&
           caller.port() == base_address_.port() && caller.path().starts_with(base_directory_);
}

}  // namespace kelto::host::acl
