#include "program_names.h"

#include <cstddef>

#include "drawing.h"
#include "program.h"
#include "shader_contract.h"

ProgramNames names_in_use()
{
    ProgramNames names;
    names.program = lighting_program;
    for (int i = 0; i < shader_contract_size; ++i)
        names.values.push_back(lighting_lookup(i));
    return names;
}

void put_in_use(const ProgramNames& names)
{
    lighting_program = names.program;
    for (int i = 0; i < shader_contract_size; ++i)
        set_lighting_lookup(i, names.values[static_cast<size_t>(i)]);
}

ProgramNames names_of(GLuint program)
{
    const ProgramNames learners = names_in_use();
    lighting_program = program;
    look_up_lighting_names();
    const ProgramNames names = names_in_use();
    put_in_use(learners);
    return names;
}

void draw_with(const ProgramNames& names, const std::function<void()>& draw)
{
    const ProgramNames learners = names_in_use();
    put_in_use(names);
    draw();
    put_in_use(learners);
}

void display_with(const ProgramNames& names) { draw_with(names, display); }
