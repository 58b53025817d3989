#pragma once

#include "platform/webauth/RuntimeFolder.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <sys/types.h>

class QLocalSocket;
class QSocketNotifier;

namespace brisvane {

// The running app's end of the browser's way back: a local socket in this user's private
// runtime folder, on which a second brisvane process (started by the desktop for the callback
// scheme) writes the callback URL. Each connection sends one URL ended by a newline and gets
// "ok\n" back once it is taken; a longer or slower one is cut off, and one from another user
// is closed unread. The URL is never logged.
class CallbackHandoff : public QObject
{
    Q_OBJECT

public:
    // Connections that may wait for their URL at once; a newer one pushes the oldest out.
    static constexpr qsizetype maxWaitingConnections = 8;

    explicit CallbackHandoff(QString serverName, QObject *parent = nullptr);
    ~CallbackHandoff() override;

    // This user's socket path in the runtime folder, with the user id; empty without a folder.
    static QString defaultServerName();
    // The app's one receiver, owned by the application object; listens once startCallbackHandoff() ran.
    static CallbackHandoff &forApp();

    // Serves the name, taking it over from a process that died without closing it; false when
    // the name's folder is not private to this user (logged), when another process still
    // serves it (a second window of the app) or when the socket cannot be made.
    bool listen();
    bool isListening() const { return m_listener >= 0; }
    QString serverName() const { return m_serverName; }
    // What keeps the name's folder from holding the socket; none when it may.
    RuntimeFolderFault folderFault() const;
    // How long a connection may take to send its URL.
    void setReadTimeout(std::chrono::milliseconds timeout) { m_readTimeout = timeout; }
    // The user whose connections are taken: this process's own unless a test says otherwise.
    void setPeerUid(uid_t uid) { m_peerUid = uid; }

signals:
    void callbackReceived(const QUrl &callback);

private:
    bool servedElsewhere() const;
    bool bind();
    void close();
    void acceptPending();
    void take(int descriptor);
    bool dropOldest();
    void read(QLocalSocket *socket);
    void resume();

    QString m_serverName;
    int m_listener = -1;
    // The socket file this receiver made, so that closing removes no newer receiver's file.
    dev_t m_device = 0;
    ino_t m_inode = 0;
    QSocketNotifier *m_notifier = nullptr;
    // Waits out a shortage of descriptors, or makes the socket again after it broke.
    QTimer m_pause;
    QList<QLocalSocket *> m_waiting;
    uid_t m_peerUid;
    std::chrono::milliseconds m_readTimeout{2000};
};

// Called by the app at start-up: the app's receiver starts listening on this user's name.
bool startCallbackHandoff();

} // namespace brisvane
