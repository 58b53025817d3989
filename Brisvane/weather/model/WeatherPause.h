#pragma once

#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>
#include <stop_token>

namespace brisvane {

// A wait between two tries; gives false when `stop` ended it early. Tests pass one that
// returns at once, or when they let it.
using WeatherPause = std::function<QCoro::Task<bool>(std::chrono::milliseconds, std::stop_token)>;

// The real wait: a timer on this thread, cut short by a stop request.
QCoro::Task<bool> cancellablePause(std::chrono::milliseconds duration, std::stop_token stop);

} // namespace brisvane
