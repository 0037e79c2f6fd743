# Static build for Linux with musl, for the target REMOVE_CHARS_TARGET, a
# row of linux-targets: it runs on any Linux kernel for that processor with
# no C library installed. Debian's musl for the target (musl-tools for
# x86-64, musl-dev:ARCH for the others) gives a gcc wrapper that compiles
# C++ too, with the g++ of the row and musl's headers. The program uses the
# C library alone, so it needs no C++ library built for musl; the tests are
# built for this machine (tests/CMakeLists.txt).
include(${CMAKE_CURRENT_LIST_DIR}/linux-target.cmake)
# try_compile reads this file again, in a project of its own.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES REMOVE_CHARS_TARGET)
if(NOT REMOVE_CHARS_TARGET)
    message(FATAL_ERROR "musl.cmake builds for the target REMOVE_CHARS_TARGET, a row of linux-targets: set it")
endif()
linux_target(${REMOVE_CHARS_TARGET} REMOVE_CHARS_TARGET)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${REMOVE_CHARS_TARGET})

find_program(MUSL_CXX NAMES ${REMOVE_CHARS_TARGET_COMPILER})
if(NOT MUSL_CXX)
    message(FATAL_ERROR "No ${REMOVE_CHARS_TARGET_COMPILER}, musl's compiler for ${REMOVE_CHARS_TARGET}: Debian "
        "${REMOVE_CHARS_TARGET_DEBIAN} (FIRST[-LAST], cmake/linux-targets) has it, with the packages that "
        "`tools/linux-target ${REMOVE_CHARS_TARGET} packages` names (BUILDING.md, \"Static Linux downloads\")")
endif()
set(CMAKE_CXX_COMPILER ${MUSL_CXX})
# For the build record: the C library the program is linked with, where
# the wrapper finds it.
string(REGEX REPLACE "-gcc$" "" musl_triplet ${REMOVE_CHARS_TARGET_COMPILER})
set(REMOVE_CHARS_C_LIBRARY /usr/lib/${musl_triplet}/libc.a)
# The program needs neither exceptions nor run-time type information,
# which would want the C++ runtime; it is linked static. Each loadable
# segment is aligned to the largest page that Linux offers for the
# processor, or a kernel with such pages cannot map it and refuses to
# start the program. The common page size
# and no RELRO keep that alignment from padding the file: RELRO is applied
# by a dynamic loader, which a static musl program has none of.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -fno-rtti")
set(page ${REMOVE_CHARS_TARGET_PAGE})
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static -Wl,-z,max-page-size=${page} -Wl,-z,common-page-size=${page} -Wl,-z,norelro")
# The programs run under the row's emulator, on the oldest processor they
# are for: on this machine's own processor too, which may be newer.
separate_arguments(emulator UNIX_COMMAND "${REMOVE_CHARS_TARGET_QEMU_USER}")
list(POP_FRONT emulator emulator_program)
find_program(REMOVE_CHARS_EMULATOR ${emulator_program})
if(REMOVE_CHARS_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${REMOVE_CHARS_EMULATOR} ${emulator})
endif()
