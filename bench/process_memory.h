#pragma once

#include <cstring>
#include <fstream>
#include <string>

// A "VmXXX:  1234 kB" line of /proc/self/status ("VmRSS:", "VmHWM:"), in MiB; -1 when there is none.
inline double statusMiB(const char *name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name, 0) == 0)
            return std::stod(line.substr(std::strlen(name) + 1)) / 1024.0;
    }
    return -1;
}
