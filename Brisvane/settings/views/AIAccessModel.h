#pragma once

#include "account/CalendarIdentityStore.h"
#include "core/ViewTasks.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace brisvane {

// What the AI access section draws of the account store, and its two requests.
class AIAccessModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brisvane::CalendarIdentityStore *store READ store WRITE setStore NOTIFY storeChanged)
    // "signIn", "load" or "controls".
    Q_PROPERTY(QString shown READ shown NOTIFY changed)
    Q_PROPERTY(QString keyStatus READ keyStatus NOTIFY changed)
    Q_PROPERTY(bool aiEnabled READ aiEnabled NOTIFY changed)
    Q_PROPERTY(bool aiBusy READ aiBusy NOTIFY changed)
    // The switch is held while an AI request or a sign-in or sign-out runs.
    Q_PROPERTY(bool switchEnabled READ switchEnabled NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    explicit AIAccessModel(QObject *parent = nullptr);
    ~AIAccessModel() override;

    CalendarIdentityStore *store() const { return m_store; }
    void setStore(CalendarIdentityStore *store);

    QString shown() const;
    QString keyStatus() const;
    bool aiEnabled() const;
    bool aiBusy() const;
    bool switchEnabled() const;
    QString errorText() const;

    Q_INVOKABLE void load();
    Q_INVOKABLE void setAIEnabled(bool enabled);

signals:
    void storeChanged();
    void changed();

private:
    QPointer<CalendarIdentityStore> m_store;
    ViewTasks m_tasks;
};

} // namespace brisvane
