# Bakes every folder of assets/art (but the shared kit) into build/assets/atlases/HD and SD, as part of the default
# build. Each folder is one command, so Ninja bakes atlases side by side, and only those whose files changed or the
# files they draw from: bake lists those (kit drawings, another atlas's pictures) in a dependency file.

set(HD_ART_DIR ${PROJECT_SOURCE_DIR}/assets/art)
set(HD_ATLAS_DIR ${PROJECT_BINARY_DIR}/assets/atlases)

file(GLOB HD_ART_FOLDERS LIST_DIRECTORIES true CONFIGURE_DEPENDS ${HD_ART_DIR}/*)

# A sanitized bake must not take the font library's caches for leaks.
set(HD_BAKE_COMMAND $<TARGET_FILE:bake>)
if(HD_SANITIZE)
    set(HD_BAKE_COMMAND ${CMAKE_COMMAND} -E env LSAN_OPTIONS=suppressions=${HD_BAKE_LEAK_SUPPRESSIONS}:print_suppressions=0
        $<TARGET_FILE:bake>)
endif()

# The fonts named by the roots of a folder's SVG files; their descriptors are outputs too. Those files and atlas.json
# decide what is written, so editing them configures again.
function(hd_atlas_outputs folder name result)
    set(hd_only FALSE)
    if(EXISTS ${folder}/atlas.json)
        set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${folder}/atlas.json)
        file(READ ${folder}/atlas.json settings)
        string(JSON hd_only ERROR_VARIABLE json_error GET "${settings}" hdOnly)
        if(json_error)
            set(hd_only FALSE)
        endif()
    endif()
    set(descriptors ${name})
    file(GLOB_RECURSE svgs CONFIGURE_DEPENDS ${folder}/*.svg)
    foreach(svg ${svgs})
        file(READ ${svg} head LIMIT 4096)
        if(head MATCHES "<svg[^>]*data-font=\"([^\"]+)\"")
            list(APPEND descriptors ${CMAKE_MATCH_1})
            set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${svg})
        endif()
    endforeach()
    set(resolutions HD)
    if(NOT hd_only)
        list(APPEND resolutions SD)
    endif()
    set(outputs)
    foreach(resolution ${resolutions})
        list(APPEND outputs ${HD_ATLAS_DIR}/${resolution}/${name}.atf)
        foreach(descriptor ${descriptors})
            list(APPEND outputs ${HD_ATLAS_DIR}/${resolution}/${descriptor}.xml)
        endforeach()
    endforeach()
    set(${result} ${outputs} PARENT_SCOPE)
endfunction()

set(HD_ATLAS_OUTPUTS)
foreach(folder ${HD_ART_FOLDERS})
    get_filename_component(name ${folder} NAME)
    if(NOT IS_DIRECTORY ${folder} OR name STREQUAL "kit")
        continue()
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*)
    hd_atlas_outputs(${folder} ${name} outputs)
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND ${HD_BAKE_COMMAND} --atlas ${folder} ${HD_ATLAS_DIR} ${HD_ATLAS_DIR}/deps/${name}.d
        DEPENDS bake ${sources}
        DEPFILE ${HD_ATLAS_DIR}/deps/${name}.d
        COMMENT "Baking atlas ${name}"
        VERBATIM)
    list(APPEND HD_ATLAS_OUTPUTS ${outputs})
endforeach()

add_custom_target(atlases ALL DEPENDS ${HD_ATLAS_OUTPUTS})
