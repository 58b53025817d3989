#pragma once

namespace brisvane::test {

// Points HOME and the XDG config, data and cache folders at <build>/test-home/<name>, emptied
// first.
void useTestHome(const char *name);

} // namespace brisvane::test
