#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#ifdef _WIN32
#include <random>
#else
#include <unistd.h>
#endif

// Paths are UTF-8 text in the program. std::filesystem converts narrow text through the system's code page
// on Windows, so the tests go between paths and text through these two.
inline std::string Utf8Text(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
inline std::filesystem::path Utf8Path(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// A fresh folder for one test under the system's temporary folder, made so that no two tests, runs or
// users share one: by mkdtemp on POSIX systems, and on Windows under a random name that is tried until
// create_directory makes a new folder rather than finding an old one. When the test ends every folder inside
// gets its owner's permissions back (a test may take them away to make a write fail), and then everything is
// removed. Links inside are removed and never followed, so nothing outside the folder changes.
class TTempFolder
{
  public:
    explicit TTempFolder(std::string_view prefix = "glem-test")
    {
#ifdef _WIN32
        std::random_device seed;
        std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && Folder.empty(); ++attempt)
        {
            const std::filesystem::path candidate =
                base / (std::string(prefix) + "-" + std::to_string(random() % 1'000'000'000'000u));
            if (std::filesystem::create_directory(candidate)) // throws when the folder cannot be made at all
                Folder = candidate;
        }
        if (Folder.empty())
            throw std::filesystem::filesystem_error("cannot make a temporary folder", base,
                                                    std::make_error_code(std::errc::file_exists));
#else
        std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::filesystem::filesystem_error("cannot make a temporary folder", pattern,
                                                    std::error_code(errno, std::generic_category()));
        Folder = pattern;
#endif
    }
    ~TTempFolder()
    {
        GiveBackPermissions(Folder);
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::filesystem::path& Path() const
    {
        return Folder;
    }
    // The path of name inside the folder.
    std::string File(const std::string& name) const
    {
        return Utf8Text(Folder / Utf8Path(name));
    }
    // Writes bytes as they are to name inside the folder and returns its path.
    std::string Write(const std::string& name, std::string_view bytes) const
    {
        std::ofstream out(Folder / Utf8Path(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return File(name);
    }
    // The whole content of a file, or an empty text when it cannot be read.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(Utf8Path(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Whether a folder without the owner's write permission refuses new files to this process. The
    // super-user writes into it anyway, and on Windows a folder's read-only attribute only marks it for
    // the shell: files are made inside it all the same.
    static bool ReadOnlyFoldersRefuseWrites()
    {
#ifdef _WIN32
        return false;
#else
        return ::geteuid() != 0;
#endif
    }

  private:
    // Owner read, write and search on folder and every real folder below it, so that all can be removed.
    static void GiveBackPermissions(const std::filesystem::path& folder)
    {
        std::error_code error;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error))
            if (entry->symlink_status(error).type() == std::filesystem::file_type::directory)
                GiveBackPermissions(entry->path());
    }

    std::filesystem::path Folder; // the folder, absolute
};
