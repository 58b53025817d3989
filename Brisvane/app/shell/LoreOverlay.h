#pragma once

#include "app/shell/LoreArt.h"
#include "stories/CalendarLoreLookup.h"
#include "stories/CalendarLoreOpener.h"
#include "stories/CalendarLorePage.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QUrl>
#include <QVariantList>
#include <optional>

namespace brisvane {

// The story open over a main window and the preview of the story title under the pointer.
// Calendar views hand their topics up here.
class LoreOverlay : public QObject, public CalendarLoreOpener
{
    Q_OBJECT
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY storyChanged)
    Q_PROPERTY(QString storyID READ storyID NOTIFY storyChanged)
    Q_PROPERTY(bool showsHoverPreview READ showsHoverPreview NOTIFY hoverChanged)
    Q_PROPERTY(QImage hoverImage READ hoverImage NOTIFY hoverChanged)
    Q_PROPERTY(QPointF hoverPointer READ hoverPointer NOTIFY hoverChanged)
    Q_PROPERTY(QString hoveredID READ hoveredID NOTIFY hoverChanged)
    Q_PROPERTY(QString title READ title NOTIFY storyChanged)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY storyChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY storyChanged)
    Q_PROPERTY(bool audioNeedsRemaking READ audioNeedsRemaking NOTIFY storyChanged)
    Q_PROPERTY(QUrl heroImage READ heroImage NOTIFY storyChanged)
    Q_PROPERTY(QString storyKey READ storyKey NOTIFY storyChanged)
    Q_PROPERTY(QString cycleKey READ cycleKey NOTIFY storyChanged)
    Q_PROPERTY(QString preferredImageId READ preferredImageId NOTIFY storyChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY storyChanged)
    Q_PROPERTY(QUrl narration READ narration NOTIFY storyChanged)
    Q_PROPERTY(QString loreFolder READ loreFolder CONSTANT)
    Q_PROPERTY(QVariantList paragraphs READ paragraphs NOTIFY storyChanged)
    Q_PROPERTY(QVariantList related READ related NOTIFY storyChanged)

public:
    // Without a catalogue every story reads as unavailable.
    explicit LoreOverlay(LoreArt &art, const CalendarLoreCatalogue *catalogue = nullptr, QObject *parent = nullptr);

    const std::optional<CalendarLoreTopic> &calendarLore() const { return m_calendarLore; }
    const std::optional<CalendarLoreTopic> &hoveredLoreTopic() const { return m_hoveredLoreTopic; }
    const std::optional<QImage> &hoverLoreImage() const { return m_hoverLoreImage; }
    std::optional<int> selectedFreyjaArtwork() const { return m_selectedFreyjaArtwork; }
    std::optional<int> previewFreyjaArtwork() const { return m_previewFreyjaArtwork; }

    bool isOpen() const { return m_calendarLore.has_value(); }
    QString storyID() const { return m_calendarLore ? m_calendarLore->id() : QString(); }
    // A hovered title with a picture while no story is open.
    bool showsHoverPreview() const { return m_hoveredLoreTopic && !m_calendarLore && m_hoverLoreImage; }
    QImage hoverImage() const { return m_hoverLoreImage.value_or(QImage()); }
    QPointF hoverPointer() const { return m_hoverPointer; }
    QString hoveredID() const { return m_hoveredLoreTopic ? m_hoveredLoreTopic->id() : QString(); }
    // Where the preview stands in an area of this size with the pointer here; the pointer is an
    // argument so that a binding follows it.
    Q_INVOKABLE QRectF hoverFrame(const QPointF &pointer, const QSizeF &area) const
    {
        return loreHoverPreviewFrame(pointer, area);
    }

    // Which topics have a story, by the same catalogue.
    const CalendarLoreLookup &lookup() const { return m_lookup; }

    // The open story's page.
    const CalendarLorePageContent &page() const { return m_page; }
    QString title() const { return m_page.title; }
    QString eyebrow() const { return m_page.eyebrow; }
    QString subtitle() const { return m_page.subtitle.value_or(QString()); }
    bool audioNeedsRemaking() const { return m_page.audioNeedsRemaking; }
    QUrl heroImage() const { return m_page.heroImage.value_or(QUrl()); }
    QString storyKey() const { return m_page.storyKey; }
    // The open story's picture rotation, the one its hover preview peeked into.
    QString cycleKey() const;
    // The Friday artwork the gallery opens on, for the stories that show one; empty otherwise.
    QString preferredImageId() const;
    // The colour under the open story's pictures.
    QColor accent() const;
    // The story's recording; empty when it has none or the file is missing.
    QUrl narration() const { return m_page.narration.value_or(QUrl()); }
    // The folder of the catalogue the page reads, for the gallery to read the same one.
    QString loreFolder() const
    {
        return m_catalogue && m_catalogue->rootURL() ? m_catalogue->rootURL()->toLocalFile() : QString();
    }
    QVariantList paragraphs() const;
    QVariantList related() const;
    // The page's size in an area, and whether it takes the compact measures.
    Q_INVOKABLE QSizeF pageSize(const QSizeF &area) const { return lorePageFrame(area).size; }
    Q_INVOKABLE bool pageCompact(const QSizeF &area) const { return lorePageFrame(area).compact; }
    // A related story's link: that story opens in place of this one.
    Q_INVOKABLE void openRelated(const QString &key);

    void openCalendarLore(const CalendarLoreTopic &topic);
    void previewCalendarLore(const CalendarLoreTopic &topic, const CalendarLoreHoverPhase &phase);
    // Closes the open story and lets go of its artwork.
    Q_INVOKABLE void dismissCalendarLore();
    // The surface changed or the window left the active phase: the preview goes.
    void clearHover();

    void openLore(const CalendarLoreTopic &topic) override { openCalendarLore(topic); }
    void hoverLore(const CalendarLoreTopic &topic, const CalendarLoreHoverPhase &phase) override
    {
        previewCalendarLore(topic, phase);
    }

Q_SIGNALS:
    void storyChanged();
    void hoverChanged();

private:
    LoreArt *m_art;
    const CalendarLoreCatalogue *m_catalogue;
    CalendarLorePageContent m_page;
    CalendarLoreCatalogueLookup m_lookup;
    std::optional<CalendarLoreTopic> m_calendarLore;
    std::optional<CalendarLoreTopic> m_hoveredLoreTopic;
    std::optional<QImage> m_hoverLoreImage;
    QPointF m_hoverPointer;
    std::optional<int> m_selectedFreyjaArtwork;
    std::optional<int> m_previewFreyjaArtwork;
};

} // namespace brisvane
