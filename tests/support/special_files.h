#pragma once

// The things that can stand where the program expects a regular file: a
// FIFO, a folder, a Unix socket, a link to the kernel's zero or random
// device. Each must read as "not a regular file", at once.

#include <cstddef>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

struct SpecialFile {
    const char* name;
    bool (*make)(const std::string& path);
};

inline bool MakeSocketFile(const std::string& path)
{
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // The socket's name stays in the folder after the descriptor is closed.
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

inline const SpecialFile kSpecialFiles[] = {
    {"fifo", [](const std::string& at) { return mkfifo(at.c_str(), 0600) == 0; }},
    {"folder", [](const std::string& at) { return mkdir(at.c_str(), 0700) == 0; }},
    {"socket", MakeSocketFile},
    {"zero", [](const std::string& at) { return symlink("/dev/zero", at.c_str()) == 0; }},
    {"random", [](const std::string& at) { return symlink("/dev/urandom", at.c_str()) == 0; }},
};
