#pragma once

namespace vantorel {

/// Makes SIGTERM and SIGINT end the event loop, so that the program quits as it does from its menu.
/// The same signal a second time ends the process at once.
void quitOnSignals();

} // namespace vantorel
