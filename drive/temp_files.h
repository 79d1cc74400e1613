// Temporary files for the tests and the lab's latency benchmark, none of which
// outlives the process that made it.
#pragma once

#include <string>

// A new empty directory under the system's temporary directory ($TMPDIR or /tmp),
// removed with everything in it when the TempDir goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(TempDir&& other) noexcept;
    TempDir& operator=(TempDir&& other) noexcept;
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path()/name
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A new empty directory like TempDir's, for callers that keep only its path: it is
// removed, with everything in it, when the test process exits normally.
std::string make_temp_dir();

// Writes `bytes` to `path`; false when they cannot all be written.
bool write_file(const std::string& path, const std::string& bytes);
// Writes `bytes` to dir/name and returns the path.
std::string write_file(const std::string& dir, const std::string& name, const std::string& bytes);

// The whole file, or an empty string when it cannot be read.
std::string read_file(const std::string& path);
// read_file's text with each CR LF as LF, for a source file compared with text the
// program makes: Git for Windows checks text files out with CR LF line ends.
std::string read_text_file(const std::string& path);
