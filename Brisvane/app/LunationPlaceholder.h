/*
 * Exposes the lunation of one day to QML as read-only properties. The lunation values are cached
 * members that refresh() rewrites together, while the date and error texts are worked out on each
 * read. All properties share one changed signal, so a single emission makes bindings read them
 * again.
 */
#pragma once

#include "core/BrisvaneProjectionModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// What the window shows until the month grid arrives: the lunation of the selected day.
class LunationPlaceholder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(bool hasLunation READ hasLunation NOTIFY changed)
    Q_PROPERTY(QString moonName READ moonName NOTIFY changed)
    Q_PROPERTY(int moonNumber READ moonNumber NOTIFY changed)
    Q_PROPERTY(int currentDay READ currentDay NOTIFY changed)
    Q_PROPERTY(int lunationLength READ lunationLength NOTIFY changed)
    Q_PROPERTY(QString phaseEmoji READ phaseEmoji NOTIFY changed)
    Q_PROPERTY(QString selectedDate READ selectedDate NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    LunationPlaceholder(brisvane::BrisvaneProjectionModel *projections, brisvane::Instant selectedDay, QObject *parent = nullptr);

    // refresh() sets the number to 0 when it finds no lunation, so 0 doubles as the "none" mark.
    bool hasLunation() const { return m_moonNumber > 0; }
    QString moonName() const { return m_moonName; }
    int moonNumber() const { return m_moonNumber; }
    int currentDay() const { return m_currentDay; }
    int lunationLength() const { return m_length; }
    QString phaseEmoji() const { return m_phaseEmoji; }
    QString selectedDate() const;
    QString error() const;

Q_SIGNALS:
    void changed();

private:
    void refresh();

    // Not owned; it becomes null when the model is destroyed, which is why refresh() and error()
    // test it first.
    QPointer<brisvane::BrisvaneProjectionModel> m_projections;
    brisvane::Instant m_selectedDay;
    QString m_moonName;
    int m_moonNumber = 0;
    int m_currentDay = 0;
    int m_length = 0;
    QString m_phaseEmoji;
};
