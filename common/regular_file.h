// Reading a whole file that must be a regular file of bounded size, as the lab and the
// tools read what a learner names (a preset, a shader): a FIFO, a device or a
// directory in its place is refused without waiting for a writer or reading without
// end, and so is a file larger than any the caller reads.
#pragma once

#include <cstddef>
#include <string>

// Why a reading failed.
enum class ReadRefusal {
    None,
    CannotOpen,  // missing, or no permission
    NotRegular,  // a directory, a FIFO, a device...
    TooLarge,    // more than the caller's max_bytes
    ReadError,
};

// The bytes of the file at `path` into `text`. The file is opened without blocking
// (so a FIFO without a writer opens at once) and its kind and size are taken from the
// open file, so what is read is what was checked. On failure `text` is empty and
// `error` holds one phrase: the system's reason ("No such file or directory", "Is a
// directory"), "a FIFO, not a regular file", "a device, not a regular file" or
// "larger than MAX bytes".
ReadRefusal read_regular_file(const std::string& path, std::size_t max_bytes, std::string& text, std::string& error);
