// A process's own scratch file for the fuzz targets, which hand their input to readers
// that take a path: "$TMPDIR/NAME-PID.EXT" (or under /tmp), removed when the process
// exits.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

struct ScratchFile {
    std::string path;
    ~ScratchFile() { std::remove(path.c_str()); }
};

inline std::string scratch_file_path(const std::string& name, const std::string& extension)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "-" + std::to_string(getpid()) + extension;
}
