// Frames per second of the viewer's frame against a lean frame that issues the same
// six draws with no redundant state, and against a bare loop (clear and swap), all in
// the viewer's own window and display. Run from build/ so the data files are found.
//   frame_bench [ROUNDS [FRAMES]]   one row per variant: frames per second and the
//                                   ratio to the lean frame within each round, each as
//                                   median, min and max
//
//   lean frame      the same program, uniforms, buffers and draws, set once where
//                   they do not change
//   picture check   both frames draw the same state; the pictures must agree
//   rounds          blocks of FRAMES frames per variant, interleaved and rotated
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

#include "camera.h"
#include "drawing.h"
#include "frame_rounds.h"
#include "lifecycle.h"
#include "lights.h"
#include "models.h"
#include "program.h"
#include "scene.h"
#include "stdout_capture.h"
#include "window.h"

namespace {

GLFWwindow* window = nullptr;

// ---- lean frame ----

// What no draw changes, set once: the program, both uniform blocks and each model's
// attribute arrays. The viewer's frame sets the same values, so they stay valid
// whichever frame ran last.
void set_lean_state()
{
    glUseProgram(lighting_program);
    bind_lighting_blocks();
    for (GLuint object = Cube; object < NumVAOs; ++object)
        bind_model_attributes(object);
}

void lean_draw(GLuint object, GLuint material, vec3 translation, float angle, vec3 scale_factors)
{
    set_object_matrices(translation, angle, glm::normalize(axis), scale_factors);
    glUniformMatrix4fv(lighting_model_mat_loc, 1, GL_FALSE, glm::value_ptr(model_matrix));
    glUniformMatrix4fv(lighting_norm_mat_loc, 1, GL_FALSE, glm::value_ptr(normal_matrix));
    glUniform1i(lighting_material_loc, static_cast<GLint>(material));
    glBindVertexArray(VAOs[object]);
    glDrawArrays(GL_TRIANGLES, 0, numVertices[object]);
}

// The picture of display(): what a frame may change is sent once, then the six draws.
void lean_picture()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    proj_matrix = projection_for(ww, hh);
    camera_matrix = glm::lookAt(eye, center, up);
    glUniformMatrix4fv(lighting_proj_mat_loc, 1, GL_FALSE, glm::value_ptr(proj_matrix));
    glUniformMatrix4fv(lighting_camera_mat_loc, 1, GL_FALSE, glm::value_ptr(camera_matrix));
    glUniform3fv(lighting_eye_loc, 1, glm::value_ptr(eye));
    glUniform1i(lighting_num_lights_loc, static_cast<GLint>(numLights));
    glUniform1iv(lighting_light_on_loc, static_cast<GLsizei>(numLights), lightOn);
    lean_draw(Cube, Wood, vec3(0.0f, -0.5f, 0.0f), cube_angle, vec3(16.0f, 1.0f, 8.0f));
    lean_draw(HalfCircle, Wood, vec3(0.0f, 0.01f, 4.0f), 180.0f, vec3(5.6f, 1.0f, 4.0f));
    lean_draw(Cylinder, Wood, vec3(0.0f, -0.5f, 4.0f), cube_angle, vec3(8.0f, 0.5f, 6.0f));
    lean_draw(Cube, RedPlastic, cube_pos, 0.0f, vec3(1.0f));
    lean_draw(Sphere, WhitePlastic, sphere_pos, 0.0f, vec3(1.0f));
    glDepthMask(GL_FALSE);
    lean_draw(Octahedron, WhiteAcrylic, pyr_pos, pyr_ang, vec3(1.0f));
    glDepthMask(GL_TRUE);
}

// The rest of the viewer's loop iteration, unchanged.
void finish_frame()
{
    glfwPollEvents();
    const double now = glfwGetTime();
    advance_animations(now - elTime);
    elTime = now;
    glfwSwapBuffers(window);
}

void viewer_frame() { run_frame(window); }

void lean_frame()
{
    lean_picture();
    finish_frame();
}

void bare_frame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glfwPollEvents();
    glfwSwapBuffers(window);
}

// ---- picture check ----

// A picture as a binary PPM, rows from the bottom up as the GL reads them.
void write_ppm(const char* path, const std::vector<unsigned char>& rgba)
{
    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return;
    std::fprintf(f, "P6\n%d %d\n255\n", ww, hh);
    for (int y = hh - 1; y >= 0; --y)
        for (int x = 0; x < ww; ++x)
            std::fwrite(&rgba[(static_cast<size_t>(y) * static_cast<size_t>(ww) + static_cast<size_t>(x)) * 4], 1, 3,
                        f);
    std::fclose(f);
}

// The largest difference of a channel between the two frames' pictures of one state;
// beyond 3/255 both pictures are left in the working directory.
int picture_difference()
{
    display();
    const std::vector<unsigned char> viewer = back_buffer();
    lean_picture();
    const std::vector<unsigned char> lean = back_buffer();
    glfwSwapBuffers(window);
    const int largest = largest_difference(viewer, lean);
    if (largest > 3) {
        write_ppm("frame_bench_viewer.ppm", viewer);
        write_ppm("frame_bench_lean.ppm", lean);
    }
    return largest;
}

// ---- start ----

bool start_viewer_quietly()
{
    const StdoutCapture quiet(StdoutCapture::Keep::Nothing);
    window = CreateWindow("Sparkveil");
    if (!window)
        return false;
    start_scene(window);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 31;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 100;
    if (!start_viewer_quietly())
        return 1;
    set_lean_state();
    const int difference = picture_difference();
    if (difference > 3) {
        std::fprintf(stderr,
                     "frame_bench: the lean frame's picture differs by up to %d/255 "
                     "(frame_bench_viewer.ppm, frame_bench_lean.ppm)\n",
                     difference);
        return 1;
    }
    std::vector<Variant> variants = {{"viewer", viewer_frame, {}}, {"lean", lean_frame, {}}, {"bare", bare_frame, {}}};
    run_rounds(variants, rounds, frames);
    print_rounds(variants, variants[1], "picture_difference", std::to_string(difference));
    glfwTerminate();
    return 0;
}
