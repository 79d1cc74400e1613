// Where the scene shows on screen and what its objects look like there: world points
// taken to pixels through the viewer's own projection and view, colour tests for
// each material as it is lit, and comparisons of screen regions.
#pragma once

#include <string>
#include <utility>

#include "images.h"
#include "scene.h"

// The camera's two orbit angles, in degrees.
struct CameraAngles {
    float azimuth, elevation;
};

// The camera the viewer starts with: scene.cpp's initial values, read while the
// program is loaded (they are constants then), before any test has moved the camera.
inline const CameraAngles start_camera = {azimuth, elevation};

// The window the viewer opens.
constexpr int kWindowWidth = 640, kWindowHeight = 480;

// A pixel position, x to the right and y down from the top-left corner.
struct Spot {
    int x, y;
};

// Where a world point shows in a width x height window, through the viewer's own
// projection and view for the camera angles (the camera globals are restored).
Spot on_screen(vec3 world, CameraAngles camera = start_camera, int width = kWindowWidth, int height = kWindowHeight);

// The grey the viewer clears to.
bool background(Rgb c);

// The window's picture once a frame has been presented (its corner shows the grey
// background), or the last picture taken after `seconds`: a window is mapped before
// its first frame, and a loaded machine can take a while to draw that.
Image drawn_scene(const std::string& window, double seconds = 30);
// Wood lit by the white light, with or without a spot light's colour.
bool wood(Rgb c);
// Red plastic: the red spot and the white light add no green or blue to it.
bool red(Rgb c);
// White plastic under white and green light, from black to its highlights: never the
// brown or the green-lit yellow of the wood around it.
bool white(Rgb c);
// White acrylic under the blue spot, with the warm wood showing through it.
bool see_through(Rgb c);

// The samples along a world-space track that look like the object, as [first, last)
// indices of the one run they form; {-1, -1} when they form no single run.
std::pair<int, int> run_along(const Image& image, vec3 from, vec3 to, int samples, bool (*looks)(Rgb),
                              CameraAngles camera = start_camera);

// A box of pixels, corners included.
struct Region {
    int x0, y0, x1, y1;
};
constexpr Region kWholeWindow = {0, 0, kWindowWidth - 1, kWindowHeight - 1};

// The box around the screen positions of the corners of a world-space box.
Region region_of(vec3 low, vec3 high);

// Every pixel of the region alike in both pictures, within 3/255.
bool same_in(const Image& a, const Image& b, Region r);

// Three pictures of the window a moment apart: a moving object changes between at
// least two of them.
bool moves_in(const std::string& window, Region r);

// The centre of the pixels of a region whose blue is the highest there. Wood reflects
// little blue, so a white highlight on it sets the peak of that channel.
Spot centre_of_bluest(const Image& image, Region r);

// Where a light's mirror reflection in the plane y = top shows to a viewer: the point
// of the plane on the line from the light's mirror image along `towards`, a direction
// (w = 0) for the orthographic view, or through a point (w = 1) for a viewer there.
vec3 reflection_of_light(vec3 light, float top, vec4 towards);
