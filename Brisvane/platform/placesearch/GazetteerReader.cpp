/*
 * Opens a gazetteer file on an SQLite connection of its own and answers two prepared queries from
 * it: suggestions for a typed fragment, and one place by id. All checking and preparing happens in
 * open(), so a reader that a caller receives has both statements ready. A successful lookup binds
 * its values, runs, copies the rows out and finishes the statement, which leaves it ready for the
 * next call.
 */
#include "platform/placesearch/GazetteerReader.h"

#include "platform/placesearch/GazetteerSchema.h"
#include "platform/placesearch/GazetteerText.h"

#include <QAtomicInteger>
#include <QVariant>

namespace brisvane {
namespace {

using Suggestions = std::vector<PlaceSuggestion>;

// Qt keeps connections by name for the whole process, and adding a name already in use replaces
// the earlier connection. The atomic counter keeps names distinct across threads.
QString nextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("brisvane-gazetteer-%1").arg(++counter);
}

} // namespace

GazetteerReader::GazetteerReader(QString connectionName)
    : m_connectionName(std::move(connectionName))
{
}

GazetteerReader::~GazetteerReader()
{
    // Every handle on the connection goes before the connection itself.
    m_suggestions = QSqlQuery();
    m_place = QSqlQuery();
    m_db.close();
    // The member is itself a handle: removeDatabase expects no QSqlDatabase copy to be left, so it
    // is emptied first.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

Result<std::unique_ptr<GazetteerReader>, PlaceSearchError> GazetteerReader::open(const QString &path)
{
    using Opened = Result<std::unique_ptr<GazetteerReader>, PlaceSearchError>;
    // From here on the destructor does the cleaning up: every early return below closes the
    // connection and removes its name.
    std::unique_ptr<GazetteerReader> reader(new GazetteerReader(nextConnectionName()));
    reader->m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), reader->m_connectionName);
    reader->m_db.setDatabaseName(path);
    // Without this option SQLite would create a missing file as an empty database and report
    // success.
    reader->m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!reader->m_db.open())
        return Opened::failure(PlaceSearchError::unavailable);

    // Declared after the reader, so on an early return this query is destroyed before the
    // connection it uses.
    QSqlQuery check(reader->m_db);
    // SQLite does not read the file's content on opening, so a file that is no database is only
    // noticed when the version is read here.
    if (!check.exec(QStringLiteral("PRAGMA query_only = ON")) || !check.exec(QStringLiteral("PRAGMA user_version")) ||
        !check.next() || check.value(0).toInt() != kGazetteerFormat)
        return Opened::failure(PlaceSearchError::unavailable);
    check.finish();

    reader->m_suggestions = QSqlQuery(reader->m_db);
    reader->m_place = QSqlQuery(reader->m_db);
    // The index yields ranks in order; the subquery stops at the limit.
    if (!reader->m_suggestions.prepare(
            QStringLiteral("SELECT geonames_id, name, region, country FROM places WHERE rank IN "
                           "(SELECT rowid FROM place_names WHERE place_names MATCH ? ORDER BY rowid LIMIT ?) ORDER BY rank")) ||
        !reader->m_place.prepare(
            QStringLiteral("SELECT name, region, country, latitude, longitude FROM places WHERE geonames_id = ?")))
        return Opened::failure(PlaceSearchError::unavailable);
    return Opened(std::move(reader));
}

// Works through ranks: a rowid in place_names equals a rank in places, so the lowest matching
// rowids name the places to list, and the outer query fetches their rows.
Result<Suggestions, PlaceSearchError> GazetteerReader::suggestions(QStringView fragment, int limit)
{
    const QString match = placeMatchQuery(fragment);
    // A limit below zero must not pass: SQLite takes it as no limit, and the reserve below would
    // turn it into a huge size.
    if (match.isEmpty() || limit <= 0)
        return Suggestions{};
    // Values are bound by position, so the match comes before the limit, as in the prepared text.
    m_suggestions.addBindValue(match);
    m_suggestions.addBindValue(limit);
    if (!m_suggestions.exec())
        return Result<Suggestions, PlaceSearchError>::failure(PlaceSearchError::unavailable);
    Suggestions found;
    found.reserve(static_cast<std::size_t>(limit));
    while (m_suggestions.next()) {
        PlaceSuggestion s;
        // The id is the GeoNames number in decimal, which place() parses back.
        s.id = QString::number(m_suggestions.value(0).toLongLong());
        s.title = m_suggestions.value(1).toString();
        s.subtitle = placeSubtitle(m_suggestions.value(2).toString(), m_suggestions.value(3).toString());
        found.push_back(std::move(s));
    }
    // Ends the read but keeps the statement prepared for the next call.
    m_suggestions.finish();
    return found;
}

Result<PlaceLocation, PlaceSearchError> GazetteerReader::place(const QString &id)
{
    using Found = Result<PlaceLocation, PlaceSearchError>;
    bool isNumber = false;
    const qint64 geonameId = id.toLongLong(&isNumber);
    // An id such as "12a" can name no row, so it is answered without a query.
    if (!isNumber)
        return Found::failure(PlaceSearchError::notFound);
    m_place.addBindValue(geonameId);
    if (!m_place.exec())
        return Found::failure(PlaceSearchError::unavailable);
    if (!m_place.next()) {
        m_place.finish();
        return Found::failure(PlaceSearchError::notFound);
    }
    PlaceLocation location;
    location.title = m_place.value(0).toString();
    location.address = placeAddress(location.title, m_place.value(1).toString(), m_place.value(2).toString());
    location.latitude = m_place.value(3).toDouble();
    location.longitude = m_place.value(4).toDouble();
    m_place.finish();
    return location;
}

} // namespace brisvane
