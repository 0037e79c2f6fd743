// The program run as a real process, with its standard streams and signal
// dispositions set up the ways a POSIX shell or a parent process sets them:
// the program built for this system, for another processor under qemu, or
// the Windows program under Wine (REMOVE_CHARS_FOR_WINDOWS), through the
// same cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Names each case of a table after its `name` field.
const auto case_name = [](const auto &param_info) { return std::string(param_info.param.name); };

// How the program is started: its path, after the emulator that runs it
// when it is built for another processor.
constexpr std::array program_command{REMOVE_CHARS_COMMAND};
// The program's line and its one message, as the test setup gives them,
// with the line end the program writes (on Windows, in text mode, a
// carriage return and a line feed).
constexpr const char *expected_line = REMOVE_CHARS_EXPECTED_LINE REMOVE_CHARS_LINE_END;
// Where a failure on the line sends whoever changed it.
constexpr const char *line_is_set = "the expected line is tests/expected-line.txt";
constexpr const char *write_error_line = REMOVE_CHARS_WRITE_ERROR REMOVE_CHARS_LINE_END;
constexpr bool windows_program = REMOVE_CHARS_FOR_WINDOWS;
constexpr auto time_limit = std::chrono::seconds(20);
// Long enough for a program that does not wait to have ended, also under an
// emulator.
constexpr auto settle_time = std::chrono::milliseconds(300);

using Clock = std::chrono::steady_clock;

// How one standard stream of the program is set up.
struct Stream {
    enum class Kind : std::uint8_t {
        closed,
        // The test holds the other end; on standard input, `text` is sent
        // and the pipe closed by the tests that ask for it.
        pipe,
        // A pipe whose reader has gone before the program starts.
        pipe_without_reader,
        // The file `text` opened with `flags`.
        path,
        // An unnamed file holding the bytes `text`, read from its start.
        file,
        // The test's own descriptor `fd`, shared with the program.
        shared,
    };
    using enum Kind;

    // Not an aggregate: GCC 12 warns falsely of tables of these.
    Stream(Kind k, std::string t = {}, int f = O_RDONLY) : kind(k), text(std::move(t)), flags(f) {}

    Kind kind;
    std::string text;
    int flags;
    int fd = -1;
};

Stream piped()
{
    return Stream{Stream::pipe};
}

Stream shared(int fd)
{
    Stream s{Stream::shared};
    s.fd = fd;
    return s;
}

// How the parent starts the program, besides its streams. A shell gives it
// every signal's default action; some parents leave one ignored: SIGPIPE,
// or SIGHUP, as nohup does (0: none). A program of a session of its own
// has the first terminal it opens, its standard input, as its controlling
// terminal, as a terminal's shell has. As a job of a shell, the session is
// a leader's, which starts the program as a job-control shell starts a
// command: in a process group of its own, the terminal's foreground one.
// The leader passes SIGHUP on to it, as bash does to its jobs, and ends
// as the program ended.
struct Launch {
    int ignored_signal = 0;
    bool own_session = false;
    bool shell_job = false;
};

std::string exited(int status)
{
    return "exit status " + std::to_string(status);
}

std::string killed_by(int signal)
{
    return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
}

