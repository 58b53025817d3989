/*
 * Drives edssettings::load() and save() over real files in a temporary folder. The rejection test
 * puts something at a settings path that cannot be loaded, expects one exact warning and an empty
 * result, then saves new settings and checks that the set-aside original is unchanged beside them.
 * The acceptance test loads readable content, up to the size limit, and expects no warning, no
 * set-aside file and the same bytes on disk. Both tests are fed by their _data() tables and take a
 * new folder for each row.
 */
#include "platform/calendarstore/eds/EdsSettingsFile.h"
#include "platform/defaults/DefaultsFileFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace brisvane;

namespace {

enum class Shape { bytes, sparse, folder, pipe };

// What a user may have saved: the addresses beyond the desktop's identities.
const QByteArray kTypo = "{\"userAddresses\": \"me@example.org,moon@example.org\",}";
// 200 MiB, which is 209,715,200 bytes. The file only claims this size, since resize() leaves a
// hole after the few bytes written.
constexpr qint64 kSparseSize = 200 * 1024 * 1024;

} // namespace

// Lets Shape travel through addColumn() and QFETCH as a QVariant. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Shape)

// The desktop store's settings file is handled as the app's settings files are: one that
// cannot be settings is moved aside and said so, never read whole, never written over.
class EdsSettingsFileTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Shared by the rows of both tests and raised before use, so the first folder is "1" and no
    // number comes twice.
    int m_count = 0;

    // A folder of its own per case, so the set-aside files of one case are counted alone.
    QString freshPath()
    {
        const QString folder = m_dir.filePath(QString::number(++m_count));
        QDir().mkpath(folder);
        return folder + QStringLiteral("/desktop-store-settings.json");
    }

    // The System filter is what makes a moved pipe show up in the listing. Without it the pipe row
    // would find nothing set aside.
    static QStringList keptAside(const QString &path)
    {
        const QFileInfo info(path);
        QStringList found;
        for (const QString &name : info.dir().entryList({info.fileName() + QStringLiteral(".broken-*")},
                                                        QDir::AllEntries | QDir::System | QDir::Hidden))
            found.append(info.dir().filePath(name));
        return found;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The why column is the phrase expected in the middle of the warning, so a row fails too when
    // its file is refused for another reason.
    void unreadableFileIsKeptAsideAndNeverWrittenOver_data()
    {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("why");
        const QString damaged = QStringLiteral("could not be read");
        const QString tooLarge = QStringLiteral("is too large to be settings");
        QTest::newRow("typo") << Shape::bytes << kTypo << damaged;
        QTest::newRow("truncated") << Shape::bytes << QByteArray("{\"userAddresses\": \"me@exa") << damaged;
        QTest::newRow("not an object") << Shape::bytes << QByteArray("[\"me@example.org\"]") << damaged;
        // Valid, but past the settings files' limit: refused by its size alone.
        QTest::newRow("too large") << Shape::bytes << "{\"userAddresses\": \"" + QByteArray(defaults::maxFileSize, 'x') + "\"}"
                                   << tooLarge;
        // A runaway file: sparse, so it costs no disk, and never read.
        QTest::newRow("runaway") << Shape::sparse << QByteArray("{\"userAddresses\": \"") << tooLarge;
        QTest::newRow("folder") << Shape::folder << QByteArray() << QStringLiteral("is not a regular file");
        // Opening a pipe would wait for a writer that never comes.
        QTest::newRow("pipe") << Shape::pipe << QByteArray() << QStringLiteral("is not a regular file");
    }

    void unreadableFileIsKeptAsideAndNeverWrittenOver()
    {
        QFETCH(Shape, shape);
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        const QString path = freshPath();
        switch (shape) {
        case Shape::bytes:
        // The sparse file begins with the same opening text as real settings and is then
        // stretched. The braces close the file, so its bytes are on disk before load() runs.
        case Shape::sparse: {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
            if (shape == Shape::sparse)
                QVERIFY(file.resize(kSparseSize));
            break;
        }
        case Shape::folder: QVERIFY(QDir().mkpath(path)); break;
        case Shape::pipe: QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); break;
        }

        // The set-aside name is the path plus a time stamp, such as ".broken-20250610T090000". The
        // path is escaped because its dots would otherwise match other characters.
        const QString asidePattern = QRegularExpression::escape(path) + QStringLiteral("\\.broken-\\d{8}T\\d{6}");
        // Must be registered before load(). Besides silencing the warning, it fails the test if
        // the message never comes, and the anchors make the whole text count.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("\\ASettings file ") + QRegularExpression::escape(path) +
                                                QLatin1Char(' ') + QRegularExpression::escape(why) +
                                                QStringLiteral("; kept it as ") + asidePattern +
                                                QStringLiteral(" and started from empty settings\\z")));
        QVERIFY(edssettings::load(path).empty());

        QStringList aside = keptAside(path);
        QCOMPARE(aside.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("\\A") + asidePattern + QStringLiteral("\\z")).match(aside.at(0)).hasMatch());
        QVERIFY(!QFileInfo::exists(path));

        const std::map<QString, QString> next{{QStringLiteral("userAddresses"), QStringLiteral("new@example.org")}};
        QVERIFY(edssettings::save(path, next));
        QCOMPARE(edssettings::load(path), next);

        // The original is still there, whole, beside the new file.
        QCOMPARE(keptAside(path), aside);
        const QFileInfo kept(aside.at(0));
        // The sparse file is checked by size and the pipe by its type, so neither is read here.
        switch (shape) {
        case Shape::bytes: {
            QFile file(aside.at(0));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll() == content);
            break;
        }
        case Shape::sparse: QCOMPARE(kept.size(), kSparseSize); break;
        case Shape::folder: QVERIFY(kept.isDir()); break;
        case Shape::pipe: QVERIFY(kept.exists() && !kept.isFile() && !kept.isDir()); break;
        }
    }

    void readableFileLoadsInPlace_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("count");
        QTest::newRow("settings") << QByteArray("{\"userAddresses\": \"me@example.org,moon@example.org\",\n"
                                                "\"defaultEventCalendar\": \"system-calendar\"}\n")
                                  << 2;
        QTest::newRow("blank") << QByteArray(" \n") << 0;
        // The JSON around the value takes 21 bytes, 19 before it and 2 after, so this content is
        // exactly maxFileSize long. The "too large" row above is 21 bytes over.
        QTest::newRow("at the limit") << "{\"userAddresses\": \"" + QByteArray(defaults::maxFileSize - 21, 'x') + "\"}" << 1;
    }

    void readableFileLoadsInPlace()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, count);
        QVERIFY(content.size() <= defaults::maxFileSize);
        const QString path = freshPath();
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // The pattern matches a warning with at least one character, so a load that succeeds but
        // complains still fails the row.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        const auto settings = edssettings::load(path);
        QCOMPARE(int(settings.size()), count);
        if (count == 2)
            QCOMPARE(settings.at(QStringLiteral("defaultEventCalendar")), QStringLiteral("system-calendar"));
        QVERIFY(keptAside(path).isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == content);
    }
};

QTEST_GUILESS_MAIN(EdsSettingsFileTest)
#include "tst_eds_settings_file.moc"
