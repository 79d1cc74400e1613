// fast_obj, then flattened. Its arrays start with a zero element, so its indices,
// 0 for an absent one, index them directly.
#include <glm/glm.hpp>
#include <vector>

#define FAST_OBJ_IMPLEMENTATION
#include <fast_obj.h>

#include "flatten.h"
#include "readers.h"

bool fastobjOBJ(const char* path, std::vector<glm::vec4>& positions, std::vector<glm::vec2>& uvs,
                std::vector<glm::vec3>& normals)
{
    fastObjMesh* mesh = fast_obj_read(path);
    if (!mesh)
        return false;
    const IndexedAttributes a = {mesh->positions, mesh->position_count, mesh->texcoords,
                                 mesh->texcoord_count, mesh->normals, mesh->normal_count};
    FlatOutput out{positions, uvs, normals};
    bool ok = true;
    for (unsigned int f = 0; ok && f < mesh->face_count; ++f)
        ok = mesh->face_vertices[f] == 3;
    if (ok)
        out.reserve(mesh->index_count);
    for (unsigned int k = 0; ok && k < mesh->index_count; ++k) {
        const fastObjIndex& i = mesh->indices[k];
        ok = i.p && i.t && i.n && out.append(a, i.p, i.t, i.n);
    }
    fast_obj_destroy(mesh);
    if (!ok)
        out.fail();
    return ok;
}
