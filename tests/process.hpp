// Runs the built program as a child process, for the black-box tests.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// Where the child's standard input comes from and its output goes to.
enum class Input { Text, Closed, Directory };
enum class Output { Captured, Full, Closed };

struct Session {
    std::string input;
    Input in = Input::Text;
    Output out = Output::Captured;
    std::vector<std::string> args;
    rlim_t memoryLimit = RLIM_INFINITY;
};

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

struct ChildSetup {
    std::vector<std::string> args;
    rlim_t memoryLimit = RLIM_INFINITY;
    bool ignoreSigpipe = false;
};

constexpr std::chrono::seconds kPatience{60};

pid_t startProgram(Fds fds, const ChildSetup& setup = {});

// Waits for the child; kills it and fails the test if it outlives the
// deadline. Fills in how it ended, not its output.
Outcome waitProgram(pid_t pid, std::chrono::milliseconds patience = kPatience);

// A running program whose standard input and output are pipes held here.
struct Piped {
    pid_t pid;
    int in;  // write end, the program's standard input
    int out; // read end, its standard output
    int err; // a scratch file with its standard error
};

Piped startPiped();
void closePiped(const Piped& p);

// Runs the program to its end on the given input, capturing its output.
Outcome runProgram(const Session& run);
Outcome runProgram(const std::string& input);

// Reads from fd until the text read so far ends with `needle` or the
// deadline passes. Returns everything read.
std::string readUntil(int fd, const std::string& needle,
                      std::chrono::milliseconds patience = kPatience);

// Reads everything until end of file.
std::string readAll(int fd, std::chrono::milliseconds patience = kPatience);

void writeAll(int fd, const std::string& text);

// A temporary file holding `text`, open for reading; removed at once.
int fileWith(const std::string& text);

// An empty temporary file open for reading and writing; removed at once.
int scratchFile();

std::string contentsOf(int fd);
