# The test host (tests only, never installed): the product with test options. The engine tests
# and the end-to-end benchmarks both run it, from this one definition, at the path a test build
# gives it.
set(KELTO_TEST_HOST_DIR ${CMAKE_CURRENT_LIST_DIR})
add_executable(kelto_test_host
    ${KELTO_TEST_HOST_DIR}/test_host_main.cpp
    ${KELTO_TEST_HOST_DIR}/directory_assets.cpp
    ${KELTO_TEST_HOST_DIR}/script_probe.cpp
    ${KELTO_TEST_HOST_DIR}/loop_probe.cpp
    ${KELTO_TEST_HOST_DIR}/drag_printer.cpp
    ${KELTO_TEST_HOST_DIR}/reopen_printer.cpp
    ${KELTO_TEST_HOST_DIR}/granted_printer.cpp
    ${KELTO_TEST_HOST_DIR}/echo_command.cpp
    ${KELTO_TEST_HOST_DIR}/stream_command.cpp
    ${KELTO_TEST_HOST_DIR}/test_host_commands.cpp
    ${KELTO_TEST_HOST_DIR}/console_messages.cpp
    ${KELTO_TEST_HOST_DIR}/address_as_uri.cpp
)
target_link_libraries(kelto_test_host PRIVATE kelto_desktop_lib PkgConfig::WEBKITGTK kelto_warnings)
# GLib's own macros use old-style casts.
set_source_files_properties(${KELTO_TEST_HOST_DIR}/console_messages.cpp PROPERTIES
    COMPILE_OPTIONS -Wno-old-style-cast)
set_target_properties(kelto_test_host PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/e2e)
