// The object matrices the draws set (model and normal matrices), without GL.
#include <gtest/gtest.h>

#include "drawing.h"
#include "scene.h"

namespace {

// Calls set_object_matrices and checks the model_matrix and normal_matrix it leaves behind, on the
// slab and on turned objects. Together the cases pin the order scale, then turn, then move, with
// angles in degrees.
TEST(Drawing, SlabMatricesScaleThenMove)
{
    set_object_matrices(slab_position, 0.0f, vec3(0.0f, 1.0f, 0.0f), slab_size);
    mat4 model(1.0f);
    model[0][0] = 16.0f;
    model[2][2] = 8.0f;
    model[3] = vec4(0.0f, -0.5f, 0.0f, 1.0f);
    // The normal matrix is the inverse transpose of the model matrix: scales 16 and 8 become 1/16
    // and 1/8, and undoing the move of -0.5 puts +0.5 in the bottom row.
    mat4 normal(1.0f);
    normal[0][0] = 1.0f / 16.0f;
    normal[2][2] = 1.0f / 8.0f;
    normal[0][3] = 0.0f;  // bottom row: (0, 0.5, 0, 1)
    normal[1][3] = 0.5f;
    normal[2][3] = 0.0f;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            EXPECT_FLOAT_EQ(model_matrix[col][row], model[col][row]) << "model column " << col << " row " << row;
            EXPECT_NEAR(normal_matrix[col][row], normal[col][row], 1e-7) << "normal column " << col << " row " << row;
        }
}

TEST(Drawing, HalfDiscIsTurnedHalfRoundBeforeItMoves)
{
    set_object_matrices(vec3(0.0f, 0.01f, 4.0f), 180.0f, vec3(0.0f, 1.0f, 0.0f), vec3(5.6f, 1.0f, 4.0f));
    // Scaled to (5.6, 0, -4), turned to (-5.6, 0, 4), then moved to z = 8.
    const vec4 corner = model_matrix * vec4(1.0f, 0.0f, -1.0f, 1.0f);
    EXPECT_NEAR(corner.x, -5.6f, 1e-5);
    EXPECT_NEAR(corner.y, 0.01f, 1e-6);
    EXPECT_NEAR(corner.z, 8.0f, 1e-5);
}

TEST(Drawing, QuarterSpinTurnsPlusXToMinusZ)
{
    set_object_matrices(vec3(6.0f, 1.0f, -0.5f), 90.0f, vec3(0.0f, 1.0f, 0.0f), vec3(1.0f));
    // With w = 0 the move drops out, leaving only the turn.
    const vec4 x_axis = model_matrix * vec4(1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(x_axis.x, 0.0f, 1e-6);
    EXPECT_NEAR(x_axis.y, 0.0f, 1e-6);
    EXPECT_NEAR(x_axis.z, -1.0f, 1e-6);
    const vec4 tip = model_matrix * vec4(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(tip.x, 6.0f, 1e-6);
    EXPECT_NEAR(tip.z, -1.5f, 1e-6);
}

}  // namespace
