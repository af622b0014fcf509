#pragma once

class QApplication;

namespace Application {
// Title, French locale and Qt's own French translations; call right after QApplication.
void setUp(QApplication &app);
// The windows' icon; set once the main window has been painted, as its decoding and its copy to
// every native window would otherwise come before the first picture.
void setIcon();
} // namespace Application
