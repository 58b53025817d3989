#include "stories/CalendarLoreTopic.h"

namespace brisvane {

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

const BrisvaneEvent *CalendarLoreTopic::eventValue() const
{
    return std::get_if<BrisvaneEvent>(&m_value);
}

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
    case Kind::month:
        return QStringLiteral("month-") + QString::number(std::get<Month>(m_value).number);
    case Kind::weekday:
        return QStringLiteral("weekday-") + QString::number(lunarWeekday::number(std::get<LunarWeekday>(m_value)));
    case Kind::event:
        return QStringLiteral("event-") + std::get<BrisvaneEvent>(m_value).id;
    case Kind::article:
        return QStringLiteral("article-") + std::get<Article>(m_value).name;
    case Kind::story: {
        const QString &key = std::get<Story>(m_value).key;
        if (key.startsWith(entityPrefix))
            return QStringLiteral("article-") + key.mid(entityPrefix.size());
        return QStringLiteral("story-") + key;
    }
    }
    return {};
}

} // namespace brisvane
