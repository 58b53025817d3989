#pragma once

#include "platform/defaults/UserDefaults.h"
#include "preferences/CalendarYearPreferences.h"
#include "preferences/YearCountEra.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace brisvane {

// The year-count settings of one main window: the selected era and the user's own eras,
// read from the defaults once and written back on every change.
class YearCountModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString selectedID READ selectedID WRITE setSelectedID NOTIFY selectedIDChanged)
    Q_PROPERTY(QList<brisvane::YearCountEra> customEras READ customEras WRITE setCustomEras NOTIFY customErasChanged)

public:
    static constexpr QLatin1StringView selectedKey{"brisvane.selectedYearCountEra"};
    static constexpr QLatin1StringView customKey{"brisvane.customYearCountEras"};

    explicit YearCountModel(UserDefaults &defaults = UserDefaults::standard(), QObject *parent = nullptr);

    static const QList<YearCountEra> &presets() { return yearCountPresets(); }

    const QString &selectedID() const { return m_selectedID; }
    // Every assignment is stored, equal or not; only a different id is announced.
    void setSelectedID(const QString &id);
    const QList<YearCountEra> &customEras() const { return m_customEras; }
    // Not stored by itself: the operations below store the list.
    void setCustomEras(const QList<YearCountEra> &eras);

    QList<YearCountEra> allEras() const;
    // Presets come first, so a user era carrying a preset's id is never found.
    std::optional<YearCountEra> era(const QString &id) const;
    // The selected era, or Althing when the selection names none.
    YearCountEra selectedEra() const;
    CalendarYearPreferences accountPreferences() const;

    // Adds and selects a user era. The label and explanation are trimmed and the month and
    // day held within 1...12 and 1...31. Refused (false, nothing changed) for a blank
    // label or an era the account's validation would refuse.
    bool addCustom(const QString &label, qint64 startYear, qint64 startMonth, qint64 startDay, const QString &explanation,
                   YearCountRollover rollover, bool startsAtOne);
    void deleteCustomEra(const YearCountEra &era);
    // Validates first; a refused value changes nothing.
    CalendarSettingsValidation applyAccountPreferences(const CalendarYearPreferences &preferences);

    // The eras stored under customKey that the account would accept, in stored order.
    static QList<YearCountEra> loadCustomEras(const UserDefaults &defaults);

signals:
    void selectedIDChanged();
    void customErasChanged();

private:
    void saveCustomEras();

    UserDefaults *m_defaults;
    QList<YearCountEra> m_customEras;
    QString m_selectedID;
};

} // namespace brisvane
