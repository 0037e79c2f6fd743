# The build record of a download (the Windows ZIP, a static Linux .tar.gz),
# written beside it by the post-build script: what a third party needs to
# make the same bytes again, and nothing that differs between two builds of
# the commit with the same toolchain (no build time, host name or path).
#
#   buildinfo(RECORD PROGRAM PACKAGE)
#
# writes RECORD for the program PROGRAM packed in PACKAGE. It reads the
# variables that CMakeLists.txt hands to CPack: the source folder, git, the tools,
# flags and options that made the bytes, and the release time that
# package-config.cmake took.

include(${CMAKE_CURRENT_LIST_DIR}/release-time.cmake)

# The first line that COMMAND prints of its version on standard output,
# in the C locale: what it says of the build's own locale is no part of it.
function(version_line out)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${ARGN}
        OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE status)
    string(REGEX REPLACE "\n.*" "" text "${text}")
    if(NOT status EQUAL 0 OR text STREQUAL "")
        set(text "unknown (${ARGN} failed)")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The commit: the one that git archive wrote into cmake/commit, or HEAD of
# the checkout, with a word when the files differ from it.
function(source_commit out)
    set(source ${CPACK_REMOVE_CHARS_SOURCE_DIR})
    file(READ ${source}/cmake/commit recorded)
    string(STRIP "${recorded}" recorded)
    if(recorded MATCHES "^[0-9a-f]+$")
        set(${out} ${recorded} PARENT_SCOPE)
        return()
    endif()
    set(commit "unknown (not a git checkout or archive)")
    if(CPACK_REMOVE_CHARS_GIT)
        git_checkout(${CPACK_REMOVE_CHARS_GIT} ${source} own top git_error)
        if(own)
            execute_process(COMMAND ${CPACK_REMOVE_CHARS_GIT} rev-parse HEAD
                WORKING_DIRECTORY ${source} OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
            git_changes(${CPACK_REMOVE_CHARS_GIT} ${source} changed)
            if(changed)
                string(APPEND commit " with changes not committed")
            endif()
        endif()
    endif()
    set(${out} "${commit}" PARENT_SCOPE)
endfunction()

# dpkg_owners(PATHS PACKAGES FOUND): appends to the lists PACKAGES the
# packages that hold the files PATHS, and to FOUND the paths that dpkg
# knows, with one dpkg -S for them all: one for each took seconds a pack.
function(dpkg_owners paths packages_var found_var)
    set(packages ${${packages_var}})
    set(found ${${found_var}})
    if(paths)
        # A path that no package holds is only named on standard error.
        execute_process(COMMAND dpkg -S ${paths} OUTPUT_VARIABLE output ERROR_QUIET)
        string(REPLACE "\n" ";" lines "${output}")
        foreach(line IN LISTS lines)
            # "PACKAGE[, PACKAGE...]: PATH"; not the lines of a diversion.
            # (The match that sets CMAKE_MATCH_n last.)
            if(NOT line MATCHES "^diversion by " AND line MATCHES "^(.+): (/.*)$")
                string(REPLACE ", " ";" owners "${CMAKE_MATCH_1}")
                list(APPEND packages ${owners})
                list(APPEND found ${CMAKE_MATCH_2})
            endif()
        endforeach()
    endif()
    set(${packages_var} ${packages} PARENT_SCOPE)
    set(${found_var} ${found} PARENT_SCOPE)
endfunction()

# build_system(SYSTEM_VAR POINT_RELEASE_VAR): the system the record is
# made on, from /etc/os-release, and Debian's point release (12.11), which
# the packages' versions belong to, as the record's line, or "".
function(build_system system_var point_release_var)
    set(system "unknown (no /etc/os-release)")
    if(EXISTS /etc/os-release)
        file(STRINGS /etc/os-release pretty REGEX "^PRETTY_NAME=")
        string(REGEX REPLACE "^PRETTY_NAME=\"?([^\"]*)\"?$" "\\1" system "${pretty}")
    endif()
    set(point_release "")
    if(EXISTS /etc/debian_version)
        file(STRINGS /etc/debian_version point_release LIMIT_COUNT 1)
        set(point_release "Debian-Version: ${point_release}\n")
    endif()
    set(${system_var} "${system}" PARENT_SCOPE)
    set(${point_release_var} "${point_release}" PARENT_SCOPE)
endfunction()

# archivers(PACKAGE ARCHIVERS_VAR LINES_VAR PACKAGES_VAR FILES_VAR): the
# tools that wrote PACKAGE, as the names of the variables that hold their
# paths, with their version lines: strip-nondeterminism for a ZIP, tar and
# gzip for a tarball. For a ZIP, also the Debian packages of the Perl
# modules it writes ZIPs with, and the files of Perl, which runs it, and
# of zlib, which deflates them.
function(archivers package archivers_var lines_var packages_var files_var)
    set(files "")
    if(package MATCHES "\\.zip$")
        set(archivers STRIP_NONDETERMINISM)
        set(packages libfile-stripnondeterminism-perl libarchive-zip-perl)
        file(STRINGS ${STRIP_NONDETERMINISM} interpreter LIMIT_COUNT 1)
        string(REGEX REPLACE "^#! *([^ ]+).*" "\\1" interpreter "${interpreter}")
        execute_process(COMMAND ${interpreter} -MConfig -e [[print "$Config{installarchlib}/auto/Compress/Raw/Zlib/Zlib.so"]]
            OUTPUT_VARIABLE zlib_module ERROR_QUIET)
        execute_process(COMMAND ldd ${zlib_module} OUTPUT_VARIABLE zlib_libraries ERROR_QUIET)
        string(REGEX MATCHALL "/[^ \n]*libz\\.so[^ \n]*" zlib "${zlib_libraries}")
        list(APPEND files ${interpreter} ${zlib_module} ${zlib})
    elseif(package MATCHES "\\.deb$")
        set(archivers DPKG_DEB GZIP)
        set(packages "")
    else()
        set(archivers TAR GZIP)
        set(packages "")
    endif()
    set(lines "")
    foreach(archiver IN LISTS archivers)
        version_line(line ${${archiver}} --version)
        cmake_path(GET ${archiver} FILENAME name)
        string(APPEND lines "${name}: ${line}\n")
    endforeach()
    set(${archivers_var} ${archivers} PARENT_SCOPE)
    set(${lines_var} "${lines}" PARENT_SCOPE)
    set(${packages_var} ${packages} PARENT_SCOPE)
    set(${files_var} ${files} PARENT_SCOPE)
endfunction()

# compiler_driver(CXX DRIVER_VAR LINE_VAR): musl's gcc wrapper is a script
# that runs another gcc driver, the one REALGCC names or its own default:
# that driver's package made the program too. The driver's path and the
# record's line for it; "" for a compiler that is no such wrapper.
function(compiler_driver cxx driver_var line_var)
    set(driver_line "")
    set(driver "")
    file(READ ${cxx} wrapper LIMIT 512)
    if(wrapper MATCHES "^#!/bin/sh\n.*\\$\\{REALGCC:-([^}]+)\\}")
        set(driver_name ${CMAKE_MATCH_1})
        set(realgcc "REALGCC not set")
        if(DEFINED ENV{REALGCC})
            set(driver_name $ENV{REALGCC})
            set(realgcc "REALGCC=$ENV{REALGCC}")
        endif()
        find_program(driver_path ${driver_name} NO_CACHE)
        if(driver_path)
            file(REAL_PATH ${driver_path} driver)
        else()
            set(driver "${driver_name}, not found")
        endif()
        set(driver_line "Compiler-Driver: ${driver} (${realgcc})\n")
    endif()
    set(${driver_var} "${driver}" PARENT_SCOPE)
    set(${line_var} "${driver_line}" PARENT_SCOPE)
endfunction()

# debian_packages(TEXT_VAR CXX PACKAGES PACKAGE... FILES FILE...): on
# Debian, the record's Debian-Packages section: the PACKAGEs and the
# packages that hold the FILEs, with their versions; also those of the
# headers the program is compiled with (for Windows, those of
# mingw-w64) and the libraries it is linked with, as CXX finds them, and
# the libarchive that CMake writes archives with. "" without dpkg-query.
function(debian_packages text_var cxx)
    set(text "")
    find_program(DPKG_QUERY dpkg-query)
    if(NOT DPKG_QUERY)
        set(${text_var} "" PARENT_SCOPE)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PACKAGES;FILES")
    set(files ${arg_FILES})
    set(source ${CPACK_REMOVE_CHARS_SOURCE_DIR})
    execute_process(COMMAND ${cxx} -std=c++20 -M -I${source}/src ${source}/src/main.cpp ${source}/src/remove_chars.cpp
        OUTPUT_VARIABLE dependencies ERROR_QUIET)
    string(REGEX MATCHALL "/[^ \\\n]+" headers "${dependencies}")
    list(FILTER headers EXCLUDE REGEX "^${source}/")
    list(APPEND files ${headers})
    foreach(part IN ITEMS -print-prog-name=cc1plus -print-prog-name=as -print-libgcc-file-name
            -print-file-name=libstdc++.a -print-file-name=libmsvcrt.a -print-file-name=crt2.o
            -print-file-name=libwinpthread.a)
        execute_process(COMMAND ${cxx} ${part} OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
        list(APPEND files ${file})
    endforeach()
    execute_process(COMMAND ldd ${CMAKE_COMMAND} OUTPUT_VARIABLE libraries ERROR_QUIET)
    string(REGEX MATCHALL "/[^ \n]*libarchive[^ \n]*" libarchive "${libraries}")
    list(APPEND files ${libarchive})
    set(paths "")
    foreach(file IN LISTS files)
        if(EXISTS ${file})
            file(REAL_PATH ${file} file)
            list(APPEND paths ${file})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES paths)
    set(packages ${arg_PACKAGES})
    dpkg_owners("${paths}" packages found)
    # dpkg knows some files of a merged /usr by their old path (tar and
    # gzip in /bin, zlib in /lib).
    set(old_paths "")
    foreach(path IN LISTS paths)
        if(NOT path IN_LIST found AND path MATCHES "^/usr(/(s?bin|lib)/.*)")
            list(APPEND old_paths ${CMAKE_MATCH_1})
        endif()
    endforeach()
    dpkg_owners("${old_paths}" packages found)
    list(REMOVE_DUPLICATES packages)
    execute_process(COMMAND ${DPKG_QUERY} -W "-f=\${binary:Package} \${Version}\\n" ${packages}
        OUTPUT_VARIABLE versions ERROR_QUIET)
    string(REPLACE "\n" ";" versions "${versions}")
    list(REMOVE_ITEM versions "")
    list(SORT versions)
    string(APPEND text "Debian-Packages:\n")
    foreach(line IN LISTS versions)
        string(APPEND text " ${line}\n")
    endforeach()
    set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

function(buildinfo record program package)
    set(cxx ${CPACK_REMOVE_CHARS_CXX_COMPILER})
    execute_process(COMMAND ${cxx} -print-prog-name=ld OUTPUT_VARIABLE ld OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${ld}")
        find_program(LINKER ${ld})
        set(ld ${LINKER})
    endif()
    source_commit(commit)
    set(time ${release_time})
    release_date("${time}" "%Y-%m-%d %H:%M:%S UTC" date)
    build_system(system point_release)
    set(command "unknown (not configured with a preset)")
    set(preset "none")
    if(CPACK_REMOVE_CHARS_PRESET)
        set(preset ${CPACK_REMOVE_CHARS_PRESET})
        set(command "cmake --workflow --preset ${preset}")
    endif()

    # The flags as one line each, their words single-spaced.
    foreach(flags IN ITEMS compile_flags link_flags environment_flags options)
        string(TOUPPER "CPACK_REMOVE_CHARS_${flags}" variable)
        string(REPLACE ";" " " ${flags} "${${variable}}")
        string(REGEX REPLACE "  +" " " ${flags} "${${flags}}")
        string(STRIP "${${flags}}" ${flags})
    endforeach()

    archivers(${package} archivers archiver_lines archiver_packages archiver_files)
    compiler_driver(${cxx} driver driver_line)
    version_line(compiler ${cxx} --version)
    version_line(linker ${ld} --version)
    version_line(cmake ${CMAKE_COMMAND} --version)
    version_line(ninja ${CPACK_REMOVE_CHARS_MAKE_PROGRAM} --version)
    set(resources "")
    if(CPACK_REMOVE_CHARS_RC_COMPILER)
        version_line(resources ${CPACK_REMOVE_CHARS_RC_COMPILER} --version)
        set(resources "Resource-Compiler: ${resources}\n")
    endif()
    cmake_path(GET package FILENAME package_name)

    string(CONCAT text
        "Format: remove-chars build record 4\n"
        "Package: ${package_name}\n"
        "Version: ${CPACK_PACKAGE_VERSION}\n"
        "Commit: ${commit}\n"
        "Release-Time: ${time} (${date}, from ${release_time_from})\n"
        "Build-System: ${system}\n"
        "${point_release}"
        "Build-Host: ${CMAKE_HOST_SYSTEM_PROCESSOR}\n"
        "Preset: ${preset}\n"
        "Command: ${command}\n"
        "Build-Type: ${CPACK_REMOVE_CHARS_BUILD_TYPE}\n"
        "Compile-Flags: ${compile_flags}\n"
        "Link-Flags: ${link_flags}\n"
        "Environment-Flags: ${environment_flags}\n"
        "Options: ${options}\n"
        "Compiler: ${compiler}\n"
        "${driver_line}"
        "Linker: ${linker}\n"
        "${resources}"
        "CMake: ${cmake}\n"
        "Ninja: ${ninja}\n"
        "${archiver_lines}")

    # The packages that hold those tools, and what CMake and
    # strip-nondeterminism write archives with (the toolchain names the C
    # library where the compiler cannot find it itself).
    set(tools ${cxx} ${driver} ${ld} ${CPACK_REMOVE_CHARS_RC_COMPILER} ${CMAKE_COMMAND} ${CPACK_REMOVE_CHARS_MAKE_PROGRAM}
        ${CPACK_REMOVE_CHARS_C_LIBRARY})
    foreach(archiver IN LISTS archivers)
        list(APPEND tools ${${archiver}})
    endforeach()
    debian_packages(packages_text ${cxx} PACKAGES ${archiver_packages} FILES ${tools} ${archiver_files})
    string(APPEND text "${packages_text}")

    file(SHA256 ${program} program_sum)
    file(SHA256 ${package} package_sum)
    cmake_path(GET program FILENAME program_name)
    string(APPEND text "SHA256:\n ${program_sum}  ${program_name}\n ${package_sum}  ${package_name}\n")
    file(WRITE ${record} "${text}")
endfunction()
