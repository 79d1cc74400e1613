#include "obj_messages.h"

#include <cstdio>

void print_obj_loading(const char* path) { std::printf("Loading OBJ file %s...\n", path); }

void print_obj_cannot_open()
{
    std::printf("Impossible to open the file ! Are you in the right path ? See Tutorial 1 for details\n");
}

void print_obj_cannot_parse()
{
    std::printf("File can't be read by our simple parser :-( Try exporting with other options\n");
}

void print_obj_index_out_of_range(size_t face, const char* path, const int (&i)[9])
{
    std::printf("Face %zu of %s names a record the file does not have: f %d/%d/%d %d/%d/%d %d/%d/%d\n", face,
                path, i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7], i[8]);
}

void print_obj_loaded(size_t corners)
{
    std::printf("Model loaded\n");
    std::printf("Vertices read: %d\n", static_cast<int>(corners));
}

void print_obj_read_error(const char* path)
{
    std::printf("Read error in %s: the file could not be read to its end\n", path);
}

void print_obj_out_of_memory(const char* path)
{
    std::printf("Out of memory reading %s: the model is too large\n", path);
}
