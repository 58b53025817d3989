#pragma once

#include "core/Result.h"
#include "platform/placesearch/PlaceSearchError.h"
#include "platform/placesearch/PlaceValues.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

namespace brisvane {

// As many suggestions as a location field lists.
inline constexpr int kPlaceSuggestionLimit = 20;

// Synchronous reads of a gazetteer file (GazetteerSchema.h) through a read-only connection
// of its own, used on the thread that opened it.
class GazetteerReader
{
public:
    // Opens `path` read-only and checks its format; `unavailable` when it is missing,
    // unreadable or of another layout.
    static Result<std::unique_ptr<GazetteerReader>, PlaceSearchError> open(const QString &path);
    ~GazetteerReader();
    GazetteerReader(const GazetteerReader &) = delete;
    GazetteerReader &operator=(const GazetteerReader &) = delete;

    // The most populous places with a word starting with each word of `fragment`, case and
    // accents aside; none for a fragment without a letter or digit.
    Result<std::vector<PlaceSuggestion>, PlaceSearchError> suggestions(QStringView fragment, int limit = kPlaceSuggestionLimit);
    // The place a suggestion's id names.
    Result<PlaceLocation, PlaceSearchError> place(const QString &id);

private:
    explicit GazetteerReader(QString connectionName);

    QString m_connectionName;
    QSqlDatabase m_db;
    QSqlQuery m_suggestions;
    QSqlQuery m_place;
};

} // namespace brisvane
