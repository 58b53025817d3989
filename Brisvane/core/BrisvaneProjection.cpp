/*
 * Holds the calendar document's value semantics and its JSON form. Decoding parses the bytes, then
 * readProjection hands nested values to the smaller readers, each of which reads its fields
 * through an ObjectReader and checks for errors once at the end. Encoding mirrors this with one
 * toJson per type, using the same keys. A projection also carries a holder for its lookup index,
 * which copies share and which is filled on the first call to index(). Decoding does not check the
 * schema; hasExpectedSchema does that separately.
 */
#include "core/BrisvaneProjection.h"

#include "core/ProjectionIndex.h"
#include "core/ServiceSettings.h"
#include "core/UnicodeText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <mutex>

namespace brisvane {

namespace {

bool optionalTextEquals(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    // Presence is equal here, so an empty a means both are absent, which counts as equal.
    return !a || textEquals(*a, *b);
}

bool textListEquals(const QStringList &a, const QStringList &b)
{
    // The size check keeps b.at(i) in range; order matters, so the same tags in another order are
    // unequal.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!textEquals(a.at(i), b.at(i)))
            return false;
    return true;
}

bool textMapEquals(const QMap<QString, QString> &a, const QMap<QString, QString> &b)
{
    if (a.size() != b.size())
        return false;
    // QMap iterates in key order, so equal maps line up entry by entry. The size check above keeps
    // jt from running past its end.
    for (auto it = a.constBegin(), jt = b.constBegin(); it != a.constEnd(); ++it, ++jt)
        if (!textEquals(it.key(), jt.key()) || !textEquals(it.value(), jt.value()))
            return false;
    return true;
}

// Carries the reader's error over into the result type of the caller; call it only once ok() has
// returned false.
template <typename T>
Result<T, json::JsonError> failed(const json::ObjectReader &reader)
{
    return Result<T, json::JsonError>::failure(reader.error());
}

} // namespace

// Texts are compared through textEquals instead of QString's own operator, which rules out a
// defaulted comparison. A new field must therefore be added here by hand, and likewise in the
// comparisons below.
bool BrisvaneRune::operator==(const BrisvaneRune &o) const
{
    return textEquals(symbol, o.symbol) && textEquals(name, o.name) && textEquals(pronunciation, o.pronunciation) &&
        textEquals(meaning, o.meaning) && textEquals(description, o.description);
}

bool BrisvaneEvent::operator==(const BrisvaneEvent &o) const
{
    return textEquals(id, o.id) && textEquals(title, o.title) && textEquals(start, o.start) && optionalTextEquals(end, o.end) &&
        textEquals(type, o.type) && textEquals(description, o.description) && rune == o.rune && textListEquals(tags, o.tags) &&
        moonSize == o.moonSize && optionalTextEquals(runicTitle, o.runicTitle) &&
        optionalTextEquals(displayTitle, o.displayTitle);
}

bool BrisvaneMoonDay::operator==(const BrisvaneMoonDay &o) const
{
    // The two numbers must match exactly; there is no tolerance.
    return textEquals(date, o.date) && phaseFraction == o.phaseFraction && illumination == o.illumination;
}

bool BrisvaneRunicScript::operator==(const BrisvaneRunicScript &o) const
{
    return textMapEquals(characters, o.characters) && textMapEquals(digraphs, o.digraphs) && textMapEquals(weekdays, o.weekdays);
}

// A once_flag can be neither copied nor moved, so it sits behind a shared pointer to keep the
// projection itself copyable. Defining the holder here lets the header get by with a forward
// declaration of ProjectionIndex.
struct BrisvaneProjection::IndexHolder
{
    std::once_flag once;
    std::unique_ptr<ProjectionIndex> index;
};

// Every projection built from parts gets a fresh, empty holder; only copying shares an existing
// one. That is sound because the fields never change after construction, so all sharers have the
// same content.
BrisvaneProjection::BrisvaneProjection(QString schema, QString generatedAt, QString centerDate, QString source,
                                       BrisvaneWindow window, QList<BrisvaneEvent> events, QList<BrisvaneMoonDay> moonDays,
                                       std::optional<BrisvaneRunicScript> runicScript)
    : m_schema(std::move(schema))
    , m_generatedAt(std::move(generatedAt))
    , m_centerDate(std::move(centerDate))
    , m_source(std::move(source))
    , m_window(window)
    , m_events(std::move(events))
    , m_moonDays(std::move(moonDays))
    , m_runicScript(std::move(runicScript))
    , m_index(std::make_shared<IndexHolder>())
{
}

const QString &BrisvaneProjection::schemaName()
{
    static const QString name = QStringLiteral("brisvane.native-calendar.v1");
    return name;
}

bool BrisvaneProjection::hasExpectedSchema() const
{
    // Schema and source must match exactly, and a document without events is refused even when
    // both do.
    return m_schema == schemaName() && m_source == serviceSettings::expectedProjectionSource() && !m_events.isEmpty();
}

const ProjectionIndex &BrisvaneProjection::index() const
{
    // Concurrent first callers wait until one of them has built the index. If building throws, the
    // flag stays unset and the next call tries again. The index is built from whichever copy asks
    // first and can outlive it, living as long as any sharer. A moved-from projection has no
    // holder, so do not call this on one.
    std::call_once(m_index->once, [this] { m_index->index = std::make_unique<ProjectionIndex>(*this); });
    return *m_index->index;
}

bool BrisvaneProjection::operator==(const BrisvaneProjection &o) const
{
    // The index is left out: it is derived from these fields, and whether it has been built yet
    // says nothing about the document.
    return textEquals(m_schema, o.m_schema) && textEquals(m_generatedAt, o.m_generatedAt) &&
        textEquals(m_centerDate, o.m_centerDate) && textEquals(m_source, o.m_source) && m_window == o.m_window &&
        m_events == o.m_events && m_moonDays == o.m_moonDays && m_runicScript == o.m_runicScript;
}

// JSON reading ---------------------------------------------------------------------------

Result<BrisvaneWindow, json::JsonError> readWindow(const QJsonValue &value, const QString &path)
{
    json::ObjectReader r(value, path);
    BrisvaneWindow w{r.integer(QLatin1StringView("days_back")), r.integer(QLatin1StringView("days_ahead"))};
    // The fields are read first and errors checked once, so w may hold unusable values until this
    // test has passed.
    if (!r.ok())
        return failed<BrisvaneWindow>(r);
    return w;
}

Result<BrisvaneRune, json::JsonError> readRune(const QJsonValue &value, const QString &path)
{
    json::ObjectReader r(value, path);
    // Values fill the members by position, in declaration order. All five are strings, so a
    // swapped pair would still compile and put text in the wrong field.
    BrisvaneRune rune{r.string(QLatin1StringView("symbol")), r.string(QLatin1StringView("name")),
                      r.string(QLatin1StringView("pronunciation")), r.string(QLatin1StringView("meaning")),
                      r.string(QLatin1StringView("description"))};
    if (!r.ok())
        return failed<BrisvaneRune>(r);
    return rune;
}

Result<BrisvaneEvent, json::JsonError> readEvent(const QJsonValue &value, const QString &path)
{
    json::ObjectReader r(value, path);
    BrisvaneEvent e;
    e.id = r.string(QLatin1StringView("id"));
    e.title = r.string(QLatin1StringView("title"));
    e.start = r.string(QLatin1StringView("start"));
    // The optional calls here and below match the std::optional members, which toJson leaves out
    // when they are empty.
    e.end = r.optionalString(QLatin1StringView("end"));
    e.type = r.string(QLatin1StringView("type"));
    e.description = r.string(QLatin1StringView("description"));
    // readRune is passed as a callback, so a nested rune goes through the same checks as one read
    // on its own.
    e.rune = r.optionalNested<BrisvaneRune>(QLatin1StringView("rune"), readRune);
    e.tags = r.stringList(QLatin1StringView("tags"));
    e.moonSize = r.optionalNumber(QLatin1StringView("moon_size"));
    e.runicTitle = r.optionalString(QLatin1StringView("runic_title"));
    e.displayTitle = r.optionalString(QLatin1StringView("display_title"));
    if (!r.ok())
        return failed<BrisvaneEvent>(r);
    return e;
}

Result<BrisvaneMoonDay, json::JsonError> readMoonDay(const QJsonValue &value, const QString &path)
{
    json::ObjectReader r(value, path);
    // Position matters here too: phase_fraction and illumination are both doubles, and exchanging
    // them would go unnoticed by the compiler.
    BrisvaneMoonDay d{r.string(QLatin1StringView("date")), r.number(QLatin1StringView("phase_fraction")),
                      r.number(QLatin1StringView("illumination"))};
    if (!r.ok())
        return failed<BrisvaneMoonDay>(r);
    return d;
}

Result<BrisvaneRunicScript, json::JsonError> readRunicScript(const QJsonValue &value, const QString &path)
{
    json::ObjectReader r(value, path);
    // Three maps of the same type, again matched to the members by order alone.
    BrisvaneRunicScript s{r.stringMap(QLatin1StringView("characters")), r.stringMap(QLatin1StringView("digraphs")),
                          r.stringMap(QLatin1StringView("weekdays"))};
    if (!r.ok())
        return failed<BrisvaneRunicScript>(r);
    return s;
}

Result<BrisvaneProjection, json::JsonError> readProjection(const QJsonValue &value, const QString &path)
{
    json::ObjectReader r(value, path);
    QString schema = r.string(QLatin1StringView("schema"));
    QString generatedAt = r.string(QLatin1StringView("generated_at"));
    QString centerDate = r.string(QLatin1StringView("center_date"));
    QString source = r.string(QLatin1StringView("source"));
    BrisvaneWindow window = r.nested<BrisvaneWindow>(QLatin1StringView("window"), readWindow);
    QList<BrisvaneEvent> events = r.list<BrisvaneEvent>(QLatin1StringView("events"), readEvent);
    QList<BrisvaneMoonDay> moonDays = r.list<BrisvaneMoonDay>(QLatin1StringView("moon_days"), readMoonDay);
    auto runicScript = r.optionalNested<BrisvaneRunicScript>(QLatin1StringView("runic_script"), readRunicScript);
    // A recorded error discards everything read so far, so callers get a complete projection or an
    // error, not a partial document.
    if (!r.ok())
        return failed<BrisvaneProjection>(r);
    return BrisvaneProjection(std::move(schema), std::move(generatedAt), std::move(centerDate), std::move(source), window,
                              std::move(events), std::move(moonDays), std::move(runicScript));
}

// Malformed JSON and a well-formed document of the wrong shape both come back as a JsonError, so
// callers handle one error type. The path is left at its empty default because reading starts at
// the root.
Result<BrisvaneProjection, json::JsonError> decodeProjection(const QByteArray &bytes)
{
    auto parsed = json::parse(bytes);
    if (!parsed.ok())
        return Result<BrisvaneProjection, json::JsonError>::failure(parsed.error());
    return readProjection(parsed.value());
}

// JSON writing ---------------------------------------------------------------------------

QJsonObject toJson(const BrisvaneWindow &w)
{
    // The keys here and in the functions below must stay identical to those in the readers, or
    // encoded documents no longer decode.
    return QJsonObject{{QStringLiteral("days_back"), w.daysBack}, {QStringLiteral("days_ahead"), w.daysAhead}};
}

QJsonObject toJson(const BrisvaneRune &rune)
{
    return QJsonObject{{QStringLiteral("symbol"), rune.symbol},
                       {QStringLiteral("name"), rune.name},
                       {QStringLiteral("pronunciation"), rune.pronunciation},
                       {QStringLiteral("meaning"), rune.meaning},
                       {QStringLiteral("description"), rune.description}};
}

QJsonObject toJson(const BrisvaneEvent &e)
{
    // Tags are written even when empty, as [], because readEvent does not read them as optional.
    QJsonObject o{{QStringLiteral("id"), e.id},
                  {QStringLiteral("title"), e.title},
                  {QStringLiteral("start"), e.start},
                  {QStringLiteral("type"), e.type},
                  {QStringLiteral("description"), e.description},
                  {QStringLiteral("tags"), QJsonArray::fromStringList(e.tags)}};
    // Absent values get no key at all instead of a null.
    if (e.end)
        o.insert(QStringLiteral("end"), *e.end);
    if (e.rune)
        o.insert(QStringLiteral("rune"), toJson(*e.rune));
    if (e.moonSize)
        o.insert(QStringLiteral("moon_size"), *e.moonSize);
    if (e.runicTitle)
        o.insert(QStringLiteral("runic_title"), *e.runicTitle);
    if (e.displayTitle)
        o.insert(QStringLiteral("display_title"), *e.displayTitle);
    return o;
}

QJsonObject toJson(const BrisvaneMoonDay &d)
{
    return QJsonObject{{QStringLiteral("date"), d.date},
                       {QStringLiteral("phase_fraction"), d.phaseFraction},
                       {QStringLiteral("illumination"), d.illumination}};
}

namespace {
QJsonObject mapToJson(const QMap<QString, QString> &map)
{
    QJsonObject o;
    // An empty map becomes an empty object, so its key is still present when the script is read
    // back.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        o.insert(it.key(), it.value());
    return o;
}
} // namespace

QJsonObject toJson(const BrisvaneRunicScript &s)
{
    return QJsonObject{{QStringLiteral("characters"), mapToJson(s.characters)},
                       {QStringLiteral("digraphs"), mapToJson(s.digraphs)},
                       {QStringLiteral("weekdays"), mapToJson(s.weekdays)}};
}

QJsonObject toJson(const BrisvaneProjection &p)
{
    // The arrays keep list order. It matters twice: operator== compares the lists in order, and
    // index entries refer to events by position.
    QJsonArray events;
    for (const BrisvaneEvent &e : p.events())
        events.append(toJson(e));
    QJsonArray moonDays;
    for (const BrisvaneMoonDay &d : p.moonDays())
        moonDays.append(toJson(d));
    QJsonObject o{{QStringLiteral("schema"), p.schema()},          {QStringLiteral("generated_at"), p.generatedAt()},
                  {QStringLiteral("center_date"), p.centerDate()}, {QStringLiteral("source"), p.source()},
                  {QStringLiteral("window"), toJson(p.window())},  {QStringLiteral("events"), events},
                  {QStringLiteral("moon_days"), moonDays}};
    // As with an event's optional fields, a missing script leaves no key behind.
    if (p.runicScript())
        o.insert(QStringLiteral("runic_script"), toJson(*p.runicScript()));
    return o;
}

QByteArray encodeProjection(const BrisvaneProjection &projection)
{
    // Compact output has no line breaks or indentation. QJsonObject keeps its keys sorted, so the
    // bytes do not follow the order of the inserts above.
    return QJsonDocument(toJson(projection)).toJson(QJsonDocument::Compact);
}

} // namespace brisvane
