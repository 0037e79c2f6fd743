# Static build for x86-64 Linux with musl, which runs on any Linux kernel
# with no C library installed: Debian's musl-tools, whose gcc wrapper
# (x86_64-linux-musl-gcc) compiles C++ too, with g++'s compiler proper and
# musl's headers, where g++ is installed. The program uses the C library
# alone, so it needs no C++ library built for musl; the tests are built
# for this machine (tests/CMakeLists.txt).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

find_program(MUSL_CXX NAMES x86_64-linux-musl-gcc musl-gcc REQUIRED)
set(CMAKE_CXX_COMPILER ${MUSL_CXX})
# For the build record: the C library the program is linked with.
set(REMOVE_CHARS_C_LIBRARY /usr/lib/x86_64-linux-musl/libc.a)
# The program needs neither exceptions nor run-time type information,
# which would want the C++ runtime; it is linked static.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -fno-rtti")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
