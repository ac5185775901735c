# The bridge's and the menu commands' fuzz targets' saved inputs, replayed as ordinary tests in
# every test build (the asan preset included): the seed corpus, and in crashes/ every input that
# ever failed. Each replay links what its fuzz target links, so a source that library lacks fails
# this build too.
set(KELTO_REPLAYED_TARGETS bridge_scheme_request bridge_post_message json_quick_check menu_payloads)
set(KELTO_REPLAYED_LIBRARIES kelto_bridge_parsers kelto_bridge_parsers kelto_bridge_parsers
    kelto_menu_payloads)
foreach(name library IN ZIP_LISTS KELTO_REPLAYED_TARGETS KELTO_REPLAYED_LIBRARIES)
    add_executable(replay_${name}
        ${CMAKE_CURRENT_LIST_DIR}/fuzz_${name}.cpp ${CMAKE_CURRENT_LIST_DIR}/replay_corpus_main.cpp)
    target_link_libraries(replay_${name} PRIVATE ${library} kelto_warnings)
    set(folders ${CMAKE_CURRENT_LIST_DIR}/corpus/${name})
    if(IS_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/crashes/${name})
        list(APPEND folders ${CMAKE_CURRENT_LIST_DIR}/crashes/${name})
    endif()
    add_test(NAME fuzz_replay_${name} COMMAND replay_${name} ${folders})
    set_tests_properties(fuzz_replay_${name} PROPERTIES LABELS unit)
endforeach()
