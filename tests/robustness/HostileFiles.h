#pragma once
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/TempFolder.h"

// A fresh folder per test for crafted files and the files that writers must keep intact.
class THostileFileTest : public ::testing::Test
{
  protected:
    // Writes bytes as they are to a file in the folder and returns its path.
    std::string Put(const std::string& name, const std::string& bytes) const;
    // The names of everything in the folder, sorted.
    std::vector<std::string> Listing() const;
    // Runs save in a child under each file-size limit; each must fail it: save returns FileCannotOpen
    // (plus 64 when it changed the file name), path keeps its bytes and stays alone in the folder.
    void ExpectFailedSavesKeepTheFile(const std::string& path, std::initializer_list<std::size_t> limits,
                                      const std::function<int()>& save) const;

    TTempFolder Temp{"glem-robust"};
    std::filesystem::path Folder = Temp.Path();
};

// The whole content of a file, or an empty text when it cannot be read.
std::string FileBytes(const std::string& path);

// The text of prefix followed by a megabyte of one character, without a line end.
std::string MegabyteOf(char c, std::string prefix = "");

// A full disk is played by a file-size limit on the writer's process, which Windows does not have, nor
// a WebAssembly program under Node, which starts no child process.
#if defined(_WIN32)
constexpr bool FileSizeLimitsHold = false;
constexpr const char* NoFileSizeLimits =
    "Windows holds no process to a file-size limit, so no full disk is played";
#elif defined(__EMSCRIPTEN__)
constexpr bool FileSizeLimitsHold = false;
constexpr const char* NoFileSizeLimits =
    "Node gives a WebAssembly program no child process with a file-size limit, so no full disk is played";
#else
constexpr bool FileSizeLimitsHold = true;
constexpr const char* NoFileSizeLimits = "";
#endif

// Runs a writer in a child process that may write at most sizeLimit bytes into any one file (with
// SIGXFSZ ignored, so a longer write fails with EFBIG instead of ending the child). The result is the
// writer's own result, or -1 when the child did not end normally or the limit does not hold here.
int RunWithFileSizeLimit(std::size_t sizeLimit, const std::function<int()>& writer);
