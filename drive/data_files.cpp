#include "data_files.h"

#include <filesystem>

#include "models.h"

std::vector<std::string> model_file_names()
{
    std::vector<std::string> names;
    for (const char* path : objFiles)
        names.push_back(std::filesystem::path(path).filename().string());
    return names;
}

std::vector<std::string> data_file_names()
{
    std::vector<std::string> names = {"lighting.vert", "lighting.frag"};
    for (const std::string& model : model_file_names())
        names.push_back(model);
    return names;
}

TempDir copy_data_files(const std::string& work_dir)
{
    namespace fs = std::filesystem;
    TempDir dir;
    const fs::path source = SOURCE_DIR, root = dir.path();
    fs::create_directory(root / work_dir);
    fs::create_directory(root / "models");
    for (const char* shader : {"lighting.vert", "lighting.frag"})
        fs::copy_file(source / shader, root / shader);
    for (const std::string& model : model_file_names())
        fs::copy_file(source / "models" / model, root / "models" / model);
    return dir;
}
