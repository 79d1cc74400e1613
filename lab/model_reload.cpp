#include "model_reload.h"

#include <GL/glew.h>

#include <cerrno>
#include <cstdio>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "banner.h"
#include "file_watch.h"
#include "models.h"
#include "obj_messages.h"
#include "obj_reader.h"
#include "report.h"

// Choices of the reload:
// - A file is read only when stat says it is a regular file: a FIFO, a directory or a
//   device in its place is reported once and never opened (opening a FIFO would wait
//   for a writer; reading a device might never end).
// - The file is opened here rather than by loadOBJ, which waits for a key on the
//   console when a file cannot be opened; the reading and its messages are the
//   reader's own (readOBJ).
// - A reading with no triangles is taken as a refusal: the model drawn stays.
// - A file that changes while it is read is refused by the reader with its read-error
//   line; its stamp has changed too, so the next polls read it again once it has
//   settled.

namespace {

WatchedFile model_files[NumVAOs];

// What the picture shows of model `index` while its file is not taken.
std::string kept(GLuint index)
{
    return numVertices[index] > 0 ? "the model drawn is the last one read" : "the model is not drawn until it is fixed";
}

// The reader's lines for one reading go to standard output; the lab's report of it
// goes to the banner and standard error. `done` is the line for a model replaced.
void read_model(GLuint index, const char* done)
{
    const char* path = objFiles[index];
    print_obj_loading(path);
    errno = 0;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        // Tried again at the next settled look (a permission given back changes no
        // stamp), and said once.
        const int error = errno;
        model_files[index].read_again = true;
        const std::string headline = std::string(path) + " cannot be opened" + error_reason(error) + ": " + kept(index);
        if (headline != model_reports[index].headline)
            publish(model_reports[index], true, headline);
        return;
    }
    std::vector<glm::vec4> vertices;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec3> normals;
    const bool read = readOBJ(file, path, vertices, uvs, normals);
    std::fclose(file);
    std::fflush(stdout);
    if (!read) {
        publish(model_reports[index], true, std::string(path) + " was refused: " + kept(index), {last_obj_refusal()});
        return;
    }
    // Any text reads as a model of no faces (NUL bytes, "hello world"): the lab keeps
    // the one drawn, where the viewer would draw nothing.
    if (vertices.empty()) {
        publish(model_reports[index], true,
                std::string(path) + " has no triangles (no face line the reader takes): " + kept(index));
        return;
    }
    fill_object_buffers(index, vertices, uvs, normals);
    clear_report(model_reports[index], done);
}

// What a poll (or the start) found of model `index`'s file.
void take_news(GLuint index, WatchNews news, const char* done)
{
    const WatchedFile& file = model_files[index];
    const std::string path = file.path;
    if (news == WatchNews::Gone || news == WatchNews::Unreachable)
        publish(model_reports[index], true, path + " " + describe_stamp(file.seen) + ": " + kept(index));
    else if (news == WatchNews::NotAFile)
        publish(model_reports[index], true,
                path + " is " + describe_kind(file.seen.kind) + ", not a model file: it is not read");
    else if (news == WatchNews::Ready)
        read_model(index, done);
}

}  // namespace

void start_models()
{
    glGenVertexArrays(NumVAOs, VAOs);
    for (GLuint index = 0; index < NumVAOs; ++index) {
        glGenBuffers(NumObjBuffers, ObjBuffers[index]);
        fill_object_buffers(index, {}, {}, {});
        WatchedFile& file = model_files[index];
        file.path = objFiles[index];
        start_watching(file);
        const FileKind kind = file.seen.kind;
        take_news(index,
                  kind == FileKind::Missing       ? WatchNews::Gone
                  : kind == FileKind::Unreachable ? WatchNews::Unreachable
                  : kind == FileKind::Regular     ? WatchNews::Ready
                                                  : WatchNews::NotAFile,
                  "");
    }
}

void poll_models(bool forced)
{
    for (GLuint index = 0; index < NumVAOs; ++index) {
        WatchNews news = poll_file(model_files[index]);
        if (forced && news == WatchNews::Nothing && model_files[index].seen.kind == FileKind::Regular)
            news = WatchNews::Ready;
        const std::string done = "Model reloaded: " + std::string(objFiles[index]);
        take_news(index, news, done.c_str());
    }
}
