/*
 * Shows a story's pictures as model rows, one for the current picture and one for the picture it
 * replaces, and changes them by choice or on a timer. The keys, folder and preferred picture must
 * be set before componentComplete, which reads the story once and builds m_state. After that,
 * choose, adjust and the rotation timer change m_state first, then have syncLayers turn its
 * selection into row inserts and removals. Each slide is marked by a generation number, which
 * links the state to its row and tells whether a call really changed the picture.
 */
#include "LoreHeroGalleryModel.h"

#include "stories/CalendarLoreImage.h"

namespace brisvane {

LoreHeroGalleryModel::LoreHeroGalleryModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

CalendarLoreClock &LoreHeroGalleryModel::activeClock() const { return m_clock ? *m_clock : CalendarLoreClock::system(); }

int LoreHeroGalleryModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_layers.size()); }

QVariant LoreHeroGalleryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_layers.size())
        return {};
    const Layer &layer = m_layers[index.row()];
    switch (role) {
    case ImageIdRole: return layer.id;
    case SourceRole: return m_files.value(layer.id);
    case LabelRole:
        for (const auto &image : m_images)
            if (image.id == layer.id)
                return image.label;
        return QString();
    // Rows are added only by syncLayers, which runs once m_state is set, so the state needs no
    // check here.
    case CurrentRole: return layer.generation == m_state->slideGeneration();
    case GenerationRole: return layer.generation;
    default: return {};
    }
}

QHash<int, QByteArray> LoreHeroGalleryModel::roleNames() const
{
    return {{ImageIdRole, "imageId"},
            {SourceRole, "source"},
            {LabelRole, "label"},
            {CurrentRole, "current"},
            {GenerationRole, "generation"}};
}

void LoreHeroGalleryModel::setStoryKey(const QString &key)
{
    if (m_storyKey == key)
        return;
    m_storyKey = key;
    Q_EMIT settingsChanged();
}

void LoreHeroGalleryModel::setCycleKey(const QString &key)
{
    if (m_cycleKey == key)
        return;
    m_cycleKey = key;
    Q_EMIT settingsChanged();
}

void LoreHeroGalleryModel::setPreferredImageId(const QString &id)
{
    if (m_preferred == id)
        return;
    m_preferred = id;
    Q_EMIT settingsChanged();
}

void LoreHeroGalleryModel::setSceneActive(bool active)
{
    if (m_sceneActive == active)
        return;
    m_sceneActive = active;
    Q_EMIT conditionsChanged();
    // canMove also depends on this flag and notifies through selectionChanged, so both signals are
    // needed.
    Q_EMIT selectionChanged();
    restartRotation();
}

void LoreHeroGalleryModel::setReduceMotion(bool reduce)
{
    if (m_reduceMotion == reduce)
        return;
    m_reduceMotion = reduce;
    Q_EMIT conditionsChanged();
    Q_EMIT selectionChanged();
    restartRotation();
}

void LoreHeroGalleryModel::setClock(CalendarLoreClock *clock)
{
    if (m_clock == clock)
        return;
    m_clock = clock;
    Q_EMIT settingsChanged();
}

QStringList LoreHeroGalleryModel::imageIds() const { return m_state ? m_state->imageIDs() : QStringList(); }

QString LoreHeroGalleryModel::currentImageId() const
{
    return m_state ? m_state->selection().imageID.value_or(QString()) : QString();
}

void LoreHeroGalleryModel::componentComplete()
{
    // A gallery reads its story once; the page gives each story opening a new gallery.
    if (!m_loreFolder.isEmpty())
        m_ownCatalogue = CalendarLoreCatalogue::load(m_loreFolder);
    const auto &catalogue = m_loreFolder.isEmpty() ? CalendarLoreCatalogue::shared() : m_ownCatalogue;
    // With no catalogue, or a key it does not hold, story stays null and the gallery completes
    // with no pictures.
    const CalendarLoreCatalogue::Story *story = catalogue ? catalogue->story(m_storyKey) : nullptr;
    QSet<QString> loaded;
    if (story) {
        m_images = story->images;
        for (const auto &image : m_images) {
            const auto file = catalogue->resourceURL(image.path);
            // A picture that cannot be read gets no entry in m_files and so never a row, but it
            // stays in m_images and still counts in the dot labels.
            if (calendarLoreImage(file)) {
                m_files.insert(image.id, *file);
                loaded.insert(image.id);
            }
        }
    }
    m_state.emplace(m_cycleKey.isEmpty() ? m_storyKey : m_cycleKey, story ? calendarLoreImageIDs(*story) : QStringList(), loaded);
    // Opening must come before syncLayers, which builds the first row from the selection.
    m_state->open(m_preferred.isEmpty() ? std::nullopt : std::optional(m_preferred));
    syncLayers();
    Q_EMIT settingsChanged();
    Q_EMIT selectionChanged();
    restartRotation();
}

