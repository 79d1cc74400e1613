#include "uniforms_tab.h"

#include <algorithm>
#include <cstddef>

#include "compile_log.h"
#include "glsl_source.h"
#include "imgui.h"
#include "lab_state.h"
#include "program.h"
#include "shader_contract.h"

// Choices:
// - Values are set with glProgramUniform (OpenGL 4.1), so that no program is bound
//   for it; a program keeps its uniforms' values, so each is set once per program and
//   per edit.
// - A drag moves a float by a hundredth per pixel and an int by a fifth of one (a
//   field takes any number typed after Ctrl+click).

namespace {

std::vector<ProgramUniform> in_use;  // the program drawing's

// The line of the source on which `name` is declared a uniform, the vertex stage's
// first; "" when none is found.
std::string declaration_of(const std::string& name, const std::string (&texts)[2])
{
    for (const std::string& text : texts) {
        const int line = declaration_line(preprocess_glsl(text), "uniform", name);
        if (line > 0)
            return source_problem("", "", text, line, "").source_line;
    }
    return "";
}

void set_in(GLuint program, GLint location, const UserUniform& u)
{
    if (u.type->kind != UniformKind::Number) {
        glProgramUniform1iv(program, location, 1, u.wholes);
        return;
    }
    switch (u.type->count) {
        case 1:
            glProgramUniform1fv(program, location, 1, u.numbers);
            break;
        case 2:
            glProgramUniform2fv(program, location, 1, u.numbers);
            break;
        case 3:
            glProgramUniform3fv(program, location, 1, u.numbers);
            break;
        default:
            glProgramUniform4fv(program, location, 1, u.numbers);
    }
}

UserUniform& kept(const ProgramUniform& p)
{
    UserUniform* u = find_kept(kept_uniforms, p.start.name, *p.start.type);
    if (!u) {  // every uniform taken stays kept (a preset only adds to them); should one not, it starts again
        kept_uniforms.push_back(p.start);
        u = &kept_uniforms.back();
    }
    return *u;
}

// The widget of `u`: its kind and name choose it. True when it changed the value.
bool widget(UserUniform& u)
{
    const char* label = u.name.c_str();
    if (u.type->kind == UniformKind::Switch) {
        bool on = u.wholes[0] != 0;
        const bool changed = ImGui::Checkbox(label, &on);
        u.wholes[0] = on ? 1 : 0;
        return changed;
    }
    if (u.type->kind == UniformKind::Whole)
        return ImGui::DragInt(label, u.wholes, 0.2f);
    if (is_colour(u))
        return u.type->count == 3 ? ImGui::ColorEdit3(label, u.numbers) : ImGui::ColorEdit4(label, u.numbers);
    return ImGui::DragScalarN(label, ImGuiDataType_Float, u.numbers, u.type->count, 0.01f, nullptr, nullptr, "%.3f");
}

}  // namespace

std::vector<ProgramUniform> take_user_uniforms(GLuint program, const std::string (&texts)[2])
{
    std::vector<ProgramUniform> found;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLuint i = 0; i < static_cast<GLuint>(count); ++i) {
        char text[256];
        GLint size = 0, block = -1;
        GLenum gl_type = GL_NONE;
        glGetActiveUniform(program, i, sizeof text, nullptr, &size, &gl_type, text);
        glGetActiveUniformsiv(program, 1, &i, GL_UNIFORM_BLOCK_INDEX, &block);
        const std::string name = text;
        const UniformType* type = uniform_type_of(gl_type);
        if (!type || block != -1 || size != 1 || name.find_first_of("[.") != std::string::npos ||
            name.compare(0, 3, "gl_") == 0 || in_contract(name))
            continue;
        const GLint location = glGetUniformLocation(program, name.c_str());
        ProgramUniform p{{name, type, {}, {}, false}, location};
        set_start(p.start, declaration_of(name, texts));
        set_in(program, p.location, kept(p));
        found.push_back(p);
    }
    return found;
}

std::vector<UserUniform> kept_values_of(const std::vector<ProgramUniform>& uniforms)
{
    std::vector<UserUniform> values;
    for (const ProgramUniform& p : uniforms)
        values.push_back(kept(p));
    return values;
}

void use_user_uniforms(const std::vector<ProgramUniform>& uniforms)
{
    in_use = uniforms;
    for (UserUniform& u : kept_uniforms)
        u.in_use = false;
    for (const ProgramUniform& p : in_use)
        kept(p).in_use = true;
}

void upload_user_uniforms()
{
    for (const ProgramUniform& p : in_use)
        set_in(lighting_program, p.location, kept(p));
    lab_request_frames();
}

void reset_user_uniforms()
{
    for (const ProgramUniform& p : in_use) {
        UserUniform& u = kept(p);
        std::copy(p.start.numbers, p.start.numbers + 4, u.numbers);
        std::copy(p.start.wholes, p.start.wholes + 4, u.wholes);
    }
    upload_user_uniforms();
}

void user_uniforms_tab()
{
    if (in_use.empty()) {
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 280.0f);
        ImGui::TextUnformatted(
            "Your shaders have no uniform of their own. Declare one and use it, say\n"
            "    uniform float rimPower; // = 2.0\n"
            "(the comment gives its start), save, and it gets a control here.");
        ImGui::PopTextWrapPos();
        return;
    }
    for (size_t i = 0; i < in_use.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        UserUniform& u = kept(in_use[i]);
        if (widget(u)) {
            set_in(lighting_program, in_use[i].location, u);
            lab_request_frames();
        }
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("uniform %s %s", u.type->glsl, u.name.c_str());
        ImGui::PopID();
    }
}
