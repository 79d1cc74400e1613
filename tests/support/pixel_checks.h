// A pixel check of the tests, as a GoogleTest assertion: on failure it saves the
// picture under the build tree's failure folder (save_failure) and says where.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "images.h"

// A pixel against an expected colour within 3/255 per channel; the picture saved as
// `name`.
::testing::AssertionResult pixel_is(const Image& image, int x, int y, Rgb expected, const std::string& name);
