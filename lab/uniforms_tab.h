// Your own uniforms in the program (user_uniforms.h keeps their values): read from a
// new program, set in it, and the panel's "Your uniforms" tab that edits them.
#pragma once

#include <GL/glew.h>

#include <string>
#include <vector>

#include "user_uniforms.h"

// A uniform of your own in one program.
struct ProgramUniform {
    UserUniform start;  // its name, type and the value it starts at (its kept value is in kept_uniforms)
    GLint location;
};

// The uniforms of your own that `program` has: active, of a type in the table, not an
// array, a structure, a block's member or a name of the contract. Each is kept from
// now on (a new one with its start, read from its declaration's line in `texts`), and
// its kept value is set in the program.
std::vector<ProgramUniform> take_user_uniforms(GLuint program, const std::string (&texts)[2]);

// The kept values of `uniforms`, for the contract's word on them.
std::vector<UserUniform> kept_values_of(const std::vector<ProgramUniform>& uniforms);

// `uniforms` are the program drawing's from now on: the tab shows them, a preset saves
// them, an edit sets them in it.
void use_user_uniforms(const std::vector<ProgramUniform>& uniforms);

// Sets the kept values of the uniforms in use in the program drawing (after a preset
// is loaded, or values are put back).
void upload_user_uniforms();

// Every uniform in use back at its start (the panel's Reset).
void reset_user_uniforms();

// The panel's tab (between NewFrame and Render).
void user_uniforms_tab();
