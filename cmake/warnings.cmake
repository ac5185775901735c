# Warnings for our own code only; third-party headers are included as system headers. They are
# errors where that helps us (the presets and CI turn KELTO_WARNINGS_AS_ERRORS on); a packager's
# plain build of any build type gets the warnings without failing on a new compiler's opinion.
option(KELTO_WARNINGS_AS_ERRORS "Treat warnings in our own code as errors" OFF)
add_library(kelto_warnings INTERFACE)
target_compile_options(kelto_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
    $<$<BOOL:${KELTO_WARNINGS_AS_ERRORS}>:-Werror>)
# GCC 12 at -O3 (the Release build type) reports overlapping copies inside libstdc++'s string
# concatenation that cannot happen (GCC bugs 105329 and 105651, fixed in 13); it would flag every
# "literal" + string. Only there is the warning turned off.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(kelto_warnings INTERFACE $<$<CONFIG:Release>:-Wno-restrict>)
endif()
