// The debug view of the pixels that are not finite: the learner's frame drawn into a
// 32-bit float target, as display() draws the window, then each pixel tested and the
// window drawn from it (builtin_shaders.h: NaN magenta, infinite cyan, the rest in
// dimmed grey). In the 8-bit window such a pixel shows as whatever the GL made of it
// (black, white, a mosaic); here it shows as what it is.
#pragma once

void draw_not_finite_view();
