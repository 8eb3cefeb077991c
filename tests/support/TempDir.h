#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A fresh directory for one test, removed with everything in it afterwards.
struct TempDir {
    std::filesystem::path Path;

    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Writes Bytes to a file of that name here and gives its path.
    std::string Write(const std::string& Name, std::string_view Bytes) const;
    std::string Join(const std::string& Name) const { return (Path / Name).string(); }
};
