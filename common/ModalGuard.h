#pragma once

#include <functional>

class QDialog;

// The windows live for the whole run and each is shown modally by one opener at a time. A nested
// dialog can reach a window already open beneath it (an editor's "add" opening the very editor
// the user is in): that window must be neither shown again nor given new opening inputs, or its
// next save would write over what the user sees. Every window is opened through run().
namespace ModalGuard {

// Whether `window` is showing, or inside a modal loop started by run().
bool isBusy(const QDialog *window);

// Unless `window` is busy: `configure` sets its opening inputs, then it runs modally; true once it
// has closed. A busy window is left exactly as it is and false is returned.
bool run(QDialog *window, const std::function<void()> &configure = {});

} // namespace ModalGuard
