# brv_install_manpage(PAGE): installs the roff page PAGE (beside the calling
# CMakeLists.txt) gzipped under share/man/man<section>, as Debian wants its
# pages, with the tools. -n keeps name and time out of the archive, so a
# rebuild makes the same bytes.
function(brv_install_manpage page)
    get_filename_component(section_suffix "${page}" LAST_EXT)
    string(SUBSTRING "${section_suffix}" 1 -1 section)
    set(source "${CMAKE_CURRENT_SOURCE_DIR}/${page}")
    set(compressed "${CMAKE_CURRENT_BINARY_DIR}/${page}.gz")
    add_custom_command(OUTPUT "${compressed}"
        COMMAND gzip -9 -n -c "${source}" > "${compressed}"
        DEPENDS "${source}"
        COMMENT "Compressing manual page ${page}")
    add_custom_target(manpage_${page} ALL DEPENDS "${compressed}")
    install(FILES "${compressed}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT brv_tools)
endfunction()