// Rows are matched by generation, not by picture id. With generations 3 and 4 shown and 4 and 5
// wanted, row 3 is removed, row 4 is left alone and 5 is appended.
void LoreHeroGalleryModel::syncLayers()
{
    // The current picture's row and the outgoing one's; a row whose generation stays keeps its
    // delegate.
    QList<Layer> wanted;
    const auto &selected = m_state->selection().imageID;
    if (m_state->outgoingImageID() && m_files.contains(*m_state->outgoingImageID()) && m_state->slideGeneration() > 0)
        wanted.append({*m_state->outgoingImageID(), m_state->outgoingGeneration()});
    if (selected && m_files.contains(*selected))
        wanted.append({*selected, m_state->slideGeneration()});
    // Walking backwards keeps the remaining row numbers valid after a removal.
    for (int row = int(m_layers.size()) - 1; row >= 0; --row) {
        const bool kept =
            std::any_of(wanted.begin(), wanted.end(), [&](const Layer &l) { return l.generation == m_layers[row].generation; });
        if (!kept) {
            beginRemoveRows({}, row, row);
            m_layers.removeAt(row);
            endRemoveRows();
        }
    }
    for (const Layer &layer : wanted) {
        const bool present =
            std::any_of(m_layers.begin(), m_layers.end(), [&](const Layer &l) { return l.generation == layer.generation; });
        if (!present) {
            beginInsertRows({}, int(m_layers.size()), int(m_layers.size()));
            m_layers.append(layer);
            endInsertRows();
        }
    }
    // CurrentRole is worked out from m_state rather than stored, so rows that were kept must be
    // told that their answer may have changed.
    if (!m_layers.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_layers.size()) - 1), {CurrentRole});
}

void LoreHeroGalleryModel::choose(const QString &id)
{
    if (!m_state)
        return;
    const int generation = m_state->slideGeneration();
    m_state->choose(id, m_reduceMotion);
    // An unchanged generation means the choice did not start a new slide, so there is nothing to
    // fade.
    if (m_state->slideGeneration() != generation)
        scheduleCrossfade();
    syncLayers();
    Q_EMIT selectionChanged();
    restartRotation();
}

void LoreHeroGalleryModel::adjust(int step)
{
    // The check that the id is in the list also rules out an empty list, and with it a division by
    // zero below.
    if (!m_state || !m_state->selection().imageID || !m_state->imageIDs().contains(*m_state->selection().imageID))
        return;
    const QStringList &ids = m_state->imageIDs();
    const qsizetype position = ids.indexOf(*m_state->selection().imageID);
    // Adding the size lets a step back wrap: with 5 pictures, position 0 and step -1 give (0 - 1 +
    // 5) % 5 = 4.
    choose(ids[(position + step + ids.size()) % ids.size()]);
}

QString LoreHeroGalleryModel::dotLabel(int index) const
{
    if (index < 0 || index >= m_images.size())
        return {};
    return calendarLoreGalleryDotLabel(index + 1, int(m_images.size()), m_images[index].label);
}

void LoreHeroGalleryModel::scheduleCrossfade()
{
    // Drops a fade still waiting from an earlier change before deciding on a new one.
    m_fadeWait.reset();
    if (m_state->incomingOpacity() != 0)
        return;
    // Callers insert the new row after this returns, so the short wait lets it exist before the
    // view is asked to fade it in.
    m_fadeWait = activeClock().after(0.02, [this] {
        m_state->finishCrossfade();
        Q_EMIT crossfade();
    });
}

void LoreHeroGalleryModel::restartRotation()
{
    const bool canRotate = m_state && m_state->canRotate(m_sceneActive, m_reduceMotion);
    // A wait that is already running under the same conditions is left to run out, so repeated
    // calls do not stretch the dwell.
    if (canRotate == m_canRotate && (m_rotationWait || !canRotate))
        return;
    m_canRotate = canRotate;
    m_rotationWait.reset();
    if (!canRotate)
        return;
    m_rotationWait = activeClock().after(dwell(), [this] {
        // The finished wait must be cleared first, or restartRotation below would take it for a
        // running one and rotation would stop.
        m_rotationWait.reset();
        if (!m_state->canRotate(m_sceneActive, m_reduceMotion))
            return;
        const int generation = m_state->slideGeneration();
        m_state->advance(m_reduceMotion);
        if (m_state->slideGeneration() != generation) {
            scheduleCrossfade();
            syncLayers();
            Q_EMIT selectionChanged();
        }
        restartRotation();
    });
}

} // namespace brisvane
