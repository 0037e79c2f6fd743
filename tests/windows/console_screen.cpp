// Prints what the console of a running program holds, as a person would read
// it off the screen: console_screen NAME.exe prints the buffer's rows from
// the top down to the last one with text, one line each, without trailing
// blanks. Exit status 2 means that no such program with a console window is
// running (yet), 1 that its console could not be read.
#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The processes running NAME.
std::vector<DWORD> find_processes(const char *name)
{
    std::vector<DWORD> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return found;
    }
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more != FALSE; more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, name) == 0) {
            found.push_back(entry.th32ProcessID);
        }
    }
    CloseHandle(snapshot);
    return found;
}

// The screen buffer's rows, or false when it cannot be read.
bool screen_rows(HANDLE screen, std::vector<std::string> &rows)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(screen, &info) == FALSE) {
        return false;
    }
    const auto width = static_cast<DWORD>(info.dwSize.X);
    for (SHORT y = 0; y < info.dwSize.Y; ++y) {
        std::string row(width, ' ');
        DWORD read = 0;
        if (ReadConsoleOutputCharacterA(screen, row.data(), width, COORD{0, y}, &read) == FALSE) {
            return false;
        }
        row.resize(read);
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    while (!rows.empty() && rows.back().empty()) {
        rows.pop_back();
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        (void)std::fputs("usage: console_screen NAME.exe\n", stderr);
        return 1;
    }
    // Our own output goes where we were started; the console we read is the
    // program's. Copies of the program run with redirected streams and no
    // console window may be running beside it: take the one with a window.
    (void)std::fflush(stdout);
    bool attached = false;
    for (const DWORD pid : find_processes(argv[1])) {
        FreeConsole();
        if (AttachConsole(pid) != FALSE && GetConsoleWindow() != nullptr) {
            attached = true;
            break;
        }
    }
    if (!attached) {
        return 2;
    }
    HANDLE screen = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (screen == INVALID_HANDLE_VALUE) {
        (void)std::fprintf(stderr, "console_screen: cannot open the screen of %s (error %lu)\n", argv[1],
                           GetLastError());
        return 1;
    }
    std::vector<std::string> rows;
    const bool read = screen_rows(screen, rows);
    const DWORD error = GetLastError();
    CloseHandle(screen);
    FreeConsole();
    if (!read) {
        (void)std::fprintf(stderr, "console_screen: cannot read the screen of %s (error %lu)\n", argv[1], error);
        return 1;
    }
    for (const std::string &row : rows) {
        std::printf("%s\n", row.c_str());
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
