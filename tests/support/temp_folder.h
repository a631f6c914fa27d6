#pragma once

// Folders and files of a test: a fresh folder under /tmp for one test, its
// removal, whole files read back as bytes, and a fixture that owns a folder.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <utility>

#include <gtest/gtest.h>

// A new, empty folder "/tmp/<prefix>-XXXXXX"; empty when none could be made.
inline std::string MakeTempFolder(const std::string& prefix)
{
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Removes the folder and everything below it. Write access a test took away
// is given back first, so that read-only folders go too.
inline void RemoveFolder(const std::filesystem::path& folder)
{
    if (folder.empty())
        return;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_directory(error))
            chmod(it->path().c_str(), 0700);
    chmod(folder.c_str(), 0700);
    std::filesystem::remove_all(folder, error);
}

// The whole file, or empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A test with a fresh folder of its own under /tmp, removed afterwards.
class TempFolderTest : public ::testing::Test {
protected:
    explicit TempFolderTest(std::string prefix) : prefix_(std::move(prefix)) { }

    void SetUp() override
    {
        folder = MakeTempFolder(prefix_);
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { RemoveFolder(folder); }

    std::filesystem::path folder;

private:
    std::string prefix_;
};
