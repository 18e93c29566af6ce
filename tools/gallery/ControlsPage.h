#pragma once

#include <string>

// Makes every standard control, in a few of its states, in a window of the
// headless display, and writes the screen to controls.png in `out`. Needs
// the headless display: returns false (writing nothing) when another
// display is already open in this process.
bool controlsPage(const std::string& out);
