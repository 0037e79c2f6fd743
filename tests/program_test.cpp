// The program run as a real process, with its standard streams set up the
// ways a POSIX shell can set them up.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Names each case of a table after its `name` field.
const auto case_name = [](const auto &param_info) { return std::string(param_info.param.name); };

constexpr const char *program_path = REMOVE_CHARS_PROGRAM;
constexpr const char *expected_line = "Nova niska je : pv\n";
constexpr const char *write_error_line = "remove-chars: greska pri ispisu na standardni izlaz\n";
constexpr auto time_limit = std::chrono::seconds(20);

using Clock = std::chrono::steady_clock;

// How one standard stream of the program is set up.
struct Stream {
    enum Kind { closed, pipe, path } kind;
    std::string path_name;
    int flags;
};

const Stream piped{Stream::pipe, {}, 0};

// Reads `fd` up to and including `stop`, or to its end when `stop` is NUL;
// gives up at the time limit.
std::string read_from(int fd, char stop)
{
    std::string text;
    const auto deadline = Clock::now() + time_limit;
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char c = '\0';
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return text;
        }
        text += c;
        if (stop != '\0' && c == stop) {
            return text;
        }
    }
    ADD_FAILURE() << "timed out reading fd " << fd << " after " << text.size() << " bytes";
    return text;
}

// One run of the program. The parent's ends of piped streams are kept
// here; the destructor kills a program that is still running.
class Child {
  public:
    Child(const Stream &in, const Stream &out, const Stream &err, const std::vector<std::string> &args,
          const std::vector<std::string> &env)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        std::vector<int> child_ends;
        const std::array<const Stream *, 3> streams = {&in, &out, &err};
        for (int fd = 0; fd < 3; ++fd) {
            const Stream &s = *streams.at(static_cast<std::size_t>(fd));
            switch (s.kind) {
            case Stream::closed:
                posix_spawn_file_actions_addclose(&actions, fd);
                break;
            case Stream::path:
                posix_spawn_file_actions_addopen(&actions, fd, s.path_name.c_str(), s.flags, 0);
                break;
            case Stream::pipe: {
                int ends[2];
                // Close-on-exec, so that only the dup2'd copy reaches the program.
                if (::pipe(ends) != 0 || ::fcntl(ends[0], F_SETFD, FD_CLOEXEC) != 0 ||
                    ::fcntl(ends[1], F_SETFD, FD_CLOEXEC) != 0) {
                    std::perror("pipe");
                    std::abort();
                }
                const int child_end = fd == 0 ? ends[0] : ends[1];
                parent_end_.at(static_cast<std::size_t>(fd)) = fd == 0 ? ends[1] : ends[0];
                posix_spawn_file_actions_adddup2(&actions, child_end, fd);
                child_ends.push_back(child_end);
                break;
            }
            }
        }

        std::vector<std::string> argv_text{program_path};
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::vector<char *> argv = pointers(argv_text);
        std::vector<std::string> env_text = env;
        std::vector<char *> envp = pointers(env_text);

        const int rc = posix_spawn(&pid_, program_path, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        for (const int fd : child_ends) {
            ::close(fd);
        }
        if (rc != 0) {
            pid_ = -1;
            ADD_FAILURE() << "cannot start " << program_path << ": error " << rc;
        }
    }

    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    Child(Child &&) = delete;
    Child &operator=(Child &&) = delete;

    ~Child()
    {
        for (const int fd : parent_end_) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    void send(const std::string &bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(parent_end_.at(0), bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                // The program takes one character and may end before the rest
                // is written; that is no fault of the program.
                if (errno == EINTR) {
                    continue;
                }
                return;
            }
            done += static_cast<std::size_t>(n);
        }
    }

    void close_stdin()
    {
        ::close(parent_end_.at(0));
        parent_end_.at(0) = -1;
    }

    // Reads the parent's end of a piped stream; see read_from.
    std::string read(int stream, char stop = '\0')
    {
        return read_from(parent_end_.at(static_cast<std::size_t>(stream)), stop);
    }

