#pragma once

#include "settings/CalendarStoreRules.h"

#include <QObject>
#include <QVariantList>

namespace brisvane {

class UserDefaults;

// Which calendar store the application uses, as the start-up question and the Calendar tab
// show it: the store decided, whether the user is being asked, and the answer, which is
// remembered. A change asks the application to switch stores. Main thread only.
class CalendarStoreChoice : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)
    Q_PROPERTY(bool rowShown READ rowShown NOTIFY storeChanged)
    Q_PROPERTY(bool forced READ forced CONSTANT)
    // {title, value} for each store, in the Calendar tab's order.
    Q_PROPERTY(QVariantList choices READ choices CONSTANT)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY storeChanged)

public:
    CalendarStoreChoice(UserDefaults &defaults, const calendarStoreRules::Decision &decision, bool desktopOffered,
                        QObject *parent = nullptr);

    CalendarStoreKind store() const { return m_store; }
    bool asking() const { return m_asking; }
    bool rowShown() const;
    bool forced() const { return m_forced; }
    QVariantList choices() const;
    int selectedIndex() const;

    // The user's answer, "local" or "desktop": remembered, and the store switched when it
    // differs. Nothing while the variable forces the store.
    Q_INVOKABLE void choose(const QString &raw);
    // The question closed unanswered: it comes again at the next start.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void askingChanged();
    void storeChanged();
    void switchRequested(brisvane::CalendarStoreKind store);

private:
    UserDefaults *m_defaults;
    CalendarStoreKind m_store;
    bool m_asking;
    bool m_forced;
    bool m_offered;
};

} // namespace brisvane
