#pragma once

namespace orvane {

// Runs the client: start-up sequence, then the application window, until quit.
int runClient(int argc, char **argv);

} // namespace orvane
