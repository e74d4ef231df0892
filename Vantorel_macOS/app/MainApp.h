#pragma once

namespace vantorel::MainApp {

/// Gives the application object its name, its look and the habits of a tray program.
void configure();

/// Starts the process that takes over from this one. False, with a line in the log, if that failed.
bool startSuccessor();

} // namespace vantorel::MainApp
