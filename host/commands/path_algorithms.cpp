/*
 * Treats Unix paths as plain text: a path is cut into typed components, and the operations rebuild
 * a text from these or pick out the last one. normalize_path and join_paths share collapse, which
 * leaves a relative path relative. resolve_paths appends with push_path first and then drops "."
 * and ".." itself, so that its answer is absolute. path_dirname, path_extname and path_basename
 * return an error text when the path has no such part.
 */
#include "host/commands/path_algorithms.hpp"

#include <vector>

namespace kelto::host::commands {
namespace {

enum class Kind { root, current, parent, normal };

struct Component {
    Kind kind;
    // A view into the path given to components(), so it is valid only while that string lives.
    std::string_view text;
};

// The components of a path: a leading root, a "." only at the start of a relative path (inner
// ones vanish), "..", and names. Empty pieces between repeated separators vanish.
std::vector<Component> components(std::string_view path) {
    std::vector<Component> result;
    std::size_t start = 0;
    if (path.starts_with('/')) {
        result.push_back({Kind::root, "/"});
        start = 1;
    }
    // The "<=" lets start reach the size: after "a/" the last piece is empty and dropped, and end
    // + 1 then passes the size and ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view piece = path.substr(start, end - start);
        if (piece == ".") {
            // "./a" keeps its leading ".", while "/./a" and "a/./b" already have a component by
            // then and lose theirs.
            if (result.empty()) {
                result.push_back({Kind::current, piece});
            }
        } else if (piece == "..") {
            result.push_back({Kind::parent, piece});
        } else if (!piece.empty()) {
            result.push_back({Kind::normal, piece});
        }
        start = end + 1;
    }
    return result;
}

bool ends_with_separator(std::string_view text) {
    return text.ends_with('/') || text.ends_with('\\');
}

// Checking the end first keeps the root from doubling: "/" plus "a" gives "/a", while "a" plus "b"
// gives "a/b".
void append_component(std::string& text, std::string_view component) {
    if (!text.empty() && !ends_with_separator(text)) {
        text += '/';
    }
    text += component;
}

// Drops ".", lets ".." remove the last kept name (nothing at the start) and rebuilds the text.
std::string collapse(std::string_view path) {
    bool rooted = false;
    std::vector<std::string_view> kept;
    for (const auto& component : components(path)) {
        switch (component.kind) {
            case Kind::root:
                rooted = true;
                break;
            case Kind::current:
                break;
            case Kind::parent:
                // A surplus ".." is lost in relative paths too: "../a" collapses to "a", just as
                // "/../a" collapses to "/a".
                if (!kept.empty()) {
                    kept.pop_back();
                }
                break;
            case Kind::normal:
                kept.push_back(component.text);
                break;
        }
    }
    std::string text = rooted ? "/" : "";
    for (auto name : kept) {
        append_component(text, name);
    }
    return text;
}

// The last component when it is a name ("..", "." and the root are not).
std::optional<std::string_view> file_name(std::string_view path) {
    const auto parts = components(path);
    if (parts.empty() || parts.back().kind != Kind::normal) {
        return std::nullopt;
    }
    return parts.back().text;
}

}  // namespace

// Collapsing loses a trailing separator, so it is put back at the end: "a/./b/../c/" becomes "a/c"
// and then "a/c/".
std::string normalize_path(std::string_view path) {
    std::string text = collapse(path);
    if (text.empty()) {
        // These two collapse to nothing but are answered as they came; "a/.." gives an empty text.
        if (path == ".." || path == ".") {
            return std::string(path);
        }
        // A relative path that collapses to nothing stays relative: a trailing separator must
        // not turn it into the root.
        return text;
    }
    // The root alone already ends with its separator.
    if (ends_with_separator(path) && !text.ends_with('/')) {
        text += '/';
    }
    return text;
}

