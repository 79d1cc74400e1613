// The system's null device, for throwing output away or giving a reader an input that
// is at its end. On Windows "/dev/null" names \dev\null on the current drive, which
// does not exist.
#pragma once

#ifdef _WIN32
constexpr const char* kNullDevice = "NUL";
#else
constexpr const char* kNullDevice = "/dev/null";
#endif
