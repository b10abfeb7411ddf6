# cmake -DBUILD_DIR=... -DHOST_SOURCE=... -DWORK_DIR=... -DCXX_COMPILER=... [-DCXX_FLAGS=...]
#       [-DLINKER_FLAGS=...] -P HostProjectTest.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

function(run step)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message(STATUS "${step}:\n${out}${err}")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${step} failed (${status})")
    endif()
endfunction()

run("install" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}" --component brv_surface)

# The installed copy must stand on its own: no source or build tree paths.
file(GLOB_RECURSE package_files "${prefix}/*.cmake")
foreach(file IN LISTS package_files)
    file(READ "${file}" text)
    foreach(tree IN ITEMS "${BUILD_DIR}" "${HOST_SOURCE}")
        string(FIND "${text}" "${tree}" at)
        if(NOT at EQUAL -1)
            message(FATAL_ERROR "${file} refers to ${tree}")
        endif()
    endforeach()
endforeach()

run("configure host" ${CMAKE_COMMAND} -S "${HOST_SOURCE}" -B "${WORK_DIR}/build"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_BUILD_TYPE=Release)

file(STRINGS "${WORK_DIR}/build/CMakeCache.txt" found REGEX "^brv_surface_DIR:")
if(NOT found MATCHES "=${prefix}/")
    message(FATAL_ERROR "the host found another copy: ${found}")
endif()

run("build host" ${CMAKE_COMMAND} --build "${WORK_DIR}/build")
run("run host" "${WORK_DIR}/build/surface_host" "${WORK_DIR}/host probe #1.sqlite")
