# Read by cpack before it makes each package. It refuses to make one that
# the same sources would not make again byte for byte: without a release
# time, from a build folder older than the checkout, or without the tools
# that fix the bytes.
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

include(${CMAKE_CURRENT_LIST_DIR}/release-time.cmake)

macro(refuse reason)
    message(FATAL_ERROR "${package_file} not made: ${reason}")
endmacro()

if(CPACK_REMOVE_CHARS_RELEASE_TIME_MISSING)
    refuse("${CPACK_REMOVE_CHARS_RELEASE_TIME_MISSING}")
endif()
if(CPACK_REMOVE_CHARS_RELEASE_TIME_FROM STREQUAL "git")
    # A commit since the build: its program carries the old release time.
    # (A build's own SOURCE_DATE_EPOCH is not asked for again.)
    set(epoch_here "$ENV{SOURCE_DATE_EPOCH}")
    unset(ENV{SOURCE_DATE_EPOCH})
    release_time(${CPACK_REMOVE_CHARS_SOURCE_DIR} now from_now missing_now inputs)
    # An empty value leaves it unset, as it was.
    set(ENV{SOURCE_DATE_EPOCH} "${epoch_here}")
    if(NOT now STREQUAL CPACK_REMOVE_CHARS_SOURCE_DATE_EPOCH)
        refuse("the checkout's last commit has the release time '${now}', this build folder's is ${CPACK_REMOVE_CHARS_SOURCE_DATE_EPOCH}: build it again first (cmake --build)")
    endif()
endif()

# The source package is the commit HEAD, taken from git.
if(CPACK_PACKAGE_FILE_NAME STREQUAL CPACK_SOURCE_PACKAGE_FILE_NAME)
    set(source ${CPACK_REMOVE_CHARS_SOURCE_DIR})
    if(NOT CPACK_REMOVE_CHARS_GIT)
        refuse("the source package holds the files of the commit HEAD, which git gives, and git was not found (Debian: git)")
    endif()
    git_checkout(${CPACK_REMOVE_CHARS_GIT} ${source} own top git_error)
    if(NOT own)
        refuse("the source package holds the files of the commit HEAD, and ${source} is not a git checkout of its own (make it in a clone)")
    endif()
    git_changes(${CPACK_REMOVE_CHARS_GIT} ${source} changed)
    if(changed)
        message(NOTICE "${package_file}: the files as committed in HEAD; the changes not committed are left out:\n${changed}")
    endif()
endif()

if(CPACK_GENERATOR STREQUAL "ZIP")
    find_program(STRIP_NONDETERMINISM strip-nondeterminism)
    if(NOT STRIP_NONDETERMINISM)
        refuse("needs strip-nondeterminism (Debian: strip-nondeterminism) to give the ZIP's entries a fixed order and time")
    endif()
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
