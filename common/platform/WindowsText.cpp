/*
 * Both conversions call the system twice, first for the length and then for the text, because the
 * lengths differ: a Cyrillic letter is two bytes in UTF-8 but one UTF-16 unit.
 */
#include "common/platform/WindowsText.h"

#include <windows.h>

namespace Platform
{
std::wstring Widen(const std::string& text)
{
    // The system call treats a length of zero as an error.
    if (text.empty())
        return std::wstring();
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// Lengths are passed explicitly, so no terminating zero is counted or written.
std::string Narrow(const std::wstring& wide)
{
    if (wide.empty())
        return std::string();
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                              nullptr, nullptr);
    return text;
}
} // namespace Platform
