#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>

class QLocalServer;
class QLocalSocket;

namespace brisvane {

// The running app's end of the browser's way back: a local socket, private to this user, on
// which a second brisvane process (started by the desktop for the callback scheme) writes the
// callback URL. Each connection sends one URL ended by a newline and gets "ok\n" back once
// it is taken; a longer or slower one is cut off. The URL is never logged.
class CallbackHandoff : public QObject
{
    Q_OBJECT

public:
    explicit CallbackHandoff(QString serverName, QObject *parent = nullptr);
    ~CallbackHandoff() override;

    // This user's name for the app's server: in the runtime folder, with the user id.
    static QString defaultServerName();
    // The app's one receiver, owned by the application object; listens once startCallbackHandoff() ran.
    static CallbackHandoff &forApp();

    // Serves the name, taking it over from a process that died without closing it; false when
    // another process still serves it (a second window of the app) or the socket cannot be made.
    bool listen();
    bool isListening() const;
    QString serverName() const { return m_serverName; }
    // How long a connection may take to send its URL.
    void setReadTimeout(std::chrono::milliseconds timeout) { m_readTimeout = timeout; }

signals:
    void callbackReceived(const QUrl &callback);

private:
    void accept();
    void read(QLocalSocket *socket);

    QString m_serverName;
    QLocalServer *m_server = nullptr;
    std::chrono::milliseconds m_readTimeout{2000};
};

// Called by the app at start-up: the app's receiver starts listening on this user's name.
bool startCallbackHandoff();

} // namespace brisvane
