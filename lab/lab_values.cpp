#include "lab_values.h"

#include <cstring>
#include <vector>

#include "lab_state.h"
#include "lights.h"
#include "records.h"
#include "uniforms_tab.h"
#include "user_uniforms.h"

const char* const light_labels[4] = {"0 white point", "1 red spot", "2 green spot", "3 blue spot"};
const char* const material_labels[4] = {"Wood", "Red plastic", "White plastic", "White acrylic"};

void upload_light(std::size_t i)
{
    glBindBuffer(GL_UNIFORM_BUFFER, LightBuffers);
    glBufferSubData(GL_UNIFORM_BUFFER, static_cast<GLintptr>(i * sizeof(LightProperties)), sizeof(LightProperties),
                    &Lights[i]);
}

void upload_material(std::size_t i)
{
    glBindBuffer(GL_UNIFORM_BUFFER, MaterialBuffers);
    glBufferSubData(GL_UNIFORM_BUFFER, static_cast<GLintptr>(i * sizeof(MaterialProperties)),
                    sizeof(MaterialProperties), &Materials[i]);
}

void upload_records()
{
    for (std::size_t i = 0; i < Lights.size(); ++i)
        upload_light(i);
    for (std::size_t i = 0; i < Materials.size(); ++i)
        upload_material(i);
    lab_request_frames();
}

namespace {

// The first field of the table whose bytes differ between two records, or null.
const RecordField* changed_field(const void* before, const void* after, const RecordTable& table)
{
    for (int i = 0; i < table.field_count; ++i) {
        const RecordField& f = table.fields[i];
        if (std::memcmp(static_cast<const char*>(before) + f.offset, static_cast<const char*>(after) + f.offset,
                        4 * static_cast<std::size_t>(f.count)) != 0)
            return &f;
    }
    return nullptr;
}

template <typename Record>
std::string changed_record(const char* word, const std::vector<Record>& before, const std::vector<Record>& after,
                           const RecordTable& table)
{
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (const RecordField* f = changed_field(&before[i], &after[i], table))
            return std::string(word) + " " + std::to_string(i) + " " + f->name;
    return "";
}

std::string changed_uniform(const std::vector<UserUniform>& before, const std::vector<UserUniform>& after)
{
    for (const UserUniform& b : before) {
        const UserUniform* a = find_kept(after, b.name, *b.type);
        if (b.in_use && a &&
            (std::memcmp(a->numbers, b.numbers, sizeof b.numbers) != 0 ||
             std::memcmp(a->wholes, b.wholes, sizeof b.wholes) != 0))
            return "uniform " + b.name;
    }
    return "";
}

}  // namespace

std::string first_change(const LabValues& before)
{
    for (int i = 0; i < 8; ++i)
        if (before.on[i] != lightOn[i])
            return "light " + std::to_string(i) + " on";
    const std::string light = changed_record("light", before.lights, Lights, light_table);
    if (!light.empty())
        return light;
    const std::string material = changed_record("material", before.materials, Materials, material_table);
    return material.empty() ? changed_uniform(before.uniforms, kept_uniforms) : material;
}

void restore_values(const LabValues& values)
{
    put_values(values);
    upload_records();
    upload_user_uniforms();
}
