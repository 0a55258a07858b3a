#include "tests/TempFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{
constexpr fs::perms ReadOnly = fs::perms::owner_read | fs::perms::owner_exec;

TEST(TempFolderTest, EachFolderIsNewEmptyAndPrivate)
{
    TTempFolder first, second;
    EXPECT_NE(first.Path(), second.Path());
    for (const TTempFolder* folder : {&first, &second})
    {
        EXPECT_TRUE(fs::is_directory(folder->Path()));
        EXPECT_TRUE(fs::is_empty(folder->Path()));
#ifndef _WIN32
        // Windows keeps who may enter in the folder's access list, which it inherits from the user's own
        // temporary folder; the permission bits there only mirror the read-only attribute.
        EXPECT_EQ(fs::status(folder->Path()).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
    }
}

// A test that takes permissions away to make a write fail still leaves nothing behind, also when it
// stops before giving them back.
TEST(TempFolderTest, RemovesEverythingBehindFoldersMadeReadOnly)
{
    fs::path path;
    {
        TTempFolder folder;
        path = folder.Path();
        fs::create_directories(path / "a" / "b");
        folder.Write("a/b/file", "x");
        fs::permissions(path / "a" / "b", ReadOnly);
        fs::permissions(path / "a", fs::perms::none);
        fs::permissions(path, ReadOnly);
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
}

TEST(TempFolderTest, LinksInsideAreRemovedNeverFollowed)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege on Windows, and Wine makes none";
#endif
    TTempFolder outside;
    fs::create_directory(outside.Path() / "kept");
    outside.Write("kept/file", "keep");
    fs::permissions(outside.Path() / "kept", ReadOnly);
    {
        TTempFolder folder;
        fs::create_directory_symlink(outside.Path() / "kept", folder.Path() / "link");
    }
    EXPECT_EQ(fs::status(outside.Path() / "kept").permissions() & fs::perms::all, ReadOnly);
    EXPECT_EQ(TTempFolder::Read(outside.File("kept/file")), "keep");
}
} // namespace
