# Debian packages of the install components, made by `cpack -G DEB` in the
# build directory:
#   brv-surfacedb               the tools and their manual pages (brv_tools)
#   libbrv-surface-builder-dev  the builder library (brv_surface_builder)
#   libbrv-surface-dev          the reader library (brv_surface)
#   python3-brv-surface         the Python module, where it is built (brv_python)
# The -dev packages hold static libraries and headers, so they depend on the
# -dev packages a host then compiles and links against; the tools' runtime
# dependencies come from the shared libraries they link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brv-surfacedb)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "brv_surfacedb maintainers <maintainers@brv-surfacedb.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL brv_tools brv_surface brv_surface_builder)
if(BRV_BUILD_PYTHON)
    list(APPEND CPACK_COMPONENTS_ALL brv_python)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_BRV_TOOLS_PACKAGE_NAME brv-surfacedb)
set(CPACK_DEBIAN_BRV_TOOLS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_BRV_TOOLS_PACKAGE_SHLIBDEPS ON)
# Plugins Qt loads at run time, which no shared library dependency names: the
# SQLite driver of both tools (the offscreen platform comes with libqt6gui6);
# and the SQLite whose JSON functions the R-tree packer calls (built in since
# 3.38), newer than the symbols the tool links ask for.
# brv_surfacedb-regions is a Python script (3.11 for hashlib.file_digest)
# over osmium-tool and GNU parallel, which it runs for every build.
set(CPACK_DEBIAN_BRV_TOOLS_PACKAGE_DEPENDS "libqt6sql6-sqlite, libsqlite3-0 (>= 3.38), python3 (>= 3.11), osmium-tool, parallel")
# dpkg-shlibdeps would name SQLite's library a second time, with the older
# version of the symbols: packaging/shlibdeps leaves it out.
configure_file(${PROJECT_SOURCE_DIR}/cmake/BrvCPackProject.cmake.in ${PROJECT_BINARY_DIR}/BrvCPackProject.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/BrvCPackProject.cmake)
# Qt's own catalogues translate the command-line parser's texts; without
# them those stay English.
set(CPACK_DEBIAN_BRV_TOOLS_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_COMPONENT_BRV_TOOLS_DESCRIPTION
    "surface databases from OpenStreetMap extracts
brv_surfacedb reads an OpenStreetMap extract (.osm.pbf), keeps the ways with
a highway tag and their surface, tracktype and footway values, and writes
one SQLite file with an R-tree over short chunks of the ways. A map
application opens that file read-only to ask what surface lies under a
point. brv_surfaceinfo shows what such a database holds: a summary, the
answers at a point, a PNG map or a GeoJSON export. brv_surfacedb-regions
builds the databases of many regions side by side, checks and updates them.")

set(CPACK_DEBIAN_BRV_SURFACE_PACKAGE_NAME libbrv-surface-dev)
set(CPACK_DEBIAN_BRV_SURFACE_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_BRV_SURFACE_PACKAGE_DEPENDS "qt6-base-dev (>= 6.4), zlib1g-dev, libqt6sql6-sqlite")
set(CPACK_COMPONENT_BRV_SURFACE_DESCRIPTION
    "surface database reader library (development files)
The static library brv_surface, its headers and its CMake package
(find_package(brv_surface), target brv::surface): opens a surface database
written by brv_surfacedb read-only and answers what surface lies under a
point, by grid cell or by the nearest way within a radius. It needs Qt 6
Core, Sql and Gui, zlib, and Qt's SQLite driver at run time.")

set(CPACK_DEBIAN_BRV_SURFACE_BUILDER_PACKAGE_NAME libbrv-surface-builder-dev)
set(CPACK_DEBIAN_BRV_SURFACE_BUILDER_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_BRV_SURFACE_BUILDER_PACKAGE_DEPENDS
    "libbrv-surface-dev (= ${PROJECT_VERSION}), libsqlite3-dev (>= 3.38), libdeflate-dev, pkg-config")
set(CPACK_COMPONENT_BRV_SURFACE_BUILDER_DESCRIPTION
    "surface database builder library (development files)
The static libraries brv_surface_builder and brv_pbf, their headers and the
surface_builder component of the CMake package
(find_package(brv_surface COMPONENTS surface_builder), target
brv::surface_builder): builds a surface database from an OpenStreetMap
extract, as the brv_surfacedb tool does. It needs SQLite 3 and libdeflate
beside the reader library.")

# The module is built for one minor version of Python 3, whose interpreter
# it is loaded into; the libraries it links come from its shared library
# dependencies, Qt's SQLite driver is loaded at run time, and numpy is what
# its arrays are.
if(BRV_BUILD_PYTHON)
    set(CPACK_DEBIAN_BRV_PYTHON_PACKAGE_NAME python3-brv-surface)
    set(CPACK_DEBIAN_BRV_PYTHON_PACKAGE_SECTION python)
    set(CPACK_DEBIAN_BRV_PYTHON_PACKAGE_SHLIBDEPS ON)
    math(EXPR BRV_PYTHON_NEXT_MINOR "${Python_VERSION_MINOR} + 1")
    set(CPACK_DEBIAN_BRV_PYTHON_PACKAGE_DEPENDS
        "python3 (>= ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}), python3 (<< ${Python_VERSION_MAJOR}.${BRV_PYTHON_NEXT_MINOR}), python3-numpy, libqt6sql6-sqlite")
    # Profile.to_frame() gives a DataFrame with pandas.
    set(CPACK_DEBIAN_BRV_PYTHON_PACKAGE_SUGGESTS python3-pandas)
    set(CPACK_COMPONENT_BRV_PYTHON_DESCRIPTION
        "surface database reader for Python
The module brv_surface opens the surface databases brv_surfacedb writes
and answers what surface lies under a point, also of numpy arrays of many
points, and along a track read from GPX, GeoJSON, TCX, KML or FIT files:
metres per surface class, way type and label, stretches and samples as
numpy arrays or a pandas DataFrame. Display names come in the languages of
the reader's catalogues.")
endif()

# README, copyright and the changelog a native package carries (gzipped, as
# Debian wants it) in share/doc/<package> of each package. The date honours
# SOURCE_DATE_EPOCH, so that a rebuild can make the same bytes.
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
    string(TOUPPER ${component} upper)
    set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
    set(changelog ${PROJECT_BINARY_DIR}/packaging/${package}/changelog)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${changelog} @ONLY)
    add_custom_command(OUTPUT ${changelog}.gz
        COMMAND gzip -9 -n -c ${changelog} > ${changelog}.gz
        DEPENDS ${changelog})
    add_custom_target(changelog_${package} ALL DEPENDS ${changelog}.gz)
    install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog}.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
        COMPONENT ${component})
endforeach()

# A stripped install (CPACK_STRIP_FILES, `cmake --install --strip`) strips
# executables only; Debian wants the debug information out of static
# libraries as well.
foreach(library_component IN ITEMS surface:brv_surface surface_builder:brv_surface_builder pbf:brv_surface_builder)
    string(REPLACE ":" ";" library_component ${library_component})
    list(GET library_component 0 library)
    list(GET library_component 1 component)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug --remove-section=.comment --remove-section=.note
        --enable-deterministic-archives
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${library}>\"
        COMMAND_ERROR_IS_FATAL ANY)
endif()"
        COMPONENT ${component})
endforeach()

include(CPack)
