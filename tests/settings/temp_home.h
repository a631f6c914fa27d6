#pragma once

// A private home folder for one test: HOME and XDG_CONFIG_HOME point into a
// fresh temporary folder, so no test ever sees the user's own settings.

#include "platform/registry.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

class TempHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = MakeTempFolder("qc-settings");
        ASSERT_FALSE(root.empty());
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
        RemoveFolder(root);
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

    std::string readConfig() const { return ReadBytes(configFile()); }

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
        struct stat st { };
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