// Reads `fd` up to and including `stop`, or to its end when `stop` is NUL;
// gives up at `deadline`, by default the time limit from now.
std::string read_from(int fd, char stop, Clock::time_point deadline = Clock::now() + time_limit)
{
    std::string text;
    while (Clock::now() < deadline) {
        pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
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

void write_all(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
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

[[noreturn]] void give_up(const char *what)
{
    std::perror(what);
    std::abort();
}

// The test's own descriptors are close-on-exec, so that only the dup2'd
// copy reaches the program.
bool close_on_exec(int fd)
{
    return ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

std::array<int, 2> make_pipe()
{
    std::array<int, 2> ends{};
    if (::pipe(ends.data()) != 0 || !close_on_exec(ends[0]) || !close_on_exec(ends[1])) {
        give_up("pipe");
    }
    return ends;
}

// An unnamed temporary file holding `bytes`, positioned at its start: its
// name is gone before the program starts, so nothing is left behind.
int file_holding(const std::string &bytes)
{
    std::string name = std::string(P_tmpdir) + "/remove-chars-test-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0 || ::unlink(name.c_str()) != 0 || !close_on_exec(fd)) {
        give_up("mkstemp");
    }
    write_all(fd, bytes);
    if (::lseek(fd, 0, SEEK_CUR) != static_cast<off_t>(bytes.size()) || ::lseek(fd, 0, SEEK_SET) != 0) {
        give_up("temporary file");
    }
    return fd;
}

std::vector<char *> pointers(std::vector<std::string> &texts)
{
    std::vector<char *> result;
    result.reserve(texts.size() + 1);
    for (std::string &t : texts) {
        result.push_back(t.data());
    }
    result.push_back(nullptr);
    return result;
}

// One run of the program. The parent's ends of piped streams are kept
// here; the destructor kills a program that is still running.
class Child {
  public:
    Child(const Stream &in, const Stream &out, const Stream &err, const std::vector<std::string> &args = {},
          const std::vector<std::string> &env = {}, const Launch &launch = {})
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The program's ends of pipes and files, closed here once it has them.
        std::vector<int> child_ends;
        const std::array<const Stream *, 3> streams = {&in, &out, &err};
        for (int fd = 0; fd < 3; ++fd) {
            const Stream &s = *streams.at(static_cast<std::size_t>(fd));
            switch (s.kind) {
            case Stream::closed:
                posix_spawn_file_actions_addclose(&actions, fd);
                break;
            case Stream::path:
                posix_spawn_file_actions_addopen(&actions, fd, s.text.c_str(), s.flags, 0);
                break;
            case Stream::file:
                child_ends.push_back(file_holding(s.text));
                posix_spawn_file_actions_adddup2(&actions, child_ends.back(), fd);
                break;
            case Stream::shared:
                posix_spawn_file_actions_adddup2(&actions, s.fd, fd);
                break;
            case Stream::pipe:
            case Stream::pipe_without_reader: {
                const std::array<int, 2> ends = make_pipe();
                const int child_end = fd == 0 ? ends[0] : ends[1];
                const int parent_end = fd == 0 ? ends[1] : ends[0];
                if (s.kind == Stream::pipe) {
                    parent_end_.at(static_cast<std::size_t>(fd)) = parent_end;
                } else {
                    ::close(parent_end);
                }
                posix_spawn_file_actions_adddup2(&actions, child_end, fd);
                child_ends.push_back(child_end);
                break;
            }
            }
        }

        // As a shell starts a program: every signal with its default action
        // and none blocked, whatever the test process ignores; a signal
        // ignored only when the case asks for it.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigfillset(&defaults);
        if (launch.ignored_signal != 0) {
            sigdelset(&defaults, launch.ignored_signal);
        }
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setsigmask(&attributes, &none);
        short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
        if (launch.own_session && !launch.shell_job) {
            flags |= POSIX_SPAWN_SETSID;
        }
        posix_spawnattr_setflags(&attributes, flags);
        // An ignored signal stays ignored across exec: the test process
        // ignores it for the moment of the spawn.
        const auto previous = launch.ignored_signal != 0 ? std::signal(launch.ignored_signal, SIG_IGN) : SIG_DFL;

        std::vector<std::string> argv_text(program_command.begin(), program_command.end());
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::vector<char *> argv = pointers(argv_text);
        std::vector<std::string> env_text = env;
        std::vector<char *> envp = pointers(env_text);

        const int rc = launch.shell_job
                           ? spawn_as_shell_job(in.text, actions, attributes, argv, envp)
                           : posix_spawn(&pid_, argv.front(), &actions, &attributes, argv.data(), envp.data());
        if (launch.ignored_signal != 0) {
            (void)std::signal(launch.ignored_signal, previous);
        }
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        for (const int fd : child_ends) {
            ::close(fd);
        }
        if (rc != 0) {
            pid_ = -1;
            ADD_FAILURE() << "cannot start " << argv.front() << ": " << std::strerror(rc);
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
        write_all(parent_end_.at(0), bytes);
    }

    void close_stdin()
    {
        ::close(parent_end_.at(0));
        parent_end_.at(0) = -1;
    }

    // Reads the parent's end of a piped stream; see read_from.
    std::string read(int stream, char stop = '\0')
    {
        return read_from(parent_end_.at(static_cast<std::size_t>(stream)), stop, deadline_);
    }

    // Whether the program still runs; once it has ended, how it ended is
    // kept. A wait that fails fails the test and names the error: the
    // program's status is then unknown, never taken for a success.
    bool running()
    {
        if (pid_ <= 0) {
            return false;
        }
        int status = 0;
        pid_t waited = ::waitpid(pid_, &status, WNOHANG);
        while (waited < 0 && errno == EINTR) {
            waited = ::waitpid(pid_, &status, WNOHANG);
        }
        if (waited == 0) {
            return true;
        }
        if (waited < 0) {
            wait_error_ = "waitpid(" + std::to_string(pid_) + ") failed: " + std::strerror(errno);
            ADD_FAILURE() << wait_error_;
        } else {
            status_ = status;
            ended_ = true;
        }
        pid_ = -1;
        return false;
    }

    // Still running once a program that does not wait would have ended.
    bool waiting()
    {
        std::this_thread::sleep_for(settle_time);
        return running();
    }

    // The processor time, user and system, that the running program has
    // taken so far, from Linux's /proc; none once it has ended.
    [[nodiscard]] std::optional<std::chrono::milliseconds> processor_time() const
    {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string text;
        std::getline(stat, text);
        // After the name in parentheses, which may hold spaces: the state,
        // then ten fields, then utime and stime in clock ticks.
        const std::size_t name_end = text.rfind(')');
        if (name_end == std::string::npos) {
            return std::nullopt;
        }
        std::istringstream fields(text.substr(name_end + 1));
        std::string skipped;
        for (int field = 0; field < 11 && fields >> skipped; ++field) {
        }
        unsigned long long user = 0;
        unsigned long long system = 0;
        if (!(fields >> user >> system)) {
            return std::nullopt;
        }
        const auto ticks_per_second = static_cast<unsigned long long>(::sysconf(_SC_CLK_TCK));
        return std::chrono::milliseconds(static_cast<long long>((user + system) * 1000 / ticks_per_second));
    }

    // How the program ended, as exited() or killed_by() put it, once it has.
    std::string ending()
    {
        while (running() && Clock::now() < deadline_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!wait_error_.empty()) {
            return wait_error_;
        }
        if (!ended_) {
            return "still running " + std::to_string(time_limit.count()) + " s after it started";
        }
        if (WIFSIGNALED(status_)) {
            return killed_by(WTERMSIG(status_));
        }
        return exited(WEXITSTATUS(status_));
    }

  private:
    // The leader of the session, forked: it opens the terminal, standard
    // input's path, as the session's controlling terminal. A job of its
    // own, forked too, makes its process group the terminal's foreground
    // one before it spawns the program into it, as a shell's child does
    // before it runs a command, and ends as the program ended. The leader
    // passes SIGHUP on to that group, as bash does, and ends as the job
    // ended. Both keep none of the test's files, which would hold the
    // terminal open. Forked from a process with threads, they run system
    // calls and posix_spawn alone.
    int spawn_as_shell_job(const std::string &terminal, const posix_spawn_file_actions_t &actions,
                           const posix_spawnattr_t &attributes, std::vector<char *> &argv, std::vector<char *> &envp)
    {
        pid_ = ::fork();
        if (pid_ < 0) {
            return errno;
        }
        if (pid_ > 0) {
            return 0;
        }
        ::setsid();
        const int tty = ::open(terminal.c_str(), O_RDWR);
        if (tty < 0) {
            ::_exit(126);
        }
        sigset_t hang_up;
        sigemptyset(&hang_up);
        sigaddset(&hang_up, SIGHUP);
        sigprocmask(SIG_BLOCK, &hang_up, nullptr);
        const pid_t job = ::fork();
        if (job == 0) {
            ::setpgid(0, 0);
            (void)::signal(SIGTTOU, SIG_IGN);
            ::tcsetpgrp(tty, ::getpid());
            (void)::signal(SIGHUP, SIG_IGN);
            posix_spawnattr_t in_job = attributes;
            short flags = 0;
            posix_spawnattr_getflags(&in_job, &flags);
            posix_spawnattr_setflags(&in_job, static_cast<short>(flags | POSIX_SPAWN_SETPGROUP));
            posix_spawnattr_setpgroup(&in_job, ::getpid());
            pid_t program = -1;
            if (posix_spawn(&program, argv.front(), &actions, &in_job, argv.data(), envp.data()) != 0) {
                ::_exit(127);
            }
            // The test's files, which a fork keeps open: the terminal's
            // master end among them, whose close is the hang-up.
            ::close_range(0, ~0U, 0);
            end_as(program);
        }
        ::close_range(0, ~0U, 0);
        job_group = job;
        ::setpgid(job, job);
        struct sigaction pass_on = {};
        pass_on.sa_handler = [](int) {
            ::kill(-job_group, SIGHUP);
            ::kill(-job_group, SIGCONT);
        };
        ::sigaction(SIGHUP, &pass_on, nullptr);
        sigprocmask(SIG_UNBLOCK, &hang_up, nullptr);
        end_as(job);
    }
    // Ends as the process `child` ends: with its exit status, or killed by
    // its signal.
    [[noreturn]] static void end_as(pid_t child)
    {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(status)) {
            (void)::signal(WTERMSIG(status), SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            ::kill(::getpid(), WTERMSIG(status));
        }
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
    }
    // The job's group, for the leader's SIGHUP handler, which can reach
    // nothing else.
    static inline volatile pid_t job_group = 0; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

    // The time limit of everything that the test waits for of the program,
    // from its start: a program that hangs costs the test one time limit,
    // however many reads and waits the test has left.
    Clock::time_point deadline_ = Clock::now() + time_limit;
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
    std::string wait_error_;
    std::array<int, 3> parent_end_ = {-1, -1, -1};
};

class ProgramTest : public testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        // Writes to a program that has already taken its character and gone
        // must fail with EPIPE here, not end the test process. The program
        // itself gets SIGPIPE's default action back (Child).
        ASSERT_NE(std::signal(SIGPIPE, SIG_IGN), SIG_ERR);
    }
};

// A megabyte of bytes 0xFF: a large binary input, which the program must
// take without waiting for all of it, failing or printing more.
std::string megabyte_of_binary()
{
    return std::string(std::size_t{1} << 20U, '\xff');
}

// --- Arguments and environment change nothing: the line, no errors,
// status 0 ---

struct RunCase {
    const char *name;
    Stream in;
    std::vector<std::string> args = {};
    std::vector<std::string> env = {};
};

class ProgramRun : public ProgramTest, public testing::WithParamInterface<RunCase> {};

TEST_P(ProgramRun, PrintsTheLineAndExitsWithZero)
{
    const RunCase &c = GetParam();
    Child child(c.in, piped(), piped(), c.args, c.env);
    if (c.in.kind == Stream::pipe) {
        child.send(c.in.text);
        child.close_stdin();
    }
    EXPECT_EQ(child.read(1), expected_line) << line_is_set;
    EXPECT_EQ(child.read(2), "");
    EXPECT_EQ(child.ending(), exited(0));
}

Stream empty_file()
{
    return {Stream::path, "/dev/null"};
}

INSTANTIATE_TEST_SUITE_P(CommandLineAndEnvironment, ProgramRun,
                         testing::Values(RunCase{.name = "Arguments",
                                                 .in = empty_file(),
                                                 .args = {"-h", "--help", "--version", "prva", "druag", "%s%n", ""}},
                                         RunCase{.name = "LocaleVariables",
                                                 .in = empty_file(),
                                                 .env = {"LANG=sr_RS.UTF-8", "LC_ALL=sr_RS.UTF-8", "LC_CTYPE=C.UTF-8",
                                                         "LANGUAGE=sr"}},
                                         RunCase{.name = "OddVariables",
                                                 .in = empty_file(),
                                                 .args = {"x"},
                                                 .env = {"POSIXLY_CORRECT=1", "TERM=dumb", "IFS=%s", "=", "EMPTY="}}),
                         case_name);

// --- What the one read takes in, and what it leaves to the next reader ---

// From a pipe, the C library's buffered read takes in what has already
// arrived along with the first character, up to one buffer of the library
// (pipe_read), and the program drops it: a shell's next command on the same
// pipe gets only what lay beyond. From a file, glibc and musl leave the
// file's position just after that character when the program exits;
// msvcrt.dll leaves it after all it read in.
struct LeftCase {
    const char *name;
    bool pipe;
    std::string input;
    std::string left;
    bool needs_pipe_read = false;
};

// The tested program's C library's one read from a pipe, in bytes; 0 when
// it is not known. glibc's buffer is the pipe's block size, up to BUFSIZ
// (8 KiB): a pipe of this process's has the same, on the same kernel.
std::size_t pipe_read_size() noexcept
{
    if (!REMOVE_CHARS_PIPE_READ_IS_BLOCK) {
        return REMOVE_CHARS_PIPE_READ;
    }
    const std::array<int, 2> ends = make_pipe();
    struct stat status = {};
    if (::fstat(ends[0], &status) != 0) {
        give_up("fstat");
    }
    ::close(ends[0]);
    ::close(ends[1]);
    constexpr std::size_t glibc_bufsiz = 8192;
    return std::min(static_cast<std::size_t>(status.st_blksize), glibc_bufsiz);
}
const std::size_t pipe_read = pipe_read_size();

class ProgramInputLeft : public ProgramTest, public testing::WithParamInterface<LeftCase> {};

TEST_P(ProgramInputLeft, ForTheNextReader)
{
    const LeftCase &c = GetParam();
    if (c.needs_pipe_read && pipe_read == 0) {
        GTEST_SKIP() << "how much this C library reads from a pipe at once is not known here";
    }
    int reader = -1;
    if (c.pipe) {
        const std::array<int, 2> ends = make_pipe();
        write_all(ends[1], c.input);
        ::close(ends[1]);
        reader = ends[0];
    } else {
        reader = file_holding(c.input);
    }
    {
        Child child(shared(reader), piped(), piped());
        EXPECT_EQ(child.read(1), expected_line) << line_is_set;
        EXPECT_EQ(child.ending(), exited(0));
    }
    // The test reads on where the program stopped: the same pipe, or the
    // same open file with its position.
    EXPECT_EQ(read_from(reader, '\0'), c.left);
    ::close(reader);
}

INSTANTIATE_TEST_SUITE_P(
    StandardInput, ProgramInputLeft,
    testing::Values(LeftCase{.name = "Pipe", .pipe = true, .input = "abcdef\nsecond\n", .left = ""},
                    // At the bound of one read, and one byte past it.
                    LeftCase{.name = "PipeOneRead",
                             .pipe = true,
                             .input = std::string(pipe_read, 'a'),
                             .left = "",
                             .needs_pipe_read = true},
                    LeftCase{.name = "PipeOneReadAndOneByte",
                             .pipe = true,
                             .input = std::string(pipe_read, 'a') + "b",
                             .left = "b",
                             .needs_pipe_read = true},
                    LeftCase{.name = "File",
                             .pipe = false,
                             .input = "abcdef\nsecond\n",
                             .left = windows_program ? "" : "bcdef\nsecond\n"},
                    // msvcrt.dll reads a file 4 KiB at a time.
                    LeftCase{.name = "LargeFile",
                             .pipe = false,
                             .input = std::string(8192, 'a'),
                             .left = std::string(windows_program ? 4096 : 8191, 'a')}),
    case_name);

// --- Standard input in every state a parent leaves it in: the line is out
// before the wait; whether the program waits, what ends the wait, and what
// it leaves for the next reader ---

enum class Input : std::uint8_t {
    pipe,
    socket,
    // Standard input and output on one terminal, as a shell's terminal
    // gives them. (The Windows program on a console has tests of its own,
    // tests/windows.)
    terminal,
    empty_file,
    file,
    directory,
    // A character device that is not a terminal.
    zero_device,
    // Open for writing only: every read fails.
    write_only,
    closed,
};

// How the terminal hands over input: by lines (canonical, as a shell
// leaves it), with the line ends VEOL and VEOL2 as well where they are
// set, or by keys (non-canonical), with VMIN and VTIME; and what it makes
// of a carriage return and a line feed as they arrive: by default, as a
// shell leaves it, Enter's carriage return becomes a line feed (ICRNL).
struct TerminalMode {
    bool lines = true;
    cc_t eol = _POSIX_VDISABLE;
    cc_t eol2 = _POSIX_VDISABLE;
    cc_t min = 1;
    cc_t time = 0;
    bool icrnl = true;
    // A carriage return dropped (IGNCR); a line feed made a carriage
    // return (INLCR).
    bool igncr = false;
    bool inlcr = false;
};

struct InputCase {
    std::string name;
    Input input;
    // The open file of standard input is non-blocking, as a parent built on
    // an event loop leaves it; the program must leave it so.
    bool nonblocking = false;
    TerminalMode terminal = {};
    // How the program is started. In a session of its own, the terminal is
    // its controlling terminal, as a shell's is.
    Launch launch = {};
    // What arrives while the program waits, on which it waits on; then what
    // ends the wait, and whether the writer then closes its end (end of
    // input; a terminal's master end closed is a hang-up). A program that
    // is not to wait ends with nothing sent.
    std::string first = {};
    std::string last = {};
    bool end_of_input = false;
    bool waits = true;
    std::string ending = exited(0);
    // Another ending that is right as well, where which comes first is the
    // system's; and how soon after the last arrival it must come.
    std::string or_ending = {};
    std::chrono::milliseconds ends_within = time_limit;
    // What the next reader of the same input gets, read at once; nothing
    // when that depends on the C library.
    std::optional<std::string> left = std::string{};
    // A file's bytes.
    std::string content = {};
    // Lines that arrived on the terminal before the program started, while
    // a shell's line editor had it by keys without echo and without turning
    // a carriage return into a line feed, or the reverse (bash's readline:
    // lines typed ahead with the command, or pasted at the prompt); the
    // shell then set it back as it was to run the program, and Linux hands
    // what waited over in one piece.
    std::string pasted = {};
};

class ProgramInput : public ProgramTest, public testing::WithParamInterface<InputCase> {};

// All that a reader of `fd` gets now, without waiting.
std::string waiting_input(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    std::string text;
    std::array<char, 4096> chunk{};
    ssize_t n = 0;
    while ((n = ::read(fd, chunk.data(), chunk.size())) > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(n));
    }
    ::fcntl(fd, F_SETFL, flags);
    return text;
}

