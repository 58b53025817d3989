#pragma once

#include "stories/CalendarLoreCatalogue.h"
#include "stories/CalendarLoreTopic.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <optional>

namespace brisvane {

// One paragraph of a story page: a "### " heading shown verbatim, or body text as rich text
// (the lead style belongs to position 0 only).
struct CalendarLorePageParagraph
{
    enum class Kind { heading, lead, body };
    Kind kind = Kind::body;
    QString text;
    QString objectName;
    bool operator==(const CalendarLorePageParagraph &) const = default;
};

struct CalendarLorePageLink
{
    QString key;
    QString id;
    QString title;
    bool operator==(const CalendarLorePageLink &) const = default;
};

// What a story page shows for a topic; a topic without a story reads "Story unavailable".
struct CalendarLorePageContent
{
    QString title;
    QString eyebrow;
    std::optional<QString> subtitle;
    bool audioNeedsRemaking = false;
    QString storyKey; // empty without a story
    std::optional<QUrl> heroImage;
    std::optional<QUrl> narration;
    QList<CalendarLorePageParagraph> paragraphs;
    QList<CalendarLorePageLink> related;
    bool operator==(const CalendarLorePageContent &) const = default;
};

inline const QString loreStoryUnavailableTitle = QStringLiteral("Story unavailable");

CalendarLorePageParagraph lorePageParagraph(const QString &paragraph, int position);
CalendarLorePageContent lorePageContent(const CalendarLoreTopic &topic, const CalendarLoreCatalogue *catalogue);

// The page over an area: min(690, W − 24) by min(760, H − 24), never below 1 by 1, in the
// compact measures below 600 points of width.
struct CalendarLorePageFrame
{
    QSizeF size;
    bool compact = false;
    bool operator==(const CalendarLorePageFrame &) const = default;
};
CalendarLorePageFrame lorePageFrame(QSizeF area);

} // namespace brisvane
