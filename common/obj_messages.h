// The OBJ reader's messages, all on standard output, and the opening of its file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <glm/glm.hpp>
#include <vector>

void print_obj_loading(const char* path);
void print_obj_cannot_open();
void print_obj_cannot_parse();
// `indices` are the face's nine indices as scanned, corner after corner (v, t, n).
void print_obj_index_out_of_range(size_t face, const char* path, const int (&indices)[9]);
void print_obj_loaded(size_t corners);
void print_obj_read_error(const char* path);
void print_obj_out_of_memory(const char* path);
// The line of the reader's last refusal, as printed (without its line end); empty
// before the first. For a program that also shows it elsewhere.
const char* last_obj_refusal();

// Prints the "Loading" line, opens the file in `mode` and hands it to `read_stream`
// (the reading after that line); a file that cannot be opened is reported and the
// reader waits for one character on standard input, which ends at once at its end.
template <typename ReadStream>
bool read_obj_file(const char* path, const char* mode, ReadStream read_stream, std::vector<glm::vec4>& vertices,
                   std::vector<glm::vec2>& uvs, std::vector<glm::vec3>& normals)
{
    print_obj_loading(path);
    std::FILE* file = std::fopen(path, mode);
    if (!file) {
        print_obj_cannot_open();
        std::getchar();
        return false;
    }
    const bool ok = read_stream(file, path, vertices, uvs, normals);
    std::fclose(file);
    return ok;
}
