// Runs a program in this console with the console's line input turned
// off, as a parent that reads keys one at a time leaves it: keys then come
// one by one, Enter as a carriage return alone, and nothing is echoed.
//   without_line_input PROGRAM
// Ends with the program's exit status, once the console's mode is back.
#include <windows.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        (void)std::fputs("usage: without_line_input PROGRAM\n", stderr);
        return 2;
    }
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(in, &mode) == 0 ||
        SetConsoleMode(in, mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) == 0) {
        (void)std::fputs("without_line_input: standard input is not a console whose mode can be set\n", stderr);
        return 2;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessA(argv[1], nullptr, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process) == 0) {
        (void)std::fprintf(stderr, "without_line_input: cannot start %s\n", argv[1]);
        SetConsoleMode(in, mode);
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    SetConsoleMode(in, mode);
    return static_cast<int>(status);
}
