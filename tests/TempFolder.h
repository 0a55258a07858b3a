#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

// A fresh folder for one test under the system's temporary folder, made by mkdtemp so that no two
// tests, runs or users share one. When the test ends every folder inside gets its owner's permissions
// back (a test may take them away to make a write fail), and then everything is removed. Links inside
// are removed and never followed, so nothing outside the folder changes.
class TTempFolder
{
  public:
    explicit TTempFolder(std::string_view prefix = "glem-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::filesystem::filesystem_error("cannot make a temporary folder", pattern,
                                                    std::error_code(errno, std::generic_category()));
        Folder = pattern;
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
        return (Folder / name).string();
    }
    // Writes bytes as they are to name inside the folder and returns its path.
    std::string Write(const std::string& name, std::string_view bytes) const
    {
        std::ofstream out(Folder / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return File(name);
    }
    // The whole content of a file, or an empty text when it cannot be read.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
