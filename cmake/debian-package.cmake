# debian_package(STAGED OUT_VAR): the Debian package of a static Linux
# download, from the folder STAGED that the download was packed from, made
# by dpkg-deb beside the download; OUT_VAR is set to its path. Included by
# normalize-package.cmake, which has the release time (time) and has found
# DPKG_DEB and GZIP (package-config.cmake).
#
# The package holds the download's program in /usr/bin, its manual page
# gzipped as Debian installs pages, and /usr/share/doc/remove-chars with
# the installed README, the changelog, Debian's changelog of the package
# and the copyright file; and lintian's overrides, each with its reason.
# Every entry is owned by root, has its mode set here and is dated at the
# release time, and gzip writes no name or time, so that the same sources
# give the same bytes.
function(debian_package staged out_var)
    set(name ${CPACK_PACKAGE_NAME})
    set(version ${CPACK_PACKAGE_VERSION}-1)
    set(tree ${CPACK_TOPLEVEL_DIRECTORY}/debian-package)
    debian_files(${staged} ${tree})
    debian_control(${tree})

    set(package ${CPACK_PACKAGE_DIRECTORY}/${name}_${version}_${CPACK_REMOVE_CHARS_DEBIAN_ARCH}.deb)
    # dpkg-deb sorts the entries by name and dates those newer than
    # SOURCE_DATE_EPOCH at it; gzip, which every dpkg reads, packs the same
    # bytes wherever it runs.
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${time}
            ${DPKG_DEB} --root-owner-group -Zgzip -z9 --build ${tree} ${package}
        OUTPUT_VARIABLE built ERROR_VARIABLE built RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        file(REMOVE ${package})
        message(FATAL_ERROR "${package}: dpkg-deb failed: ${built}")
    endif()
    set(${out_var} ${package} PARENT_SCOPE)
endfunction()

# debian_files(STAGED TREE): the package's files in TREE, a new folder.
function(debian_files staged tree)
    set(source ${CPACK_REMOVE_CHARS_SOURCE_DIR})
    set(doc ${tree}/usr/share/doc/${name})
    file(REMOVE_RECURSE ${tree})
    file(MAKE_DIRECTORY ${tree}/DEBIAN ${tree}/usr/bin ${tree}/usr/share/man/man1 ${doc}
        ${tree}/usr/share/lintian/overrides)

    file(COPY_FILE ${staged}/${name} ${tree}/usr/bin/${name})
    gzipped(${staged}/${name}.1 ${tree}/usr/share/man/man1/${name}.1.gz)
    file(COPY_FILE ${source}/doc/README-installed.md ${doc}/README.md)
    gzipped(${source}/CHANGELOG.md ${doc}/changelog.gz)
    release_date("${time}" "%a, %d %b %Y %H:%M:%S +0000" date)
    file(WRITE ${tree}/changelog.Debian
        "${name} (${version}) unstable; urgency=medium\n\n"
        "  * The static download ${CPACK_PACKAGE_FILE_NAME}, as a package.\n\n"
        " -- ${CPACK_REMOVE_CHARS_MAINTAINER}  ${date}\n")
    gzipped(${tree}/changelog.Debian ${doc}/changelog.Debian.gz)
    file(REMOVE ${tree}/changelog.Debian)
    release_date("${time}" "%Y" year)
    file(WRITE ${doc}/copyright
        "remove-chars\n\n"
        "Copyright ${year} the remove-chars maintainers\n\n"
        "No licence is given for this program. Its authors grant no right to\n"
        "copy, change or give it to others beyond what the law allows anyone\n"
        "without a licence.\n")
    file(WRITE ${tree}/usr/share/lintian/overrides/${name}
        "# The program is static by design: it needs no C library installed.\n"
        "${name}: statically-linked-binary [usr/bin/${name}]\n"
        "# Published by the project itself, not uploaded to Debian: no ITP bug to close.\n"
        "${name}: initial-upload-closes-no-bugs [usr/share/doc/${name}/changelog.Debian.gz:1]\n")
endfunction()

# debian_control(TREE): what dpkg reads in TREE/DEBIAN, and the modes of
# the files.
function(debian_control tree)
    # What dpkg reads: the sums of the files, and the control file, whose
    # Installed-Size counts each file in KiB, rounded up, and each folder
    # as 1, as dpkg-gencontrol does.
    file(GLOB_RECURSE files LIST_DIRECTORIES true RELATIVE ${tree} ${tree}/usr/*)
    list(SORT files)
    set(sums "")
    set(kib 0)
    foreach(file IN LISTS files)
        if(IS_DIRECTORY ${tree}/${file})
            math(EXPR kib "${kib} + 1")
        else()
            file(MD5 ${tree}/${file} sum)
            string(APPEND sums "${sum}  ${file}\n")
            file(SIZE ${tree}/${file} size)
            math(EXPR kib "${kib} + (${size} + 1023) / 1024")
        endif()
    endforeach()
    file(WRITE ${tree}/DEBIAN/md5sums "${sums}")
    file(WRITE ${tree}/DEBIAN/control
        "Package: ${name}\n"
        "Version: ${version}\n"
        "Architecture: ${CPACK_REMOVE_CHARS_DEBIAN_ARCH}\n"
        "Maintainer: ${CPACK_REMOVE_CHARS_MAINTAINER}\n"
        "Installed-Size: ${kib}\n"
        "Section: utils\n"
        "Priority: optional\n"
        "Description: print one string without the characters of another\n"
        " remove-chars prints the string \"prva\" without the characters that\n"
        " occur in \"druag\", after a label, then waits for a key, or on a\n"
        " terminal for a line, and exits. It reads nothing else.\n"
        " .\n"
        " The program is linked statically with musl: the package depends on\n"
        " nothing.\n")

    # Modes from here alone, whatever the umask gave: usr too, which the
    # glob of what it holds leaves out.
    foreach(file IN LISTS files ITEMS usr DEBIAN DEBIAN/control DEBIAN/md5sums)
        if(IS_DIRECTORY ${tree}/${file} OR file STREQUAL "usr/bin/${name}")
            file(CHMOD ${tree}/${file} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        else()
            file(CHMOD ${tree}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        endif()
    endforeach()
    file(CHMOD ${tree} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()

# gzipped(IN OUT): OUT, IN compressed as Debian does, with no name or time.
function(gzipped in out)
    execute_process(COMMAND ${GZIP} -9 -n -c ${in} OUTPUT_FILE ${out} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${out}: gzip failed (${status})")
    endif()
endfunction()