    bool running()
    {
        int status = 0;
        if (pid_ <= 0 || ::waitpid(pid_, &status, WNOHANG) == 0) {
            return pid_ > 0;
        }
        pid_ = -1;
        status_ = status;
        exited_ = true;
        return false;
    }

    // The exit status, or -1 if the program did not exit normally in time.
    int exit_status()
    {
        const auto deadline = Clock::now() + time_limit;
        while (running() && Clock::now() < deadline) {
            ::usleep(1000);
        }
        if (!exited_) {
            ADD_FAILURE() << "the program did not end in time";
            return -1;
        }
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

  private:
    static std::vector<char *> pointers(std::vector<std::string> &texts)
    {
        std::vector<char *> result;
        result.reserve(texts.size() + 1);
        for (std::string &t : texts) {
            result.push_back(t.data());
        }
        result.push_back(nullptr);
        return result;
    }

    pid_t pid_ = -1;
    int status_ = 0;
    bool exited_ = false;
    std::array<int, 3> parent_end_ = {-1, -1, -1};
};

class ProgramTest : public testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        // Writes to a program that has already taken its character and gone
        // must fail with EPIPE here, not end the test process.
        ASSERT_NE(std::signal(SIGPIPE, SIG_IGN), SIG_ERR);
    }

    // A file in a fresh temporary folder, holding `content`.
    std::string temp_file(const std::string &content)
    {
        if (dir_.empty()) {
            char name[] = "/tmp/remove-chars-test.XXXXXX";
            if (::mkdtemp(name) == nullptr) {
                std::perror("mkdtemp");
                std::abort();
            }
            dir_ = name;
        }
        std::string file = dir_ + "/input";
        std::ofstream f(file, std::ios::binary);
        f << content;
        f.close();
        EXPECT_TRUE(f) << "cannot write " << file;
        return file;
    }

    void TearDown() override
    {
        if (!dir_.empty()) {
            EXPECT_EQ(std::remove((dir_ + "/input").c_str()), 0);
            EXPECT_EQ(::rmdir(dir_.c_str()), 0);
        }
    }

  private:
    std::string dir_;
};

std::string megabyte_of_binary()
{
    std::string bytes(1U << 20U, '\0');
    unsigned value = 12345U;
    for (char &c : bytes) {
        value = value * 1103515245U + 12345U;
        c = static_cast<char>(value >> 24U);
    }
    return bytes;
}

// --- Standard input in every state: the line, no errors, status 0 ---

struct InputCase {
    const char *name;
    enum Kind { closed, file, pipe, path } kind;
    std::string content; // for file and pipe
    std::string path_name = {};
    int flags = O_RDONLY;
};

class ProgramInput : public ProgramTest, public testing::WithParamInterface<InputCase> {};

