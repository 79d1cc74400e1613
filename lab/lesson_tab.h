// The panel's Lesson tab (between NewFrame and Render, inside the panel's tab bar).
#pragma once

void draw_lesson_tab();
