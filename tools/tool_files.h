// The files the tools (prepare_model, make_models) write: each whole or not at all.
#pragma once

#include <cstdio>
#include <functional>

// Writes `path` whole or not at all: `write` fills PATH.partial, in the same directory,
// and returns false if it could not; once every write, the flush and the close have
// succeeded, PATH.partial is renamed over PATH. Otherwise it is removed, PATH is left
// as it was, and one line says what failed ("TOOL: cannot write PATH: WHY").
bool write_whole_file(const char* path, const std::function<bool(std::FILE*)>& write);
