// Files the lab writes (F12's pictures, presets, a lesson's working files) whole or not
// at all: the bytes go to a new temporary file beside the file's name, every write,
// the flush to the disk and the close checked, and only a complete file takes the
// name. On any failure the temporary is removed, the name is as it was, and one line
// says what failed. And the files it reads whole (a lesson's text, its shaders). No GL.
#pragma once

#include <cstddef>
#include <string>

// Writes `bytes` as `path`, replacing any file there. False with `error` one line:
// "PATH: cannot be written: REASON", with the step that failed after the temporary
// was made ("(while flushing it to the disk; PATH is as it was)").
bool write_whole_file(const std::string& path, const std::string& bytes, std::string& error);

// Writes `bytes` as "<stem><N><suffix>", N the first of 1, 2, ... (up to 999999) free:
// a file of that name, even one made meanwhile by another program, is never written
// over. `path` is the name taken, or on failure the first one tried.
bool write_whole_numbered_file(const std::string& stem, const std::string& suffix, const std::string& bytes,
                               std::string& path, std::string& error);

// The most a file read whole may hold: far beyond any lesson's text or shader.
constexpr std::size_t kMaxWholeFileBytes = std::size_t(64) << 20;

// The whole file's bytes, read as read_regular_file reads (regular_file.h): false when
// it cannot be opened or read to its end, is not a regular file (a FIFO is refused at
// once, not waited on) or holds more than kMaxWholeFileBytes.
bool read_whole_file(const std::string& path, std::string& text);
