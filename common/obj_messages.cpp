#include "obj_messages.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

namespace {

std::string refusal;  // the last refusal's line, without its line end

// Prints one refusal line and keeps it for last_obj_refusal.
void refuse(const char* format, ...)
{
    va_list args, again;
    va_start(args, format);
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // One extra character for vsnprintf's NUL: a 10-character line gets size 11, and pop_back
    // leaves 10. A failed measure counts as 0.
    refusal.assign(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    std::vsnprintf(&refusal[0], refusal.size(), format, again);
    va_end(again);
    refusal.pop_back();
    std::printf("%s\n", refusal.c_str());
}

}  // namespace

void print_obj_loading(const char* path) { std::printf("Loading OBJ file %s...\n", path); }

void print_obj_cannot_open()
{
    refuse("Impossible to open the file ! Are you in the right path ? See Tutorial 1 for details");
}

void print_obj_cannot_parse()
{
    refuse("File can't be read by our simple parser :-( Try exporting with other options");
}

// The caller passes face counted from 1.
void print_obj_index_out_of_range(size_t face, const char* path, const int (&i)[9])
{
    refuse("Face %zu of %s names a record the file does not have: f %d/%d/%d %d/%d/%d %d/%d/%d", face, path, i[0], i[1],
           i[2], i[3], i[4], i[5], i[6], i[7], i[8]);
}

void print_obj_loaded(size_t corners)
{
    std::printf("Model loaded\n");
    std::printf("Vertices read: %d\n", static_cast<int>(corners));
}

void print_obj_read_error(const char* path) { refuse("Read error in %s: the file could not be read to its end", path); }

void print_obj_out_of_memory(const char* path) { refuse("Out of memory reading %s: the model is too large", path); }

// The pointer holds only until the next refusal rewrites the string.
const char* last_obj_refusal() { return refusal.c_str(); }
