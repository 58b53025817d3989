#include "platform/defaults/DefaultsFileFormat.h"
#include "platform/defaults/UserDefaults.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace brisvane;

class TestUserDefaults : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_fileCount = 0;
    QString freshPath() { return m_dir.filePath(QStringLiteral("store-%1.json").arg(++m_fileCount)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
    }

    void valuesSurviveReopeningWithTheirKind_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("string") << QVariant(QStringLiteral("covid"));
        QTest::newRow("string that looks like a bool") << QVariant(QStringLiteral("true"));
        QTest::newRow("empty string") << QVariant(QString());
        QTest::newRow("bool false") << QVariant(false);
        QTest::newRow("data with zero bytes") << QVariant(QByteArray("{\"a\":1}\0\xff", 9));
        QTest::newRow("empty data") << QVariant(QByteArray());
        QTest::newRow("one-element list") << QVariant(QStringList{QStringLiteral("a,b")});
        QTest::newRow("empty list") << QVariant(QStringList());
    }

    void valuesSurviveReopeningWithTheirKind()
    {
        QFETCH(QVariant, value);
        const QString path = freshPath();
        {
            UserDefaults writer(path);
            QVERIFY(writer.setValue(QStringLiteral("k"), value));
        }
        // Every instance is gone, so this reads the file anew.
        UserDefaults reader(path);
        const QVariant back = reader.value(QStringLiteral("k"));
        QCOMPARE(back.typeId(), value.typeId());
        QVERIFY(defaults::sameValue(back, value));

        // Each typed read answers only for its own kind.
        QCOMPARE(reader.string(QStringLiteral("k")).has_value(), value.typeId() == QMetaType::QString);
        QCOMPARE(reader.boolean(QStringLiteral("k")).has_value(), value.typeId() == QMetaType::Bool);
        QCOMPARE(reader.data(QStringLiteral("k")).has_value(), value.typeId() == QMetaType::QByteArray);
        QCOMPARE(reader.stringList(QStringLiteral("k")).has_value(), value.typeId() == QMetaType::QStringList);
    }

    void unsupportedKindsAreRefused()
    {
        UserDefaults store(freshPath());
        QSignalSpy spy(&store, &UserDefaults::valueChanged);
        QVERIFY(!store.setValue(QStringLiteral("n"), QVariant(42)));
        QVERIFY(!store.setValue(QStringLiteral("n"), QVariant()));
        QVERIFY(!store.contains(QStringLiteral("n")));
        QCOMPARE(spy.count(), 0);
    }

    void instancesOnOneFileSeeEachOtherAtOnce()
    {
        const QString path = freshPath();
        UserDefaults window(path);
        UserDefaults settings(path);
        QSignalSpy windowSpy(&window, &UserDefaults::valueChanged);
        QSignalSpy settingsSpy(&settings, &UserDefaults::valueChanged);

        window.setString(QStringLiteral("mac.weekStart"), QStringLiteral("sunday"));
        QCOMPARE(settings.string(QStringLiteral("mac.weekStart")), std::optional<QString>(QStringLiteral("sunday")));
        QCOMPARE(settingsSpy.count(), 1);
        QCOMPARE(settingsSpy.at(0).at(0).toString(), QStringLiteral("mac.weekStart"));
        QCOMPARE(windowSpy.count(), 1);

        // The same value again, or removing what is not there, is no change.
        settings.setString(QStringLiteral("mac.weekStart"), QStringLiteral("sunday"));
        window.remove(QStringLiteral("absent"));
        QCOMPARE(settingsSpy.count(), 1);

        // Another kind with the "same" text is a change.
        settings.setBool(QStringLiteral("flag"), true);
        window.setString(QStringLiteral("flag"), QStringLiteral("true"));
        QCOMPARE(windowSpy.count(), 3);
        QVERIFY(!settings.boolean(QStringLiteral("flag")));

        settings.remove(QStringLiteral("mac.weekStart"));
        QVERIFY(!window.contains(QStringLiteral("mac.weekStart")));
        QCOMPARE(windowSpy.count(), 4);
    }

    void writesReachTheFileByTheNextEventLoopTurn()
    {
        const QString path = freshPath();
        UserDefaults store(path);
        store.setData(QStringLiteral("brisvane.widget-weather.v1"), QByteArray("{}"));
        const auto fileValue = [&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return QVariant();
            return defaults::decodeDefaults(file.readAll()).value_or(QMap<QString, QVariant>()).value(QStringLiteral("brisvane.widget-weather.v1"));
        };
        QTRY_COMPARE(fileValue(), QVariant(QByteArray("{}")));
    }

    void unreadableFileReadsEmptyAndIsReplacedOnWrite_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not json") << QByteArray("[General]\nshowRunes=true\n");
        QTest::newRow("json array") << QByteArray("[1,2]");
    }

    void unreadableFileReadsEmptyAndIsReplacedOnWrite()
    {
        QFETCH(QByteArray, content);
        const QString path = freshPath();
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        {
            UserDefaults store(path);
            QVERIFY(!store.contains(QStringLiteral("showRunes")));
            store.setBool(QStringLiteral("showRunes"), false);
        }
        UserDefaults reopened(path);
        QCOMPARE(reopened.boolean(QStringLiteral("showRunes")), std::optional<bool>(false));
    }

    void fileEntriesOfAnotherShapeAreSkipped()
    {
        const auto values = defaults::decodeDefaults(R"({
            "text": "x", "number": 3, "null": null,
            "mixedList": ["a", 1], "list": ["a"],
            "data": {"data": "AAE="}, "badData": {"data": "@@"}, "extraData": {"data": "", "more": 1}
        })");
        QVERIFY(values);
        QCOMPARE(values->keys(), (QStringList{QStringLiteral("data"), QStringLiteral("list"), QStringLiteral("text")}));
        QCOMPARE(values->value(QStringLiteral("data")), QVariant(QByteArray("\x00\x01", 2)));
    }

    void suitesLiveInTheConfigFolderUnderPlainNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opens");
        QTest::newRow("application group") << QStringLiteral("group.com.fenwarden.brisvane") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("parent folder") << QStringLiteral("..") << false;
        QTest::newRow("path") << QStringLiteral("../escape") << false;
        QTest::newRow("hidden") << QStringLiteral(".hidden") << false;
        QTest::newRow("the standard store") << QStringLiteral("standard") << false;
    }

    void suitesLiveInTheConfigFolderUnderPlainNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, opens);
        UserDefaults *suite = UserDefaults::suite(name);
        QCOMPARE(suite != nullptr, opens);
        if (!suite)
            return;
        QCOMPARE(suite, UserDefaults::suite(name));
        QCOMPARE(suite->filePath(), m_dir.filePath(QStringLiteral("config/Brisvane/") + name + QStringLiteral(".json")));
        QVERIFY(suite->filePath() != UserDefaults::standard().filePath());
    }

    void standardStoreIsSharedWithExplicitInstances()
    {
        UserDefaults same(UserDefaults::standardFilePath());
        QSignalSpy spy(&UserDefaults::standard(), &UserDefaults::valueChanged);
        same.setString(QStringLiteral("fullMoonHue"), QStringLiteral("golden"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(UserDefaults::standard().string(QStringLiteral("fullMoonHue")), std::optional<QString>(QStringLiteral("golden")));
    }
};

QTEST_GUILESS_MAIN(TestUserDefaults)
#include "tst_userdefaults.moc"
