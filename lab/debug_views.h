// The debug views: the scene drawn with one of the lab's own shader pairs in place of
// the learner's (each term of the lighting alone, or the normals), or split in two,
// the learner's pair on the left and the shipped pair (in a lesson, its reference) on
// the right, or the learner's with the pixels that are not finite marked; in a lesson
// also where the learner's picture differs from the reference's. Then the light gizmos
// over it, when shown.
#pragma once

#include "program_names.h"

enum class LabView { Shaded, Normals, NDotL, Diffuse, Specular, SpotFactor, Split, Differences, NotFinite };
constexpr int kLabViews = 9;

extern LabView lab_view;  // Shaded (the learner's pair alone) unless chosen

// "normals as colours" and so on, for the panel and the console.
const char* lab_view_name(LabView view);

// Chooses a view (the panel, F6) and says so on the console.
void choose_lab_view(LabView view);

// A lesson's views: the A/B split's right half drawn by `reference`, and the view
// "differences from the reference" offered, drawn by `draw_differences` (without a
// lesson F6 and the panel pass it over).
void offer_lesson_views(const ProgramNames& reference, void (*draw_differences)());

// Keys of the views, the gizmos and the screenshot: F6 the next view, F7 the gizmos on
// or off, F12 a picture of the scene. True when `key` was one of them.
bool take_view_key(int key, int action);

// The panel's part: the view and the gizmos' switch (between NewFrame and Render).
void views_panel_part();

// Draws the frame's scene as the view says, with the gizmos when shown: the lab's
// display(), called where the viewer calls that.
void draw_lab_scene();
