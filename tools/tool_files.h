// The files the tools (prepare_model, make_models) name and write: a path as they are
// given it, in UTF-8, and a file written whole or not at all.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>

// The path that `utf8` names. On Windows the tools take their paths in UTF-8 (the code
// page their manifest sets), which the C library's fopen follows but mingw-w64's
// std::filesystem does not: it reads a narrow path byte by byte, so that a name with
// other than ASCII characters would name some other file.
std::filesystem::path utf8_path(const char* utf8);

// Writes `path` whole or not at all (whole_file.h): `write` fills a new temporary file
// beside it and returns false if it could not; once every write, the flush to the disk
// and the close have succeeded, the temporary is renamed over `path`. Otherwise it is
// removed, `path` is left as it was, and one line says what failed ("TOOL: cannot
// write PATH: WHY").
bool write_whole_output(const char* path, const std::function<bool(std::FILE*)>& write);
