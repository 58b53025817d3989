// A test with a program of its own (its own main, or Qt Test's) gets its folders before
// anything else runs; such a program is named after its test.

#include "TestHome.h"

#include <cerrno>

namespace {

[[gnu::constructor(101)]] void useOwnHome() { brisvane::test::useTestHome(program_invocation_short_name); }

} // namespace
