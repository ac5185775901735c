/*
 * Gathers the record that the text writers share, so that names, version and addresses agree
 * across the installed files. Some values come from the configuration and package information,
 * others are fixed here or put together from the product name and service host.
 */
#include "tools/package/package_facts.hpp"

#include <stdexcept>

#include "tools/packaging_icons.hpp"

namespace kelto::tools {

PackageFacts make_package_facts(const host::Config& config, const host::PackageInfo& package,
                                const std::string& service_host) {
    // Must come first: the code below dereferences both optionals and takes the front window
    // without checking again.
    if (config.windows.empty() || !config.identity.product_name || !config.identity.version) {
        throw std::invalid_argument(
            "the configuration needs a product name, a version and a window");
    }
    PackageFacts facts;
    facts.identifier = config.identity.identifier;
    facts.product_name = *config.identity.product_name;
    facts.version = *config.identity.version;
    facts.package_name = package.package_name;
    // service_host has to be a bare host name, as a scheme and a slash are put around it here and
    // it ends the maintainer's address below.
    facts.homepage = "https://" + service_host + "/";
    // Only the first window counts; later ones do not reach the package texts.
    facts.app_url = config.windows.front().url;

    facts.summary = "Use the " + facts.product_name + " service in its own window";
    // No address in it: the homepage carries that, and metainfo readers want no bare URLs.
    facts.long_description = facts.product_name + " shows the " + facts.product_name +
                             " web service in one native window, with the standard application "
                             "menu and editing shortcuts. The service's cookies and storage are "
                             "kept between runs.";
    facts.categories = "Network;";
    facts.keywords = facts.product_name + ";";
    facts.debian_section = "web";
    facts.debian_priority = "optional";
    facts.maintainer = facts.product_name + " <desktop@" + service_host + ">";
    facts.metadata_license = "FSFAP";
    facts.project_license = "LicenseRef-proprietary";
    facts.content_rating = "oars-1.1";
    facts.icon_sizes = packaging_icon_sizes();
    return facts;
}

}  // namespace kelto::tools
