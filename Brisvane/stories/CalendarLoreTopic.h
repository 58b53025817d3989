#pragma once

#include "core/BrisvaneProjection.h"
#include "core/LunarWeek.h"
#include "stories/CalendarLoreCatalogue.h"

#include <QString>
#include <optional>
#include <variant>

namespace brisvane {

// What a calendar element opens as a story: a lunar month, a weekday, a projection event,
// an article or a story key. A plain value, copied freely.
class CalendarLoreTopic
{
public:
    enum class Kind { month, weekday, event, article, story };

    static CalendarLoreTopic month(int number);
    static CalendarLoreTopic weekday(LunarWeekday weekday);
    static CalendarLoreTopic event(BrisvaneEvent event);
    static CalendarLoreTopic article(QString name);
    static CalendarLoreTopic story(QString key);

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    std::optional<int> monthNumber() const;
    std::optional<LunarWeekday> weekdayValue() const;
    const BrisvaneEvent *eventValue() const;
    std::optional<QString> articleName() const;
    std::optional<QString> storyKey() const;

    // Stable across runs and independent of the catalogue: two topics name the same story
    // when their ids are equal ("entity-" story keys and articles share one form).
    QString id() const;

    // The catalogue key this topic resolves to; weekday, article and story topics and most
    // events give their key whether or not the catalogue holds the story. Where several
    // stories match a month or a lunar event, the first in key order is taken.
    std::optional<QString> storyKey(const CalendarLoreCatalogue &catalogue) const;
    // The story under that key in the catalogue, or null.
    const CalendarLoreCatalogue::Story *record(const CalendarLoreCatalogue &catalogue) const;

    bool operator==(const CalendarLoreTopic &) const = default;

private:
    struct Month
    {
        int number;
        bool operator==(const Month &) const = default;
    };
    struct Article
    {
        QString name;
        bool operator==(const Article &) const = default;
    };
    struct Story
    {
        QString key;
        bool operator==(const Story &) const = default;
    };
    using Value = std::variant<Month, LunarWeekday, BrisvaneEvent, Article, Story>;

    explicit CalendarLoreTopic(Value value)
        : m_value(std::move(value))
    {
    }

    Value m_value;
};

} // namespace brisvane
