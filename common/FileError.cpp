#include "common/FileError.h"

namespace
{
thread_local TFileError Last;
} // namespace

const TFileError& LastFileError()
{
    return Last;
}

void SetFileError(const TFileError& error)
{
    Last = error;
}

void ClearFileError()
{
    Last = TFileError{};
}
