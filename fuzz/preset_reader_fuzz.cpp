// libFuzzer target: the lab's preset reader on any text. A refused text must leave the
// records as they were and say why in one line naming the file; a taken one must write
// back as a preset that reads to the same records.
#include <GL/glew.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lights.h"
#include "presets.h"
#include "records.h"

namespace {

bool records_are(const std::vector<LightProperties>& lights, const std::vector<MaterialProperties>& materials,
                 const GLint (&on)[8])
{
    return std::memcmp(Lights.data(), lights.data(), lights.size() * sizeof lights[0]) == 0 &&
           std::memcmp(Materials.data(), materials.data(), materials.size() * sizeof materials[0]) == 0 &&
           std::memcmp(lightOn, on, sizeof on) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Lights = scene_lights();
    Materials = scene_materials();
    const GLint scene_on[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    std::memcpy(lightOn, scene_on, sizeof scene_on);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!apply_preset_text(text, "fuzz.txt", error)) {
        if (!records_are(scene_lights(), scene_materials(), scene_on) || error.rfind("fuzz.txt:", 0) != 0 ||
            error.find('\n') != std::string::npos)
            __builtin_trap();
        return 0;
    }
    const std::vector<LightProperties> lights = Lights;
    const std::vector<MaterialProperties> materials = Materials;
    GLint on[8];
    std::memcpy(on, lightOn, sizeof on);
    if (!apply_preset_text(preset_text(), "again.txt", error) || !records_are(lights, materials, on))
        __builtin_trap();
    return 0;
}
