// Presets: every light and material, and the light switches, as a small text file a
// person can read and diff, one field a line, and the values of your own uniforms:
//
//     light 1 on 1
//     light 1 diffuse 1 0 0 1
//     material 3 shininess 32
//     uniform tint vec3 1 0 0
//
// Every field of every light and material is given exactly once, in any order, each
// number in its field's range (records.h, the panel's too); '#' starts a comment line.
// A uniform line is given at most once for a name and type (user_uniforms.h: a preset
// saves the program's in use; one saved before there were any has none, and loads all
// the same); its value is kept whether or not the program drawing has it. Numbers are
// written in their shortest form that reads back as the same float, so a save and a
// load give back the records byte for byte. No GL: the functions read and write the
// process-wide Lights, Materials, lightOn and kept_uniforms.
#pragma once

#include <cstddef>
#include <string>

// The shortest decimal text that reads back as exactly `value` ("0.66", "-6", "1e-05").
std::string float_text(float value);

// The preset text of the current Lights, Materials and lightOn, and of your uniforms
// in use.
std::string preset_text();

// Reads a preset from `text` (called `file` in messages) into Lights, Materials,
// lightOn and kept_uniforms. On the first problem it changes nothing, puts one line
// in `error` ("file:line: what was wrong") and returns false.
bool apply_preset_text(const std::string& text, const std::string& file, std::string& error);

// The same two through a file; a file that cannot be written or read gives one line too.
// A save is whole or not at all (a failed one leaves the file as it was); a load reads
// only a regular file of at most max_preset_bytes, refusing a FIFO or a device at once.
bool save_preset(const std::string& path, std::string& error);
bool load_preset(const std::string& path, std::string& error);

// Every field once takes about 3 KB, comments a person adds a little more: a file
// beyond this is no preset (a model or a picture saved under its name, a sparse file).
constexpr std::size_t max_preset_bytes = std::size_t(1) << 20;
