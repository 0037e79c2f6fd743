# The release time: the seconds since 1970 that a package's entries and the
# build record carry, read by cpack when it packs. Nothing that is built
# depends on it.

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

# git_changes(GIT DIR CHANGED [OPTION...]) sets CHANGED to git's short
# status of the tracked files of DIR that differ from HEAD, and of those
# that the options ask for too (--untracked-files=normal: the files git
# does not track and does not ignore). Empty when there are none.
function(git_changes git dir changed_var)
    execute_process(COMMAND ${git} status --porcelain --untracked-files=no ${ARGN}
        WORKING_DIRECTORY ${dir} OUTPUT_VARIABLE changed COMMAND_ERROR_IS_FATAL ANY)
    set(${changed_var} "${changed}" PARENT_SCOPE)
endfunction()

# release_date(TIME FORMAT DATE) sets DATE to TIME in FORMAT, in UTC:
# string(TIMESTAMP) reads the time from SOURCE_DATE_EPOCH, which is set for
# it alone.
function(release_date time format date_var)
    set(saved "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} "${time}")
    string(TIMESTAMP date "${format}" UTC)
    # An empty value leaves it unset, as it was.
    set(ENV{SOURCE_DATE_EPOCH} "${saved}")
    set(${date_var} "${date}" PARENT_SCOPE)
endfunction()

#   release_time(SOURCE_DIR GIT TIME MISSING FROM)
#
# sets TIME from the first of these that has one, and FROM to where it
# came from: SOURCE_DATE_EPOCH, or "the commit" for the other two, which
# give the same time, the commit's:
#   1. the environment's SOURCE_DATE_EPOCH;
#   2. the file cmake/release-time, which git archive fills in with the
#      commit's time, so that a source archive or the source package
#      carries it;
#   3. the last commit of git (GIT, empty when git was not found), when
#      SOURCE_DIR is the top of git's work tree and not a folder inside
#      another project's.
# Without one, TIME is empty and MISSING says what would give one.
function(release_time source_dir git time_var missing_var from_var)
    set(time "")
    set(missing "")
    set(from "")
    file(READ ${source_dir}/cmake/release-time recorded)
    string(STRIP "${recorded}" recorded)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(time "$ENV{SOURCE_DATE_EPOCH}")
        set(from SOURCE_DATE_EPOCH)
        if(NOT time MATCHES "^[0-9]+$")
            set(time "")
            set(missing "SOURCE_DATE_EPOCH must be whole seconds since 1970, not '$ENV{SOURCE_DATE_EPOCH}'")
        endif()
    elseif(recorded MATCHES "^[0-9]+$")
        set(time ${recorded})
        set(from "the commit")
    elseif(NOT git)
        set(missing "no release time: these sources are not a source package or archive, git is not installed (Debian: git), and SOURCE_DATE_EPOCH is not set")
    else()
        git_checkout(${git} ${source_dir} own top git_error)
        if(git_error)
            set(missing "no release time: git cannot read the history of ${source_dir} (${git_error}), and SOURCE_DATE_EPOCH is not set")
        elseif(NOT own)
            set(missing "no release time: ${source_dir} is not a git checkout of its own, but a folder inside ${top}, whose history is not its own; and SOURCE_DATE_EPOCH is not set")
        else()
            execute_process(COMMAND ${git} log -1 --format=%ct
                WORKING_DIRECTORY ${source_dir}
                OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
            set(from "the commit")
        endif()
    endif()
    set(${time_var} "${time}" PARENT_SCOPE)
    set(${from_var} "${from}" PARENT_SCOPE)
    set(${missing_var} "${missing}" PARENT_SCOPE)
endfunction()
