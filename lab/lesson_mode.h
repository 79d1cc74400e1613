// The lab on a lesson: the lesson's working folder watched in place of the
// repository's pair, the learner's program checked against the lesson's reference
// each time a new one swaps in, the text and the result in the panel's Lesson tab
// (lesson_tab.cpp), the reference as the A/B split's right half, and a debug view of
// where the learner's picture differs from the reference's (a heat map).
#pragma once

#include <vector>

#include "lesson_files.h"
#include "lesson_text.h"
#include "picture_diff.h"

// Before start_lab: finds lesson `number`, makes its working folder and points the
// shader watch at it. False, after the line that says why, when it cannot.
bool prepare_lesson(int number);

// After start_lab: builds the reference and draws its pictures, then checks the
// learner's first program.
void start_lesson();

bool lesson_active();

// Once a frame, before the scene is drawn: checks the learner's program when a new
// one has swapped in since the last check.
void check_lesson_when_changed();

// What the Lesson tab shows.
struct LessonSession {
    LessonFolder lesson;
    int last_lesson = 0;  // the highest lesson number there is
    LessonText text;
    WorkFolder work;
    std::vector<PictureDifference> views;  // the last check's, one per view
    bool checked = false;                  // a program has been checked
    bool passed = false;
    double check_ms = 0.0;  // how long the last check took
    int hints_shown = 0;
};
extern LessonSession lesson_session;

// Puts the scene as view `view` (0-based) of the check shows it into the lab, the
// animations stopped, so that the learner can look at it.
void show_grading_view(int view);
