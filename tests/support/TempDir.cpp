/*
 * Creates a uniquely named directory, writes files into it and removes it at the end.
 */
#include "TempDir.h"

#include <atomic>
#include <fstream>
#include <random>

TempDir::TempDir() {
    static std::atomic<unsigned> Counter{0};
    const auto Base = std::filesystem::temp_directory_path();
    // create_directory gives false for a directory that already exists, so a taken name is drawn
    // again.
    do {
        Path = Base / ("korvex-test-" + std::to_string(std::random_device{}()) + "-" + std::to_string(Counter++));
    } while (!std::filesystem::create_directory(Path));
}

TempDir::~TempDir() {
    std::error_code Ignored;
    std::filesystem::remove_all(Path, Ignored);
}

std::string TempDir::Write(const std::string& Name, std::string_view Bytes) const {
    const std::string File = Join(Name);
    // The temporary stream closes at the end of this statement, before the path is returned.
    std::ofstream(File, std::ios::binary).write(Bytes.data(), std::streamsize(Bytes.size()));
    return File;
}
