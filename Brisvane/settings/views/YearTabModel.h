#pragma once

#include "preferences/YearCountModel.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brisvane {

// What the Year tab shows of a window's year-count model, reckoned on the calendar's
// selected day. Holds nothing of its own: every value is read from the model when asked.
class YearTabModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brisvane::YearCountModel *yearCountModel READ yearCountModel WRITE setYearCountModel NOTIFY changed)
    Q_PROPERTY(QString selectedDayKey READ selectedDayKey WRITE setSelectedDayKey NOTIFY changed)
    Q_PROPERTY(QString selectedID READ selectedID WRITE setSelectedID NOTIFY changed)
    // Picker rows: {id, label}, presets first.
    Q_PROPERTY(QVariantList eras READ eras NOTIFY changed)
    // -1 when the selection names no era.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    Q_PROPERTY(QString selectedYearLabel READ selectedYearLabel NOTIFY changed)
    Q_PROPERTY(QString selectedExplanation READ selectedExplanation NOTIFY changed)
    // The user's rows: {id, label, yearLabel}, in the order they were added.
    Q_PROPERTY(QVariantList customEras READ customEras NOTIFY changed)

public:
    explicit YearTabModel(QObject *parent = nullptr);

    YearCountModel *yearCountModel() const { return m_model; }
    void setYearCountModel(YearCountModel *model);
    const QString &selectedDayKey() const { return m_selectedDayKey; }
    void setSelectedDayKey(const QString &key);
    QString selectedID() const;
    void setSelectedID(const QString &id);

    QVariantList eras() const;
    int selectedIndex() const;
    QString selectedYearLabel() const;
    QString selectedExplanation() const;
    QVariantList customEras() const;

    Q_INVOKABLE void deleteCustomEra(const QString &id);

signals:
    void changed();

private:
    QPointer<YearCountModel> m_model;
    QString m_selectedDayKey;
};

} // namespace brisvane
