// The desktop's default application for a MIME type, found in a desktop made of the test's
// own folders: the user's and the system's mimeapps.list files, in the order the XDG
// rules give them, the installed desktop entries and the associations.

#include "platform/workspace/DefaultApplications.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace brisvane;

namespace {

using Files = QList<std::pair<QString, QByteArray>>;

// The text in more lands in the same [Desktop Entry] group, so "Hidden=true\n" marks the entry
// itself as hidden.
QByteArray entry(const QByteArray &name, const QByteArray &more = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=true\n" + more;
}

} // namespace

class TstDefaultApplications : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The lookup is for text/calendar in each row. The folders config and data stand for the
    // user's, system-config and system-data for the system's; a row sets up only the files that
    // matter to it.
    void defaultApplication_data()
    {
        QTest::addColumn<Files>("files"); // paths under the desktop's root
        QTest::addColumn<QStringList>("desktops");
        QTest::addColumn<QString>("found"); // "<id> <name>", or empty

        // Planner is installed for the user and Almanac for the system. The path check in
        // defaultApplication() relies on that split.
        const Files planner{{"data/applications/planner.desktop", entry("Planner")}};
        const Files both = planner + Files{{"system-data/applications/almanac.desktop", entry("Almanac")}};
        // clang-format off
        QTest::newRow("nothing set up") << Files{} << QStringList{} << "";
        // The entry declares no MIME types and no list names it, so being installed is not enough.
        QTest::newRow("installed but not chosen or associated") << planner << QStringList{} << "";
        QTest::newRow("the user's default")
            << planner + Files{{"config/mimeapps.list", "[Default Applications]\ntext/calendar=planner.desktop\n"}}
            << QStringList{} << "planner.desktop Planner";
        QTest::newRow("a default for another type only")
            << planner + Files{{"config/mimeapps.list", "[Default Applications]\ntext/plain=planner.desktop\n"}}
            << QStringList{} << "";
        // gone.desktop has no entry file, so the search moves on to the next id in the same list.
        QTest::newRow("the first installed of the list")
            << planner + Files{{"config/mimeapps.list", "[Default Applications]\ntext/calendar=gone.desktop;planner.desktop;\n"}}
            << QStringList{} << "planner.desktop Planner";
        QTest::newRow("the user's choice before the system's")
            << both + Files{{"config/mimeapps.list", "[Default Applications]\ntext/calendar=planner.desktop\n"},
                            {"system-config/mimeapps.list", "[Default Applications]\ntext/calendar=almanac.desktop\n"}}
            << QStringList{} << "planner.desktop Planner";
        // Both lists lie in the same folder; gnome-mimeapps.list is read before the plain
        // mimeapps.list because the session's desktop is gnome.
        QTest::newRow("the desktop's own list first")
            << both + Files{{"config/mimeapps.list", "[Default Applications]\ntext/calendar=planner.desktop\n"},
                            {"config/gnome-mimeapps.list", "[Default Applications]\ntext/calendar=almanac.desktop\n"}}
            << QStringList{"gnome"} << "almanac.desktop Almanac";
        QTest::newRow("another desktop's list is not read")
            << both + Files{{"config/mimeapps.list", "[Default Applications]\ntext/calendar=planner.desktop\n"},
                            {"config/kde-mimeapps.list", "[Default Applications]\ntext/calendar=almanac.desktop\n"}}
            << QStringList{"gnome"} << "planner.desktop Planner";
        QTest::newRow("a list among the applications")
            << both + Files{{"system-data/applications/mimeapps.list", "[Default Applications]\ntext/calendar=almanac.desktop\n"}}
            << QStringList{} << "almanac.desktop Almanac";
        // A list whose ids all fail does not end the search: the user's names only gone.desktop,
        // so the system's list decides.
        QTest::newRow("a default that is not installed: the next list's")
            << both + Files{{"config/mimeapps.list", "[Default Applications]\ntext/calendar=gone.desktop\n"},
                            {"system-config/mimeapps.list", "[Default Applications]\ntext/calendar=almanac.desktop\n"}}
            << QStringList{} << "almanac.desktop Almanac";
        // A hidden entry counts as not installed, and the rest of the list is still tried.
        QTest::newRow("a hidden entry is passed over")
            << Files{{"data/applications/planner.desktop", entry("Planner", "Hidden=true\n")},
                     {"system-data/applications/almanac.desktop", entry("Almanac")},
                     {"config/mimeapps.list", "[Default Applications]\ntext/calendar=planner.desktop;almanac.desktop\n"}}
            << QStringList{} << "almanac.desktop Almanac";
        // The first file found for an id settles it. The user's planner.desktop is hidden, and the
        // visible one in system-data must not be used in its place, which is how a user removes a
        // system application.
        QTest::newRow("the user's hidden entry hides the system's of that id")
            << Files{{"data/applications/planner.desktop", entry("Planner", "Hidden=true\n")},
                     {"system-data/applications/planner.desktop", entry("Planner")},
                     {"config/mimeapps.list", "[Default Applications]\ntext/calendar=planner.desktop\n"}}
            << QStringList{} << "";
        QTest::newRow("an entry that is no application")
            << Files{{"data/applications/planner.desktop", "[Desktop Entry]\nType=Link\nName=Planner\nURL=https://x.example/\n"},
                     {"config/mimeapps.list", "[Default Applications]\ntext/calendar=planner.desktop\n"}}
            << QStringList{} << "";
        // Seen from data/applications, ../planner.desktop is a real and valid entry in data. Only
        // a check of the id itself can refuse it, not a missing file.
        QTest::newRow("a name that leads out of the folder")
            << Files{{"data/planner.desktop", entry("Planner")},
                     {"config/mimeapps.list", "[Default Applications]\ntext/calendar=../planner.desktop\n"}}
            << QStringList{} << "";
        // With no default in any list, an added association is enough to choose the application.
        QTest::newRow("an added association")
            << planner + Files{{"config/mimeapps.list", "[Added Associations]\ntext/calendar=planner.desktop\n"}}
            << QStringList{} << "planner.desktop Planner";
        QTest::newRow("the desktop's association cache")
            << both + Files{{"system-data/applications/mimeinfo.cache", "[MIME Cache]\ntext/calendar=almanac.desktop;\n"}}
            << QStringList{} << "almanac.desktop Almanac";
        // The cache in system-data offers Almanac, but the removal in the user's list cancels it,
        // and no other candidate is left.
        QTest::newRow("an association the user removed")
            << both + Files{{"system-data/applications/mimeinfo.cache", "[MIME Cache]\ntext/calendar=almanac.desktop;\n"},
                            {"config/mimeapps.list", "[Removed Associations]\ntext/calendar=almanac.desktop\n"}}
            << QStringList{} << "";
        // The default stands in the system's list and the association in a cache, yet the default
        // is taken: associations count only when no default leads to an application.
        QTest::newRow("a default wins over associations")
            << both + Files{{"system-data/applications/mimeinfo.cache", "[MIME Cache]\ntext/calendar=almanac.desktop;\n"},
                            {"system-config/mimeapps.list", "[Default Applications]\ntext/calendar=planner.desktop\n"}}
            << QStringList{} << "planner.desktop Planner";
        // clang-format on
    }

    void defaultApplication()
    {
        QFETCH(Files, files);
        QFETCH(QStringList, desktops);
        QFETCH(QString, found);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QDir at(root.path());
        // Made for each row, so that a folder a row leaves empty still exists and the lookup meets
        // an empty folder rather than a missing one.
        for (const char *folder : {"config", "system-config", "data", "system-data"})
            QVERIFY(at.mkpath(folder));
        // Paths may lead into subfolders such as data/applications, so the parent is made before
        // the file is opened.
        for (const auto &[path, contents] : files) {
            QVERIFY(at.mkpath(QFileInfo(at.filePath(path)).path()));
            QFile file(at.filePath(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(contents), contents.size());
        }
        const ApplicationFolders folders{.configHome = at.filePath("config"),
                                         .configDirs = {at.filePath("system-config")},
                                         .dataHome = at.filePath("data"),
                                         .dataDirs = {at.filePath("system-data")},
                                         .desktops = desktops};
        // Qualified because this slot has the same name and would hide the function under test.
        const std::optional<DesktopApplication> application =
            brisvane::defaultApplication(QStringLiteral("text/calendar"), folders);
        // No application becomes an empty string, which equals the "" of the rows that expect
        // none.
        QCOMPARE(application ? application->id + ' ' + application->name : QString(), found);
        // The path shows which folder the entry was read from, which id and name alone cannot
        // tell.
        if (application)
            QCOMPARE(application->path,
                     at.filePath((application->name == "Planner" ? "data" : "system-data") + QStringLiteral("/applications/") +
                                 application->id));
    }

    void entryName_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("name"); // empty: none
        // clang-format off
        QTest::newRow("an application") << entry("Planner") << "Planner";
        // Blanks around the sign are dropped, but the one inside "Day Planner" belongs to the
        // value.
        QTest::newRow("blanks around the sign, a comment") << QByteArray("# made by hand\n[Desktop Entry]\nType = Application\nName = Day Planner\n") << "Day Planner";
        QTest::newRow("the first of a key counts") << QByteArray("[Desktop Entry]\nType=Application\nName=First\nName=Second\n") << "First";
        // The action's group comes first in the text, so a parser that ignored group headers would
        // wrongly return "New".
        QTest::newRow("a name in another group only") << QByteArray("[Desktop Action New]\nName=New\n[Desktop Entry]\nType=Application\n") << "";
        QTest::newRow("hidden") << entry("Planner", "Hidden=true\n") << "";
        QTest::newRow("a link") << QByteArray("[Desktop Entry]\nType=Link\nName=Site\n") << "";
        // Keys that come before any group header belong to no entry and are not read.
        QTest::newRow("no group") << QByteArray("Type=Application\nName=Planner\n") << "";
        // clang-format on
    }

    void entryName()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, name);
        // A missing name and an empty one look the same here; both compare equal to "".
        QCOMPARE(desktopEntryApplicationName(entry).value_or(QString()), name);
    }

    // The session's folders, with the XDG defaults where a variable is unset or
    // not an absolute path.
    void foldersOfTheSession()
    {
        // No absolute path is left in this list, so the result is the default /etc/xdg. In the
        // next one only "relative" is dropped, and /one and /two keep their order.
        qputenv("XDG_CONFIG_DIRS", "relative/only");
        qputenv("XDG_DATA_DIRS", "/one:relative:/two");
        // Names are lowered, GNOME to gnome, to match file names like gnome-mimeapps.list. "../x"
        // is dropped, as it would lead such a file name out of its folder.
        qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME:../x");
        const ApplicationFolders folders = ApplicationFolders::fromEnvironment();
        // XDG_CONFIG_HOME is not set here, so the run's environment must already give it as an
        // absolute path. Otherwise the default would be compared with an unset or relative value.
        QCOMPARE(folders.configHome, qEnvironmentVariable("XDG_CONFIG_HOME"));
        QCOMPARE(folders.configDirs, QStringList{"/etc/xdg"});
        QCOMPARE(folders.dataDirs, (QStringList{"/one", "/two"}));
        QCOMPARE(folders.desktops, (QStringList{"ubuntu", "gnome"}));
    }
};

QTEST_GUILESS_MAIN(TstDefaultApplications)
#include "tst_default_applications.moc"
