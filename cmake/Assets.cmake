# The app's install folder for a build: build/assets holds the baked atlases, the window's icon, and links to the
# source folders that the game reads as they are (layouts, data, sound, and the art that layouts borrow from).

set(HD_INSTALL_DIR ${PROJECT_BINARY_DIR}/assets)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(HD_ASSET_LINKS)
foreach(folder layouts data sound art)
    set(link ${HD_INSTALL_DIR}/${folder})
    add_custom_command(
        OUTPUT ${link}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_SOURCE_DIR}/assets/${folder}
        COMMAND ${CMAKE_COMMAND} -E create_symlink ${PROJECT_SOURCE_DIR}/assets/${folder} ${link}
        COMMENT "Linking assets/${folder}")
    list(APPEND HD_ASSET_LINKS ${link})
endforeach()

# The icon borrows its tomato from the kit, so the game's own drawing code draws it, as it draws the atlases.
file(GLOB HD_KIT_ART CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/art/kit/*.svg)
add_custom_command(
    OUTPUT ${HD_INSTALL_DIR}/icon.png
    COMMAND $<TARGET_FILE:bake> --icon ${PROJECT_SOURCE_DIR}/assets/art/icon.svg ${HD_INSTALL_DIR}/icon.png 256
    DEPENDS bake ${PROJECT_SOURCE_DIR}/assets/art/icon.svg ${HD_KIT_ART}
    COMMENT "Drawing the window's icon")

add_custom_target(hd_assets ALL DEPENDS ${HD_ASSET_LINKS} ${HD_INSTALL_DIR}/icon.png atlases)
