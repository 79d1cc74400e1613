// The viewer's data files, and copies of them laid out as the repository has them.
#pragma once

#include <string>
#include <vector>

#include "temp_files.h"

// The models' file names in the order app/models.cpp loads them: "unitcube.obj"...
std::vector<std::string> model_file_names();

// The seven data files: "lighting.vert", "lighting.frag", then the models' names.
std::vector<std::string> data_file_names();

// A new directory with copies of the repository's lighting.vert, lighting.frag and
// models/ (the five models), and an empty `work_dir` beside them, from which the
// programs find them as they find the repository's from build/.
TempDir copy_data_files(const std::string& work_dir);
