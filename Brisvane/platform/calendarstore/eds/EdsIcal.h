#pragma once

#include <QByteArray>
#include <QString>
#include <libical/ical.h>
#include <optional>

// Small helpers over libical shared by the event and task components.
namespace brisvane::edsical {

// A property's text; none when it is missing or empty.
std::optional<QString> text(const char *value);

void removeAll(icalcomponent *c, icalproperty_kind kind);

// The component as iCalendar text.
QByteArray textOf(icalcomponent *c);

// The component of `kind` to write: the one inside the stored text, or a new one when there
// is none. Whatever was parsed or made is freed with the draft.
class Draft
{
public:
    Draft(const QByteArray &base, icalcomponent_kind kind);
    ~Draft();
    Draft(const Draft &) = delete;
    Draft &operator=(const Draft &) = delete;

    icalcomponent *component() const { return m_component; }
    QByteArray text() const;

private:
    icalcomponent *m_parsed = nullptr;
    icalcomponent *m_made = nullptr;
    icalcomponent *m_component = nullptr;
};

// The component of `kind` itself, or the first one inside it.
icalcomponent *componentIn(icalcomponent *c, icalcomponent_kind kind);

} // namespace brisvane::edsical
