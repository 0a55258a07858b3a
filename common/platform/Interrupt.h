#pragma once
#include <atomic>

// Ctrl-C and termination requests for a long run of the command line. The operating system's side
// lives in one file per kind of system; callers see only these operations.
namespace Platform
{
// From now on, the first Ctrl-C or termination request (SIGINT or SIGTERM; on Windows Ctrl-C,
// Ctrl-Break or the console closing) writes acknowledgement to standard error at once and sets
// StopFlag; the second removes the pending temporary file and ends the process with status 130.
// acknowledgement is kept, not copied: it has to live until the end of the run.
void CatchStopRequests(const char* acknowledgement);
// From now on, the first request removes the pending temporary file and ends the process with
// status 130, as the second does above; for work that has no point at which it can stop and save.
void QuitOnStopRequests();
// From now on, every request sets StopFlag and is counted, and none ends the process; the first writes
// acknowledgement. For work that stops its own parts, as sweep stops its workers.
void CountStopRequests(const char* acknowledgement);
// The requests that have come so far.
int StopRequestCount();
// Set once the first request has come.
const std::atomic<bool>& StopFlag();
// The named temporary file that is being written (UTF-8), which an ending request removes; nullptr once
// it has been renamed or removed. The text is copied (up to 4095 bytes; a longer name is not kept).
void SetPendingTemporary(const char* path);
} // namespace Platform