// A terminal: its master end, and its own end opened for the program.
struct Terminal {
    int master = -1;
    int own = -1;
};

// What arrives on the terminal while it is as bash's line editor has it:
// by keys, without echo, a carriage return and a line feed kept as they
// come; then the mode set back as it was, once the terminal holds every
// byte (but the carriage returns that IGNCR drops), so that the mode it is
// read in is the last.
void paste(const Terminal &t, const std::string &text)
{
    termios settings{};
    if (::tcgetattr(t.own, &settings) != 0) {
        give_up("tcgetattr");
    }
    termios editor = settings;
    editor.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    editor.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR);
    editor.c_cc[VMIN] = 1;
    editor.c_cc[VTIME] = 0;
    if (::tcsetattr(t.own, TCSANOW, &editor) != 0) {
        give_up("tcsetattr");
    }
    write_all(t.master, text);
    const auto dropped = (settings.c_iflag & IGNCR) != 0 ? std::count(text.begin(), text.end(), '\r') : 0;
    const auto arrived = text.size() - static_cast<std::size_t>(dropped);
    const auto deadline = Clock::now() + time_limit;
    int held = 0;
    while ((::ioctl(t.own, FIONREAD, &held) != 0 || std::cmp_less(held, arrived)) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (std::cmp_less(held, arrived) || ::tcsetattr(t.own, TCSANOW, &settings) != 0) {
        give_up("the pasted lines");
    }
}

