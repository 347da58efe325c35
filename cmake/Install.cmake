# `cmake --install build --prefix DIR` lays out a game that runs from any folder:
#   DIR/lib/harrowdell/       the game, its web view and assets/ beside them, as the program looks for them
#   DIR/bin/harrowdell        a link to the game
#   DIR/share/applications/   the desktop entry
#   DIR/share/icons/hicolor/  the icon
# The game's saves and settings stay in the player's XDG folders, never under DIR.

set(HD_APP_DIR lib/harrowdell)

install(TARGETS harrowdell harrowdell-webview RUNTIME DESTINATION ${HD_APP_DIR})
install(DIRECTORY ${HD_INSTALL_DIR}/atlases DESTINATION ${HD_APP_DIR}/assets PATTERN deps EXCLUDE)
install(FILES ${HD_INSTALL_DIR}/icon.png DESTINATION ${HD_APP_DIR}/assets)
# The folders the game reads as they are; the music's sources stay behind.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/layouts ${PROJECT_SOURCE_DIR}/assets/data
                  ${PROJECT_SOURCE_DIR}/assets/sound ${PROJECT_SOURCE_DIR}/assets/art
        DESTINATION ${HD_APP_DIR}/assets
        PATTERN "*.py" EXCLUDE
        PATTERN "__pycache__" EXCLUDE)

install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    message(STATUS \"Linking: \${bin}/harrowdell\")
    file(CREATE_LINK ../${HD_APP_DIR}/harrowdell \"\${bin}/harrowdell\" SYMBOLIC)
")

install(CODE "set(HD_ENTRY_TEMPLATE ${PROJECT_SOURCE_DIR}/platform/desktop/install/harrowdell.desktop.in)")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake)
install(FILES ${HD_INSTALL_DIR}/icon.png DESTINATION share/icons/hicolor/256x256/apps RENAME harrowdell.png)
