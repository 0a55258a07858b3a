#pragma once
#include <string>
#include <vector>

// What a command-line program sets up before anything else, the same on every system.
namespace Platform
{
// The program's arguments after its own name, in UTF-8. On Windows they are taken from the wide command
// line instead of argv, which holds them in the system's ANSI code page and so loses every letter
// outside it (a Cyrillic file name on a machine set up for a Western language).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Makes standard output and standard error pass bytes as they are. On Windows the C runtime otherwise
// writes every "\n" as CR LF, which would double the CR of a file's own line ends when the file is
// written to standard output, and would make the printed text differ from other systems'.
void WriteStandardStreamsAsBytes();
} // namespace Platform
