#include "process.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

[[noreturn]] void die(const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// Moves fd out of the way of 0, 1 and 2 before they are assigned, so that a
// source descriptor is never overwritten by another's dup2.
int lift(int fd)
{
    return fd < 0 ? -1 : fcntl(fd, F_DUPFD, 10);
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

} // namespace

pid_t startProgram(Fds fds, const ChildSetup& setup)
{
    (void)sigpipeIgnored;
    std::vector<std::string> args{SIMPLE_HASH_PATH};
    args.insert(args.end(), setup.args.begin(), setup.args.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0)
        die("fork");
    if (pid == 0) {
        int in = lift(fds.in), out = lift(fds.out), err = lift(fds.err);
        place(in, 0);
        place(out, 1);
        place(err, 2);
        signal(SIGPIPE, setup.ignoreSigpipe ? SIG_IGN : SIG_DFL);
        if (setup.memoryLimit != RLIM_INFINITY) {
            rlimit limit{setup.memoryLimit, setup.memoryLimit};
            setrlimit(RLIMIT_AS, &limit);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

Outcome waitProgram(pid_t pid, std::chrono::milliseconds patience)
{
    auto deadline = std::chrono::steady_clock::now() + patience;
    int status = 0;
    for (;;) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        if (r < 0 && errno != EINTR)
            die("waitpid");
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the program hung and was killed";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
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
    if (run.in == Input::Text)
        in = fileWith(run.input);
    else if (run.in == Input::Directory)
        in = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int out = -1;
    if (run.out == Output::Captured)
        out = scratchFile();
    else if (run.out == Output::Full)
        out = open("/dev/full", O_WRONLY | O_CLOEXEC);
    int err = scratchFile();

    pid_t pid = startProgram({in, out, err}, {run.args, run.memoryLimit});
    Outcome o = waitProgram(pid);
    if (run.out == Output::Captured)
        o.out = contentsOf(out);
    o.err = contentsOf(err);
    for (int fd : {in, out, err})
        if (fd >= 0)
            close(fd);
    return o;
}

Piped startPiped()
{
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)
        die("pipe2");
    int err = scratchFile();
    pid_t pid = startProgram({toChild[0], fromChild[1], err});
    close(toChild[0]);
    close(fromChild[1]);
    return {pid, toChild[1], fromChild[0], err};
}

void closePiped(const Piped& p)
{
    for (int fd : {p.in, p.out, p.err})
        if (fd >= 0)
            close(fd);
}

Outcome runProgram(const std::string& input)
{
    Session run;
    run.input = input;
    return runProgram(run);
}

namespace {

enum class Read { Some, End, Late };

// Appends what fd has to `got` once it is readable, unless the deadline
// passes first. EIO counts as the end: it is how a pseudo-terminal ends.
Read readBefore(int fd, std::chrono::steady_clock::time_point deadline,
                std::string& got)
{
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 ||
            poll(&p, 1, static_cast<int>(left.count())) == 0)
            return Read::Late;
        char buf[65536];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Read::End;
        got.append(buf, static_cast<size_t>(n));
        return Read::Some;
    }
}

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() &&
           s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

std::string readUntil(int fd, const std::string& needle,
                      std::chrono::milliseconds patience)
{
    auto deadline = std::chrono::steady_clock::now() + patience;
    std::string got;
    while (!endsWith(got, needle)) {
        Read r = readBefore(fd, deadline, got);
        if (r == Read::Late) {
            ADD_FAILURE() << "no " << testing::PrintToString(needle)
                          << " in time; got " << testing::PrintToString(got);
            break;
        }
        if (r == Read::End) {
            ADD_FAILURE() << "output ended before "
                          << testing::PrintToString(needle) << "; got "
                          << testing::PrintToString(got);
            break;
        }
    }
    return got;
}

std::string readAll(int fd, std::chrono::milliseconds patience)
{
    auto deadline = std::chrono::steady_clock::now() + patience;
    std::string got;
    Read r;
    while ((r = readBefore(fd, deadline, got)) == Read::Some) {
    }
    if (r == Read::Late)
        ADD_FAILURE() << "output did not end in time";
    return got;
}

void writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            die("write");
        done += static_cast<size_t>(n);
    }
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
