#pragma once
#include <string>
#include <vector>

#include "common/platform/Process.h"

struct TConfusion;
struct TPointResult;
struct TSweepPlan;
struct TTrainSummary;

// The worker processes of a sweep: the program itself, started with the hidden command sweep-point
// for one point, its files in a folder of its own and its numbers in one line of standard output.

// The folder of a sweep's files, held by one sweep at a time through a lock file that the system lets go
// when the sweep ends, however it ends: a temporary folder of its own, removed with everything in it on
// every way out, or the folder of --keep, which stays.
class TSweepFolder
{
  public:
    TSweepFolder() = default;
    ~TSweepFolder(); // Release
    TSweepFolder(const TSweepFolder&) = delete;
    TSweepFolder& operator=(const TSweepFolder&) = delete;

    // Takes the lock of an existing folder: ExitOk, or the exit status after a message (ExitBadInput when
    // another sweep uses it).
    int Lock(const std::string& folder);
    // Makes a new folder "glem-sweep-PID-N" in the system's temporary folder and takes its lock: ExitOk, or
    // the exit status after a message.
    int MakeTemporary();
    // Lets go of the lock and removes a temporary folder.
    void Release();
    const std::string& GetPath() const
    {
        return Path;
    }

  private:
    std::string Path;         // the folder, or empty while none is held
    std::string LockPath;     // its lock file
    Platform::TFileLock Hold; // the lock on it
    bool Temporary = false;   // the folder is removed on Release
};

// Removes the temporary folders of sweeps that have ended without removing them (ended by SIGKILL, for
// instance): those whose process no longer runs and whose lock nobody holds.
void RemoveEndedWorkFolders();

// Runs every point of plan with program, each in its own folder below base, at most plan.Jobs at once,
// in the order of the list, and fills results; a point that cannot start is marked failed and the
// others go on.
void RunPoints(const TSweepPlan& plan, const std::string& program, const std::string& base,
               std::vector<TPointResult>& results);

// The worker's line of results: how training ended, its summary and the two confusions.
std::string PointResultLine(bool finished, const TTrainSummary& summary, const TConfusion& training,
                            const TConfusion& checking);
