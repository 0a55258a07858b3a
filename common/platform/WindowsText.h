#pragma once
#include <string>

// Text as the program keeps it (UTF-8) and as Windows takes it (UTF-16), so that a Cyrillic name works
// whatever the machine's code page. Windows builds only.
namespace Platform
{
std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& wide);
} // namespace Platform
