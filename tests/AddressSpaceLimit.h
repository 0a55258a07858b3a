#pragma once
#include <cstdlib>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

// Whether this system holds a process to an address-space limit (RLIMIT_AS). A user-mode emulator such
// as qemu-aarch64 accepts the limit and ignores it, so tests that make memory run short have to ask
// first. Asked once, in a child that sets a limit of 64 MB and tries to take 1 GB. Windows' nearest
// counterpart, a job object's memory limit, is not enforced under Wine, where those tests run.
inline bool AddressSpaceLimitsHold()
{
#ifdef _WIN32
    return false;
#else
    static const bool holds = [] {
        const pid_t child = ::fork();
        if (child == 0)
        {
            const rlimit limit{std::size_t(64) << 20, RLIM_INFINITY};
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(1);
            // Called through a volatile pointer, so that the compiler cannot drop an allocation whose
            // memory is never used and take it as granted.
            void* (*volatile allocate)(std::size_t) = std::malloc;
            void* const taken = allocate(std::size_t(1) << 30);
            ::_exit(taken == nullptr ? 0 : 1);
        }
        int status = 0;
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }();
    return holds;
#endif
}
