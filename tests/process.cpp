#include "process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Each program run has this long, from its start, for everything a test
// waits on it for; a run that takes longer fails its test saying why.
constexpr std::chrono::seconds kRunDeadline{30};

constexpr const char* kStrace = "/usr/bin/strace";

Clock::time_point runDeadline = Clock::now() + kRunDeadline;

int millisecondsLeft()
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        runDeadline - Clock::now());
    return static_cast<int>(std::max<long long>(left.count(), 0));
}

[[noreturn]] void die(const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// Moves fd out of the way of 0, 1 and 2 before they are assigned, so that a
// source descriptor is never overwritten by another's dup2. The copy is
// closed on exec; dup2 gives the target a descriptor that is not.
int lift(int fd)
{
    return fd < 0 ? -1 : fcntl(fd, F_DUPFD_CLOEXEC, 10);
}

void place(int fd, int target)
{
    if (fd < 0)
        close(target);
    else
        dup2(fd, target);
}

// Every test writes to children that may have ended; a dead reader must
// give EPIPE here, not end the test process.
const bool sigpipeIgnored = [] {
    signal(SIGPIPE, SIG_IGN);
    return true;
}();

void setLimit(int resource, rlim_t value)
{
    if (value != RLIM_INFINITY) {
        rlimit limit{value, value};
        setrlimit(resource, &limit);
    }
}

void closeAll(std::initializer_list<int> fds)
{
    for (int fd : fds)
        if (fd >= 0)
            close(fd);
}

enum class Read { Some, End, Late };

// Appends what fd has to `got` once it is readable, unless the deadline
// passes first. EIO counts as the end: it is how a pseudo-terminal ends.
Read readSome(int fd, std::string& got, size_t most = 65536)
{
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        int ready = poll(&p, 1, millisecondsLeft());
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return Read::Late;
        char buf[65536];
        ssize_t n = read(fd, buf, std::min(most, sizeof buf));
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return Read::End;
        got.append(buf, static_cast<size_t>(n));
        return Read::Some;
    }
}

std::string excerpt(const std::string& s, size_t from)
{
    return testing::PrintToString(s.substr(std::min(from, s.size()), 60));
}

