#pragma once

#include "core/BrisvaneAppearance.h"

#include <QObject>
#include <QPointer>

namespace brisvane {

class EffectiveAppearance;
class UserDefaults;

// The user's light, dark or system choice for the whole application, kept in the shared
// application-group store under "calendarAppearance". Loading applies nothing; a different
// choice is stored and applied before the assignment returns. Main thread only.
class CalendarAppearance : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString selection READ selectionRaw WRITE setSelectionRaw NOTIFY selectionChanged)

public:
    // The process-wide holder, read from the shared store on first use.
    static CalendarAppearance &shared();
    // A holder over a store and an application appearance of the caller's (tests).
    CalendarAppearance(UserDefaults &store, EffectiveAppearance &appearance, QObject *parent = nullptr);

    BrisvaneCalendarAppearance selection() const { return m_selection; }
    QString selectionRaw() const { return calendarAppearance::toString(m_selection); }
    // Observers hear of every assignment; only a different choice is stored and applied.
    void setSelection(BrisvaneCalendarAppearance selection);
    // A raw value that names no choice changes nothing.
    void setSelectionRaw(const QString &raw);

    // Applies a stored text (anything else counts as "system") to the application, then
    // refreshes the application icon.
    static void apply(const QString &text);
    static void apply(const QString &text, EffectiveAppearance &appearance);

Q_SIGNALS:
    void selectionChanged();

private:
    QPointer<UserDefaults> m_store;
    EffectiveAppearance *m_appearance;
    BrisvaneCalendarAppearance m_selection = BrisvaneCalendarAppearance::system;
};

} // namespace brisvane
