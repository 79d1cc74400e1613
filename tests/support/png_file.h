// PNG files read into pictures (the lab's F12 pictures), through stb_image.
#pragma once

#include <string>

#include "images.h"

// The file's picture as 8-bit RGB; an empty image when it is no PNG.
Image read_png(const std::string& path);
