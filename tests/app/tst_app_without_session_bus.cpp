// The application started on a bare X display with no session bus: it draws its window and
// leaves no D-Bus daemon behind (libdbus would otherwise autolaunch one per run).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <csignal>

namespace {

// dbus-daemon processes whose environment carries `mark`: started on behalf of one run.
QList<int> daemonsMarked(const QByteArray &mark)
{
    QList<int> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        // Besides processes, /proc holds names such as "self" and "sys"; only numeric entries are
        // process ids.
        if (!isPid)
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        // A process may end between the listing and this open, which then fails and skips it. The
        // kernel ends the name with a newline, hence the trim before comparing.
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "dbus-daemon")
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        // Entries are separated by NUL bytes, so the mark has to equal one whole NAME=value entry,
        // not a part of one. A daemon has the entry by inheriting the application's environment.
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(mark))
            found.append(pid);
    }
    return found;
}

} // namespace

class AppWithoutSessionBusTest : public QObject
{
    Q_OBJECT

private:
    // A member, so that cleanup() can still stop the server when a failed check returns early from
    // the test.
    QProcess m_display;

private Q_SLOTS:
    void cleanup()
    {
        // QtTest calls this after a skipped test too, where the server was never started.
        if (m_display.state() != QProcess::NotRunning) {
            m_display.terminate();
            m_display.waitForFinished(10000);
        }
    }

    void screenshotWithoutSessionBusLeavesNoDaemon()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            QSKIP("Xvfb is not installed");
        // Autolaunch needs an X display: a private one, which reports its number on stdout.
        m_display.start(xvfb,
                        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                         QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1600x1200x24")});
        QVERIFY(m_display.waitForStarted());
        // The number may arrive in pieces, so this waits for a whole line, up to 30 seconds for
        // each piece. Output of "5\n" becomes the display name ":5".
        while (!m_display.canReadLine())
            QVERIFY2(m_display.waitForReadyRead(30000), "Xvfb gave no display number");
        const QString display = QLatin1Char(':') + QString::fromLatin1(m_display.readLine().trimmed());

        QTemporaryDir folder;
        const QByteArray mark = "BRISVANE_TEST_RUN=" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        // A fresh environment, as a bare X session gives it: no bus address at all.
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("HOME"), folder.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("BRISVANE_CALENDAR_SERVICE_URL"), QStringLiteral("http://127.0.0.1:9"));
        // Name and value have to join up again to exactly the bytes of `mark`, which
        // daemonsMarked() looks for. The UUID holds no '=', so the first one is the separator.
        const qsizetype split = mark.indexOf('=');
        env.insert(QString::fromLatin1(mark.left(split)), QString::fromLatin1(mark.mid(split + 1)));

        const QString shotPath = folder.filePath(QStringLiteral("window.png"));
        QProcess app;
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(BRISVANE_BUILD_DIR "/bin/brisvane"), {QStringLiteral("--screenshot"), shotPath});
        QVERIFY(app.waitForFinished(60000));
        const QList<int> left = daemonsMarked(mark);
        // Stopped before the comparison, since a failed QCOMPARE returns at once and would leave
        // the daemons running.
        for (const int pid : left)
            ::kill(pid, SIGTERM);
        QCOMPARE(left.size(), 0);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY(QFile::exists(shotPath));
        QVERIFY2(app.readAllStandardError().contains("No session bus"), "the missing bus goes unmentioned");
    }
};

// The test process itself needs no display; only the application it starts does.
QTEST_GUILESS_MAIN(AppWithoutSessionBusTest)
#include "tst_app_without_session_bus.moc"
