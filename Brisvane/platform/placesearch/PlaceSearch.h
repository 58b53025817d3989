#pragma once

#include "core/Result.h"
#include "platform/placesearch/PlaceSearchError.h"
#include "platform/placesearch/PlaceValues.h"

#include <QCoro/QCoroTask>
#include <vector>

namespace brisvane {

// Place completion for a location field: suggestions for what the user has typed so far,
// then the location of the one they pick. Called on the main thread; the work runs
// elsewhere and resumes the caller on the main thread.
class PlaceSearch
{
public:
    using Suggestions = std::vector<PlaceSuggestion>;

    virtual ~PlaceSearch() = default;

    // Suggestions for `fragment`, best first; none for an empty fragment. A later complete()
    // or cancel() supersedes this call: it then ends with a cancellation, even when its
    // answer was ready, so a later fragment's answer always wins.
    virtual QCoro::Task<Result<Suggestions, PlaceSearchFailure>> complete(QString fragment) = 0;
    // The location of a suggestion's id. Superseded the same way by a later resolve() or cancel().
    virtual QCoro::Task<Result<PlaceLocation, PlaceSearchFailure>> resolve(QString id) = 0;
    // Ends what is pending with a cancellation.
    virtual void cancel() = 0;
};

} // namespace brisvane
