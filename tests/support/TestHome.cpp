// Compiled into every test program: before anything else runs, HOME and the XDG config, data
// and cache folders point at this test's own folder under the build tree, emptied first. A
// test that forgets to inject a store or its settings then never reaches the developer's
// files, a second run starts clean, and QStandardPaths' test mode (which keeps its folders
// under HOME) lands there too. The folder stays after the run for a look at what was written.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

[[gnu::constructor(101)]] void useOwnHome()
{
    namespace fs = std::filesystem;
    // Each test program is named after its test; this file is compiled once for all of them.
    const fs::path root = fs::path(BRISVANE_BUILD_DIR) / "test-home" / program_invocation_short_name;
    std::error_code ignored;
    fs::remove_all(root, ignored);
    const std::pair<const char *, const char *> folders[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"},
    };
    for (const auto &[variable, name] : folders) {
        const fs::path folder = root / name;
        fs::create_directories(folder, ignored);
        ::setenv(variable, folder.c_str(), 1);
    }
}

} // namespace
