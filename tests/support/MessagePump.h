// Lets a test's windows work for a while on a real display, where events
// arrive from the server in their own time.
#pragma once

namespace lumo::test {

// Takes and dispatches every message that arrives for the given time.
void pumpMessagesFor(int milliseconds);

} // namespace lumo::test
