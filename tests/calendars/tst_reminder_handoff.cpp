// A reminder handed to the desktop, on a desktop made of the test's own folders: its calendar
// program (the default for text/calendar, and for the reminders' link scheme too) and its
// link opener (xdg-open, first on the PATH) are scripts that note each start with its
// arguments. With the desktop's calendars the reminder is a task there, so the calendar
// program opens; with Brisvane's own store, or with no such program, nothing starts and
// nothing is said. No reminder link ever reaches the desktop, as nothing here opens one (the
// offscreen platform opens no links: it warns of each instead).

#include "ModelCoreFixture.h"

#include "platform/workspace/Workspace.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

bool writeFile(const QString &path, const QByteArray &contents, bool executable = false)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return false;
    return !executable || file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

QByteArray entry(const QByteArray &name, const QString &program)
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=\"" + program.toLocal8Bit() + "\" %U\n";
}

} // namespace

class ReminderHandOffTest : public QObject
{
    Q_OBJECT

    QString m_root;
    QString m_log;

    QString at(const QString &path) const { return m_root + QLatin1Char('/') + path; }

    // A program that notes each start, "<name> <arguments>", as a line of the log.
    QByteArray noting(const QByteArray &name) const
    {
        return "#!/bin/sh\necho \"" + name + " $*\" >> '" + m_log.toLocal8Bit() + "'\n";
    }

    QStringList starts() const
    {
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // Starts the marker's entry as the workspace starts a program, so it notes itself after
    // anything the workspace started before it.
    bool startMarker() const
    {
        const QString gtkLaunch = QStandardPaths::findExecutable(QStringLiteral("gtk-launch"));
        if (!gtkLaunch.isEmpty())
            return QProcess::startDetached(gtkLaunch, {QStringLiteral("marker.desktop")});
        return QProcess::startDetached(QStandardPaths::findExecutable(QStringLiteral("gio")),
                                       {QStringLiteral("launch"), at("system-data/applications/marker.desktop")});
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gtk-launch")).isEmpty() &&
            QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
            QSKIP("this machine has no desktop launcher (gtk-launch or gio)");
        // The test's home: it stays after the run for a look at the log.
        m_root = QDir::homePath() + QStringLiteral("/desktop");
        m_log = at("starts.log");
        // The desktop's folders are the test's alone: no program of this machine stands in.
        qputenv("XDG_DATA_DIRS", at("system-data").toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", at("system-config").toLocal8Bit());
        qunsetenv("XDG_CURRENT_DESKTOP");
        QVERIFY(writeFile(at("bin/xdg-open"), noting("xdg-open"), true));
        QVERIFY(writeFile(at("bin/planner"), noting("planner"), true));
        QVERIFY(writeFile(at("bin/marker"), noting("marker"), true));
        QVERIFY(writeFile(at("system-data/applications/marker.desktop"), entry("Marker", at("bin/marker"))));
        qputenv("PATH", at("bin").toLocal8Bit() + ':' + qgetenv("PATH"));
    }

    void init()
    {
        // Whatever is logged would be something shown for a hand-off that stays quiet.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QFile::remove(m_log);
        QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mimeapps.list"));
        QFile::remove(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications/planner.desktop"));
    }

    void handOff_data()
    {
        QTest::addColumn<bool>("desktopCalendars");
        QTest::addColumn<bool>("calendarProgram");
        QTest::addColumn<QStringList>("started"); // beside the marker
        QTest::newRow("the desktop's calendars") << true << true << QStringList{"planner "};
        QTest::newRow("Brisvane's own calendars") << false << true << QStringList{};
        QTest::newRow("no calendar program") << true << false << QStringList{};
    }

    void handOff()
    {
        QFETCH(bool, desktopCalendars);
        QFETCH(bool, calendarProgram);
        QFETCH(QStringList, started);
        if (calendarProgram) {
            QVERIFY(writeFile(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications/planner.desktop"),
                              entry("Planner", at("bin/planner"))));
            QVERIFY(writeFile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mimeapps.list"),
                              "[Default Applications]\ntext/calendar=planner.desktop\n"
                              "x-scheme-handler/x-apple-reminderkit=planner.desktop\n"));
        }
        CoreHarness h;
        h.grantAll();
        h.memory.desktopCalendars = desktopCalendars;
        DesktopWorkspace desktop;
        h.modelWorkspace = &desktop;
        h.make();
        CalendarReminder reminder;
        reminder.id = QStringLiteral("5E0F1A2B-33C4-4D55-8E66-77F8091A2B3C");

        h.model().openReminder(reminder);
        QVERIFY(startMarker());
        started << QStringLiteral("marker ");
        std::sort(started.begin(), started.end());
        // A reminder link handed on would be a line of xdg-open's, or the planner's with it.
        QTRY_COMPARE(starts(), started);
    }
};

QTEST_MAIN(ReminderHandOffTest)
#include "tst_reminder_handoff.moc"
