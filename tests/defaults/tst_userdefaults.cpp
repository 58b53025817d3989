#include "platform/defaults/DefaultsFileFormat.h"
#include "platform/defaults/UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace brisvane;

class TestUserDefaults : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_fileCount = 0;
    QString freshPath() { return m_dir.filePath(QStringLiteral("store-%1.json").arg(++m_fileCount)); }

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }

    // [[[ ... ["x"] ... ]]], `depth` arrays deep.
    static QJsonArray nestedArray(int depth)
    {
        QJsonArray array{QStringLiteral("x")};
        for (int i = 1; i < depth; ++i)
            array = QJsonArray{array};
        return array;
    }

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
            return defaults::decodeDefaults(file.readAll())
                .value_or(QMap<QString, QVariant>())
                .value(QStringLiteral("brisvane.widget-weather.v1"));
        };
        QTRY_COMPARE(fileValue(), QVariant(QByteArray("{}")));
    }

    void unreadableFileIsKeptAsideAndAFreshOneWritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("ini") << QByteArray("[General]\nshowRunes=true\n");
        QTest::newRow("not an object") << QByteArray("[1,2]");
        QTest::newRow("trailing comma") << QByteArray("{\"a\": \"x\", \"b\": true,}");
        QTest::newRow("comment") << QByteArray("{\n// chosen by hand\n\"a\": \"x\"\n}");
        QTest::newRow("truncated") << QByteArray("{\"a\": \"x\", \"b\": [\"on");
        QTest::newRow("invalid UTF-8") << QByteArray("{\"a\": \"\xff\xfe\"}");
        // Valid, but far past any real settings: refused without being read.
        QTest::newRow("too large") << "{\"a\": \"" + QByteArray(defaults::maxFileSize + 1024 * 1024, 'x') + "\"}";
    }

    void unreadableFileIsKeptAsideAndAFreshOneWritten()
    {
        QFETCH(QByteArray, content);
        const QString path = freshPath();
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QString aside;
        {
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QRegularExpression::escape(path) + QStringLiteral(".*kept it as")));
            UserDefaults store(path);
            QVERIFY(!store.contains(QStringLiteral("a")));
            aside = store.brokenFileKeptAside().value_or(QString());
            QVERIFY(QRegularExpression(QStringLiteral("\\A") + QRegularExpression::escape(path) +
                                       QStringLiteral("\\.broken-\\d{8}T\\d{6}\\z"))
                        .match(aside)
                        .hasMatch());
            store.setBool(QStringLiteral("showRunes"), false);
        }
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll() == content);

        UserDefaults reopened(path);
        QCOMPARE(reopened.boolean(QStringLiteral("showRunes")), std::optional<bool>(false));
        const QFileInfo info(path);
        QCOMPARE(info.dir().entryList({info.fileName() + QStringLiteral(".broken-*")}).size(), 1);
    }

    void breakingTwiceInOneSecondKeepsBoth()
    {
        const QString path = freshPath();
        QStringList asides;
        for (const QByteArray &content : {QByteArray("{,"), QByteArray("{,,")}) {
            {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(content);
            }
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("kept it as")));
            UserDefaults store(path);
            asides.append(store.brokenFileKeptAside().value_or(QString()));
        }
        QCOMPARE(asides.size(), 2);
        QVERIFY(asides.at(0) != asides.at(1));
        for (const QString &aside : asides)
            QVERIFY(QFileInfo::exists(aside));
    }

    // The writer keeps the file well below what the reader takes: a file past that would be
    // put aside whole at the next start, and every other setting with it.
    void fitsInFileUpToTheWrittenLimit()
    {
        const QMap<QString, QVariant> settings{{QStringLiteral("mac.weekStart"), QStringLiteral("sunday")}};
        const auto sizeWith = [&](qsizetype length) {
            QMap<QString, QVariant> written = settings;
            written.insert(QStringLiteral("big"), QString(length, u'x'));
            return qint64(defaults::encodeDefaults(written).size());
        };
        const qsizetype fills = defaults::maxWrittenSize - sizeWith(0);
        QCOMPARE(sizeWith(fills), defaults::maxWrittenSize);
        QVERIFY(defaults::maxWrittenSize < defaults::maxFileSize);
        QVERIFY(defaults::fitsInFile(settings, QStringLiteral("big"), QString(fills, u'x')));
        QVERIFY(!defaults::fitsInFile(settings, QStringLiteral("big"), QString(fills + 1, u'x')));
        // Bytes are written as base64: a third more.
        QVERIFY(!defaults::fitsInFile(settings, QStringLiteral("big"), QByteArray(fills * 3 / 4 + 3, 'x')));
    }

    void aValueThatWouldOverfillTheFileIsRefused_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("data") << QVariant(QByteArray(defaults::maxWrittenSize, 'x'));
        QTest::newRow("string") << QVariant(QString(defaults::maxWrittenSize, u'x'));
        QTest::newRow("list") << QVariant(
            QStringList{QString(defaults::maxWrittenSize / 2, u'x'), QString(defaults::maxWrittenSize / 2, u'y')});
    }

    void aValueThatWouldOverfillTheFileIsRefused()
    {
        QFETCH(QVariant, value);
        const QString path = freshPath();
        {
            UserDefaults writer(path);
            writer.setString(QStringLiteral("mac.weekStart"), QStringLiteral("sunday"));
            writer.setBool(QStringLiteral("mac.showWeather"), false);
            writer.setData(QStringLiteral("brisvane.weather-cache.v3"), QByteArray("{\"version\":3}"));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        {
            UserDefaults store(path);
            QSignalSpy spy(&store, &UserDefaults::valueChanged);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("would grow past")));
            QVERIFY(!store.setValue(QStringLiteral("brisvane.weather-cache.v3"), value));
            QCOMPARE(spy.count(), 0);
            QCOMPARE(store.data(QStringLiteral("brisvane.weather-cache.v3")), std::optional(QByteArray("{\"version\":3}")));
        }
        // Nothing was written: the file reads back as it was.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        UserDefaults reopened(path);
        QVERIFY(!reopened.brokenFileKeptAside());
        QCOMPARE(reopened.string(QStringLiteral("mac.weekStart")), std::optional(QStringLiteral("sunday")));
        QCOMPARE(reopened.boolean(QStringLiteral("mac.showWeather")), std::optional(false));
    }

    void aFileAlreadyPastTheLimitMayShrinkButNotGrow()
    {
        // As an earlier version could leave it: readable, but past what is written now.
        const QString path = freshPath();
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(defaults::encodeDefaults({{QStringLiteral("mac.weekStart"), QStringLiteral("sunday")},
                                                 {QStringLiteral("big"), QString(defaults::maxWrittenSize, u'x')}}));
        }
        UserDefaults store(path);
        QCOMPARE(store.string(QStringLiteral("mac.weekStart")), std::optional(QStringLiteral("sunday")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("would grow past")));
        QVERIFY(!store.setValue(QStringLiteral("mac.weekStart"), QStringLiteral("saturday")));
        QVERIFY(store.setValue(QStringLiteral("big"), QStringLiteral("small")));
        QVERIFY(store.setValue(QStringLiteral("mac.weekStart"), QStringLiteral("saturday")));
        QCOMPARE(store.string(QStringLiteral("mac.weekStart")), std::optional(QStringLiteral("saturday")));
    }

    // Another program's entries may nest deeply; a setting the app writes beside them must cost
    // the file what the setting takes, not a multiple of what was there.
    void aWriteBesideDeeplyNestedEntriesGrowsTheFileByWhatItAdds_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("a setting the file holds") << QStringLiteral("showRunes") << QVariant(true);
        QTest::newRow("a new setting") << QStringLiteral("mac.showWeather") << QVariant(false);
    }

    void aWriteBesideDeeplyNestedEntriesGrowsTheFileByWhatItAdds()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QJsonObject foreign;
        for (int i = 0; i < 50; ++i)
            foreign.insert(QStringLiteral("legacy.layout.%1").arg(i), nestedArray(500));
        QJsonObject content = foreign;
        content.insert(QStringLiteral("showRunes"), false);
        const QString path = freshPath();
        writeFile(path, QJsonDocument(content).toJson(QJsonDocument::Compact));
        const qint64 before = QFileInfo(path).size();
        QVERIFY(before > 50 * 1000);

        {
            UserDefaults store(path);
            QVERIFY(store.setValue(key, value));
        }
        const qint64 after = QFileInfo(path).size();
        QVERIFY2(after <= defaults::maxWrittenSize, qPrintable(QString::number(after)));
        QVERIFY2(after <= before + defaults::encodeDefaults({{key, value}}).size(),
                 qPrintable(QStringLiteral("%1 bytes became %2").arg(before).arg(after)));

        UserDefaults reopened(path);
        QVERIFY(!reopened.brokenFileKeptAside());
        QVERIFY(defaults::sameValue(reopened.value(key), value));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = foreign.begin(); it != foreign.end(); ++it)
            QCOMPARE(written.value(it.key()), it.value());
    }

    // A file the reader takes may still write back larger than it reads: numbers come back in
    // their plain form ("1e15" as "1000000000000000"). Past the cap, nothing is written over
    // it, or the next start would put every setting aside.
    void aWriteThatWouldPassTheCapLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<bool>("removes");
        QTest::newRow("set") << false;
        QTest::newRow("remove") << true;
    }

    void aWriteThatWouldPassTheCapLeavesTheFileAsItWas()
    {
        QFETCH(bool, removes);
        QByteArray content = "{\"legacy.counts\": [1e15";
        for (int i = 0; i < 300 * 1000; ++i)
            content += ", 1e15";
        content += "], \"showRunes\": false, \"mac.weekStart\": \"sunday\"}";
        QVERIFY(content.size() <= defaults::maxFileSize);
        const QString path = freshPath();
        writeFile(path, content);
        {
            UserDefaults store(path);
            QVERIFY(!store.brokenFileKeptAside());
            if (removes) {
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("larger than .* left as it was")));
                store.remove(QStringLiteral("mac.weekStart"));
            } else {
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("would grow past")));
                QVERIFY(!store.setValue(QStringLiteral("showRunes"), true));
                QCOMPARE(store.boolean(QStringLiteral("showRunes")), std::optional(false));
            }
        }
        // The file the store read well is still there, byte for byte.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == content);
    }

    void entriesTheAppDoesNotKnowSurviveAWrite()
    {
        const QString path = freshPath();
        const QJsonObject foreign{
            {QStringLiteral("number"), 3},
            {QStringLiteral("big"), qint64(9007199254740993)},
            {QStringLiteral("fraction"), 0.25},
            {QStringLiteral("null"), QJsonValue::Null},
            {QStringLiteral("object"), QJsonObject{{QStringLiteral("x"), QJsonArray{1, QStringLiteral("two")}}}},
            {QStringLiteral("mixedList"), QJsonArray{QStringLiteral("a"), 1}},
            {QStringLiteral("badData"), QJsonObject{{QStringLiteral("data"), QStringLiteral("@@")}}},
        };
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QJsonObject withKnown = foreign;
            withKnown.insert(QStringLiteral("text"), QStringLiteral("x"));
            file.write(QJsonDocument(withKnown).toJson());
        }
        {
            UserDefaults store(path);
            // Hidden from the app: none of these has a kind it reads.
            QVERIFY(!store.contains(QStringLiteral("number")));
            QVERIFY(!store.contains(QStringLiteral("object")));
            QCOMPARE(store.string(QStringLiteral("text")), std::optional<QString>(QStringLiteral("x")));
            store.setBool(QStringLiteral("showRunes"), true);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = foreign.begin(); it != foreign.end(); ++it)
            QCOMPARE(written.value(it.key()), it.value());
        QCOMPARE(written.value(QStringLiteral("showRunes")), QJsonValue(true));
        QCOMPARE(written.value(QStringLiteral("text")), QJsonValue(QStringLiteral("x")));
    }

    void fileEntriesOfAnotherShapeHaveNoKind()
    {
        const auto values = defaults::decodeDefaults(R"({
            "text": "x", "number": 3, "null": null,
            "mixedList": ["a", 1], "list": ["a"],
            "data": {"data": "AAE="}, "badData": {"data": "@@"}, "extraData": {"data": "", "more": 1}
        })");
        QVERIFY(values);
        QStringList known;
        for (auto it = values->begin(); it != values->end(); ++it)
            if (defaults::kindOf(it.value()))
                known.append(it.key());
        QCOMPARE(known, (QStringList{QStringLiteral("data"), QStringLiteral("list"), QStringLiteral("text")}));
        QCOMPARE(values->size(), 8);
        QCOMPARE(values->value(QStringLiteral("extraData")).typeId(), QMetaType::QJsonValue);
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
        QCOMPARE(UserDefaults::standard().string(QStringLiteral("fullMoonHue")),
                 std::optional<QString>(QStringLiteral("golden")));
    }
};

QTEST_GUILESS_MAIN(TestUserDefaults)
#include "tst_userdefaults.moc"
