#pragma once

namespace kelto::test {

// Has the engine write every console message of the pages in this process's web views
// (console.log, console.warn, ...) to standard error, one line each: "SOURCE:LINE:COLUMN: CONSOLE
// LEVEL TEXT". That includes what the page scripts write through the built-ins they took at
// document start, which no page can see. Main thread, once the windows exist.
void write_console_messages();

}  // namespace kelto::test
