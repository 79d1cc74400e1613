#include "reference_obj_reader.h"

#include <cstring>

#include "obj_messages.h"

namespace {

// One face's nine indices as scanned: v, t, n for each corner, 1-based.
struct Face {
    int index[9];
};

bool in_range(int index, size_t count) { return index >= 1 && static_cast<size_t>(index) <= count; }

}  // namespace

bool scanOBJ(const char* path, std::vector<glm::vec4>& out_vertices, std::vector<glm::vec2>& out_uvs,
             std::vector<glm::vec3>& out_normals)
{
    return read_obj_file(path, "r", scanOBJStream, out_vertices, out_uvs, out_normals);
}

bool scanOBJStream(std::FILE* file, const char* name, std::vector<glm::vec4>& out_vertices,
                   std::vector<glm::vec2>& out_uvs, std::vector<glm::vec3>& out_normals)
{
    std::vector<glm::vec3> temp_vertices;
    std::vector<glm::vec2> temp_uvs;
    std::vector<glm::vec3> temp_normals;
    std::vector<Face> faces;

    char lineHeader[128];
    char stupidBuffer[1000];
    while (std::fscanf(file, "%127s", lineHeader) != EOF) {
        if (std::strcmp(lineHeader, "v") == 0) {
            glm::vec3 vertex(0.0f);
            std::fscanf(file, "%f %f %f\n", &vertex.x, &vertex.y, &vertex.z);
            temp_vertices.push_back(vertex);
        } else if (std::strcmp(lineHeader, "vt") == 0) {
            glm::vec2 uv(0.0f);
            std::fscanf(file, "%f %f\n", &uv.x, &uv.y);
            uv.y = -uv.y;
            temp_uvs.push_back(uv);
        } else if (std::strcmp(lineHeader, "vn") == 0) {
            glm::vec3 normal(0.0f);
            std::fscanf(file, "%f %f %f\n", &normal.x, &normal.y, &normal.z);
            temp_normals.push_back(normal);
        } else if (std::strcmp(lineHeader, "f") == 0) {
            Face f{};
            int* i = f.index;
            const int matches = std::fscanf(file, "%d/%d/%d %d/%d/%d %d/%d/%d\n", &i[0], &i[1], &i[2], &i[3],
                                            &i[4], &i[5], &i[6], &i[7], &i[8]);
            if (matches != 9) {
                print_obj_cannot_parse();
                return false;
            }
            faces.push_back(f);
        } else {
            std::fgets(stupidBuffer, sizeof stupidBuffer, file);
        }
    }

    if (std::ferror(file)) {
        print_obj_read_error(name);
        return false;
    }
    for (size_t face = 0; face < faces.size(); ++face) {
        const int* i = faces[face].index;
        for (int c = 0; c < 9; c += 3)
            if (!in_range(i[c], temp_vertices.size()) || !in_range(i[c + 1], temp_uvs.size()) ||
                !in_range(i[c + 2], temp_normals.size())) {
                print_obj_index_out_of_range(face + 1, name, faces[face].index);
                return false;
            }
    }
    for (const Face& f : faces)
        for (int c = 0; c < 9; c += 3) {
            out_vertices.push_back(glm::vec4(temp_vertices[f.index[c] - 1], 1.0f));
            out_uvs.push_back(temp_uvs[f.index[c + 1] - 1]);
            out_normals.push_back(temp_normals[f.index[c + 2] - 1]);
        }
    print_obj_loaded(out_vertices.size());
    return true;
}
