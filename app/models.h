// The five models, each in its own vertex array with three vertex buffers.
#pragma once

#include <GL/glew.h>

#include <glm/glm.hpp>
#include <vector>

enum ModelIndex : GLuint { Cube = 0, Sphere = 1, Octahedron = 2, HalfCircle = 3, Cylinder = 4, NumVAOs = 5 };
enum ObjBufferSlot : GLuint { PosBuffer = 0, NormBuffer = 1, TexBuffer = 2, NumObjBuffers = 3 };

extern const char* objFiles[NumVAOs];            // model paths, relative to the working directory
extern GLuint VAOs[NumVAOs];                     // one vertex array per model
extern GLuint ObjBuffers[NumVAOs][NumObjBuffers];  // positions, normals, texture coordinates
extern GLint numVertices[NumVAOs];               // triangle corners; 0 for a model that did not load
extern const GLint posCoords;                    // floats per position (x, y, z, w)
extern const GLint normCoords;                   // floats per normal
extern const GLint texCoords;                    // floats per texture coordinate

// Creates every vertex array and loads the five models into their buffers.
void build_geometry();
// Loads model `index` into its three buffers; a file that fails to load gives empty buffers.
void load_object(GLuint index);
// Puts one corner array per attribute into model `index`'s buffers (made by
// load_object), replacing what they held.
void fill_object_buffers(GLuint index, const std::vector<glm::vec4>& vertices, const std::vector<glm::vec2>& uvCoords,
                         const std::vector<glm::vec3>& normals);
