#pragma once

#include "core/BrisvaneAppearance.h"

#include <QObject>
#include <QPointer>

namespace brisvane {

class MacEffectiveAppearance;
class UserDefaults;

// The user's light, dark or system choice for the whole application, kept in the shared
// application-group store under "calendarAppearance". Loading applies nothing; a different
// choice is stored and applied before the assignment returns. Main thread only.
class MacCalendarAppearance : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString selection READ selectionRaw NOTIFY selectionChanged)

public:
    // The process-wide holder, read from the shared store on first use.
    static MacCalendarAppearance &shared();
    // A holder over a store and an application appearance of the caller's (tests).
    MacCalendarAppearance(UserDefaults &store, MacEffectiveAppearance &appearance, QObject *parent = nullptr);

    BrisvaneCalendarAppearance selection() const { return m_selection; }
    QString selectionRaw() const { return calendarAppearance::rawValue(m_selection); }
    // Observers hear of every assignment; only a different choice is stored and applied.
    void setSelection(BrisvaneCalendarAppearance selection);

    // Applies a stored text (anything else counts as "system") to the application, then
    // refreshes the application icon.
    static void apply(const QString &rawValue);
    static void apply(const QString &rawValue, MacEffectiveAppearance &appearance);

Q_SIGNALS:
    void selectionChanged();

private:
    QPointer<UserDefaults> m_store;
    MacEffectiveAppearance *m_appearance;
    BrisvaneCalendarAppearance m_selection = BrisvaneCalendarAppearance::system;
};

} // namespace brisvane