Terminal open_terminal(const TerminalMode &mode)
{
    Terminal t;
    t.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (t.master < 0 || ::grantpt(t.master) != 0 || ::unlockpt(t.master) != 0) {
        give_up("posix_openpt");
    }
    t.own = ::open(::ptsname(t.master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings{};
    if (t.own < 0 || ::tcgetattr(t.own, &settings) != 0) {
        give_up("terminal");
    }
    if (!mode.lines) {
        settings.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    }
    const auto set = [&settings](tcflag_t flag, bool on) {
        settings.c_iflag = on ? settings.c_iflag | flag : settings.c_iflag & ~flag;
    };
    set(ICRNL, mode.icrnl);
    set(IGNCR, mode.igncr);
    set(INLCR, mode.inlcr);
    settings.c_cc[VEOL] = mode.eol;
    settings.c_cc[VEOL2] = mode.eol2;
    settings.c_cc[VMIN] = mode.min;
    settings.c_cc[VTIME] = mode.time;
    if (::tcsetattr(t.own, TCSANOW, &settings) != 0) {
        give_up("tcsetattr");
    }
    return t;
}

// The program's standard input for a case, and the test's ends of it.
struct InputEnds {
    Stream in{Stream::closed};
    // The program's own input, which the test shares and the next reader
    // reads on; -1 where there is none to share.
    int input = -1;
    // Where the test writes what arrives: a pipe's or socket's other end,
    // or the terminal's master end.
    int writer = -1;
};

InputEnds open_input(const InputCase &c)
{
    InputEnds ends;
    switch (c.input) {
    case Input::pipe: {
        const std::array<int, 2> pipe = make_pipe();
        ends.input = pipe[0];
        ends.writer = pipe[1];
        break;
    }
    case Input::socket: {
        std::array<int, 2> pair{};
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair.data()) != 0) {
            give_up("socketpair");
        }
        ends.input = pair[0];
        ends.writer = pair[1];
        break;
    }
    case Input::terminal: {
        const Terminal terminal = open_terminal(c.terminal);
        if (!c.pasted.empty()) {
            paste(terminal, c.pasted);
        }
        ends.input = terminal.own;
        ends.writer = terminal.master;
        if (c.launch.own_session) {
            // Opened anew by the program, which then has it as its
            // controlling terminal.
            ends.in = {Stream::path, ::ptsname(terminal.master), O_RDWR};
        }
        break;
    }
    case Input::file:
        ends.input = file_holding(c.content);
        break;
    case Input::empty_file:
        ends.in = {Stream::path, "/dev/null"};
        break;
    case Input::directory:
        ends.in = {Stream::path, "/", O_RDONLY | O_DIRECTORY};
        break;
    case Input::zero_device:
        ends.in = {Stream::path, "/dev/zero"};
        break;
    case Input::write_only:
        ends.in = {Stream::path, "/dev/null", O_WRONLY};
        break;
    case Input::closed:
        break;
    }
    if (ends.input >= 0 && !c.launch.own_session) {
        ends.in = shared(ends.input);
        if (c.nonblocking && ::fcntl(ends.input, F_SETFL, ::fcntl(ends.input, F_GETFL) | O_NONBLOCK) != 0) {
            give_up("fcntl");
        }
    }
    // The test writes to a pipe or socket without waiting: a program that
    // has taken what it needs and gone leaves the rest unread.
    if ((c.input == Input::pipe || c.input == Input::socket) &&
        ::fcntl(ends.writer, F_SETFL, ::fcntl(ends.writer, F_GETFL) | O_NONBLOCK) != 0) {
        give_up("fcntl");
    }
    return ends;
}

