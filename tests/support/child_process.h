#pragma once

// Programs started by a test: each gets its own HOME and none of the XDG
// variables of the test's environment, so its folders all lie below that
// home and never in the user's own.

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h> // environ
#include <vector>

// This process's environment with the given "NAME=value" entries in place of
// the variables of those names, and without any XDG_ variable. A headless
// program started so compares every frame with a full repaint
// (QC_REPAINT_CHECK=1) and speaks English (LANG=C, without LANGUAGE,
// LC_ALL and LC_MESSAGES, whatever the machine's locale) unless the entries
// say otherwise.
inline std::vector<std::string> ChildEnvironment(std::vector<std::string> entries)
{
    auto given = [&entries](const std::string& prefix) {
        for (const std::string& entry : entries)
            if (entry.rfind(prefix, 0) == 0)
                return true;
        return false;
    };
    if (!given("QC_REPAINT_CHECK="))
        entries.emplace_back("QC_REPAINT_CHECK=1");
    const bool languageGiven = given("LANG=") || given("LANGUAGE=") || given("LC_ALL=") || given("LC_MESSAGES=");
    if (!languageGiven)
        entries.emplace_back("LANG=C");
    std::vector<std::string> variables = entries;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& given : entries)
            replaced = replaced || given.substr(0, given.find('=') + 1) == name;
        const bool language = name == "LANG=" || name == "LANGUAGE=" || name == "LC_ALL=" || name == "LC_MESSAGES=";
        if (!replaced && entry.rfind("XDG_", 0) != 0 && !language)
            variables.push_back(entry);
    }
    return variables;
}

// Starts the program args[0] (looked up in PATH when it has no slash) with
// that environment; its standard output goes to /dev/null when quiet. The
// process id, or -1.
inline pid_t SpawnProgram(std::vector<std::string> args, std::vector<std::string> environment, bool quiet = false)
{
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& v : environment)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? pid : -1;
}

// Waits for the child's end: its exit status, or -1 when it did not exit
// (killed by a signal) or could not be started.
inline int WaitForExit(pid_t pid)
{
    if (pid <= 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) == -1)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#ifdef QC_HEADLESS_PROGRAM
// Runs quillcase-headless on the script, written to home/script.txt, with
// HOME set to home; the exit status, or -1.
inline int RunHeadlessScript(const std::filesystem::path& home, const std::string& script)
{
    const std::filesystem::path file = home / "script.txt";
    std::ofstream(file) << script;
    return WaitForExit(SpawnProgram({QC_HEADLESS_PROGRAM, file.string()}, ChildEnvironment({"HOME=" + home.string()})));
}
#endif
