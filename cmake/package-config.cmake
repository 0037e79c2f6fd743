# Read by cpack before it makes each package. It takes the release time
# now, when it packs, and refuses to make a package that the same sources
# would not make again byte for byte: without a release time, or without
# the tools that fix the bytes.
if(CPACK_GENERATOR STREQUAL "ZIP")
    set(package_file ${CPACK_PACKAGE_FILE_NAME}.zip)
elseif(CPACK_GENERATOR STREQUAL "TGZ")
    set(package_file ${CPACK_PACKAGE_FILE_NAME}.tar.gz)
else()
    message(FATAL_ERROR "no way to make ${CPACK_GENERATOR} packages the same each time")
endif()

# What an earlier run made goes first: a run that fails, here or after
# the package is made, must not leave the old package beside it.
file(REMOVE ${CPACK_PACKAGE_DIRECTORY}/${package_file} ${CPACK_PACKAGE_DIRECTORY}/${package_file}.sha256
    ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.buildinfo)
# A static Linux download's Debian package too.
if(CPACK_REMOVE_CHARS_DOWNLOAD STREQUAL "linux")
    set(deb ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_NAME}_${CPACK_PACKAGE_VERSION}-1_${CPACK_REMOVE_CHARS_DEBIAN_ARCH})
    file(REMOVE ${deb}.deb ${deb}.deb.sha256 ${deb}.buildinfo)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/release-time.cmake)

macro(refuse reason)
    message(FATAL_ERROR "${package_file} not made: ${reason}")
endmacro()
# needs_program(VARIABLE PROGRAM WHY): PROGRAM's path in VARIABLE, or no
# package, and the message says it needs PROGRAM, then WHY.
macro(needs_program variable program why)
    find_program(${variable} ${program})
    if(NOT ${variable})
        refuse("needs ${program} ${why}")
    endif()
endmacro()

# For the post-build script, which dates the entries with it.
release_time(${CPACK_REMOVE_CHARS_SOURCE_DIR} "${CPACK_REMOVE_CHARS_GIT}" release_time release_time_missing
    release_time_from)
if(release_time_missing)
    refuse("${release_time_missing}")
endif()

if(CPACK_GENERATOR STREQUAL "ZIP")
    needs_program(STRIP_NONDETERMINISM strip-nondeterminism
        "(Debian: strip-nondeterminism) to give the ZIP's entries a fixed order and time")
else()
    find_program(TAR tar)
    find_program(GZIP gzip)
    if(TAR)
        execute_process(COMMAND ${TAR} --sort=name --version OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE tar_status)
    endif()
    if(NOT TAR OR NOT tar_status EQUAL 0 OR NOT GZIP)
        refuse("needs GNU tar 1.28 or newer and gzip (Debian: tar gzip) to give the archive's entries a fixed order, owner and time")
    endif()
endif()
if(CPACK_REMOVE_CHARS_DOWNLOAD STREQUAL "linux")
    needs_program(DPKG_DEB dpkg-deb "(Debian: dpkg) to make its Debian package")
endif()
