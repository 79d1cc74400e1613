// F12's picture: the scene without the panel or the banner, as a PNG named with the
// next free number in the working directory (build/lab-1.png, lab-2.png, ...).
#pragma once

// Asks for a picture of the next frame drawn.
void request_screenshot();

// After the scene is drawn into the back buffer and before the lab's windows: when a
// picture was asked for, reads the back buffer and writes it, and prints its path
// (or the reason it could not be written, on standard error).
void save_requested_screenshot();
