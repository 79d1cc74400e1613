#include "models.h"

#include <glm/glm.hpp>
#include <vector>

#include "obj_reader.h"

const char* objFiles[NumVAOs] = {
    "../models/unitcube.obj",
    "../models/sphere.obj",
    "../models/octahedron.obj",
    "../models/half_circle.obj",
    "../models/cylinder.obj",
};
GLuint VAOs[NumVAOs];
GLuint ObjBuffers[NumVAOs][NumObjBuffers];
GLint numVertices[NumVAOs];
const GLint posCoords = 4;
const GLint normCoords = 3;
const GLint texCoords = 2;

namespace {

void fill_buffer(GLuint buffer, GLint coords, GLint count, const void* data)
{
    const GLsizeiptr size = static_cast<GLsizeiptr>(coords) * count * static_cast<GLsizeiptr>(sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, size, data, GL_STATIC_DRAW);
}

}  // namespace

void build_geometry()
{
    glGenVertexArrays(NumVAOs, VAOs);
    for (GLuint index = Cube; index < NumVAOs; ++index)
        load_object(index);
}

void load_object(GLuint index)
{
    std::vector<glm::vec4> vertices;
    std::vector<glm::vec2> uvCoords;
    std::vector<glm::vec3> normals;
    loadOBJ(objFiles[index], vertices, uvCoords, normals);
    glGenBuffers(NumObjBuffers, ObjBuffers[index]);
    fill_object_buffers(index, vertices, uvCoords, normals);
}

void fill_object_buffers(GLuint index, const std::vector<glm::vec4>& vertices, const std::vector<glm::vec2>& uvCoords,
                         const std::vector<glm::vec3>& normals)
{
    numVertices[index] = static_cast<GLint>(vertices.size());
    glBindVertexArray(VAOs[index]);
    fill_buffer(ObjBuffers[index][PosBuffer], posCoords, numVertices[index], vertices.data());
    fill_buffer(ObjBuffers[index][NormBuffer], normCoords, numVertices[index], normals.data());
    fill_buffer(ObjBuffers[index][TexBuffer], texCoords, numVertices[index], uvCoords.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
