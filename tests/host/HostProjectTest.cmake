# cmake -DBUILD_DIR=... (-DHOST_SOURCE=DIR | -DREADME=FILE) -DWORK_DIR=... -DCOMPONENTS=a,b
#       -DHEADERS=A.h,B.h -DCXX_COMPILER=... [-DREADER_ONLY=ON]
#       [-DPROGRAM=NAME [-DRUN_ARGS=a,b] [-DRUN_LANG=LOCALE] [-DRUN_EXPECT=TEXT]]
#       [-DCXX_FLAGS=...] [-DLINKER_FLAGS=...] [-DWERROR=ON] -P HostProjectTest.cmake
# Installs COMPONENTS into a fresh prefix, checks that exactly HEADERS came
# with them, builds the host project against that copy alone and runs its
# PROGRAM with RUN_ARGS (names of files in WORK_DIR; absolute paths and
# numbers pass as they are), under LANG=RUN_LANG (default C); its output must
# hold RUN_EXPECT. WERROR makes every compiler warning an error. The project is
# HOST_SOURCE, or the files a README shows after "<!-- host NAME -->" lines,
# taken verbatim. A reading host (READER_ONLY) must configure without ever
# looking for SQLite3 or libdeflate; any other host must have looked for both.
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
string(REPLACE "," ";" COMPONENTS "${COMPONENTS}")
string(REPLACE "," ";" HEADERS "${HEADERS}")
string(REPLACE "," ";" RUN_ARGS "${RUN_ARGS}")

# Writes each indented block that follows a "<!-- host NAME -->" line of the
# README into DIR/NAME, without the indent.
function(extract_host readme dir)
    file(STRINGS "${readme}" lines)
    set(name)
    foreach(line IN LISTS lines)
        if(line MATCHES "^<!-- host (.+) -->$")
            set(name "${CMAKE_MATCH_1}")
            file(WRITE "${dir}/${name}" "")
        elseif(name AND (line STREQUAL "" OR line MATCHES "^    "))
            if(NOT line STREQUAL "")
                string(SUBSTRING "${line}" 4 -1 line)
            endif()
            file(APPEND "${dir}/${name}" "${line}\n")
        else()
            set(name)
        endif()
    endforeach()
endfunction()

function(run step)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message(STATUS "${step}:\n${out}${err}")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${step} failed (${status})")
    endif()
endfunction()

if(README)
    set(HOST_SOURCE "${WORK_DIR}/source")
    extract_host("${README}" "${HOST_SOURCE}")
endif()

foreach(component IN LISTS COMPONENTS)
    run("install ${component}" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}" --component ${component})
endforeach()

file(GLOB installed_headers RELATIVE "${prefix}/include/brv_surface" "${prefix}/include/brv_surface/*")
list(SORT installed_headers)
list(SORT HEADERS)
if(NOT installed_headers STREQUAL HEADERS)
    message(FATAL_ERROR "installed headers: ${installed_headers}, expected: ${HEADERS}")
endif()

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

set(configure_options)
if(READER_ONLY)
    # Unfindable for this configure: a package that asked for SQLite3 would fail it.
    list(APPEND configure_options -DCMAKE_DISABLE_FIND_PACKAGE_SQLite3=ON)
endif()
if(WERROR)
    string(APPEND CXX_FLAGS " -Werror")
endif()
run("configure host" ${CMAKE_COMMAND} -S "${HOST_SOURCE}" -B "${WORK_DIR}/build"
    "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_BUILD_TYPE=Release ${configure_options})

file(STRINGS "${WORK_DIR}/build/CMakeCache.txt" found REGEX "^brv_surface_DIR:")
if(NOT found MATCHES "=${prefix}/")
    message(FATAL_ERROR "the host found another copy: ${found}")
endif()

# Every search for SQLite3 (FindSQLite3's paths) or libdeflate (pkg-config's
# module check, the package's own find_library) leaves an entry in the cache.
file(STRINGS "${WORK_DIR}/build/CMakeCache.txt" searched
    REGEX "^[^#/]*([Ss][Qq][Ll][Ii][Tt][Ee]3|[Dd][Ee][Ff][Ll][Aa][Tt][Ee])[^=]*=")
list(FILTER searched EXCLUDE REGEX "^CMAKE_DISABLE_FIND_PACKAGE_")
foreach(library IN ITEMS SQLite3 LIBDEFLATE)
    string(TOLOWER "${library}" pattern)
    string(TOLOWER "${searched}" lower)
    string(FIND "${lower}" "${pattern}" at)
    if(READER_ONLY AND NOT at EQUAL -1)
        message(FATAL_ERROR "the reading host looked for ${library}:\n${searched}")
    elseif(NOT READER_ONLY AND at EQUAL -1)
        message(FATAL_ERROR "the building host did not look for ${library}:\n${searched}")
    endif()
endforeach()

run("build host" ${CMAKE_COMMAND} --build "${WORK_DIR}/build")
if(NOT PROGRAM)
    return()
endif()
set(arguments)
foreach(argument IN LISTS RUN_ARGS)
    if(IS_ABSOLUTE "${argument}" OR NOT argument MATCHES "[A-Za-z]")
        list(APPEND arguments "${argument}")
    else()
        list(APPEND arguments "${WORK_DIR}/${argument}")
    endif()
endforeach()
if(NOT RUN_LANG)
    set(RUN_LANG C)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_MESSAGES --unset=LANGUAGE LANG=${RUN_LANG}
        "${WORK_DIR}/build/${PROGRAM}" ${arguments}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "run host:\n${out}${err}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "run host failed (${status})")
endif()
string(FIND "${out}${err}" "${RUN_EXPECT}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the host's output lacks \"${RUN_EXPECT}\"")
endif()
