# Warnings are errors in our own code only; third-party headers are included as system headers.
add_library(kelto_warnings INTERFACE)
target_compile_options(kelto_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough -Werror)
