// A new file named with the first free number, created so that no file is ever
// written over (no GL).
#pragma once

#include <cstdio>
#include <string>

// Opens "<stem><N><suffix>" for binary writing, N the first of 1, 2, ... whose file
// does not exist, created exclusively (a file made meanwhile by anyone else moves on
// to the next N, up to 999999). Null, with `path` the name that failed, on any
// error but an existing file.
std::FILE* create_numbered_file(const std::string& stem, const std::string& suffix, std::string& path);
