// A process that reads one OBJ file under a limit on its address space, as a fresh
// process has it (a child forked from the test process would inherit the memory that
// the test process's threads keep, unused, after they end):
//   limited_read_child PATH ROOM_BYTES
// reads PATH with loadOBJ once its address space may grow by ROOM_BYTES more. Exit
// status: 0 read, 1 refused with the arrays left empty, 2 refused with them changed,
// 3 and 4 when the limit cannot be set. Linux only (/proc/self/status, RLIMIT_AS).
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "obj_reader.h"
#include "temp_files.h"

namespace {

size_t address_space()
{
    const std::string status = read_file("/proc/self/status");
    const size_t at = status.find("VmSize:");
    return at == std::string::npos ? 0 : std::stoul(status.substr(at + 7)) * 1024;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 3;
    const size_t space = address_space();
    if (space == 0)
        return 3;
    const rlim_t limit = space + std::strtoull(argv[2], nullptr, 10);
    const rlimit r = {limit, limit};
    if (setrlimit(RLIMIT_AS, &r) != 0)
        return 4;
    std::vector<glm::vec4> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec3> normals;
    const bool ok = loadOBJ(argv[1], positions, uvs, normals);
    const bool unchanged = ok || (positions.empty() && uvs.empty() && normals.empty());
    std::fflush(stdout);
    return ok ? 0 : unchanged ? 1 : 2;
}
