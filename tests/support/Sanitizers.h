#pragma once

// Whether this program runs under AddressSanitizer. A test that repeats one path many times
// checks fewer cases there: the sanitizer run looks for memory faults, which the first cases
// find as well as the last, and the normal run checks every case.
namespace brisvane::testing {

constexpr bool underSanitizers()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace brisvane::testing
