#pragma once

// The windows of the program: each is created once at start-up, in a fixed order, and
// reached through its one instance for the whole run. Including this header gives every window.
#include "app/WindowHeaders.h"
#include "app/WindowList.h"

namespace Windows {
// Creates every window in start-up order, the main window first.
void createAll();
// Deletes them in reverse order (the end of the run, and between tests).
void destroyAll();
} // namespace Windows
