#pragma once

#include "account/CalendarIdentityStore.h"
#include "core/ViewTasks.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brisvane {

// What the Account tab draws of the account store, and its actions. The copied state is the
// settings view's; the tab binds it here and writes back what copy() and a change set.
// While the tab is on screen it synchronises the account once, and again for each new account.
class AccountTabModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brisvane::CalendarIdentityStore *store READ store WRITE setStore NOTIFY storeChanged)
    // What the settings view keeps as `copiedFeedKey`; empty while nothing is copied.
    Q_PROPERTY(QString copiedFeedKey READ copiedFeedKey WRITE setCopiedFeedKey NOTIFY copiedFeedKeyChanged)

    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString accountLabel READ accountLabel NOTIFY changed)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed)
    // Empty when there is none to show.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString lastSyncedText READ lastSyncedText NOTIFY changed)
    Q_PROPERTY(bool hasFeeds READ hasFeeds NOTIFY changed)
    // Rows of {key, title, address, copied, buttonText}.
    Q_PROPERTY(QVariantList feedRows READ feedRows NOTIFY feedRowsChanged)
    Q_PROPERTY(QUrl profilePage READ profilePage NOTIFY storeChanged)

public:
    explicit AccountTabModel(QObject *parent = nullptr);
    ~AccountTabModel() override;

    CalendarIdentityStore *store() const { return m_store; }
    void setStore(CalendarIdentityStore *store);
    QString copiedFeedKey() const { return m_copied; }
    void setCopiedFeedKey(const QString &mark);

    bool signedIn() const;
    QString accountLabel() const;
    bool showsProgress() const;
    QString errorText() const;
    QString lastSyncedText() const;
    bool hasFeeds() const;
    QVariantList feedRows() const;
    QUrl profilePage() const;

    Q_INVOKABLE void signIn();
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void cancelSignIn();
    // Puts the row's whole address on the clipboard as plain text and marks the row copied.
    Q_INVOKABLE void copy(const QString &key);

signals:
    void storeChanged();
    void copiedFeedKeyChanged();
    void changed();
    void feedRowsChanged();

private:
    void sessionChanged();
    void synchronize();
    void forgetCopy();

    QPointer<CalendarIdentityStore> m_store;
    QString m_copied;
    QString m_subject;
    ViewTasks m_tasks;
};

} // namespace brisvane
