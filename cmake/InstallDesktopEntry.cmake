# Run by `cmake --install`: writes the desktop entry with the installed game's full path, so that the entry works
# whether or not the prefix's bin folder is on the PATH. HD_ENTRY_TEMPLATE names the entry's template.

get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(program "${prefix}/bin/harrowdell")

# A desktop entry's command line: a path of plain characters stands as it is; any other is quoted, with the quote's
# own specials escaped, then every backslash doubled for the entry's string escapes. A percent sign is doubled.
if(program MATCHES "^[A-Za-z0-9/._+-]+$")
    set(HD_EXEC "${program}")
else()
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${program}")
    string(REPLACE "\\" "\\\\" quoted "${quoted}")
    string(REPLACE "%" "%%" quoted "${quoted}")
    set(HD_EXEC "\"${quoted}\"")
endif()

set(entry "$ENV{DESTDIR}${prefix}/share/applications/harrowdell.desktop")
message(STATUS "Writing: ${entry}")
configure_file("${HD_ENTRY_TEMPLATE}" "${entry}" @ONLY)
