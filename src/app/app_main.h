#pragma once

namespace jm {

// The desktop program: creates the application and the main window and runs the event loop.
//
// Options (for screenshots and measurements; the program needs none):
//   --page N              show page N of the main window
//   --click NAME          click the control NAME of the main window (repeatable)
//   --report SURNAME GIVEN open the name report
//   --web-page            open the web-page window as "历史今天" does
//   --text FILE           open FILE in the text viewer
//   --screenshot FILE     wait until the shown windows are painted and their pages loaded, write
//                         a PNG of the front window and quit
//   --startup-probe       print "painted_ms=… rss_kb=…" once the main window is painted, and quit
int runDesktop(int argc, char **argv);

} // namespace jm
