#pragma once

#include <QString>
#include <QUuid>

namespace brisvane {

// One completion offered under the location field. The id is new with every update of the
// list, so rows of different updates never pass for one another.
struct LocationSuggestion
{
    QUuid id;
    QString title;
    QString subtitle; // may be empty
    QString searchId; // what the place search resolves

    bool operator==(const LocationSuggestion &) const = default;
};

} // namespace brisvane
