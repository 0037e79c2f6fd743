# The release time: the seconds since 1970 that the build writes wherever a
# file wants a time, so that the same sources give the same bytes.

# git_checkout(GIT DIR OWN TOP ERROR) sets TOP to the top of the git work
# tree that DIR is in, as a real path, and OWN to whether that is DIR
# itself, a git checkout of its own; or ERROR to git's error.
function(git_checkout git dir own_var top_var error_var)
    execute_process(COMMAND ${git} rev-parse --show-toplevel
        WORKING_DIRECTORY ${dir}
        OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_VARIABLE error ERROR_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status)
    set(own FALSE)
    if(status EQUAL 0)
        file(REAL_PATH "${top}" top)
        file(REAL_PATH "${dir}" dir)
        set(error "")
        if(top STREQUAL dir)
            set(own TRUE)
        endif()
    elseif(error STREQUAL "")
        set(error "git rev-parse failed with ${status}")
    endif()
    set(${own_var} ${own} PARENT_SCOPE)
    set(${top_var} "${top}" PARENT_SCOPE)
    set(${error_var} "${error}" PARENT_SCOPE)
endfunction()

# git_changes(GIT DIR CHANGED) sets CHANGED to git's short status of the
# tracked files of DIR that differ from HEAD, empty when none do.
function(git_changes git dir changed_var)
    execute_process(COMMAND ${git} status --porcelain --untracked-files=no
        WORKING_DIRECTORY ${dir} OUTPUT_VARIABLE changed COMMAND_ERROR_IS_FATAL ANY)
    set(${changed_var} "${changed}" PARENT_SCOPE)
endfunction()

# release_date(TIME FORMAT DATE) sets DATE to TIME in FORMAT, in UTC, or to
# now without a TIME: string(TIMESTAMP) reads the time from
# SOURCE_DATE_EPOCH, which is set for it alone.
function(release_date time format date_var)
    set(saved "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} "${time}")
    string(TIMESTAMP date "${format}" UTC)
    # An empty value leaves it unset, as it was.
    set(ENV{SOURCE_DATE_EPOCH} "${saved}")
    set(${date_var} "${date}" PARENT_SCOPE)
endfunction()

#   release_time(SOURCE_DIR TIME FROM MISSING DEPENDS)
#
# sets TIME from the first of these that has one, and FROM to its name
# (SOURCE_DATE_EPOCH, cmake/release-time or git):
#   1. the environment's SOURCE_DATE_EPOCH;
#   2. the file cmake/release-time, which git archive fills in with the
#      commit's time and which the source package carries;
#   3. git's last commit, when SOURCE_DIR is the top of git's work tree (and
#      not a folder inside another project's).
# Without one, TIME is empty and MISSING says what would give one. DEPENDS
# lists the files whose change means another release time: those that git
# writes when HEAD comes to name another commit.
function(release_time source_dir time_var from_var missing_var depends_var)
    file(REAL_PATH "${source_dir}" source_dir)
    set(time "")
    set(from "")
    set(missing "")
    set(depends ${source_dir}/cmake/release-time)
    file(READ ${source_dir}/cmake/release-time recorded)
    string(STRIP "${recorded}" recorded)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(time "$ENV{SOURCE_DATE_EPOCH}")
        set(from SOURCE_DATE_EPOCH)
        if(NOT time MATCHES "^[0-9]+$")
            message(FATAL_ERROR "SOURCE_DATE_EPOCH must be whole seconds since 1970, not '${time}'")
        endif()
    elseif(recorded MATCHES "^[0-9]+$")
        set(time ${recorded})
        set(from cmake/release-time)
    else()
        find_package(Git QUIET)
        if(NOT Git_FOUND)
            set(missing "no release time: these sources are not a source package or archive, git is not installed (Debian: git), and SOURCE_DATE_EPOCH is not set")
        else()
            git_checkout(${GIT_EXECUTABLE} ${source_dir} own top git_error)
            if(git_error)
                set(missing "no release time: git cannot read the history of ${source_dir} (${git_error}), and SOURCE_DATE_EPOCH is not set")
            elseif(NOT own)
                set(missing "no release time: ${source_dir} is not a git checkout of its own, but a folder inside ${top}, whose history is not its own; and SOURCE_DATE_EPOCH is not set")
            else()
                execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${source_dir}
                    OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_VARIABLE git_error
                    COMMAND_ERROR_IS_FATAL ANY)
                set(from git)
                # What git writes whenever HEAD comes to name another commit:
                # HEAD itself (a checkout, a detached HEAD), HEAD's reflog (every
                # commit, amend, reset, checkout and pull), and the branch's
                # ref, loose or packed, with the folder that holds the loose
                # one (a ref written or packed away changes it), or the
                # reftable's list. Only files that exist can be depended on:
                # a ref that git packed has no file, but its folder and the
                # reflog remain.
                execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
                    WORKING_DIRECTORY ${source_dir}
                    OUTPUT_VARIABLE branch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE branch_status)
                set(git_files HEAD logs/HEAD packed-refs reftable/tables.list)
                if(branch_status EQUAL 0)
                    cmake_path(GET branch PARENT_PATH branch_folder)
                    list(APPEND git_files ${branch} ${branch_folder})
                endif()
                foreach(file IN LISTS git_files)
                    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path ${file}
                        WORKING_DIRECTORY ${source_dir}
                        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
                    cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY ${source_dir})
                    if(EXISTS ${path})
                        list(APPEND depends ${path})
                    endif()
                endforeach()
            endif()
        endif()
    endif()
    set(${time_var} "${time}" PARENT_SCOPE)
    set(${from_var} "${from}" PARENT_SCOPE)
    set(${missing_var} "${missing}" PARENT_SCOPE)
    set(${depends_var} "${depends}" PARENT_SCOPE)
endfunction()
