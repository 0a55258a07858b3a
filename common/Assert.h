#pragma once

// GLEM_ASSERT(condition, message) states a rule that the caller of an operation has to keep, such as
// "the inputs of NetBP::SetInput must not be null". In a debug build a broken rule stops the program at
// once and prints the message, the condition and where it was checked to standard error, so the mistake
// shows where it is made instead of as a wrong number later. A release build (NDEBUG) leaves the check
// out and does not evaluate the condition. Bad data from a file or from the user is never asserted:
// it is answered with a result code.
#ifdef NDEBUG
#define GLEM_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#else
#define GLEM_ASSERT(condition, message)                                                                      \
    ((condition) ? static_cast<void>(0) : AssertionFailed(#condition, message, __FILE__, __LINE__))
#endif

// Prints "file:line: message (condition failed)" to standard error and aborts; GLEM_ASSERT calls it.
[[noreturn]] void AssertionFailed(const char* condition, const char* message, const char* file, int line);
