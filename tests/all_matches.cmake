# all_matches(VAR REGEX TEXT WHAT): every match of REGEX in TEXT, as a list
# in VAR; a TEXT with none is an error, which says that it has no WHAT.
function(all_matches var regex text what)
    string(REGEX MATCHALL "${regex}" matches "${text}")
    if(NOT matches)
        message(FATAL_ERROR "${what}:\n${text}")
    endif()
    set(${var} "${matches}" PARENT_SCOPE)
endfunction()
