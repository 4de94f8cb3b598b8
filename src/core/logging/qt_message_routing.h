#pragma once

namespace orvane {

// Installs a Qt message handler that sends Qt's own messages (any category
// other than "orvane") into AppLogger::instance() at the matching level, where
// they are redacted, filtered by the minimum level and written like any other
// entry. Messages of the "orvane" category (the log's own developer output)
// and anything emitted by the log's writer go to the handler that was
// installed before, with the numeric severity in front ("[900] ..."), so
// nothing loops. A fatal message is logged and flushed before the previous
// handler ends the process. Start-up calls this once; calling it again does
// nothing.
void installQtMessageRouting();

// Puts back the handler that was installed before installQtMessageRouting.
void removeQtMessageRouting();

} // namespace orvane