// Waiting takes no processor time: over a second of waiting, a program that
// reads again and again, or polls, would take most of it.
constexpr auto idle_wait = std::chrono::seconds(1);
constexpr auto idle_limit = std::chrono::milliseconds(50);
void expect_idle(const Child &child)
{
    const auto before = child.processor_time();
    std::this_thread::sleep_for(idle_wait);
    const auto after = child.processor_time();
    if (!before || !after) {
        ADD_FAILURE() << "no processor time of the program in /proc: nothing shows that it waits idle";
        return;
    }
    const auto taken = *after - *before;
    EXPECT_LE(taken, idle_limit) << "the program took " << taken.count() << " ms of processor time in "
                                 << idle_wait.count() << " s of waiting";
}

// While the program waits, what arrives: first what it must wait on after,
// then what ends the wait.
void arrive(Child &child, const InputCase &c, InputEnds &ends)
{
    EXPECT_TRUE(child.waiting()) << "the program ended before anything arrived";
    expect_idle(child);
    if (!c.first.empty()) {
        write_all(ends.writer, c.first);
        EXPECT_TRUE(child.waiting()) << "the program ended on " << c.first.size() << " bytes";
    }
    write_all(ends.writer, c.last);
    if (c.end_of_input) {
        ::close(ends.writer);
        ends.writer = -1;
    }
}

