#pragma once

#include "stories/CalendarLoreImageCycle.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace brisvane {

// The state of one hero gallery: which picture shows, which lies beneath it from the change
// before, and the identities of their two layers (a new identity starts a fresh motion).
class CalendarLoreHeroGalleryState
{
public:
    static constexpr double dwell = 30;
    static constexpr double crossfadeDuration = 2;

    // `imageIDs` in catalogue order, `loaded` those whose picture could be read; `key` is the
    // story's cycle key.
    CalendarLoreHeroGalleryState(QString key, QStringList imageIDs, QSet<QString> loaded);

    // The first picture, from the story's cycle, the first drawn that loaded; shows at once
    // without a fade. Only while nothing is selected.
    void open(const std::optional<QString> &preferred);
    // Shows a picture that loaded; a pick by hand stops the automatic changes.
    bool changeImage(const QString &id, bool manual, bool reduceMotion);
    // A pick by hand: the cycle counts the picture as shown.
    bool choose(const QString &id, bool reduceMotion);
    // The adjustable action: the next (+1) or previous (-1) picture, wrapping around.
    bool adjust(int step, bool reduceMotion);
    // After a dwell: the cycle's next picture, skipped when it did not load.
    bool advance(bool reduceMotion);

    bool canRotate(bool sceneActive, bool reduceMotion) const
    {
        return m_selection.canRotate(int(m_imageIDs.size()), sceneActive, reduceMotion);
    }
    bool canMove(bool sceneActive, bool reduceMotion) const { return m_selection.imageID && sceneActive && !reduceMotion; }

    const CalendarLoreGallerySelection &selection() const { return m_selection; }
    const std::optional<QString> &outgoingImageID() const { return m_outgoingImageID; }
    int slideGeneration() const { return m_slideGeneration; }
    int outgoingGeneration() const { return m_outgoingGeneration; }
    // Where the current layer's fade-in starts: 0 after a change, 1 otherwise.
    double incomingOpacity() const { return m_incomingOpacity; }
    void finishCrossfade() { m_incomingOpacity = 1; }
    const QStringList &imageIDs() const { return m_imageIDs; }

private:
    QString m_key;
    QStringList m_imageIDs;
    QSet<QString> m_loaded;
    CalendarLoreGallerySelection m_selection;
    std::optional<QString> m_outgoingImageID;
    double m_incomingOpacity = 1;
    int m_slideGeneration = 0;
    int m_outgoingGeneration = 0;
};

// "Image 2 of 3: Wolf moon", the spoken name of a gallery dot.
QString calendarLoreGalleryDotLabel(int position, int count, const QString &label);

} // namespace brisvane
