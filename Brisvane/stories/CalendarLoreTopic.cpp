/*
 * Maps a topic, one of five kinds held in a variant, to the key of its catalogue story. Months go
 * by the stories' moon numbers, weekdays and articles build their key from a prefix, story topics
 * carry theirs, and events are matched by type through tags or title. record() then looks the key
 * up, since having a key does not prove that a story exists. id() names the topic itself and needs
 * no catalogue.
 */
#include "stories/CalendarLoreTopic.h"

#include <QRegularExpression>
#include <array>
#include <utility>

namespace brisvane {

namespace {

// Feast names in the order that decides when an event carries several.
const std::array<QString, 7> &feastNames()
{
    static const std::array<QString, 7> names{QStringLiteral("Jól"),     QStringLiteral("Sigrblót"), QStringLiteral("Vetrnætr"),
                                              QStringLiteral("Ostara"),  QStringLiteral("Miðsumar"), QStringLiteral("Haustblót"),
                                              QStringLiteral("Álfablót")};
    return names;
}

using KeyTable = std::array<std::pair<QLatin1StringView, QLatin1StringView>, 4>;
constexpr KeyTable solarKeys{{{QLatin1StringView("Winter Solstice"), QLatin1StringView("winter-solstice")},
                              {QLatin1StringView("Spring Equinox"), QLatin1StringView("spring-equinox")},
                              {QLatin1StringView("Summer Solstice"), QLatin1StringView("summer-solstice")},
                              {QLatin1StringView("Autumn Equinox"), QLatin1StringView("autumn-equinox")}}};

constexpr std::array<std::pair<QLatin1StringView, QLatin1StringView>, 11> celestialKeys{
    {{QLatin1StringView("Alpha Capricornids"), QLatin1StringView("alpha-capricornids")},
     {QLatin1StringView("Southern Delta Aquariids"), QLatin1StringView("southern-delta-aquariids")},
     {QLatin1StringView("Perseids"), QLatin1StringView("perseids")},
     {QLatin1StringView("Draconids"), QLatin1StringView("draconids")},
     {QLatin1StringView("Orionids"), QLatin1StringView("orionids")},
     {QLatin1StringView("Southern Taurids"), QLatin1StringView("southern-taurids")},
     {QLatin1StringView("Northern Taurids"), QLatin1StringView("northern-taurids")},
     {QLatin1StringView("Leonids"), QLatin1StringView("leonids")},
     {QLatin1StringView("Geminids"), QLatin1StringView("geminids")},
     {QLatin1StringView("Ursids"), QLatin1StringView("ursids")},
     {QLatin1StringView("2P/Encke"), QLatin1StringView("encke")}}};

// An accented letter such as "ó" can be stored as one code point or as a letter plus a combining
// accent. Composing both to one form lets tags from either source compare equal to the names here.
QString canonical(const QString &text) { return text.normalized(QString::NormalizationForm_C); }

std::optional<QString> keyWithMoonNumber(const CalendarLoreCatalogue &catalogue, qint64 number)
{
    // Scans the stories for the number, as the catalogue is keyed by name; if two carry the same
    // number, the first one met wins.
    const auto &stories = catalogue.stories();
    for (auto it = stories.constBegin(); it != stories.constEnd(); ++it)
        if (it->moonNumber && *it->moonNumber == number)
            return it.key();
    return std::nullopt;
}

std::optional<qint64> firstIntegerTag(const QStringList &tags)
{
    // Narrower than toLongLong(), which would also accept blanks around the digits.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    for (const QString &tag : tags) {
        if (!whole.match(tag).hasMatch())
            continue;
        bool ok = false;
        const qint64 n = tag.toLongLong(&ok);
        // A tag of digits too long for 64 bits fails the conversion, and the search moves on to
        // the next tag.
        if (ok)
            return n;
    }
    return std::nullopt;
}

// Tries the most specific match first: a story named by a tag, then one whose moon number stands
// in a tag, then the general story for a full or new moon. The last step means a lunar event
// always gets a key.
QString lunarKey(const BrisvaneEvent &event, const CalendarLoreCatalogue &catalogue)
{
    QStringList tags;
    tags.reserve(event.tags.size());
    for (const QString &tag : event.tags)
        tags.append(canonical(tag));
    const auto &stories = catalogue.stories();
    for (auto it = stories.constBegin(); it != stories.constEnd(); ++it) {
        // A tag can name a story by its title or by its key without the first six characters. Tags
        // and title are composed before comparing, while the key is compared as stored.
        if (it->moonNumber && (tags.contains(it.key().mid(6)) || tags.contains(canonical(it->title))))
            return it.key();
    }
    if (const auto number = firstIntegerTag(event.tags))
        if (auto key = keyWithMoonNumber(catalogue, *number))
            return *key;
    return event.isFullMoon() ? QStringLiteral("event-full-moon") : QStringLiteral("event-new-moon");
}

// The event's type picks the rule, and a type not handled here has no story. Apart from lunar
// events, one that matches no table entry also ends without a key.
std::optional<QString> eventKey(const BrisvaneEvent &event, const CalendarLoreCatalogue &catalogue)
{
    if (event.type == QLatin1StringView("lunar"))
        return lunarKey(event, catalogue);
    if (event.type == QLatin1StringView("holy_day")) {
        QStringList tags;
        for (const QString &tag : event.tags)
            tags.append(canonical(tag));
        // Looping over the names rather than the tags makes the list's order decide: tags "Ostara"
        // and "Jól" give "feast-Jól" whichever comes first.
        for (const QString &name : feastNames())
            if (tags.contains(name))
                return QStringLiteral("feast-") + name;
        return std::nullopt;
    }
    if (event.type == QLatin1StringView("solar")) {
        // A tag has to equal the table's English name exactly, including case.
        for (const auto &[tag, suffix] : solarKeys)
            if (event.tags.contains(tag))
                return QStringLiteral("event-") + suffix;
        return std::nullopt;
    }
    if (event.type == QLatin1StringView("celestial")) {
        // Here the title is searched for a piece, so "Perseids peak" gives "event-perseids". If a
        // title names two entries, the one earlier in the table wins.
        for (const auto &[piece, suffix] : celestialKeys)
            if (event.title.contains(piece))
                return QStringLiteral("event-") + suffix;
    }
    return std::nullopt;
}

} // namespace