// How the program ends, once what ends its wait has arrived: as the case
// says, and soon enough.
void expect_ending(Child &child, const InputCase &c)
{
    const auto arrived = Clock::now();
    const std::string ending = child.ending();
    const auto taken = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - arrived);
    if (c.or_ending.empty()) {
        EXPECT_EQ(ending, c.ending);
    } else {
        EXPECT_TRUE(ending == c.ending || ending == c.or_ending)
            << "the program ended with " << ending << ", where " << c.ending << " or " << c.or_ending << " is right";
    }
    EXPECT_LE(taken, c.ends_within) << "the program ended " << taken.count() << " ms after what ends its wait";
}

// The program run on that input: its line, whether it waits, and its end.
void run_on(const InputCase &c, InputEnds &ends)
{
    const bool on_terminal = c.input == Input::terminal;
    Child child(ends.in, on_terminal ? shared(ends.input) : piped(), piped(), {}, {}, c.launch);
    // A terminal turns the line end into a carriage return and a line feed.
    EXPECT_EQ(on_terminal ? read_from(ends.writer, '\n') : child.read(1, '\n'),
              on_terminal ? REMOVE_CHARS_EXPECTED_LINE "\r\n" : expected_line)
        << line_is_set;
    if (c.waits) {
        arrive(child, c, ends);
    }
    expect_ending(child, c);
    EXPECT_EQ(child.read(2), "");
}

// Once it has gone: the flags of the input it shared, and what it left of
// it for the next reader.
void expect_left(const InputCase &c, const InputEnds &ends)
{
    EXPECT_EQ(::fcntl(ends.input, F_GETFL) & O_NONBLOCK, c.nonblocking ? O_NONBLOCK : 0)
        << "the program changed the flags of the open file it shares with its parent";
    if (c.left) {
        EXPECT_EQ(waiting_input(ends.input), *c.left) << "left for the next reader";
    }
}

TEST_P(ProgramInput, WaitsForWhatEndsTheWait)
{
    const InputCase &c = GetParam();
    if (windows_program && (c.input == Input::terminal || c.input == Input::socket || c.nonblocking)) {
        GTEST_SKIP() << "a POSIX state of standard input, which a Windows program does not meet";
    }
    InputEnds ends = open_input(c);
    run_on(c, ends);
    if (ends.input >= 0) {
        expect_left(c, ends);
        ::close(ends.input);
    }
    if (ends.writer >= 0) {
        ::close(ends.writer);
    }
}

// A line of `length` characters that ends in a command a shell would run.
std::string line_ending_in_command(std::size_t length)
{
    const std::string command = "; echo LEAKED-TO-THE-SHELL";
    return std::string(length - command.size(), 'x') + command;
}

constexpr cc_t ctrl_a = 0x01;
constexpr cc_t ctrl_b = 0x02;
constexpr TerminalMode keys{.lines = false};

