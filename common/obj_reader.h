// Reader for the OBJ subset of the viewer's models: triangles whose every corner
// names a position, a texture coordinate and a normal ("f v/t/n v/t/n v/t/n").
//
// The file is read as a stream of words, exactly as the C library's scan functions
// read it with "%127s", "%f %f %f\n", "%f %f\n" and "%d/%d/%d %d/%d/%d %d/%d/%d\n"
// in the "C" locale, and an unrecognised word's line is skipped as fgets with a
// 1000-character buffer skips it.
#pragma once

#include <cstdio>
#include <glm/glm.hpp>
#include <vector>

// Appends one element per triangle corner to each array: the position with w = 1,
// the texture coordinate with its second component negated, and the normal as read.
// Returns false, leaving the arrays as they were, when the file cannot be opened, a
// face cannot be used, the file cannot be read to its end or memory runs out.
// Progress and failures are printed on standard output; a file that cannot be opened
// also waits for one character on standard input. A regular file of 4 MiB or more is
// read on several threads (obj_read_threads below), all ended before the call returns,
// with the same result and lines (SPOTSCENE_READ_THREADS=1 keeps it on one, =N asks for N).
// The most threads one reading may take in this process: 0 (the default) for as many
// as SPOTSCENE_READ_THREADS or the machine gives, 1 to keep every reading on the
// calling thread whatever is asked (the viewer does everything on its one thread).
extern unsigned obj_read_threads;

bool loadOBJ(const char* path, std::vector<glm::vec4>& out_vertices,
             std::vector<glm::vec2>& out_uvs, std::vector<glm::vec3>& out_normals);

// The reading of loadOBJ from a stream already open, after its "Loading" line;
// `name` is the file name its messages give. A regular file of 4 MiB or more, the
// stream at its start, is read by offset from its descriptor as its bytes stand (open
// it in binary mode), and the stream's position afterwards is left undefined.
bool readOBJ(std::FILE* file, const char* name, std::vector<glm::vec4>& out_vertices,
             std::vector<glm::vec2>& out_uvs, std::vector<glm::vec3>& out_normals);
