#pragma once

// A printing system of the test's own: cupsd started in the foreground on a
// socket in a temporary folder, with a queue whose backend ("capture") keeps
// each job's options and data as files instead of printing. CUPS_SERVER
// points the process's printing at it while it lives. It needs no printer
// and no network. As root, cupsd runs its backends as the User of its
// configuration, which must not be root: nobody.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class PrivateCupsd {
public:
    // Why none can be started here, or empty when one can.
    static std::string unavailable()
    {
        if (access("/usr/sbin/cupsd", X_OK) != 0)
            return "cupsd is not installed (tools/install-deps.sh test brings cups-daemon)";
        if (access("/usr/sbin/lpadmin", X_OK) != 0)
            return "lpadmin is not installed (tools/install-deps.sh test brings cups-client)";
        return {};
    }

    PrivateCupsd()
    {
        char pattern[] = "/tmp/qc-cupsd-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        dir_ = pattern;
        chmod(dir_.c_str(), 0755);
        namespace fs = std::filesystem;
        for (const char* sub : {"bin/backend", "spool", "cache", "state", "log", "etc", "capture"})
            fs::create_directories(dir_ + "/" + sub);
        chmod((dir_ + "/capture").c_str(), 01777);
        fs::create_directory_symlink("/usr/lib/cups/daemon", dir_ + "/bin/daemon");
        const std::string backend = dir_ + "/bin/backend/capture";
        std::ofstream(backend) << "#!/bin/sh\n"
                                  "# job user title copies options [file]\n"
                                  "[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; }\n"
                                  "umask 022\n"
                                  "dir=${DEVICE_URI#capture:}\n"
                                  "printf '%s\\n' \"$5\" > \"$dir/.job$1.options\"\n"
                                  "printf '%s\\n' \"$3\" > \"$dir/job$1.title\"\n"
                                  "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"$dir/.job$1.data\"\n"
                                  "mv \"$dir/.job$1.data\" \"$dir/job$1.data\"\n"
                                  "mv \"$dir/.job$1.options\" \"$dir/job$1.options\"\n";
        chmod(backend.c_str(), 0755);
        const std::string logs = "ErrorLog " + dir_ + "/log/error_log\nAccessLog " + dir_ +
                                 "/log/access_log\nPageLog " + dir_ + "/log/page_log\n";
        std::ofstream(dir_ + "/etc/cupsd.conf") << "Listen " << socket() << "\nLogLevel warn\n"
                                                << logs
                                                << "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                                   "<Location /admin>\nOrder allow,deny\nAllow all\n</Location>\n";
        std::ofstream(dir_ + "/etc/cups-files.conf")
            << "ServerBin " << dir_ << "/bin\nServerRoot " << dir_ << "/etc\nRequestRoot " << dir_
            << "/spool\nCacheDir " << dir_ << "/cache\nStateDir " << dir_ << "/state\nTempDir " << dir_
            << "/spool\nDataDir /usr/share/cups\n"
            << logs << "User nobody\nGroup nogroup\nSystemGroup root\nSandboxing Relaxed\nFileDevice Yes\n";
        const std::string conf = dir_ + "/etc/cupsd.conf", files = dir_ + "/etc/cups-files.conf";
        char* argv[] = {const_cast<char*>("/usr/sbin/cupsd"),
                        const_cast<char*>("-f"),
                        const_cast<char*>("-c"),
                        const_cast<char*>(conf.c_str()),
                        const_cast<char*>("-s"),
                        const_cast<char*>(files.c_str()),
                        nullptr};
        if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv, environ) != 0) {
            pid_ = 0;
            return;
        }
        for (int i = 0; i < 200 && !std::filesystem::exists(socket()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        previous_ = std::getenv("CUPS_SERVER") ? std::getenv("CUPS_SERVER") : "";
        hadPrevious_ = std::getenv("CUPS_SERVER") != nullptr;
        setenv("CUPS_SERVER", socket().c_str(), 1);
    }

    ~PrivateCupsd()
    {
        stop();
        if (hadPrevious_)
            setenv("CUPS_SERVER", previous_.c_str(), 1);
        else
            unsetenv("CUPS_SERVER");
        if (!dir_.empty()) {
            std::error_code error;
            std::filesystem::remove_all(dir_, error);
        }
    }

    // Ends cupsd; CUPS_SERVER still names its socket, where nothing answers.
    void stop()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
        std::error_code error;
        std::filesystem::remove(socket(), error);
    }

    bool running() const { return pid_ > 0 && std::filesystem::exists(socket()); }
    std::string socket() const { return dir_ + "/cups.sock"; }

    // Runs lpadmin (or another of the printing system's commands) against
    // this cupsd; true when it succeeds.
    bool admin(const std::string& arguments) const
    {
        const std::string command = "CUPS_SERVER='" + socket() + "' " + arguments + " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    // A queue named name that captures its jobs, made the default.
    bool addCaptureQueue(const std::string& name) const
    {
        return admin("/usr/sbin/lpadmin -p " + name + " -E -v capture:" + dir_ + "/capture") &&
               admin("/usr/sbin/lpadmin -d " + name);
    }

    // The jobs captured so far: each one's options line, title and data.
    struct Job {
        std::string options;
        std::string title;
        std::vector<uint8_t> data;
    };
    std::vector<Job> captured(int32_t waitMs = 0) const
    {
        namespace fs = std::filesystem;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        std::vector<Job> jobs;
        for (;;) {
            jobs.clear();
            for (const auto& entry : fs::directory_iterator(dir_ + "/capture")) {
                const std::string name = entry.path().filename().string();
                if (name.size() < 9 || name.compare(name.size() - 8, 8, ".options") != 0 || name[0] == '.')
                    continue;
                const std::string stem = entry.path().string().substr(0, entry.path().string().size() - 8);
                Job job;
                std::ifstream options(entry.path());
                std::getline(options, job.options);
                std::ifstream title(stem + ".title");
                std::getline(title, job.title);
                std::ifstream data(stem + ".data", std::ios::binary);
                job.data.assign(std::istreambuf_iterator<char>(data), std::istreambuf_iterator<char>());
                jobs.push_back(std::move(job));
            }
            if (!jobs.empty() || std::chrono::steady_clock::now() >= until)
                return jobs;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    std::string log() const
    {
        std::ifstream in(dir_ + "/log/error_log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string dir_;
    pid_t pid_ = 0;
    std::string previous_;
    bool hadPrevious_ = false;
};
