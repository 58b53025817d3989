/*
 * Holds the open story and the hovered title for one window and tells bindings about them through
 * two signals. A hover fetches its picture from the art object, and opening a story takes over the
 * artwork that hover drew, builds the page and drops the hover. While a story is open, new hovers
 * are refused. State is changed first and signalled afterwards, so readers of the properties see a
 * finished change.
 */
#include "app/shell/LoreOverlay.h"

#include "stories/CalendarLoreAccent.h"
#include "stories/CalendarLoreArtwork.h"

namespace brisvane {

LoreOverlay::LoreOverlay(LoreArt &art, const CalendarLoreCatalogue *catalogue, QObject *parent)
    : QObject(parent)
    , m_art(&art)
    , m_catalogue(catalogue)
    , m_lookup(catalogue ? std::optional(*catalogue) : std::nullopt)
{
}

void LoreOverlay::openCalendarLore(const CalendarLoreTopic &topic)
{
    if (m_art->usesFreyjaArtwork(topic)) {
        // The artwork the preview showed is the one the story opens with.
        m_selectedFreyjaArtwork = m_previewFreyjaArtwork ? *m_previewFreyjaArtwork : m_art->nextFreyjaArtwork();
        // The drawn artwork is used up here, so the next hover draws a fresh one.
        m_previewFreyjaArtwork.reset();
    } else {
        m_selectedFreyjaArtwork.reset();
    }
    m_calendarLore = topic;
    m_page = lorePageContent(topic, m_catalogue);
    m_hoveredLoreTopic.reset();
    Q_EMIT storyChanged();
    // Whether the preview shows also depends on the open story, so the hover properties are
    // signalled too.
    Q_EMIT hoverChanged();
}

void LoreOverlay::dismissCalendarLore()
{
    if (!m_calendarLore)
        return;
    m_calendarLore.reset();
    m_selectedFreyjaArtwork.reset();
    m_page = {};
    Q_EMIT storyChanged();
    Q_EMIT hoverChanged();
}

void LoreOverlay::previewCalendarLore(const CalendarLoreTopic &topic, const CalendarLoreHoverPhase &phase)
{
    if (!phase.activeAt) {
        // Leaving one title may be reported after entering another; comparing ids keeps that late
        // report from clearing the newer hover.
        if (m_hoveredLoreTopic && m_hoveredLoreTopic->id() == topic.id()) {
            m_hoveredLoreTopic.reset();
            Q_EMIT hoverChanged();
        }
        return;
    }
    if (m_calendarLore)
        return;
    // Moving within the same title updates the pointer only, without fetching the picture again.
    if (!m_hoveredLoreTopic || m_hoveredLoreTopic->id() != topic.id()) {
        if (m_art->usesFreyjaArtwork(topic)) {
            // The artwork outlives the hover, so leaving a title and coming back shows the same
            // one until a story that uses it opens.
            if (!m_previewFreyjaArtwork)
                m_previewFreyjaArtwork = m_art->nextFreyjaArtwork();
            m_hoverLoreImage = m_art->freyjaImage(*m_previewFreyjaArtwork);
        } else {
            m_hoverLoreImage = m_art->heroImage(topic);
        }
        m_hoveredLoreTopic = topic;
    }
    m_hoverPointer = *phase.activeAt;
    Q_EMIT hoverChanged();
}

QString LoreOverlay::cycleKey() const { return m_calendarLore ? calendarLoreCycleKey(m_catalogue, *m_calendarLore) : QString(); }

QString LoreOverlay::preferredImageId() const
{
    if (!m_calendarLore || !m_selectedFreyjaArtwork || *m_selectedFreyjaArtwork < 0 ||
        *m_selectedFreyjaArtwork >= int(allFreyjaArtworks.size()))
        return {};
    return rawValue(allFreyjaArtworks[std::size_t(*m_selectedFreyjaArtwork)]);
}

QColor LoreOverlay::accent() const { return m_calendarLore ? calendarLoreAccent(*m_calendarLore) : QColor(); }

QVariantList LoreOverlay::paragraphs() const
{
    QVariantList list;
    for (const CalendarLorePageParagraph &p : m_page.paragraphs)
        list.append(QVariantMap{{QStringLiteral("heading"), p.kind == CalendarLorePageParagraph::Kind::heading},
                                {QStringLiteral("lead"), p.kind == CalendarLorePageParagraph::Kind::lead},
                                {QStringLiteral("text"), p.text},
                                {QStringLiteral("name"), p.objectName}});
    return list;
}

QVariantList LoreOverlay::related() const
{
    QVariantList list;
    for (const CalendarLorePageLink &link : m_page.related)
        list.append(QVariantMap{
            {QStringLiteral("key"), link.key}, {QStringLiteral("id"), link.id}, {QStringLiteral("title"), link.title}});
    return list;
}

void LoreOverlay::openRelated(const QString &key)
{
    // Links count only while a story is open, since they belong to its page.
    if (m_calendarLore)
        openCalendarLore(CalendarLoreTopic::story(key));
}

void LoreOverlay::clearHover()
{
    if (!m_hoveredLoreTopic)
        return;
    m_hoveredLoreTopic.reset();
    Q_EMIT hoverChanged();
}

} // namespace brisvane
