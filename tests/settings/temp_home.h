#pragma once

// A private home folder for one test: HOME and XDG_CONFIG_HOME point into a
// fresh temporary folder, so no test ever sees the user's own settings.

#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <cstdio>

class TempHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qc-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        saveVariable("HOME");
        saveVariable("XDG_CONFIG_HOME");
        saveVariable("XDG_DATA_HOME");
        setenv("HOME", root.c_str(), 1);
        setenv("XDG_CONFIG_HOME", configHome().c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        SetRegistryFolder("");
    }

    void TearDown() override
    {
        // Give back write access that a test took away, so the folder goes.
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(root, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->is_directory(error))
                chmod(it->path().c_str(), 0700);
        chmod(root.c_str(), 0700);
        std::filesystem::remove_all(root, error);
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    std::string configHome() const { return root + "/config"; }
    std::string folder() const { return configHome() + "/Orvanta"; }
    std::string configFile() const { return folder() + "/Quillcase.conf"; }

    void writeConfig(const std::string& contents) const
    {
        std::filesystem::create_directories(folder());
        std::ofstream(configFile(), std::ios::binary) << contents;
    }

    std::string readConfig() const
    {
        std::ifstream in(configFile(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Names in the folder other than the settings file: leftovers of a write.
    int strayFiles() const
    {
        int count = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder(), error))
            if (entry.path().filename() != "Quillcase.conf")
                ++count;
        return count;
    }

    static mode_t modeOf(const std::string& path)
    {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }

    // Whether a folder without write permission still accepts new files, as
    // it does for a privileged user.
    static bool permissionsAreIgnored(const std::string& readOnlyFolder)
    {
        const std::string probe = readOnlyFolder + "/probe";
        if (FILE* f = std::fopen(probe.c_str(), "w")) {
            std::fclose(f);
            unlink(probe.c_str());
            return true;
        }
        return false;
    }

    std::string root;

private:
    void saveVariable(const char* name)
    {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};
