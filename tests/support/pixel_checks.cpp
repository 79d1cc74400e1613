#include "pixel_checks.h"

::testing::AssertionResult pixel_is(const Image& image, int x, int y, Rgb expected, const std::string& name)
{
    const Rgb got = pixel(image, x, y);
    if (near(got, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe(got) << ", expected "
                                         << describe(expected) << " within 3; picture saved as "
                                         << save_failure(image, name);
}
