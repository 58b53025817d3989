#pragma once

#include "app/shell/LoreArt.h"
#include "stories/CalendarLoreOpener.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <optional>

namespace brisvane {

// The story open over a main window and the preview of the story title under the pointer.
// Calendar views hand their topics up here.
class StoryOverlay : public QObject, public CalendarLoreOpener
{
    Q_OBJECT
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY storyChanged)
    Q_PROPERTY(QString storyID READ storyID NOTIFY storyChanged)
    Q_PROPERTY(bool showsHoverPreview READ showsHoverPreview NOTIFY hoverChanged)
    Q_PROPERTY(QImage hoverImage READ hoverImage NOTIFY hoverChanged)
    Q_PROPERTY(QPointF hoverPointer READ hoverPointer NOTIFY hoverChanged)
    Q_PROPERTY(QString hoveredID READ hoveredID NOTIFY hoverChanged)

public:
    explicit StoryOverlay(LoreArt &art, QObject *parent = nullptr);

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
    // Where the preview stands in an area of this size.
    Q_INVOKABLE QRectF hoverFrame(const QSizeF &area) const { return loreHoverPreviewFrame(m_hoverPointer, area); }

    void openCalendarLore(const CalendarLoreTopic &topic);
    void previewCalendarLore(const CalendarLoreTopic &topic, const CalendarLoreHoverPhase &phase);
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
    std::optional<CalendarLoreTopic> m_calendarLore;
    std::optional<CalendarLoreTopic> m_hoveredLoreTopic;
    std::optional<QImage> m_hoverLoreImage;
    QPointF m_hoverPointer;
    std::optional<int> m_selectedFreyjaArtwork;
    std::optional<int> m_previewFreyjaArtwork;
};

} // namespace brisvane
