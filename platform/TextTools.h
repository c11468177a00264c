// Small text helpers shared by the headless tools and the cores: file names
// in a working folder, the texts of message boxes on one line.
#pragma once

#include <string>
#include <vector>

namespace plat {

// `name` in `folder` (the current folder when `folder` is empty).
std::string JoinPath(const std::string& folder, const char* name);

// Why `path` cannot be read as a file, in the system's words ("No such file
// or directory", "Is a directory", "Permission denied"); empty when it can.
std::string FileReadProblem(const std::string& path);

// The error OpenRegular gives for a FIFO, a device or a socket.
inline constexpr int NotRegularFile = 0x10000;

// Opens `path` as open(2) does (`flags` and `mode`), but never blocks on a
// special file (a FIFO would hold the program in open() or read() for good)
// and never gives one: a folder fails with EISDIR, a FIFO, device or socket
// with NotRegularFile, in errno. -1 on failure.
int OpenRegular(const std::string& path, int flags, unsigned mode = 0666);

// An errno value in words: the system's, or "it is not a regular file (a
// FIFO or a device)" for NotRegularFile.
std::string ErrorText(int err);

// `texts` on one line, separated by spaces (e.g. what a run's boxes said).
std::string JoinTexts(const std::vector<std::string>& texts);

// `s` with its control characters (below 32, and 127) written as JSON
// writes them ("\r", "\n", "\t", "\u001b"), every other byte as it is: a
// name put into a line of a result file can neither break the line nor
// send a terminal an escape.
std::string ControlsEscaped(const std::string& s);

} // namespace plat
