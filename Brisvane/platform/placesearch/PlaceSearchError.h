#pragma once

#include <QString>
#include <optional>

namespace brisvane {

enum class PlaceSearchError {
    unavailable, // no place data to search (missing, unreadable or of another format)
    notFound, // resolve() was given an id the data does not hold
};

// Fixed English message of each case.
QString errorDescription(PlaceSearchError error);

// Why a completion or resolution gave nothing: a later call or cancel() superseded it, or
// the search's own error.
struct PlaceSearchFailure
{
    std::optional<PlaceSearchError> error; // none when superseded

    static PlaceSearchFailure cancellation() { return {}; }
    bool isCancellation() const { return !error; }
    // Empty for a cancellation, which callers keep silent about.
    QString localizedDescription() const { return error ? errorDescription(*error) : QString(); }

    bool operator==(const PlaceSearchFailure &) const = default;
};

} // namespace brisvane
