/*
 * Forks an Xvfb process, reads the display number it picks from a pipe, and can point this
 * process's environment at it. The destructor ends the server, so the object must outlive the
 * application that draws on it.
 */
#include "support/OwnXServer.h"

#include <QFile>
#include <QStandardPaths>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brisvane::testing {

bool OwnXServer::start()
{
    const QByteArray program = QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("Xvfb")));
    int ends[2];
    if (program.isEmpty() || ::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    // Prepared before the fork, so the child has little to do but exec.
    const QByteArray fd = QByteArray::number(ends[1]);
    m_pid = ::fork();
    if (m_pid == 0) {
        // The write end stays open across exec; the server writes its number there.
        ::fcntl(ends[1], F_SETFD, 0);
        const char *args[] = {program.constData(), "-displayfd", fd.constData(), "-nolisten", "tcp",
                              "-screen",           "0",          "1600x1200x24", nullptr};
        ::execv(program.constData(), const_cast<char *const *>(args));
        ::_exit(127);
    }
    ::close(ends[1]);
    // Reads up to the newline, "99" for instance, which becomes ":99". If the child exits early,
    // the pipe ends and the number stays empty.
    QByteArray number;
    char c = 0;
    while (m_pid > 0 && ::read(ends[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(ends[0]);
    if (number.isEmpty())
        return false;
    m_display = ":" + number;
    return true;
}

bool OwnXServer::useForApplication()
{
    if (!start())
        return false;
    qputenv("DISPLAY", m_display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
    return true;
}

OwnXServer::~OwnXServer()
{
    // With -1 as the pid, kill() would signal every process it may reach.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

} // namespace brisvane::testing
