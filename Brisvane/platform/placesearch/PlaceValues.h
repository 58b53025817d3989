#pragma once

#include <QString>

namespace brisvane {

// One line of the suggestions under a location field.
struct PlaceSuggestion
{
    QString title; // the place's name
    QString subtitle; // "region, country"
    QString id; // what resolve() takes

    bool operator==(const PlaceSuggestion &) const = default;
};

// Where a chosen suggestion lies.
struct PlaceLocation
{
    QString title;
    QString address;
    double latitude = 0; // degrees
    double longitude = 0; // degrees

    bool operator==(const PlaceLocation &) const = default;
};

} // namespace brisvane
