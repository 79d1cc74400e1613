// Files written whole or not at all, the lab's (F12's pictures, presets, a lesson's
// working files) and the tools' (prepare_model's and make_models' output): the bytes
// go to a new temporary file beside the file's name, every write, the flush to the
// disk and the close checked, and only a complete file takes the name. On any failure
// the temporary is removed, the name is as it was, and the caller is told what failed.
// And the files the lab reads whole (a lesson's text, its shaders). No GL.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

// What failed: the system's reason ("No space left on device"), and the step that
// failed once the temporary was made ("writing it"; null when it could not be made).
struct WriteFailure {
    std::string reason;
    const char* step = nullptr;
};

// Writes `path`, replacing any file there, with what `write` puts in the stream it is
// given (false from it: the writing failed, with errno's reason where it left one).
// False with `failure`. For output too large to hold in memory first (a tool's model).
bool write_whole_stream(const std::string& path, const std::function<bool(std::FILE*)>& write,
                        WriteFailure& failure);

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
