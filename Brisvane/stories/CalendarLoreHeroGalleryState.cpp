/*
 * Tracks the picture a hero gallery shows and the one it fades from. Picks by hand and automatic
 * steps both draw from the cycle stored under the story's key, then go through changeImage, which
 * turns away pictures that did not load. A gallery has to be opened first, since stepping needs a
 * current picture.
 */
#include "stories/CalendarLoreHeroGalleryState.h"

#include <QCoreApplication>

namespace brisvane {

CalendarLoreHeroGalleryState::CalendarLoreHeroGalleryState(QString key, QStringList imageIDs, QSet<QString> loaded)
    : m_key(std::move(key))
    , m_imageIDs(std::move(imageIDs))
    , m_loaded(std::move(loaded))
{
}

void CalendarLoreHeroGalleryState::open(const std::optional<QString> &preferred)
{
    if (m_selection.imageID)
        return;
    m_selection.imageID = CalendarLoreGalleryCycles::next(m_key, m_imageIDs, preferred);
    if (m_loaded.isEmpty())
        return;
    // A picture that could not be read is passed over, counted as shown, so the band never opens
    // empty while another picture loaded. Two passes of the cycle reach every picture.
    for (qsizetype draw = 0; m_selection.imageID && !m_loaded.contains(*m_selection.imageID) && draw < 2 * m_imageIDs.size();
         ++draw)
        m_selection.imageID = CalendarLoreGalleryCycles::next(m_key, m_imageIDs);
}

bool CalendarLoreHeroGalleryState::changeImage(const QString &id, bool manual, bool reduceMotion)
{
    if (!m_loaded.contains(id))
        return false;
    // Picking the picture already shown leaves its layer alone, so its motion does not start over.
    // Otherwise the old layer keeps its number: at generation 4 the outgoing layer stays 4 and the
    // new one becomes 5.
    if (m_selection.imageID != id) {
        m_outgoingImageID = m_selection.imageID;
        m_outgoingGeneration = m_slideGeneration;
        ++m_slideGeneration;
        m_incomingOpacity = reduceMotion ? 1 : 0;
    }
    if (manual)
        m_selection.select(id);
    else
        m_selection.imageID = id;
    return true;
}

bool CalendarLoreHeroGalleryState::choose(const QString &id, bool reduceMotion)
{
    CalendarLoreGalleryCycles::next(m_key, m_imageIDs, id);
    return changeImage(id, true, reduceMotion);
}

bool CalendarLoreHeroGalleryState::adjust(int step, bool reduceMotion)
{
    const qsizetype count = m_imageIDs.size();
    const qsizetype position = m_selection.imageID ? m_imageIDs.indexOf(*m_selection.imageID) : -1;
    if (position < 0)
        return false;
    // The count is added because % keeps the sign of a negative number: with 3 pictures, stepping
    // back from position 0 gives (0 - 1 + 3) % 3 = 2.
    return choose(m_imageIDs[(position + step + count) % count], reduceMotion);
}

bool CalendarLoreHeroGalleryState::advance(bool reduceMotion)
{
    const std::optional<QString> id = CalendarLoreGalleryCycles::next(m_key, m_imageIDs);
    return id && changeImage(*id, false, reduceMotion);
}

QString calendarLoreGalleryDotLabel(int position, int count, const QString &label)
{
    // The label goes in last, so a percent sign and digit inside it are not taken for a
    // placeholder.
    return QCoreApplication::translate("CalendarLoreHeroGallery", "Image %1 of %2: %3").arg(position).arg(count).arg(label);
}

} // namespace brisvane
