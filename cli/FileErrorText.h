#pragma once
#include <string>

struct TFileError;

// One English sentence for glem-cli, without the file name, e.g. "line 2, column 9: a comma stands where a
// decimal point belongs (expected a reading, a decimal number)".
std::string DescribeFileError(const TFileError& error);