TEST_P(ProgramInput, PrintsTheLineAndExitsWithZero)
{
    const InputCase &c = GetParam();
    Stream in{Stream::path, "/dev/null", O_RDONLY};
    switch (c.kind) {
    case InputCase::closed:
        in = {Stream::closed, {}, 0};
        break;
    case InputCase::file:
        in = {Stream::path, temp_file(c.content), O_RDONLY};
        break;
    case InputCase::pipe:
        in = piped;
        break;
    case InputCase::path:
        in = {Stream::path, c.path_name, c.flags};
        break;
    }

    Child child(in, piped, piped, {}, {});
    if (c.kind == InputCase::pipe) {
        child.send(c.content);
        child.close_stdin();
    }
    EXPECT_EQ(child.read(1), expected_line);
    EXPECT_EQ(child.read(2), "");
    EXPECT_EQ(child.exit_status(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    StandardInput, ProgramInput,
    testing::Values(InputCase{"EmptyFile", InputCase::path, {}, "/dev/null"},
                    InputCase{"Closed", InputCase::closed, {}}, InputCase{"TextFile", InputCase::file, "da\nne\n"},
                    InputCase{"TextOnPipe", InputCase::pipe, "da\nne\n"},
                    InputCase{"MegabyteOfBinaryFile", InputCase::file, megabyte_of_binary()},
                    InputCase{"MegabyteOfBinaryOnPipe", InputCase::pipe, megabyte_of_binary()},
                    // Read errors end the wait like end of input does.
                    InputCase{"ReadErrorWriteOnly", InputCase::path, {}, "/dev/null", O_WRONLY},
                    InputCase{"ReadErrorDirectory", InputCase::path, {}, "/", O_RDONLY | O_DIRECTORY}),
    case_name);

// --- Command line and environment change nothing ---

struct OutsideCase {
    const char *name;
    std::vector<std::string> args;
    std::vector<std::string> env;
};

class ProgramOutside : public ProgramTest, public testing::WithParamInterface<OutsideCase> {};

TEST_P(ProgramOutside, ChangeNothing)
{
    const OutsideCase &c = GetParam();
    Child child({Stream::path, "/dev/null", O_RDONLY}, piped, piped, c.args, c.env);
    EXPECT_EQ(child.read(1), expected_line);
    EXPECT_EQ(child.read(2), "");
    EXPECT_EQ(child.exit_status(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLineAndEnvironment, ProgramOutside,
    testing::Values(OutsideCase{"NothingAtAll", {}, {}},
                    OutsideCase{"Arguments", {"-h", "--help", "--version", "prva", "druag", "%s%n", ""}, {}},
                    OutsideCase{"LocaleVariables",
                                {},
                                {"LANG=sr_RS.UTF-8", "LC_ALL=sr_RS.UTF-8", "LC_CTYPE=C.UTF-8", "LANGUAGE=sr"}},
                    OutsideCase{"OddVariables", {"x"}, {"POSIXLY_CORRECT=1", "TERM=dumb", "IFS=%s", "=", "EMPTY="}}),
    case_name);

// --- The line is out before the wait, then one character ends the wait ---

TEST_F(ProgramTest, LineArrivesOnAPipeWhileTheProgramWaits)
{
    Child child(piped, piped, piped, {}, {});
    EXPECT_EQ(child.read(1, '\n'), expected_line);
    ::usleep(100 * 1000);
    EXPECT_TRUE(child.running()) << "the program ended before it was sent a character";

    child.send("x");
    EXPECT_EQ(child.exit_status(), 0);
    EXPECT_EQ(child.read(1), "");
    EXPECT_EQ(child.read(2), "");
}

TEST_F(ProgramTest, LineArrivesOnATerminalWhileTheProgramWaits)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string terminal = ::ptsname(master);

    Child child(piped, {Stream::path, terminal, O_WRONLY | O_NOCTTY}, piped, {}, {});
    // The terminal turns the line end into a carriage return and line feed.
    EXPECT_EQ(read_from(master, '\n'), "Nova niska je : pv\r\n");
    EXPECT_TRUE(child.running()) << "the program ended before it was sent a character";

    child.send("\n");
    EXPECT_EQ(child.exit_status(), 0);
    EXPECT_EQ(child.read(2), "");
    ::close(master);
}

// --- A line that cannot be written is an error: status 1, without waiting ---

struct WriteFailureCase {
    const char *name;
    Stream out;
};

class ProgramWriteFailure : public ProgramTest, public testing::WithParamInterface<WriteFailureCase> {};

TEST_P(ProgramWriteFailure, ReportsOnStandardErrorAndExitsWithOne)
{
    // Standard input stays open and empty: a program that waited would hang.
    Child child(piped, GetParam().out, piped, {}, {});
    EXPECT_EQ(child.read(2), write_error_line);
    EXPECT_EQ(child.exit_status(), 1);
}

std::vector<WriteFailureCase> write_failure_cases()
{
    return {
#ifdef __linux__
        // A device that refuses every write: Linux has one.
        {"DeviceFull", {Stream::path, "/dev/full", O_WRONLY}},
#endif
        {"Closed", {Stream::closed, {}, 0}},
    };
}

INSTANTIATE_TEST_SUITE_P(StandardOutput, ProgramWriteFailure, testing::ValuesIn(write_failure_cases()), case_name);

} // namespace
