# Writes a C++ source holding each page script as a raw string literal, keyed by file name.
# Called as: cmake -DOUTPUT=file.cpp -DSCRIPTS="a.js|b.js" -P embed_scripts.cmake
string(REPLACE "|" ";" SCRIPTS "${SCRIPTS}")
set(delimiter "page_script")
set(entries "")
foreach(script IN LISTS SCRIPTS)
    file(READ "${script}" text)
    string(FIND "${text}" ")${delimiter}\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "${script} contains the literal's closing delimiter")
    endif()
    get_filename_component(name "${script}" NAME)
    string(APPEND entries "    {\"${name}\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp"
"// Generated from host/scripts/*.js at build time.
#include \"host/scripts/embedded_scripts.hpp\"

#include <algorithm>
#include <array>
#include <utility>

namespace kelto::host::scripts {
namespace {

constexpr std::pair<std::string_view, std::string_view> kScripts[] = {
${entries}};

}  // namespace

std::optional<std::string_view> embedded_script(std::string_view file_name) {
    for (const auto& [name, text] : kScripts) {
        if (name == file_name) {
            return text;
        }
    }
    return std::nullopt;
}

}  // namespace kelto::host::scripts
")
# Unchanged output keeps its time stamp, so nothing rebuilds for nothing.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
