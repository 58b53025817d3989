/*
 * Builds the gazetteer database from a list of places and reports trouble as a text, where empty
 * means success. The places are sorted first, and each one's position becomes its rank: the key of
 * its row in places and the rowid of its entry in the full-text index, which is how the two tables
 * are joined. The tables are created before the transaction that fills them. The unique index, the
 * index optimizing, the format number and VACUUM follow the commit, since SQLite refuses VACUUM
 * inside a transaction.
 */
#include "platform/placesearch/GazetteerSchema.h"

#include "platform/placesearch/GazetteerText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace brisvane {
namespace {

QString failure(const QString &step, const QSqlError &error) { return step + QStringLiteral(": ") + error.text(); }

// The statement itself leads the message, so the failing step can be told from the others.
QString exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) ? QString() : failure(sql, q.lastError());
}

// Qt binds a null string as NULL; the columns hold an empty text instead.
QString text(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }

// Both inserts are prepared once and run again for each place. The first row that fails ends the
// loop, and its place name leads the message.
QString writeRows(QSqlDatabase &db, const std::vector<GazetteerPlace> &places)
{
    QSqlQuery place(db);
    QSqlQuery name(db);
    if (!place.prepare(QStringLiteral("INSERT INTO places (rank, geonames_id, name, region, country, latitude, longitude, "
                                      "population) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")))
        return failure(QStringLiteral("places"), place.lastError());
    if (!name.prepare(QStringLiteral("INSERT INTO place_names (rowid, name) VALUES (?, ?)")))
        return failure(QStringLiteral("place_names"), name.lastError());
    qint64 rank = 0;
    for (const GazetteerPlace &p : places) {
        // Ranks start at 1, so three sorted places get 1, 2 and 3.
        ++rank;
        // The order of these calls must match the column list of the prepared insert.
        place.addBindValue(rank);
        place.addBindValue(p.geonameId);
        place.addBindValue(text(p.name));
        place.addBindValue(text(p.region));
        place.addBindValue(text(p.country));
        place.addBindValue(p.latitude);
        place.addBindValue(p.longitude);
        place.addBindValue(p.population);
        if (!place.exec())
            return failure(p.name, place.lastError());
        name.addBindValue(rank);
        // The index is contentless: it keeps the tokens but cannot give the text back, so the
        // rowid is the only way from a match to its place.
        name.addBindValue(placeIndexText(p.name));
        if (!name.exec())
            return failure(p.name, name.lastError());
    }
    return QString();
}

} // namespace

void rankGazetteerPlaces(std::vector<GazetteerPlace> &places)
{
    // std::sort does not keep the order of equal elements, so ties need rules of their own to give
    // repeatable ranks. Populations 500, 900 and 500 for B, C and A sort as C, A, B; the id
    // decides between places that share a name as well.
    std::sort(places.begin(), places.end(), [](const GazetteerPlace &a, const GazetteerPlace &b) {
        if (a.population != b.population)
            return a.population > b.population;
        if (const int byName = QString::compare(a.name, b.name))
            return byName < 0;
        return a.geonameId < b.geonameId;
    });
}

QString writeGazetteer(QSqlDatabase &db, std::vector<GazetteerPlace> places)
{
    rankGazetteerPlaces(places);
    // Built once into a fresh file that the build renames into place: nothing to recover.
    for (const char *sql : {
             "PRAGMA journal_mode = OFF",
             "PRAGMA synchronous = OFF",
             "CREATE TABLE places (rank INTEGER PRIMARY KEY, geonames_id INTEGER NOT NULL, name TEXT NOT NULL, "
             "region TEXT NOT NULL, country TEXT NOT NULL, latitude REAL NOT NULL, longitude REAL NOT NULL, "
             "population INTEGER NOT NULL)",
             "CREATE VIRTUAL TABLE place_names USING fts5(name, content = '', columnsize = 0, "
             "tokenize = 'unicode61 remove_diacritics 2', prefix = '1 2 3')",
         }) {
        // In the index options above, prefix = '1 2 3' adds indexes for prefixes of one to three
        // characters, which the first keystrokes of a search need.
        if (QString error = exec(db, QString::fromLatin1(sql)); !error.isEmpty())
            return error;
    }
    // One transaction holds all the rows; otherwise each insert would be committed by itself.
    if (!db.transaction())
        return failure(QStringLiteral("begin"), db.lastError());
    if (QString error = writeRows(db, places); !error.isEmpty()) {
        db.rollback();
        return error;
    }
    if (!db.commit())
        return failure(QStringLiteral("commit"), db.lastError());
    for (const QString &sql : {
             // Created once the rows are in, so two places with the same GeoNames id are reported
             // here rather than at their insert. Lookups by id use this index.
             QStringLiteral("CREATE UNIQUE INDEX places_by_geonames_id ON places (geonames_id)"),
             QStringLiteral("INSERT INTO place_names (place_names) VALUES ('optimize')"),
             QStringLiteral("PRAGMA user_version = %1").arg(kGazetteerFormat),
             QStringLiteral("VACUUM"),
         }) {
        // GazetteerReader::open compares the user_version set here with the same constant, so a
        // change of layout needs a new kGazetteerFormat.
        if (QString error = exec(db, sql); !error.isEmpty())
            return error;
    }
    return QString();
}

} // namespace brisvane
