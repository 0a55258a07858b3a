/*
 * Reports a broken rule on standard error and flushes it before abort ends the process.
 */
#include "common/Assert.h"

#include <cstdio>
#include <cstdlib>

void AssertionFailed(const char* condition, const char* message, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: %s (%s failed)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}
