#include "common/OutputCheck.h"

#include "common/FileError.h"
#include "common/platform/Files.h"

int CheckOutput(const std::string& path)
{
    if (!PathFits(path))
    {
        TFileError error;
        error.Problem = FileProblem::PathTooLong;
        SetFileError(error);
        return FilePathTooLong;
    }
    // The save's own first steps, then a named file made and removed where the save will put its own.
    Platform::TOutputFile file;
    int result = file.Create(path);
    if (result == FileOk)
        result = file.Probe();
    if (result == FileOk)
        ClearFileError();
    return result;
}
