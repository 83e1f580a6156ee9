// Runs the built program as a child process, for the black-box tests.
//
// Each run of the program has a deadline of its own for everything a test
// waits on it for, and everything it captures is bounded, so that a
// program that hangs or writes without end fails the test with a message
// instead of swamping it, however slow the machine.
#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

// The program under test: $SIMPLE_HASH if set, else the one built here.
const char* programPath();

// Whether the program under test carries AddressSanitizer, which needs far
// more address space than a program of its own.
bool programUsesAsan();

// Whether the program under test is built with libc++, whose streams go
// through C's stdin and stdout.
bool programUsesLibcxx();

// Where the child's standard input comes from and its output goes to.
enum class Input {
    Text,       // a file holding `input`
    Closed,     // no descriptor 0 at all
    Directory,  // a descriptor that cannot be read
    FailsAfter, // a pipe holding `input`, left open but non-blocking, so
                // the read after it fails (EAGAIN)
    Fed         // a pipe fed while the program runs: each of `pieces` once
                // the program has read all before it, then `repeated` over
                // and over for as long as it reads, then the end of input
};
enum class Output {
    Captured, // a file
    Full,     // /dev/full
    Closed,   // no descriptor at all
    Pipe      // a pipe, closed once `keep` bytes have come out of it
};

// The most a program may write to a captured output file; beyond it its
// writes fail with EFBIG.
constexpr rlim_t kOutputLimit = rlim_t{16} << 20;

struct Outcome {
    std::string out;
    std::string err;
    int status = -1; // exit status, or -1 if killed by a signal
    int signal = 0;  // the signal that ended it, or 0
};

// The standard descriptors a child starts with; -1 leaves one closed.
struct Fds {
    int in = -1;
    int out = -1;
    int err = -1;
};

// How the child is started, beyond its standard descriptors.
struct ChildSetup {
    std::vector<std::string> args;
    rlim_t memoryLimit = RLIM_INFINITY;
    rlim_t outputLimit = kOutputLimit;
    bool ignoreSigpipe = false;
    // Past the output limit a write then fails with EFBIG, not a signal.
    bool ignoreSigxfsz = true;
    // Started by stdbuf -oL, so that C's stdout is line-buffered, as at a
    // terminal.
    bool lineBuffered = false;
    // Started under strace, which makes the program's read(2) or write(2)
    // with this number, counted from 1, fail with EIO; 0 for none. The
    // loader's reads of the libraries are counted too.
    int failingRead = 0;
    int failingWrite = 0;
};

struct Session : ChildSetup {
    std::string input;
    std::vector<std::string> pieces;
    std::string repeated;
    Input in = Input::Text;
    Output out = Output::Captured;
    size_t keep = 0;
    Output err = Output::Captured; // captured through a pipe
};

pid_t startProgram(Fds fds, const ChildSetup& setup = {});

// Starts the deadline of a run; startProgram calls it, and so must any
// other way of starting the program.
void startClock();

// Whether the run now under way has passed its deadline.
bool pastDeadline();

// Waits for the child; if it outlives the run's deadline, kills its
// process group, which startProgram made its own, and fails the test. So
// a program under strace goes too, not strace alone. Fills in how it
// ended, not its output.
Outcome waitProgram(pid_t pid);

// Runs the program to its end, capturing its output.
Outcome runProgram(const Session& run);
Outcome runProgram(const std::string& input);

// A running program whose standard input, output and error are pipes.
struct Piped {
    pid_t pid;
    int in;  // write end, the program's standard input
    int out; // read end, its standard output
    int err; // read end, its standard error
};

Piped startPiped();
void closePiped(const Piped& p);

// Reads from fd until the text read so far ends with `needle`, the output
// ends or the deadline passes. Returns everything read.
std::string readUntil(int fd, const std::string& needle);

// Reads `size` bytes, or fewer if the output ends first.
std::string readUpTo(int fd, size_t size);

// Reads everything until end of file.
std::string readAll(int fd);

void writeAll(int fd, const std::string& text);

// A temporary file holding `text`, open for reading; removed at once.
int fileWith(const std::string& text);

// An empty temporary file open for reading and writing; removed at once.
int scratchFile();

// What a scratch file holds; the child's file-size limit bounds it.
std::string contentsOf(int fd);

bool endsWith(const std::string& s, const std::string& tail);

// Equal texts, or a failure that gives both sizes and a short excerpt of
// each from the first byte where they differ.
testing::AssertionResult sameText(const std::string& got,
                                  const std::string& want);
