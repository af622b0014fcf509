#pragma once

class QApplication;

// Buttons that show only an icon say nothing to a screen reader: each takes its tooltip as its
// accessible name, for every window, including buttons made later (grids, pages).
namespace Accessibility {
void nameIconButtons(QApplication &app);
} // namespace Accessibility
