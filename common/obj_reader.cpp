#include "obj_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// Choices of this reader:
// - A face index of 0, a negative index or one beyond the records of its kind refuses
//   the file like a malformed face: one line names the file and the face, the result
//   is false and nothing is appended.
// - A keyword longer than 127 characters is read as its first 127 characters; the
//   rest of it is the next word.
// - The components of a record that its scan did not read are 0.

namespace {

struct Face {
    int vertex[3], uv[3], normal[3];  // 1-based, as scanned
};

bool in_range(int index, size_t count)
{
    return index >= 1 && static_cast<size_t>(index) <= count;
}

bool face_in_range(const Face& f, size_t nv, size_t nt, size_t nn)
{
    for (int c = 0; c < 3; ++c)
        if (!in_range(f.vertex[c], nv) || !in_range(f.uv[c], nt) || !in_range(f.normal[c], nn))
            return false;
    return true;
}

}  // namespace

bool loadOBJ(const char* path, std::vector<glm::vec4>& out_vertices,
             std::vector<glm::vec2>& out_uvs, std::vector<glm::vec3>& out_normals)
{
    std::printf("Loading OBJ file %s...\n", path);

    std::vector<glm::vec3> temp_vertices;
    std::vector<glm::vec2> temp_uvs;
    std::vector<glm::vec3> temp_normals;
    std::vector<Face> faces;

    std::FILE* file = std::fopen(path, "r");
    if (!file) {
        std::printf("Impossible to open the file ! Are you in the right path ? See Tutorial 1 for details\n");
        std::getchar();
        return false;
    }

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
            int matches = std::fscanf(file, "%d/%d/%d %d/%d/%d %d/%d/%d\n",
                                      &f.vertex[0], &f.uv[0], &f.normal[0],
                                      &f.vertex[1], &f.uv[1], &f.normal[1],
                                      &f.vertex[2], &f.uv[2], &f.normal[2]);
            if (matches != 9) {
                std::printf("File can't be read by our simple parser :-( Try exporting with other options\n");
                std::fclose(file);
                return false;
            }
            faces.push_back(f);
        } else {
            std::fgets(stupidBuffer, sizeof stupidBuffer, file);
        }
    }
    std::fclose(file);

    for (size_t i = 0; i < faces.size(); ++i) {
        const Face& f = faces[i];
        if (!face_in_range(f, temp_vertices.size(), temp_uvs.size(), temp_normals.size())) {
            std::printf("Face %zu of %s names a record the file does not have: "
                        "f %d/%d/%d %d/%d/%d %d/%d/%d\n", i + 1, path,
                        f.vertex[0], f.uv[0], f.normal[0], f.vertex[1], f.uv[1], f.normal[1],
                        f.vertex[2], f.uv[2], f.normal[2]);
            return false;
        }
    }

    out_vertices.reserve(out_vertices.size() + 3 * faces.size());
    out_uvs.reserve(out_uvs.size() + 3 * faces.size());
    out_normals.reserve(out_normals.size() + 3 * faces.size());
    for (const Face& f : faces) {
        for (int c = 0; c < 3; ++c) {
            out_vertices.push_back(glm::vec4(temp_vertices[f.vertex[c] - 1], 1.0f));
            out_uvs.push_back(temp_uvs[f.uv[c] - 1]);
            out_normals.push_back(temp_normals[f.normal[c] - 1]);
        }
    }
    std::printf("Model loaded\n");
    std::printf("Vertices read: %d\n", int(out_vertices.size()));
    return true;
}
