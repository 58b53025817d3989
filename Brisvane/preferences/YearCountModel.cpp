/*
 * Keeps the selected era id and the user's own eras in memory and mirrors them to the defaults
 * under two keys. Construction loads both and replaces a selection that names no era. Adding,
 * deleting and applying account settings then change the list, announce it, set the selection
 * where needed and store the list last, while the selection is stored by its own setter. Lookups
 * go through era(), which the constructor and selectedEra() share.
 */
#include "preferences/YearCountModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QUuid>
#include <algorithm>

namespace brisvane {

namespace {
// Must be the id of a preset, because it gets selected without being looked up.
const QString kFallbackEraID = QStringLiteral("covid");
}

YearCountModel::YearCountModel(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(&defaults)
{
    m_selectedID = defaults.string(selectedKey).value_or(kFallbackEraID);
    m_customEras = loadCustomEras(defaults);
    // The user's eras have to be loaded by now, or a selected one would seem unknown and be
    // replaced for good.
    if (!era(m_selectedID))
        setSelectedID(kFallbackEraID);
}

void YearCountModel::setSelectedID(const QString &id)
{
    // Compared before the assignment overwrites the old id. The signal comes last, so listeners
    // find the new id already in place.
    const bool changed = id != m_selectedID;
    m_selectedID = id;
    m_defaults->setString(selectedKey, id);
    if (changed)
        emit selectedIDChanged();
}

void YearCountModel::setCustomEras(const QList<YearCountEra> &eras)
{
    // Equality covers order and every field, so a reordered list counts as a change.
    if (eras == m_customEras)
        return;
    m_customEras = eras;
    emit customErasChanged();
}

QList<YearCountEra> YearCountModel::allEras() const { return presets() + m_customEras; }

std::optional<YearCountEra> YearCountModel::era(const QString &id) const
{
    for (const YearCountEra &candidate : presets())
        if (candidate.id == id)
            return candidate;
    for (const YearCountEra &candidate : m_customEras)
        if (candidate.id == id)
            return candidate;
    return std::nullopt;
}

YearCountEra YearCountModel::selectedEra() const { return era(m_selectedID).value_or(presets().first()); }

CalendarYearPreferences YearCountModel::accountPreferences() const { return CalendarYearPreferences{m_selectedID, m_customEras}; }

bool YearCountModel::addCustom(const QString &label, qint64 startYear, qint64 startMonth, qint64 startDay,
                               const QString &explanation, YearCountRollover rollover, bool startsAtOne)
{
    const QString trimmedLabel = label.trimmed();
    if (trimmedLabel.isEmpty())
        return false;
    // The clamps alone do not make a real date: day 31 in month 2 passes them and is left to
    // isValidCustomEra. The id prefix keeps user eras apart from the presets' ids.
    const YearCountEra added{
        QStringLiteral("custom-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
        trimmedLabel,
        startYear,
        std::clamp<qint64>(startMonth, 1, 12),
        std::clamp<qint64>(startDay, 1, 31),
        rollover,
        startsAtOne,
        explanation.trimmed(),
        false,
    };
    // One era the account would refuse would make every later synchronisation fail.
    if (m_customEras.size() >= kMaximumCustomEras || !isValidCustomEra(added))
        return false;
    // The era joins the list before it is selected, so a listener to the selection change can
    // already find it.
    m_customEras.append(added);
    emit customErasChanged();
    setSelectedID(added.id);
    saveCustomEras();
    return true;
}

void YearCountModel::deleteCustomEra(const YearCountEra &deleted)
{
    if (deleted.isPreset)
        return;
    // Removes every era with this id. The signal follows even when none matched.
    m_customEras.removeIf([&](const YearCountEra &candidate) { return candidate.id == deleted.id; });
    emit customErasChanged();
    if (m_selectedID == deleted.id)
        setSelectedID(kFallbackEraID);
    saveCustomEras();
}

CalendarSettingsValidation YearCountModel::applyAccountPreferences(const CalendarYearPreferences &preferences)
{
    if (auto error = preferences.validate())
        return error;
    // The list goes in before the selection, which may name one of the new eras.
    setCustomEras(preferences.customEras);
    setSelectedID(preferences.selectedID);
    saveCustomEras();
    return std::nullopt;
}

QList<YearCountEra> YearCountModel::loadCustomEras(const UserDefaults &defaults)
{
    const auto bytes = defaults.data(customKey);
    if (!bytes)
        return {};
    const auto parsed = json::parse(*bytes);
    if (!parsed.ok() || !parsed.value().isArray())
        return {};
    const QJsonArray stored = parsed.value().toArray();
    QList<YearCountEra> eras;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        auto era = readYearCountEra(stored.at(i));
        // A single unreadable era drops the whole list, whereas one that reads but breaks a rule
        // is dropped alone below.
        if (!era.ok())
            return {};
        eras.append(std::move(era).value());
    }
    // Keep only what the account would accept, so one bad stored era cannot block every
    // later synchronisation: the first of each id, at most the allowed number.
    QList<YearCountEra> kept;
    QSet<QString> ids;
    for (const YearCountEra &era : eras) {
        // The limit counts eras kept, so refused ones and duplicates use up no places.
        if (kept.size() == kMaximumCustomEras)
            break;
        if (!isValidCustomEra(era) || ids.contains(era.id))
            continue;
        ids.insert(era.id);
        kept.append(era);
    }
    return kept;
}

void YearCountModel::saveCustomEras()
{
    // An empty list is stored too, as an empty array, so a deleted last era does not return.
    QJsonArray eras;
    for (const YearCountEra &era : m_customEras)
        eras.append(writeYearCountEra(era));
    m_defaults->setData(customKey, QJsonDocument(eras).toJson(QJsonDocument::Compact));
}

} // namespace brisvane
