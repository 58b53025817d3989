#include "stories/CalendarLoreEventTitle.h"

#include "core/BrisvaneFeastPresentation.h"

namespace brisvane {

namespace {

bool isRunic(char32_t c) { return c >= 0x16A0 && c <= 0x16FF; }

} // namespace

QString calendarLoreEventTitle(const BrisvaneEvent &event, bool showRunes)
{
    if (const auto feast = event.feastPresentation())
        return feast->primaryTitle(showRunes);
    const QString title = event.presentationTitle();
    if (showRunes)
        return title;
    // The runic block lies in the basic plane, so code units can be tested one by one.
    QString stripped;
    stripped.reserve(title.size());
    for (const QChar c : title)
        if (!isRunic(c.unicode()))
            stripped.append(c);
    return stripped.trimmed();
}

} // namespace brisvane
