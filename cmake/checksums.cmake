# checksum_file(OUT FILE...): OUT, a checksum file as sha256sum -c reads it,
# with a line for each FILE, named without its folder: the one writer of
# the downloads' and the source package's .sha256 files. (CPack's own
# CPACK_PACKAGE_CHECKSUM writes a file of the same name after the
# post-build scripts, with the package's line alone: it would drop the
# build record's line, and the source package is not CPack's.)
function(checksum_file out)
    set(sums "")
    foreach(file IN LISTS ARGN)
        file(SHA256 ${file} sum)
        cmake_path(GET file FILENAME name)
        string(APPEND sums "${sum}  ${name}\n")
    endforeach()
    file(WRITE ${out} "${sums}")
endfunction()
