# Static build for 64-bit ARM Linux with musl: Debian's musl-dev:arm64
# (after dpkg --add-architecture arm64), whose gcc wrapper
# (aarch64-linux-musl-gcc) runs the cross compiler g++-aarch64-linux-gnu
# with musl's headers and libraries. As musl-x86_64.cmake says, the program
# needs no C++ library; it runs here under qemu-aarch64. Its sections are
# aligned to 4 KiB pages, as Linux on 64-bit ARM mostly has them, rather
# than to 64 KiB, which would pad the file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

find_program(MUSL_CXX NAMES aarch64-linux-musl-gcc REQUIRED)
set(CMAKE_CXX_COMPILER ${MUSL_CXX})
# For the build record: the C library the program is linked with.
set(REMOVE_CHARS_C_LIBRARY /usr/lib/aarch64-linux-musl/libc.a)
# The program needs neither exceptions nor run-time type information,
# which would want the C++ runtime; it is linked static.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -fno-rtti")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,-z,max-page-size=4096")
find_program(QEMU_AARCH64 qemu-aarch64)
if(QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_AARCH64})
endif()
