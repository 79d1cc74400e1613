// The inputs that the reader is held to the C library's scan functions on: short tricky
// files, a generated mesh of some megabytes and the fuzz corpus. Each has a name, the
// key of its readings in the recorded fixture (scan_readings.h).
#pragma once

#include <string>
#include <vector>

struct DifferentialInput {
    std::string name;
    std::string bytes;
};

// Every input, the corpus read from `corpus_dir` (its files by name, in name order).
std::vector<DifferentialInput> differential_inputs(const std::string& corpus_dir);
