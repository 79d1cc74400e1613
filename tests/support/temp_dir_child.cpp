// A process that takes a directory from make_temp_dir, puts a file in it, prints its
// path and exits normally: what is left of the directory afterwards shows whether the
// exit handler removed it.
#include <cstdio>
#include <string>

#include "temp_files.h"

int main()
{
    const std::string dir = make_temp_dir();
    write_file(dir, "left.txt", "removed at exit, with its directory");
    std::printf("%s\n", dir.c_str());
    return 0;
}