bool binaryHolds(const std::string& name)
{
    int fd = open(programPath(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        die(programPath());
    std::string binary = contentsOf(fd);
    close(fd);
    return binary.find(name) != std::string::npos;
}

// Writes all of text unless the reader has gone.
bool sent(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Waits until the pipe's reader has taken all it holds; false if the
// reader has gone or the deadline has passed first.
bool taken(int fd)
{
    for (;;) {
        int left = 0;
        if (ioctl(fd, FIONREAD, &left) != 0)
            return false;
        if (left == 0)
            return true;
        // With no events asked for, poll reports only a reader gone, and
        // otherwise waits a millisecond.
        pollfd p{fd, 0, 0};
        if (poll(&p, 1, 1) > 0 || pastDeadline())
            return false;
    }
}

// An Input::Fed pipe: each piece alone in the pipe, so that each is one
// read(2) of the program's, then `repeated` until the reader goes. Every
// write ends once the program has gone, killed at its deadline at the
// latest.
void feedPipe(int fd, std::vector<std::string> pieces, std::string repeated)
{
    bool reading = true;
    for (const std::string& piece : pieces)
        if (reading)
            reading = sent(fd, piece) && taken(fd);
    while (reading && !repeated.empty())
        reading = sent(fd, repeated);
    close(fd);
}

} // namespace

void startClock()
{
    runDeadline = Clock::now() + kRunDeadline;
}

bool pastDeadline()
{
    return Clock::now() >= runDeadline;
}

const char* programPath()
{
    const char* path = std::getenv("SIMPLE_HASH");
    return path != nullptr && *path != '\0' ? path : SIMPLE_HASH_PATH;
}

bool programUsesAsan()
{
    // Both g++ and clang++ leave the runtime's entry point named in the
    // binary, whether the runtime is linked in or loaded.
    return binaryHolds("__asan_init");
}

bool programUsesLibcxx()
{
    return binaryHolds("libc++.so");
}

pid_t startProgram(Fds fds, const ChildSetup& setup)
{
    (void)sigpipeIgnored;
    std::vector<std::string> args;
    if (setup.failingRead > 0 || setup.failingWrite > 0) {
        if (access(kStrace, X_OK) != 0)
            throw std::runtime_error(
                std::string(kStrace) +
                " is needed to make a call fail (apt-get install strace)");
        std::string call = setup.failingRead > 0 ? "read" : "write";
        int n = setup.failingRead > 0 ? setup.failingRead : setup.failingWrite;
        // With -f, --seccomp-bpf stops the program at the traced call
        // alone, not at every call it makes.
        args = {kStrace,
                "-f",
                "--seccomp-bpf",
                "-qq",
                "-o",
                "/dev/null",
                "-e",
                "trace=" + call,
                "-e",
                "inject=" + call + ":error=EIO:when=" + std::to_string(n)};
    }
    if (setup.lineBuffered)
        args.insert(args.end(), {"stdbuf", "-oL"});
    args.emplace_back(programPath());
    args.insert(args.end(), setup.args.begin(), setup.args.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    startClock();
    pid_t pid = fork();
    if (pid < 0)
        die("fork");
    // A process group of its own, set on both sides of the fork so that it
    // is in place whichever runs first: waitProgram ends it as a whole.
    setpgid(pid == 0 ? 0 : pid, 0);
    if (pid == 0) {
        int in = lift(fds.in), out = lift(fds.out), err = lift(fds.err);
        place(in, 0);
        place(out, 1);
        place(err, 2);
        // Descriptors this test process inherited without close-on-exec
        // (from ctest, say) must not reach the program either.
        close_range(3, ~0U, 0);
        signal(SIGPIPE, setup.ignoreSigpipe ? SIG_IGN : SIG_DFL);
        signal(SIGXFSZ, setup.ignoreSigxfsz ? SIG_IGN : SIG_DFL);
        setLimit(RLIMIT_FSIZE, setup.outputLimit);
        setLimit(RLIMIT_AS, setup.memoryLimit);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

Outcome waitProgram(pid_t pid)
{
    int status = 0;
    for (;;) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        if (r < 0 && errno != EINTR)
            die("waitpid");
        if (pastDeadline()) {
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the program did not end in time and was killed";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Outcome o;
    if (WIFEXITED(status))
        o.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        o.signal = WTERMSIG(status);
    return o;
}

Outcome runProgram(const Session& run)
{
    int in = -1;
    int feed = -1; // the write end of a FailsAfter or Fed pipe
    if (run.in == Input::Text) {
        in = fileWith(run.input);
    } else if (run.in == Input::Directory) {
        in = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else if (run.in == Input::FailsAfter || run.in == Input::Fed) {
        int p[2];
        int flags = run.in == Input::FailsAfter ? O_NONBLOCK : 0;
        if (pipe2(p, O_CLOEXEC | flags) != 0)
            die("pipe2");
        in = p[0];
        feed = p[1];
        if (run.in == Input::FailsAfter)
            writeAll(feed, run.input);
    }
    int out[2] = {-1, -1};
    if (run.out == Output::Captured) {
        out[0] = out[1] = scratchFile();
    } else if (run.out == Output::Full) {
        out[1] = open("/dev/full", O_WRONLY | O_CLOEXEC);
    } else if (run.out == Output::Pipe) {
        if (pipe2(out, O_CLOEXEC) != 0)
            die("pipe2");
    }
    int err[2] = {-1, -1};
    if (run.err == Output::Captured) {
        if (pipe2(err, O_CLOEXEC) != 0)
            die("pipe2");
    } else if (run.err == Output::Full) {
        err[1] = open("/dev/full", O_WRONLY | O_CLOEXEC);
    }

    pid_t pid = startProgram({in, out[1], err[1]}, run);
    closeAll({err[1], out[1] != out[0] ? out[1] : -1});
    std::thread feeder;
    if (run.in == Input::Fed) {
        // Only the program may hold the read end, so that a write to it
        // fails once the program is gone.
        closeAll({in});
        in = -1;
        feeder = std::thread(feedPipe, feed, run.pieces, run.repeated);
        feed = -1;
    }
    std::string kept;
    if (run.out == Output::Pipe) {
        kept = readUpTo(out[0], run.keep);
        closeAll({out[0]});
        out[0] = -1;
    }
    Outcome o = waitProgram(pid);
    if (feeder.joinable())
        feeder.join();
    o.out = run.out == Output::Captured ? contentsOf(out[0]) : kept;
    // Standard error is a pipe: what it holds is bounded by its capacity.
    if (run.err == Output::Captured)
        o.err = readAll(err[0]);
    closeAll({in, feed, out[0], err[0]});
    return o;
}

Outcome runProgram(const std::string& input)
{
    Session run;
    run.input = input;
    return runProgram(run);
}

Piped startPiped()
{
    int toChild[2], fromChild[2], err[2];
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0 ||
        pipe2(err, O_CLOEXEC) != 0)
        die("pipe2");
    pid_t pid = startProgram({toChild[0], fromChild[1], err[1]});
    closeAll({toChild[0], fromChild[1], err[1]});
    return {pid, toChild[1], fromChild[0], err[0]};
}

void closePiped(const Piped& p)
{
    closeAll({p.in, p.out, p.err});
}

std::string readUntil(int fd, const std::string& needle)
{
    std::string got;
    while (!endsWith(got, needle)) {
        Read r = readSome(fd, got);
        if (r != Read::Some) {
            ADD_FAILURE() << (r == Read::Late ? "no " : "output ended before ")
                          << testing::PrintToString(needle)
                          << (r == Read::Late ? " in time" : "") << "; got "
                          << got.size() << " bytes ending in "
                          << excerpt(got,
                                     got.size() > 60 ? got.size() - 60 : 0);
            break;
        }
        if (got.size() > kOutputLimit) {
            ADD_FAILURE() << "no " << testing::PrintToString(needle)
                          << " in the first " << got.size() << " bytes";
            break;
        }
    }
    return got;
}

std::string readUpTo(int fd, size_t size)
{
    std::string got;
    while (got.size() < size &&
           readSome(fd, got, size - got.size()) == Read::Some) {
    }
    return got;
}

std::string readAll(int fd)
{
    std::string got;
    Read r;
    while ((r = readSome(fd, got)) == Read::Some) {
        if (got.size() > kOutputLimit) {
            ADD_FAILURE() << "more than " << kOutputLimit << " bytes of output";
            return got;
        }
    }
    if (r == Read::Late)
        ADD_FAILURE() << "output did not end in time";
    return got;
}

void writeAll(int fd, const std::string& text)
{
    if (!sent(fd, text))
        die("write");
}

int scratchFile()
{
    const char* dir = std::getenv("TMPDIR");
    std::string name =
        std::string(dir != nullptr ? dir : "/tmp") + "/simple-hash-test-XXXXXX";
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        die("mkostemp");
    unlink(name.c_str());
    return fd;
}

int fileWith(const std::string& text)
{
    int fd = scratchFile();
    writeAll(fd, text);
    lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string contentsOf(int fd)
{
    lseek(fd, 0, SEEK_SET);
    std::string got;
    char buf[65536];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        got.append(buf, static_cast<size_t>(n));
    return got;
}

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() &&
           s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

testing::AssertionResult sameText(const std::string& got,
                                  const std::string& want)
{
    if (got == want)
        return testing::AssertionSuccess();
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at])
        at++;
    return testing::AssertionFailure()
           << got.size() << " bytes, want " << want.size()
           << "; they differ from byte " << at << ": got " << excerpt(got, at)
           << ", want " << excerpt(want, at);
}
