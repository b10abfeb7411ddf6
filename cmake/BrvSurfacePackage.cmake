# Installs the two libraries with their headers and a CMake package, so that
# a host application writes
#     find_package(brv_surface REQUIRED)
#     target_link_libraries(app PRIVATE brv::surface)
# to read, or asks for COMPONENTS surface_builder to build databases, and
# needs nothing else of this project. The reader belongs to the install
# component "brv_surface", the builder to "brv_surface_builder"; the tools
# install themselves apart from both.
include(CMakePackageConfigHelpers)

set(BRV_SURFACE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/brv_surface)
set(BRV_SURFACE_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/brv_surface)

# Installed beside other libraries, plain "libsurface.a" would be too
# generic a name.
set_target_properties(surface PROPERTIES OUTPUT_NAME brv_surface)
set_target_properties(surface_builder PROPERTIES OUTPUT_NAME brv_surface_builder)
set_target_properties(pbf PROPERTIES OUTPUT_NAME brv_pbf)

# ---- reader ---------------------------------------------------------------------
install(TARGETS surface
    EXPORT brv_surfaceTargets
    COMPONENT brv_surface
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${BRV_SURFACE_INCLUDE_DIR})
install(FILES
        ${PROJECT_SOURCE_DIR}/surface/reader/CSurface.h
        ${PROJECT_SOURCE_DIR}/surface/reader/CSurfaceDb.h
        ${PROJECT_SOURCE_DIR}/surface/reader/CSurfaceDbSet.h
        ${PROJECT_SOURCE_DIR}/surface/reader/CSurfaceLookup.h
        ${PROJECT_SOURCE_DIR}/surface/reader/CSurfaceProfile.h
        ${PROJECT_SOURCE_DIR}/surface/reader/CTrackFile.h
        ${PROJECT_SOURCE_DIR}/surface/reader/GeoPoint.h
    DESTINATION ${BRV_SURFACE_INCLUDE_DIR}
    COMPONENT brv_surface)
install(EXPORT brv_surfaceTargets
    NAMESPACE brv::
    DESTINATION ${BRV_SURFACE_CMAKE_DIR}
    COMPONENT brv_surface)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/brv_surfaceConfig.cmake.in
    ${PROJECT_BINARY_DIR}/cmake/brv_surfaceConfig.cmake
    INSTALL_DESTINATION ${BRV_SURFACE_CMAKE_DIR}
    PATH_VARS BRV_TRANSLATIONS_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/cmake/brv_surfaceConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMajorVersion)
install(FILES
        ${PROJECT_BINARY_DIR}/cmake/brv_surfaceConfig.cmake
        ${PROJECT_BINARY_DIR}/cmake/brv_surfaceConfigVersion.cmake
    DESTINATION ${BRV_SURFACE_CMAKE_DIR}
    COMPONENT brv_surface)

# ---- builder --------------------------------------------------------------------
# pbf is static and linked into the builder, so a host's link line needs it
# (and libdeflate) as well: it is exported with the builder.
install(TARGETS surface_builder pbf
    EXPORT brv_surface_builderTargets
    COMPONENT brv_surface_builder
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${BRV_SURFACE_INCLUDE_DIR})
install(FILES
        ${PROJECT_SOURCE_DIR}/surface/builder/CSurfaceDbBuilder.h
        ${PROJECT_SOURCE_DIR}/pbf/CPbfReader.h
    DESTINATION ${BRV_SURFACE_INCLUDE_DIR}
    COMPONENT brv_surface_builder)
install(EXPORT brv_surface_builderTargets
    NAMESPACE brv::
    DESTINATION ${BRV_SURFACE_CMAKE_DIR}
    COMPONENT brv_surface_builder)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/brv_surface_builder.cmake
    DESTINATION ${BRV_SURFACE_CMAKE_DIR}
    COMPONENT brv_surface_builder)
