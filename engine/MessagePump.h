// Taking one window message at a time while the thread waits on something
// else, so that windows stay responsive.
#pragma once

// Takes and dispatches at most one waiting message of the thread; returns at
// once when none is waiting. Messages sent from other processes are handled
// while looking.
void pumpOneMessage();

// True while a quit request waits in the thread's queue: the program is
// ending, and long work must stop instead of finishing.
bool quitPending();
