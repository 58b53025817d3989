#pragma once

// An X server (Xvfb) for one test program alone, for what only a real window system shows: a
// window manager's title, a window drawn by the scene graph's hardware path rather than the
// offscreen platform's. It tells its display number through a pipe once it takes
// connections, so nothing waits on time.

#include <QByteArray>
#include <QGuiApplication>
#include <QTest>
#include <sys/types.h>

namespace brisvane::testing {

class OwnXServer
{
public:
    OwnXServer() = default;
    OwnXServer(const OwnXServer &) = delete;
    OwnXServer &operator=(const OwnXServer &) = delete;
    ~OwnXServer();

    // False where no Xvfb is installed or it did not start.
    bool start();
    // ":N", once started.
    QByteArray display() const { return m_display; }
    // Starts one and points the application about to be made at it, before it picks its window
    // system; false, leaving the environment as it was, where none starts.
    bool useForApplication();

private:
    pid_t m_pid = -1;
    QByteArray m_display;
};

// The main of a test class drawn as a desktop draws, by the scene graph's own renderer: its X
// server is started before the application picks its window system.
template <typename Test>
int runOnOwnXServer(int argc, char *argv[])
{
    OwnXServer server;
    if (server.useForApplication())
        qunsetenv("QT_QUICK_BACKEND");
    QGuiApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace brisvane::testing
