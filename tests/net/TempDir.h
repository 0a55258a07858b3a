/*
 * Gives a test its own folder under the system's temporary directory and moves whole files in and
 * out of it byte for byte. The folder lives exactly as long as the object.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

// A fresh folder for one test, removed with everything in it afterwards.
class TTempDir
{
  public:
    TTempDir()
    {
        // The process id separates programs running at once, the counter separates objects within
        // one: process 4321 starts with glem_net_4321_1.
        static int counter = 0;
        Path = std::filesystem::temp_directory_path() /
               ("glem_net_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(Path);
    }
    ~TTempDir()
    {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    std::string File(const std::string& name) const
    {
        return (Path / name).string();
    }
    std::string Write(const std::string& name, std::string_view bytes) const
    {
        std::ofstream out(Path / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return File(name);
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path Path;
};