// The number is not checked; one that no story carries simply finds no key later.
CalendarLoreTopic CalendarLoreTopic::month(int number) { return CalendarLoreTopic(Month{number}); }
CalendarLoreTopic CalendarLoreTopic::weekday(LunarWeekday weekday) { return CalendarLoreTopic(weekday); }
CalendarLoreTopic CalendarLoreTopic::event(BrisvaneEvent event) { return CalendarLoreTopic(std::move(event)); }
CalendarLoreTopic CalendarLoreTopic::article(QString name) { return CalendarLoreTopic(Article{std::move(name)}); }
CalendarLoreTopic CalendarLoreTopic::story(QString key) { return CalendarLoreTopic(Story{std::move(key)}); }

std::optional<int> CalendarLoreTopic::monthNumber() const
{
    if (const auto *m = std::get_if<Month>(&m_value))
        return m->number;
    return std::nullopt;
}

std::optional<LunarWeekday> CalendarLoreTopic::weekdayValue() const
{
    if (const auto *w = std::get_if<LunarWeekday>(&m_value))
        return *w;
    return std::nullopt;
}

// Points into this topic, so it is valid only while the topic lives and keeps its value; null for
// the other kinds.
const BrisvaneEvent *CalendarLoreTopic::eventValue() const { return std::get_if<BrisvaneEvent>(&m_value); }

std::optional<QString> CalendarLoreTopic::articleName() const
{
    if (const auto *a = std::get_if<Article>(&m_value))
        return a->name;
    return std::nullopt;
}

std::optional<QString> CalendarLoreTopic::storyKey() const
{
    if (const auto *s = std::get_if<Story>(&m_value))
        return s->key;
    return std::nullopt;
}

QString CalendarLoreTopic::id() const
{
    static const QString entityPrefix = QStringLiteral("entity-");
    switch (kind()) {
    case Kind::month: return QStringLiteral("month-") + QString::number(std::get<Month>(m_value).number);
    case Kind::weekday:
        return QStringLiteral("weekday-") + QString::number(lunarWeekday::number(std::get<LunarWeekday>(m_value)));
    case Kind::event: return QStringLiteral("event-") + std::get<BrisvaneEvent>(m_value).id;
    case Kind::article: return QStringLiteral("article-") + std::get<Article>(m_value).name;
    case Kind::story: {
        const QString &key = std::get<Story>(m_value).key;
        // The article "freyja" and the story "entity-freyja" lead to the same story key, so both
        // get the id "article-freyja" and count as one topic wherever ids are compared.
        if (key.startsWith(entityPrefix))
            return QStringLiteral("article-") + key.mid(entityPrefix.size());
        return QStringLiteral("story-") + key;
    }
    }
    return {};
}

std::optional<QString> CalendarLoreTopic::storyKey(const CalendarLoreCatalogue &catalogue) const
{
    // Only months and events consult the catalogue. The other kinds return a key even when no
    // story is stored under it.
    switch (kind()) {
    case Kind::month: return keyWithMoonNumber(catalogue, std::get<Month>(m_value).number);
    case Kind::weekday: return QStringLiteral("weekday-") + lunarWeekday::scriptKey(std::get<LunarWeekday>(m_value));
    case Kind::event: return eventKey(std::get<BrisvaneEvent>(m_value), catalogue);
    case Kind::article: return QStringLiteral("entity-") + std::get<Article>(m_value).name;
    case Kind::story: return std::get<Story>(m_value).key;
    }
    return std::nullopt;
}

const CalendarLoreCatalogue::Story *CalendarLoreTopic::record(const CalendarLoreCatalogue &catalogue) const
{
    const auto key = storyKey(catalogue);
    // Null stands both for a topic without a key and for a key without a story.
    return key ? catalogue.story(*key) : nullptr;
}

} // namespace brisvane
