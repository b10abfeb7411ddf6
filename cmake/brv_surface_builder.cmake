# Component "surface_builder" of the brv_surface package, loaded by
# brv_surfaceConfig.cmake after the reader's targets: finds what the builder
# links and defines brv::surface_builder and brv::pbf.
include(CMakeFindDependencyMacro)

# The builder calls SQLite directly beside the Qt driver (the same system library).
find_dependency(SQLite3)

# The static pbf library inflates blocks with libdeflate; the exported
# targets name it PkgConfig::LIBDEFLATE, as the build found it.
if(NOT TARGET PkgConfig::LIBDEFLATE)
    find_package(PkgConfig QUIET)
    if(PKG_CONFIG_FOUND)
        pkg_check_modules(LIBDEFLATE QUIET IMPORTED_TARGET libdeflate)
    endif()
    if(NOT TARGET PkgConfig::LIBDEFLATE)
        find_library(BRV_SURFACE_LIBDEFLATE NAMES deflate libdeflate)
        if(NOT BRV_SURFACE_LIBDEFLATE)
            set(brv_surface_NOT_FOUND_MESSAGE "brv::surface_builder needs libdeflate, which was not found")
            return()
        endif()
        add_library(PkgConfig::LIBDEFLATE UNKNOWN IMPORTED)
        set_target_properties(PkgConfig::LIBDEFLATE PROPERTIES IMPORTED_LOCATION "${BRV_SURFACE_LIBDEFLATE}")
    endif()
endif()

include("${CMAKE_CURRENT_LIST_DIR}/brv_surface_builderTargets.cmake")
set(brv_surface_surface_builder_FOUND TRUE)
