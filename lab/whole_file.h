// A file written whole or not at all: the text goes into a new temporary file beside
// it, which is checked and then renamed over it, so that no reader ever sees half of
// it and a write that fails leaves the old file as it was. No GL.
#pragma once

#include <string>

// False, with `error` one line ("PATH: cannot be written: REASON"), when the file
// cannot be written whole; the temporary file is gone either way.
bool write_whole_file(const std::string& path, const std::string& text, std::string& error);

// The whole file's bytes; false when it cannot be opened or read to its end.
bool read_whole_file(const std::string& path, std::string& text);
