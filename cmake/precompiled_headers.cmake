# The library headers that every unit test parses again (GoogleTest, Boost.JSON, the standard
# library), compiled once. Only library headers go in: a project header here would rebuild every
# test on each edit, and hide an include a file forgot. KELTO_PRECOMPILED_HEADERS=OFF gives the
# plain build, which shows such a file.
# GCC 12 does not treat the standard library's code inlined from a precompiled header as a system
# header's: at -O2 it reports -Warray-bounds inside std::string's move (a string joined with +, or
# moved inside a std::variant) where the plain build rightly keeps quiet. The host library, whose
# files do that often, has no precompiled header therefore, and a test that meets it is compiled
# without one (SKIP_PRECOMPILE_HEADERS in tests/unit).
option(KELTO_PRECOMPILED_HEADERS "Precompile the heavy library headers of the unit tests" ON)

set(KELTO_PCH_STANDARD_HEADERS
    <algorithm> <expected> <functional> <map> <memory> <mutex> <optional> <string>
    <string_view> <variant> <vector>)
set(KELTO_PCH_JSON_HEADERS
    <boost/json/parse.hpp> <boost/json/serialize.hpp> <boost/json/value.hpp>)

function(kelto_precompile_headers target)
    if(KELTO_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()
