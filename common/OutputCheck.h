#pragma once
#include <string>

// Checks, before any long work, that a file can be saved at path: follows a symbolic link to its final
// target, refuses a folder, a device, a FIFO or a socket there, checks that the names fit, and creates and
// removes a real temporary file in the target's folder. FileOk, FilePathTooLong or FileCannotOpen with
// LastFileError telling why.
int CheckOutput(const std::string& path);
