/*
 * Assembles what a story page shows as plain values and computes the page's size.
 * lorePageContent() starts from the title of a missing story and returns early without a catalogue
 * or record; otherwise it copies the headline, resolves media paths through the catalogue and
 * passes each paragraph with its index to lorePageParagraph(), which picks the style and object
 * name.
 */
#include "stories/CalendarLorePage.h"

#include "stories/CalendarLoreMarkdown.h"

#include <algorithm>

namespace brisvane {
namespace {

// Body text's rich text: the paragraph's inline Markdown, 5 points apart between its lines.
QString bodyHtml(const QString &paragraph)
{
    return QStringLiteral("<div style=\"line-height: 5px; -qt-line-height-type: line-distance\">") +
        loreInlineMarkdownHtml(paragraph) + QStringLiteral("</div>");
}

} // namespace

CalendarLorePageParagraph lorePageParagraph(const QString &paragraph, int position)
{
    static const QString headingMark = QStringLiteral("### ");
    if (paragraph.startsWith(headingMark)) {
        // "### Notes" at position 3 is named "calendar-story-heading-3", while a heading
        // containing "Sources" gets a fixed name wherever it stands.
        const QString name = paragraph.contains(QLatin1String("Sources"))
            ? QStringLiteral("calendar-story-sources")
            : QStringLiteral("calendar-story-heading-") + QString::number(position);
        return {.kind = CalendarLorePageParagraph::Kind::heading, .text = paragraph.mid(headingMark.size()), .objectName = name};
    }
    // Headings count as positions too, so a story that opens with one has no lead paragraph.
    return {.kind = position == 0 ? CalendarLorePageParagraph::Kind::lead : CalendarLorePageParagraph::Kind::body,
            .text = bodyHtml(paragraph),
            .objectName = QStringLiteral("calendar-story-paragraph-") + QString::number(position)};
}

CalendarLorePageContent lorePageContent(const CalendarLoreTopic &topic, const CalendarLoreCatalogue *catalogue)
{
    CalendarLorePageContent page;
    page.title = loreStoryUnavailableTitle;
    const CalendarLoreCatalogue::Story *story = catalogue ? topic.record(*catalogue) : nullptr;
    if (!story)
        return page;
    page.title = story->title;
    page.eyebrow = story->category;
    page.subtitle = story->subtitle;
    page.audioNeedsRemaking = story->audioNeedsRemaking();
    page.storyKey = topic.storyKey(*catalogue).value_or(QString());
    // An empty path means no recording, so narration stays unset instead of resolving to some
    // location.
    if (!story->audio.path.isEmpty())
        page.narration = catalogue->resourceURL(story->audio.path);
    if (!story->images.isEmpty())
        page.heroImage = catalogue->resourceURL(story->images.first().path);
    const QStringList paragraphs = catalogue->paragraphs(*story);
    for (int i = 0; i < paragraphs.size(); ++i)
        page.paragraphs.append(lorePageParagraph(paragraphs[i], i));
    for (const QString &key : story->related) {
        // A key the catalogue lacks still shows, under the title of a missing story.
        const CalendarLoreCatalogue::Story *other = catalogue->story(key);
        // The id is built through a topic so that it follows the same rules as other topic ids:
        // "entity-freyja" becomes "article-freyja".
        page.related.append(
            {.key = key, .id = CalendarLoreTopic::story(key).id(), .title = other ? other->title : loreStoryUnavailableTitle});
    }
    return page;
}

CalendarLorePageFrame lorePageFrame(QSizeF area)
{
    // An area of 500 by 900 gives a compact page of 476 by 760.
    return {.size = QSizeF(std::min(690.0, std::max(1.0, area.width() - 24)), std::min(760.0, std::max(1.0, area.height() - 24))),
            .compact = area.width() < 600};
}

} // namespace brisvane
