// Linked into the test programs of a Windows cross-build, which run under wine, with
// -Wl,--wrap=fopen,--wrap=freopen (tests/CMakeLists.txt). Wine takes a path that starts
// with one "/" for a Unix path, so "/dev/null" opens there, while on Windows it names
// \dev\null on the current drive and fails. These wrappers give such a path its Windows
// meaning before wine sees it; with the tests run from a drive of their own, it then
// fails under wine as it would on Windows.
#include <cstdio>
#include <string>

namespace {

std::string windows_meaning(const char* path)
{
    std::string p = path;
    if (!p.empty() && p[0] == '/' && p.compare(0, 2, "//") != 0)
        p[0] = '\\';
    return p;
}

}  // namespace

extern "C" {
std::FILE* __real_fopen(const char* path, const char* mode);
std::FILE* __real_freopen(const char* path, const char* mode, std::FILE* stream);

std::FILE* __wrap_fopen(const char* path, const char* mode)
{
    return __real_fopen(windows_meaning(path).c_str(), mode);
}

std::FILE* __wrap_freopen(const char* path, const char* mode, std::FILE* stream)
{
    return __real_freopen(path ? windows_meaning(path).c_str() : nullptr, mode, stream);
}
}
