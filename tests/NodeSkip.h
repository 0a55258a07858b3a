#pragma once
#include <gtest/gtest.h>

// Skips the test in the WebAssembly build, whose programs run under Node: there is no child process, no
// signal, no lock on a file and no limit of the address space there. The reason names what is missing.
#if defined(__EMSCRIPTEN__)
#define GLEM_SKIP_UNDER_NODE(missing) GTEST_SKIP() << "Node gives a WebAssembly program no " missing
#else
#define GLEM_SKIP_UNDER_NODE(missing) static_cast<void>(0)
#endif