INSTANTIATE_TEST_SUITE_P(
    States, ProgramInput,
    testing::Values(
        // Pipes and sockets: one character, or end of input, ends the wait,
        // blocking or not.
        InputCase{.name = "PipeCharacter", .input = Input::pipe, .last = "x"},
        InputCase{.name = "PipeEndOfInput", .input = Input::pipe, .end_of_input = true},
        InputCase{.name = "PipeNonBlockingCharacter", .input = Input::pipe, .nonblocking = true, .last = "x"},
        InputCase{.name = "PipeNonBlockingEndOfInput", .input = Input::pipe, .nonblocking = true, .end_of_input = true},
        // The test is still writing when the program has gone.
        InputCase{.name = "PipeLargeBinary",
                  .input = Input::pipe,
                  .last = megabyte_of_binary(),
                  .end_of_input = true,
                  .left = std::nullopt},
        InputCase{.name = "SocketCharacter", .input = Input::socket, .last = "x"},
        InputCase{.name = "SocketNonBlockingCharacter", .input = Input::socket, .nonblocking = true, .last = "x"},
        InputCase{
            .name = "SocketNonBlockingEndOfInput", .input = Input::socket, .nonblocking = true, .end_of_input = true},
        // A terminal by lines: the whole line typed up to its end is taken,
        // so that none of it goes to the shell, which would run it; lines
        // typed ahead after it stay for the shell.
        InputCase{.name = "TerminalCharacterThenEnter", .input = Input::terminal, .first = "x", .last = "\n"},
        // Ctrl+D at the start of a line: end of input.
        InputCase{.name = "TerminalEndOfInput", .input = Input::terminal, .last = "\x04"},
        // Ctrl+D after characters hands them over without a line end: that
        // ends the wait too.
        InputCase{.name = "TerminalCharactersThenEndOfInput", .input = Input::terminal, .first = "abc", .last = "\x04"},
        // Longer than one buffer of the C library (1 KiB), up to the longest
        // line a Linux terminal takes.
        InputCase{
            .name = "TerminalLine1024", .input = Input::terminal, .first = line_ending_in_command(1024), .last = "\n"},
        InputCase{
            .name = "TerminalLine1025", .input = Input::terminal, .first = line_ending_in_command(1025), .last = "\n"},
        InputCase{
            .name = "TerminalLine4095", .input = Input::terminal, .first = line_ending_in_command(4095), .last = "\n"},
        InputCase{.name = "TerminalLineTypedAhead",
                  .input = Input::terminal,
                  .first = line_ending_in_command(2000),
                  .last = "\necho typed ahead\n",
                  .left = "echo typed ahead\n"},
        InputCase{.name = "TerminalNonBlockingLine",
                  .input = Input::terminal,
                  .nonblocking = true,
                  .first = line_ending_in_command(2000),
                  .last = "\n"},
        // Other line ends (stty eol, eol2) end the line as Enter does.
        InputCase{.name = "TerminalOtherLineEnd",
                  .input = Input::terminal,
                  .terminal = {.eol = ctrl_a},
                  .first = "x",
                  .last = "\x01"},
        InputCase{.name = "TerminalOtherLineEndFullLine",
                  .input = Input::terminal,
                  .terminal = {.eol = ctrl_a},
                  .first = line_ending_in_command(4095),
                  .last = "\x01"
                          "echo typed ahead\n",
                  .left = "echo typed ahead\n"},
        InputCase{.name = "TerminalSecondOtherLineEndFullLine",
                  .input = Input::terminal,
                  .terminal = {.eol2 = ctrl_b},
                  .first = line_ending_in_command(4095),
                  .last = "\x02"
                          "echo typed ahead\n",
                  .left = "echo typed ahead\n"},
        // Lines typed while the program waits, in one go, each ended as a
        // person ends it, as the terminal's flags make that: the first line
        // is taken, alone. Enter is a carriage return: the terminal turns it
        // into a line feed (ICRNL), also where it turns a line feed into a
        // carriage return (INLCR), and by lines, without ICRNL, takes it as
        // a character, which ends the line for the program all the same.
        InputCase{.name = "TerminalTypedAheadEnter",
                  .input = Input::terminal,
                  .last = "echo first\recho second\r",
                  .left = "echo second\n"},
        InputCase{.name = "TerminalTypedAheadEnterLineFeedToReturn",
                  .input = Input::terminal,
                  .terminal = {.inlcr = true},
                  .last = "echo first\recho second\r",
                  .left = "echo second\n"},
        InputCase{.name = "TerminalTypedAheadEnterKeptAsItCame",
                  .input = Input::terminal,
                  .terminal = {.icrnl = false},
                  .last = "echo first\recho second\n",
                  .left = "echo second\n"},
        InputCase{.name = "TerminalTypedAheadOtherLineEnd",
                  .input = Input::terminal,
                  .terminal = {.eol = ctrl_a},
                  .last = "echo first\x01"
                          "echo second\x01",
                  .left = "echo second\x01"},
        InputCase{.name = "TerminalTypedAheadSecondOtherLineEnd",
                  .input = Input::terminal,
                  .terminal = {.eol2 = ctrl_b},
                  .last = "echo first\x02"
                          "echo second\x02",
                  .left = "echo second\x02"},
        // Lines that came while a shell's line editor had the terminal,
        // typed ahead with the command or pasted at its prompt: handed over
        // in one piece, their line ends as they came. The first line is
        // taken, up to its line end, and the others are left for the shell,
        // whatever the flags that the shell set back. Of a carriage return
        // and a line feed, the line feed stays, an empty line.
        InputCase{.name = "TerminalPastedEnter",
                  .input = Input::terminal,
                  .waits = false,
                  .left = "echo second\r",
                  .pasted = "echo first\recho second\r"},
        InputCase{.name = "TerminalPastedEnterLineFeedToReturn",
                  .input = Input::terminal,
                  .terminal = {.inlcr = true},
                  .waits = false,
                  .left = "echo second\r",
                  .pasted = "echo first\recho second\r"},
        InputCase{.name = "TerminalPastedEnterKeptAsItCame",
                  .input = Input::terminal,
                  .terminal = {.icrnl = false},
                  .waits = false,
                  .left = "echo second\r",
                  .pasted = "echo first\recho second\r"},
        InputCase{.name = "TerminalPastedLineFeed",
                  .input = Input::terminal,
                  .waits = false,
                  .left = "echo second\n",
                  .pasted = "echo first\necho second\n"},
        InputCase{.name = "TerminalPastedReturnAndLineFeed",
                  .input = Input::terminal,
                  .waits = false,
                  .left = "\necho second\r\n",
                  .pasted = "echo first\r\necho second\r\n"},
        // IGNCR drops the carriage returns as they come: the line feeds end
        // the lines.
        InputCase{.name = "TerminalPastedReturnAndLineFeedReturnsDropped",
                  .input = Input::terminal,
                  .terminal = {.igncr = true},
                  .waits = false,
                  .left = "echo second\n",
                  .pasted = "echo first\r\necho second\r\n"},
        InputCase{.name = "TerminalPastedOtherLineEnd",
                  .input = Input::terminal,
                  .terminal = {.eol = ctrl_a},
                  .waits = false,
                  .left = "echo second\x01",
                  .pasted = "echo first\x01"
                            "echo second\x01"},
        InputCase{.name = "TerminalPastedSecondOtherLineEnd",
                  .input = Input::terminal,
                  .terminal = {.eol2 = ctrl_b},
                  .waits = false,
                  .left = "echo second\x02",
                  .pasted = "echo first\x02"
                            "echo second\x02"},
        // Ctrl+D, typed while the editor had the terminal, is a byte of its
        // own: after text it ends the line, and alone it is the line.
        InputCase{.name = "TerminalPastedEndOfInputAfterText",
                  .input = Input::terminal,
                  .waits = false,
                  .left = "echo second\r",
                  .pasted = "echo first\x04"
                            "echo second\r"},
        InputCase{.name = "TerminalPastedEndOfInput",
                  .input = Input::terminal,
                  .waits = false,
                  .left = "echo second\r",
                  .pasted = "\x04"
                            "echo second\r"},
        // A terminal by keys (stty -icanon): one key ends the wait, however
        // VMIN and VTIME are set, blocking or not.
        InputCase{.name = "TerminalKeys", .input = Input::terminal, .terminal = keys, .last = "k"},
        InputCase{.name = "TerminalKeysNoMinimum",
                  .input = Input::terminal,
                  .terminal = {.lines = false, .min = 0, .time = 0},
                  .last = "k"},
        InputCase{.name = "TerminalKeysNoMinimumTimeout",
                  .input = Input::terminal,
                  .terminal = {.lines = false, .min = 0, .time = 1},
                  .last = "k"},
        InputCase{.name = "TerminalKeysNonBlocking",
                  .input = Input::terminal,
                  .nonblocking = true,
                  .terminal = keys,
                  .last = "k"},
        // A read of one key returns once it has arrived, whatever VMIN asks
        // for: the program takes it, and the keys that came with it.
        InputCase{.name = "TerminalKeysMinimumTwo",
                  .input = Input::terminal,
                  .terminal = {.lines = false, .min = 2, .time = 0},
                  .last = "k"},
        InputCase{.name = "TerminalKeysOneEscapeSequence",
                  .input = Input::terminal,
                  .terminal = {.lines = false, .min = 2, .time = 0},
                  .last = "\x1b[A"},
        // Keys that came with it up to Enter are its line; the lines after
        // that stay for the shell, the carriage return made a line feed.
        InputCase{.name = "TerminalKeysTypedAhead",
                  .input = Input::terminal,
                  .terminal = keys,
                  .last = "k\recho second\r",
                  .left = "echo second\n"},
        InputCase{.name = "TerminalKeysPasted",
                  .input = Input::terminal,
                  .terminal = keys,
                  .waits = false,
                  .left = "echo second\r",
                  .pasted = "echo first\recho second\r"},
        // Non-blocking, the program waits as the system's poll does, and
        // with VMIN above 1 and no VTIME that is for VMIN keys.
        InputCase{.name = "TerminalKeysMinimumTwoNonBlocking",
                  .input = Input::terminal,
                  .nonblocking = true,
                  .terminal = {.lines = false, .min = 2, .time = 0},
                  .first = "k",
                  .last = "k"},
        // The terminal hangs up (its window closed): the system ends the
        // program with SIGHUP, as it ends the shell there; with SIGHUP
        // ignored (nohup), the hang-up ends the wait.
        InputCase{.name = "TerminalHangUp",
                  .input = Input::terminal,
                  .launch = {.own_session = true},
                  .end_of_input = true,
                  .ending = killed_by(SIGHUP)},
        InputCase{.name = "TerminalHangUpSighupIgnored",
                  .input = Input::terminal,
                  .launch = {.ignored_signal = SIGHUP, .own_session = true},
                  .end_of_input = true},
        InputCase{.name = "TerminalHangUpByKeys",
                  .input = Input::terminal,
                  .terminal = keys,
                  .launch = {.own_session = true},
                  .end_of_input = true,
                  .ending = killed_by(SIGHUP)},
        // Ctrl+C at the wait: SIGINT ends it, as it ends any command.
        InputCase{.name = "TerminalInterrupt",
                  .input = Input::terminal,
                  .launch = {.own_session = true},
                  .last = "\x03",
                  .ending = killed_by(SIGINT)},
        // Started from a shell, as its job, the terminal's foreground one
        // in the shell's session: the program's read usually sees the
        // hang-up first, an end of input; SIGHUP ends it when the shell's
        // comes first. Either way it ends at once.
        InputCase{.name = "TerminalHangUpAsShellJob",
                  .input = Input::terminal,
                  .launch = {.own_session = true, .shell_job = true},
                  .end_of_input = true,
                  .or_ending = killed_by(SIGHUP),
                  .ends_within = std::chrono::seconds(1)},
        // Not its controlling terminal: a hang-up is an end of input.
        InputCase{.name = "TerminalHangUpNotControlling", .input = Input::terminal, .end_of_input = true},
        // Already at its end, or every read fails: no wait.
        InputCase{.name = "EmptyFile", .input = Input::empty_file, .waits = false},
        // glibc and musl leave a file's position just after the character
        // taken, msvcrt.dll after all that it read in, 4 KiB at a time.
        InputCase{.name = "TextFile",
                  .input = Input::file,
                  .waits = false,
                  .left = windows_program ? "" : "a\nne\n",
                  .content = "da\nne\n"},
        InputCase{.name = "LargeBinaryFile",
                  .input = Input::file,
                  .waits = false,
                  .left = megabyte_of_binary().substr(windows_program ? 4096 : 1),
                  .content = megabyte_of_binary()},
        InputCase{.name = "ZeroDevice", .input = Input::zero_device, .waits = false},
        InputCase{.name = "Directory", .input = Input::directory, .waits = false},
        InputCase{.name = "WriteOnly", .input = Input::write_only, .waits = false},
        InputCase{.name = "Closed", .input = Input::closed, .waits = false}),
    case_name);

