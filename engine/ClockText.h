// Seconds as clock text for the progress and closing messages.
#pragma once

// "hh:mm:ss" (more hour digits past 99). The text lives in one shared buffer
// and stays valid until the next call.
const char* formatClock(int seconds);
