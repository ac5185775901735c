#pragma once
// The web engine keeps the service's cookies and storage in the application's data folder and
// its caches in the cache folder. When one of them cannot take writes (read-only, full, under a
// home that does not exist) the window still works but nothing is kept, so that is said on
// standard error, one line per folder, and start-up goes on.
//
// Mesa maps its shader-cache index as a sparse file and writes into the mapping; on a file system
// without room for it the write is a SIGBUS, which kills the web process at its first paint again
// and again. Its cache is kept off when its folder could not hold the index.
#include <string>

namespace kelto::platform::gtk {

// Before GTK starts (Mesa reads its settings from the environment, which the web processes
// inherit) and before any other thread runs. Creates nothing.
void check_data_folders(const std::string& application_id);

}  // namespace kelto::platform::gtk
