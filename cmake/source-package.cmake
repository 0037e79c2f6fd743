# The source package: the files of the commit HEAD, as git archive gives
# them, and nothing else of the source folder.
#   cmake -DGIT=... -DSOURCE_DIR=... -DPACKAGE=.../NAME.tar.gz -P source-package.cmake
# Its entries are in folder NAME/, dated at the commit's time, with modes
# 644 or 755 (tar.umask), owned by root; git archive writes the commit's
# time into cmake/release-time and its hash into cmake/commit
# (export-subst), and gzip stores no name or time: every run for the same
# commit gives the same bytes. The checksum file NAME.tar.gz.sha256 lands
# beside it.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/release-time.cmake)

cmake_path(GET PACKAGE FILENAME file)
string(REGEX REPLACE "\\.tar\\.gz$" "" name "${file}")
macro(refuse reason)
    message(FATAL_ERROR "${file} not made: ${reason}")
endmacro()

if(NOT GIT)
    refuse("it holds the files of the commit HEAD, which git gives, and git was not found (Debian: git)")
endif()
find_program(GZIP gzip)
if(NOT GZIP)
    refuse("needs gzip (Debian: gzip)")
endif()
git_checkout(${GIT} ${SOURCE_DIR} own top git_error)
if(NOT own)
    refuse("it holds the files of the commit HEAD, and ${SOURCE_DIR} is not a git checkout of its own (make it in a clone)")
endif()
git_changes(${GIT} ${SOURCE_DIR} left_out --untracked-files=normal)
if(left_out)
    message(NOTICE "${file}: the files as committed in HEAD; these changes and untracked files are left out:\n${left_out}")
endif()

# Made under another name and renamed once whole, so that a failed run
# leaves nothing that looks like a package.
file(REMOVE ${PACKAGE} ${PACKAGE}.sha256)
set(partial ${PACKAGE}.partial)
execute_process(
    COMMAND ${GIT} -C ${SOURCE_DIR} -c tar.umask=0022 archive --format=tar --prefix=${name}/ HEAD
    COMMAND ${GZIP} -9 -n
    OUTPUT_FILE ${partial}
    RESULTS_VARIABLE statuses)
if(NOT statuses STREQUAL "0;0")
    file(REMOVE ${partial})
    refuse("git archive or gzip failed (${statuses})")
endif()
file(RENAME ${partial} ${PACKAGE})
include(${CMAKE_CURRENT_LIST_DIR}/checksums.cmake)
checksum_file(${PACKAGE}.sha256 ${PACKAGE})
message(STATUS "${PACKAGE}: the files of HEAD")
