// The banner along the bottom of the scene: what the last reload of the shaders or
// of a model found, with every problem, until a later reload clears it.
#pragma once

#include <string>
#include <vector>

#include "models.h"
#include "report.h"

extern LabReport shader_report;
extern LabReport model_reports[NumVAOs];
extern LabReport values_report;  // a change of the values undone (trial_draw.h)

// Replaces `report` and prints it on standard error, flushed at once, so a terminal
// or a log file shows it as it happens; the banner keeps the first lines of a long
// list (banner_share), the console has every one.
void publish(LabReport& report, bool stale, const std::string& headline, const std::vector<std::string>& lines = {});
// Empties `report`, printing `headline` on standard output when one is given.
void clear_report(LabReport& report, const std::string& headline = "");

// True while some report says the picture is stale.
bool picture_stale();

// Draws the banner's Dear ImGui window for this frame when a report has something.
void draw_banner();
