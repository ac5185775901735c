#pragma once
// Where a call comes from: a local page (served by the host itself) or a remote one.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/url.hpp"

namespace kelto::host::acl {

struct LocalOrigin {
    bool operator==(const LocalOrigin&) const = default;
};
struct RemoteOrigin {
    runtime::Url url;
    bool operator==(const RemoteOrigin&) const = default;
};
using Origin = std::variant<LocalOrigin, RemoteOrigin>;

// The address the local content scheme serves pages from.
inline constexpr std::string_view kLocalContentAddress = "shell://localhost";

class OriginClassifier {
  public:
    // `custom_schemes` are the schemes the application or a command family registered for web
    // views; the host's own local-content and bridge schemes are not among them.
    OriginClassifier(runtime::Url local_address, runtime::Url base_address,
                     std::vector<std::string> custom_schemes);

    // Local content at `shell://localhost`, which is also the base address because the front end
    // is a bundled directory rather than a URL.
    static OriginClassifier for_bundled_front_end(std::vector<std::string> custom_schemes);

    Origin classify(const runtime::Url& caller) const;

  private:
    bool under_base_address(const runtime::Url& caller) const;

    runtime::Url local_address_;
    runtime::Url base_address_;
    // The base path up to and including its last "/": callers below it are under the base.
    std::string base_directory_;
    std::vector<std::string> custom_schemes_;
};

}  // namespace kelto::host::acl
