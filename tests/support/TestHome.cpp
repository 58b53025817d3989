// Every test runs in its own HOME and XDG config, data and cache folders under the build tree,
// emptied first, set before the test's application exists. A test that forgets to inject a
// store or its settings then never reaches the developer's files, a second run starts clean,
// and QStandardPaths' test mode (which keeps its folders under HOME) lands there too. The
// folder is named after the test (a folder's test program sets it for the test it runs;
// TestHomeAtStart.cpp does it for a program of its own) and stays after the run for a look at
// what was written.

#include "TestHome.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace brisvane::test {

void useTestHome(const char *name)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(BRISVANE_BUILD_DIR) / "test-home" / name;
    std::error_code ignored;
    fs::remove_all(root, ignored);
    const std::pair<const char *, const char *> folders[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"},
    };
    for (const auto &[variable, folder_name] : folders) {
        const fs::path folder = root / folder_name;
        fs::create_directories(folder, ignored);
        ::setenv(variable, folder.c_str(), 1);
    }
}

} // namespace brisvane::test
