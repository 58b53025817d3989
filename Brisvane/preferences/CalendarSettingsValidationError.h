#pragma once

#include <optional>

namespace brisvane {

// The one error of every preference validation. It has no message: the caller learns only
// that the whole value was refused.
enum class CalendarSettingsValidationError { invalid };

// None when the value passed; the error otherwise.
using CalendarSettingsValidation = std::optional<CalendarSettingsValidationError>;

} // namespace brisvane
