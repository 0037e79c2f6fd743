# Run by CPack once it has made a package, before it writes the checksum:
# packs the same bytes from the same sources, wherever and whenever it runs.
# package-config.cmake has taken the release time and found the tools:
# STRIP_NONDETERMINISM for a ZIP, TAR and GZIP for a tarball.
#
# ZIP: strip-nondeterminism gives the entries a fixed order and the release
# time (CPack adds them in the order the file system gives).
#
# .tar.gz: packed again, by name, owned by root, with modes from the
# owner's read and execute bits (a umask changes nothing), all dated at the
# release time, and gzip without a name or time.
#
# A download, the Windows ZIP or a static Linux .tar.gz, is then checked
# for what its user must find in it, and gets its build record; a static
# Linux one gets its Debian package too (debian-package.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/checksums.cmake)
set(time ${release_time})

function(reject package reason)
    file(REMOVE ${package})
    message(FATAL_ERROR "${package}: ${reason}")
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    set(checksummed ${package})
    if(package MATCHES "\\.zip$")
        # ZIP times are local times: read them as UTC wherever the build runs.
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                ${STRIP_NONDETERMINISM} --type zip --timestamp ${time} ${package}
            RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            reject(${package} "strip-nondeterminism failed")
        endif()
    else()
        # A .tar.gz: package-config.cmake admits no other generator.
        cmake_path(GET CPACK_TEMPORARY_DIRECTORY FILENAME top)
        cmake_path(GET CPACK_TEMPORARY_DIRECTORY PARENT_PATH parent)
        execute_process(
            COMMAND ${TAR} -C ${parent} --sort=name --format=gnu --owner=0 --group=0 --numeric-owner
                --mode=u+rw,go=rX --mtime=@${time} -cf - ${top}
            COMMAND ${GZIP} -9 -n
            OUTPUT_FILE ${package}
            RESULTS_VARIABLE statuses)
        if(NOT statuses STREQUAL "0;0")
            reject(${package} "tar or gzip failed (${statuses})")
        endif()
    endif()
    message(STATUS "${package}: entries dated ${time}")

    # A download: exactly what CMakeLists.txt says its user finds in it
    # (CPACK_REMOVE_CHARS_CONTENTS, the program among them), the Windows
    # program small (a Linux program's size against its reference is the
    # benchmark's, bench/run), and the build record beside it, in its
    # checksum file too.
    set(limit "")
    set(contents ${CPACK_REMOVE_CHARS_CONTENTS})
    list(SORT contents)
    set(program ${contents})
    list(FILTER program INCLUDE REGEX "^remove-chars(\\.exe)?$")
    if(CPACK_REMOVE_CHARS_DOWNLOAD STREQUAL "windows")
        set(limit 32768)
    endif()
    if(CPACK_REMOVE_CHARS_DOWNLOAD)
        set(top ${CPACK_PACKAGE_FILE_NAME})
        execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${package} OUTPUT_VARIABLE listing)
        string(REPLACE "\n" ";" listing "${listing}")
        list(FILTER listing EXCLUDE REGEX "(^|/)$")
        list(SORT listing)
        list(TRANSFORM contents PREPEND "${top}/" OUTPUT_VARIABLE expected)
        if(NOT listing STREQUAL expected)
            list(JOIN listing ", " found)
            list(JOIN expected ", " wanted)
            reject(${package} "holds ${found}, where CPACK_REMOVE_CHARS_CONTENTS in CMakeLists.txt expects ${wanted}")
        endif()
        set(staged ${CPACK_TEMPORARY_DIRECTORY})
        if(CPACK_REMOVE_CHARS_DOWNLOAD STREQUAL "windows")
            # The README with Windows line ends, for Notepad and the like.
            file(READ ${staged}/README.txt readme HEX)
            string(REGEX REPLACE "0d0a" "" bare "${readme}")
            if(bare MATCHES "0a")
                reject(${package} "README.txt has lines that do not end in CR LF")
            endif()
        endif()
        file(SIZE ${staged}/${program} size)
        if(limit AND NOT size LESS limit)
            reject(${package} "${program} has ${size} bytes, and should stay under ${limit}")
        endif()
        message(STATUS "${package}: ${contents} (${program}: ${size} bytes)")
        set(record ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.buildinfo)
        include(${CMAKE_CURRENT_LIST_DIR}/buildinfo.cmake)
        buildinfo(${record} ${staged}/${program} ${package})
        list(APPEND checksummed ${record})
        message(STATUS "${record}: the build record")
        if(CPACK_REMOVE_CHARS_DOWNLOAD STREQUAL "linux")
            # Its Debian package, with its own build record and checksum
            # file beside it.
            include(${CMAKE_CURRENT_LIST_DIR}/debian-package.cmake)
            debian_package(${staged} deb)
            string(REGEX REPLACE "\\.deb$" ".buildinfo" deb_record ${deb})
            buildinfo(${deb_record} ${staged}/${program} ${deb})
            cmake_path(GET deb FILENAME deb_name)
            checksum_file(${CPACK_PACKAGE_DIRECTORY}/${deb_name}.sha256 ${deb} ${deb_record})
            message(STATUS "${deb}: its Debian package, with ${deb_record}")
        endif()
    endif()

    # The checksum file, as sha256sum -c reads it: the package's line, and
    # the build record's where there is one. It lands beside the package.
    cmake_path(GET package FILENAME name)
    checksum_file(${CPACK_PACKAGE_DIRECTORY}/${name}.sha256 ${checksummed})
endforeach()
