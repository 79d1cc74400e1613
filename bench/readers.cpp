#include "readers.h"

#include <cstdlib>
#include <string>

#include "obj_reader.h"
#include "reference_obj_reader.h"

namespace {

// Ours with SPOTSCENE_READ_THREADS=1 for the call, as a user asks for the one-thread
// reading (the variable put back after).
bool oursOneThreadOBJ(const char* path, std::vector<glm::vec4>& positions, std::vector<glm::vec2>& uvs,
                      std::vector<glm::vec3>& normals)
{
    const char* before = std::getenv("SPOTSCENE_READ_THREADS");
    const std::string saved = before ? before : "";
    setenv("SPOTSCENE_READ_THREADS", "1", 1);
    const bool ok = loadOBJ(path, positions, uvs, normals);
    if (before)
        setenv("SPOTSCENE_READ_THREADS", saved.c_str(), 1);
    else
        unsetenv("SPOTSCENE_READ_THREADS");
    return ok;
}

}  // namespace

const std::vector<Contender>& contenders()
{
    static const std::vector<Contender> all = {
        {"ours", loadOBJ, false},
        {"ours_1_thread", oursOneThreadOBJ, false},
#ifdef SPOTSCENE_HAVE_FAST_OBJ
        {"fast_obj", fastobjOBJ, false},
#endif
#ifdef SPOTSCENE_HAVE_RAPIDOBJ
        {"rapidobj", rapidobjOBJ, false},
        {"rapidobj_1_thread", rapidobjOneThreadOBJ, false},
#endif
        {"tinyobjloader", tinyobjOBJ, false},
        {"scan", scanOBJ, false},
        {"floor_map", mapFloor, true},
        {"floor_pass", passFloor, true},
        {"floor_arrays", arraysFloor, true},
    };
    return all;
}
