// The region labels of a picture of the scene: for each pixel, the object it shows and
// the lights' regions the surface there lies in, as the lab's label program writes
// them (builtin_shaders.cpp) and the picture comparison reads them (picture_diff.cpp),
// so that a difference between two pictures can be said to lie in one of them. No GL.
//
// A label pixel's red channel is 1 + the material index for an object, and anything
// else (the clear colour) for the background; an object's green channel holds
// RegionBit flags, each computed from the geometry and the lights that are on, never
// from any shader's colours.
#pragma once

#include <string>

enum RegionBit : int {
    SpotEdge = 1,    // within kSpotEdgeDegrees of a spot light's cut-off angle, either side
    SpotCone = 2,    // inside a spot light's cone (at most its cut-off from its axis)
    Highlight = 4,   // facing a light that mirrors towards the viewer: Phong's or Blinn's
                     // highlight factor at least kHighlightLevel
    TurnedAway = 8,  // facing away from a light that reaches it (N.L at most 0)
};

constexpr float kSpotEdgeDegrees = 1.5f;
constexpr float kHighlightLevel = 0.125f;

// The label program's constants as GLSL #define lines, from the values above.
inline std::string region_label_defines()
{
    return "#define LABEL_SPOT_EDGE " + std::to_string(SpotEdge) + "\n#define LABEL_SPOT_CONE " +
           std::to_string(SpotCone) + "\n#define LABEL_HIGHLIGHT " + std::to_string(Highlight) +
           "\n#define LABEL_TURNED_AWAY " + std::to_string(TurnedAway) + "\n#define LABEL_EDGE_DEGREES " +
           std::to_string(kSpotEdgeDegrees) + "\n#define LABEL_HIGHLIGHT_LEVEL " + std::to_string(kHighlightLevel) +
           "\n";
}
