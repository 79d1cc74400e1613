#include "readers.h"

#include "obj_reader.h"
#include "reference_obj_reader.h"

const std::vector<Contender>& contenders()
{
    static const std::vector<Contender> all = {
        {"ours", loadOBJ, false},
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
