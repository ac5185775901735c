# Part of the install script: installs the product executable under its package name, which the
# package files generator wrote into the package settings, and strips it when the install asks
# for that (cmake --install --strip, cpack).
# In: KELTO_EXECUTABLE_FILE, KELTO_PACKAGE_SETTINGS, KELTO_INSTALL_BINDIR, KELTO_STRIP.
include("${KELTO_PACKAGE_SETTINGS}")
set(destination "${CMAKE_INSTALL_PREFIX}/${KELTO_INSTALL_BINDIR}")
file(INSTALL DESTINATION "${destination}" TYPE PROGRAM
    RENAME "${KELTO_PACKAGE_NAME}" FILES "${KELTO_EXECUTABLE_FILE}")
if(CMAKE_INSTALL_DO_STRIP AND KELTO_STRIP)
    # As Debian's own packaging strips: symbols, and the compiler's comment and note sections.
    execute_process(COMMAND "${KELTO_STRIP}" --remove-section=.comment --remove-section=.note
        --strip-unneeded "$ENV{DESTDIR}${destination}/${KELTO_PACKAGE_NAME}"
        COMMAND_ERROR_IS_FATAL ANY)
endif()