// --- A line that cannot be written ends the program without waiting ---

struct WriteFailureCase {
    const char *name;
    Stream out;
    Launch launch = {};
    std::string ending;
    std::string error_output;
};

class ProgramWriteFailure : public ProgramTest, public testing::WithParamInterface<WriteFailureCase> {};

TEST_P(ProgramWriteFailure, EndsAtOnce)
{
    const WriteFailureCase &c = GetParam();
    // Standard input stays open and empty: a program that waited would hang.
    Child child(piped(), c.out, piped(), {}, {}, c.launch);
    EXPECT_EQ(child.read(2), c.error_output);
    EXPECT_EQ(child.ending(), c.ending);
}

std::vector<WriteFailureCase> write_failure_cases()
{
    return {
#ifdef __linux__
        // A device that refuses every write: Linux has one.
        {.name = "DeviceFull",
         .out = {Stream::path, "/dev/full", O_WRONLY},
         .ending = exited(1),
         .error_output = write_error_line},
#endif
        {.name = "Closed", .out = {Stream::closed}, .ending = exited(1), .error_output = write_error_line},
        // As from a shell: the system ends the program, and the shell
        // reports 128 + SIGPIPE. Windows has no such signal: the write
        // fails.
        {.name = "PipeWithoutReader",
         .out = {Stream::pipe_without_reader},
         .ending = windows_program ? exited(1) : killed_by(SIGPIPE),
         .error_output = windows_program ? write_error_line : ""},
        {.name = "PipeWithoutReaderSigpipeIgnored",
         .out = {Stream::pipe_without_reader},
         .launch = {.ignored_signal = SIGPIPE},
         .ending = exited(1),
         .error_output = write_error_line},
    };
}

INSTANTIATE_TEST_SUITE_P(StandardOutput, ProgramWriteFailure, testing::ValuesIn(write_failure_cases()), case_name);

} // namespace
