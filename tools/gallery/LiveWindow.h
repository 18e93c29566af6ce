#pragma once

#include <string>

// Shows the samples in a real window; returns the exit status.
int showLiveWindow(const std::string& out);
