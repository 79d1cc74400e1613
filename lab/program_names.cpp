#include "program_names.h"

#include "drawing.h"
#include "program.h"
#include "shader_contract.h"

ProgramNames names_in_use()
{
    ProgramNames names;
    names.program = lighting_program;
    for (int i = 0; i < shader_contract_size; ++i) {
        const ContractName& name = shader_contract[i];
        names.values.push_back(name.block_index ? static_cast<GLint>(*name.block_index) : *name.location);
    }
    return names;
}

void put_in_use(const ProgramNames& names)
{
    lighting_program = names.program;
    for (int i = 0; i < shader_contract_size; ++i) {
        const ContractName& name = shader_contract[i];
        if (name.block_index)
            *name.block_index = static_cast<GLuint>(names.values[static_cast<size_t>(i)]);
        else
            *name.location = names.values[static_cast<size_t>(i)];
    }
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

void display_with(const ProgramNames& names)
{
    const ProgramNames learners = names_in_use();
    put_in_use(names);
    display();
    put_in_use(learners);
}
