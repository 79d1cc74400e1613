// One part's report, as the banner shows it and a reload decides it (no GL).
#pragma once

#include <string>
#include <vector>

struct LabReport {
    bool stale = false;              // the picture shows the last good state, not the file
    std::string headline;            // empty: nothing to show
    std::vector<std::string> lines;  // each problem (a line may hold a line end)
};
