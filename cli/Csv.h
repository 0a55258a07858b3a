#pragma once
#include <string>
#include <string_view>

// The comma-separated files of glem-cli, made for spreadsheets and dataframes: UTF-8 text without a
// byte-order mark, fields separated by commas, every row ended by CR LF as RFC 4180 has it (the last
// one too), a field quoted only when it holds a comma, a quote or a line end, numbers with a point.

void AppendCsvField(std::string& text, std::string_view field); // a comma first unless the row is new
void EndCsvRow(std::string& text);                              // CR LF

// Writes text to path through a temporary file renamed over it, so that path holds either its old
// bytes or all of the new ones, or to standard output for "-": ExitOk, or the exit status after a
// message.
int WriteResultFile(const std::string& path, std::string_view text);
