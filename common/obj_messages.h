// The OBJ reader's messages, all on standard output.
#pragma once

#include <cstddef>

void print_obj_loading(const char* path);
void print_obj_cannot_open();
void print_obj_cannot_parse();
// `indices` are the face's nine indices as scanned, corner after corner (v, t, n).
void print_obj_index_out_of_range(size_t face, const char* path, const int (&indices)[9]);
void print_obj_loaded(size_t corners);
void print_obj_read_error(const char* path);