// Glues the elements together and collapses once, so an absolute element does not replace what
// came before, unlike in resolve_paths: "a" and "/b" give "a/b".
std::string join_paths(std::span<const std::string> paths) {
    std::string joined;
    for (const auto& path : paths) {
        // An empty element adds nothing; given a separator of its own it would become the root.
        if (path.empty()) {
            continue;
        }
        joined += path;
        if (!ends_with_separator(path)) {
            joined += '/';
        }
    }
    std::string text = collapse(joined);
    // Nothing is left when there are no elements, when all are empty, or when ".." removed each
    // name, as with "a" and "..".
    return text.empty() ? "." : text;
}

// From "/w", the elements "a" and "../b" combine to "/w/a/../b" and resolve to "/w/b"; "/x" and
// "y" give "/x/y".
std::string resolve_paths(std::string_view current_dir, std::span<const std::string> paths) {
    std::string combined(current_dir);
    for (const auto& path : paths) {
        combined = push_path(combined, path);
    }
    std::vector<std::string_view> kept;
    for (const auto& component : components(combined)) {
        if (component.kind == Kind::parent) {
            if (!kept.empty()) {
                kept.pop_back();
            }
        } else if (component.kind == Kind::normal) {
            kept.push_back(component.text);
        }
    }
    // Each name brings its own leading "/", so the root component needs no branch above and the
    // result is absolute even for an empty current_dir.
    std::string text;
    for (auto name : kept) {
        text += '/';
        text += name;
    }
    return text.empty() ? "/" : text;
}

// "/a/b" gives "/a", "/a" gives "/" and "a" gives an empty text; an empty path and the root alone
// are errors. A ".." is not resolved: "a/../b" gives "a/..".
std::expected<std::string, std::string> path_dirname(std::string_view path) {
    auto parts = components(path);
    if (parts.empty() || parts.back().kind == Kind::root) {
        return std::unexpected(std::string(kNoParentMessage));
    }
    parts.pop_back();
    std::string text;
    for (const auto& component : parts) {
        if (component.kind != Kind::root && !text.empty() && !text.ends_with('/')) {
            text += '/';
        }
        text += component.text;
    }
    return text;
}

std::expected<std::string, std::string> path_extname(std::string_view path) {
    const auto name = file_name(path);
    if (!name) {
        return std::unexpected(std::string(kNoExtensionMessage));
    }
    // The last dot decides, so "a.tar.gz" gives "gz". A name whose only dot comes first, such as
    // ".profile", has no extension, while "a." has an empty one.
    const auto dot = name->rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return std::unexpected(std::string(kNoExtensionMessage));
    }
    return std::string(name->substr(dot + 1));
}

std::expected<std::string, std::string> path_basename(std::string_view path,
                                                      const std::optional<std::string>& ext) {
    auto name = file_name(path);
    if (!name) {
        return std::unexpected(std::string(kNoBasenameMessage));
    }
    // The suffix is compared literally, dot included: "b.txt" gives "b" for ".txt" but "b." for
    // "txt". One that does not match is ignored.
    if (ext && name->ends_with(*ext)) {
        name->remove_suffix(ext->size());
    }
    return std::string(*name);
}

bool path_is_absolute(std::string_view path) {
    return path.starts_with('/');
}

std::string push_path(std::string_view base, std::string_view path) {
    if (path_is_absolute(path)) {
        return std::string(path);
    }
    std::string text(base);
    // An empty base gets no separator, which would make the result absolute. An empty path still
    // adds one: "a" becomes "a/".
    if (!text.empty() && !text.ends_with('/')) {
        text += '/';
    }
    text += path;
    return text;
}

std::string push_path_contained(std::string_view base, std::string_view path) {
    std::string text(base);
    // No component passed on below begins with "/", so push_path appends and does not replace the
    // base: "/b" with "/etc/../x" gives "/b/_root_/etc/_up_/x".
    for (const auto& component : components(path)) {
        switch (component.kind) {
            case Kind::root:
                text = push_path(text, "_root_");
                break;
            case Kind::current:
                break;
            case Kind::parent:
                text = push_path(text, "_up_");
                break;
            case Kind::normal:
                text = push_path(text, component.text);
                break;
        }
    }
    return text;
}

}  // namespace kelto::host::commands
