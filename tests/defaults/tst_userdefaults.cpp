/*
 * Exercises the JSON-backed settings store together with its file format. Tests typically write
 * through one UserDefaults, let it go out of scope so that the change reaches the file, then read
 * the raw bytes or open another instance. They cover the kinds of value taken, signals between
 * instances on one file, unreadable files, and entries of other programs. Two limits run through
 * them: maxWrittenSize, past which a setting may not grow the file, and the larger maxFileSize,
 * past which the reader refuses it. initTestCase comes first and moves the standard and suite
 * stores into the temporary folder.
 */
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
    // Shared by all the tests and deleted with its contents when the test object goes.
    QTemporaryDir m_dir;
    // Counted up for each path, so the tests do not meet each other's files although they share
    // the folder.
    int m_fileCount = 0;
    // Gives a name such as store-1.json and creates nothing, so a store opened on it starts
    // without a file.
    QString freshPath() { return m_dir.filePath(QStringLiteral("store-%1.json").arg(++m_fileCount)); }

    // Replaces what the file held. A failed check in here marks the test as failed but returns
    // from this helper alone, so the calling test runs on.
    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }

    // A file that cannot be opened reads as empty, which callers cannot tell from an empty file.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // "legacy.counts":[1e16,1e16,…], exactly `size` bytes: numbers as another program may write
    // them, which encoded anew take four times the room.
    static QByteArray largeNumbers(qsizetype size)
    {
        // The opening up to the first number takes 21 bytes and the closing bracket one, hence 22;
        // each further number takes 5. For a size of 100 that is 15 more numbers, 96 bytes so far,
        // then 3 spaces and the bracket. `size` must be at least 22.
        const QByteArray entry = "\"legacy.counts\":[1e16" + QByteArray(",1e16").repeated((size - 22) / 5);
        return entry + QByteArray(size - entry.size() - 1, ' ') + ']';
    }

    // [[[ ... ["x"] ... ]]], `depth` arrays deep.
    static QJsonArray nestedArray(int depth)
    {
        // Already one array deep, so the loop wraps it depth - 1 times. Written compactly, a depth
        // of 500 costs 1000 bytes of brackets.
        QJsonArray array{QStringLiteral("x")};
        for (int i = 1; i < depth; ++i)
            array = QJsonArray{array};
        return array;
    }

private slots:
    // Qt Test calls this before the other tests. The variable has to be set before the standard
    // store or a suite is first asked for, since their paths are built from it and would otherwise
    // lead to the user's own settings.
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
        // The parser drops a byte order mark at the start of a string spelled out raw.
        QTest::newRow("string starting with a byte order mark") << QVariant(QStringLiteral("\ufeffcovid"));
        QTest::newRow("bool false") << QVariant(false);
        // The length is given because the data contains a zero byte, where a plain C string would
        // end: 7 bytes of text, then the zero and 0xff.
        QTest::newRow("data with zero bytes") << QVariant(QByteArray("{\"a\":1}\0\xff", 9));
        QTest::newRow("empty data") << QVariant(QByteArray());
        // One element with a comma in it, which must not come back as two.
        QTest::newRow("one-element list") << QVariant(QStringList{QStringLiteral("a,b")});
        QTest::newRow("empty list") << QVariant(QStringList());
    }

    void valuesSurviveReopeningWithTheirKind()
    {
        QFETCH(QVariant, value);
        const QString path = freshPath();
        {
            // Leaving the block destroys the writer, and with that the value has to be in the
            // file.
            UserDefaults writer(path);
            QVERIFY(writer.setValue(QStringLiteral("k"), value));
        }
        // Every instance is gone, so this reads the file anew.
        UserDefaults reader(path);
        const QVariant back = reader.value(QStringLiteral("k"));
        // Compared apart from the value, so that the text "true" coming back as a bool would be
        // caught.
        QCOMPARE(back.typeId(), value.typeId());
        QVERIFY(defaults::sameValue(back, value));
        // QSettings may answer the above from what it kept of the file; the next start reads this.
        const auto inFile = defaults::decodeDefaults(readFile(path));
        QVERIFY(inFile);
        // Decodes the file's own bytes, without a UserDefaults in between.
        QVERIFY(defaults::sameValue(inFile->value(QStringLiteral("k")), value));

        // Each typed read answers only for its own kind.
        QCOMPARE(reader.string(QStringLiteral("k")).has_value(), value.typeId() == QMetaType::QString);
        QCOMPARE(reader.boolean(QStringLiteral("k")).has_value(), value.typeId() == QMetaType::Bool);
        QCOMPARE(reader.data(QStringLiteral("k")).has_value(), value.typeId() == QMetaType::QByteArray);
        QCOMPARE(reader.stringList(QStringLiteral("k")).has_value(), value.typeId() == QMetaType::QStringList);
    }

    // A number and an invalid QVariant have no kind the store writes. A refusal leaves no entry
    // and sends no signal.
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
        // Two instances on one path, as two parts of the app might hold them. A change made
        // through either shows in both at once and is signalled by both.
        UserDefaults window(path);
        UserDefaults settings(path);
        QSignalSpy windowSpy(&window, &UserDefaults::valueChanged);
        QSignalSpy settingsSpy(&settings, &UserDefaults::valueChanged);

        window.setString(QStringLiteral("mac.weekStart"), QStringLiteral("sunday"));
        QCOMPARE(settings.string(QStringLiteral("mac.weekStart")), std::optional<QString>(QStringLiteral("sunday")));
        QCOMPARE(settingsSpy.count(), 1);
        QCOMPARE(settingsSpy.at(0).at(0).toString(), QStringLiteral("mac.weekStart"));
        // The instance that made the change signals it too, once.
        QCOMPARE(windowSpy.count(), 1);

        // The same value again, or removing what is not there, is no change.
        settings.setString(QStringLiteral("mac.weekStart"), QStringLiteral("sunday"));
        window.remove(QStringLiteral("absent"));
        // The counts are still those of the first write, so listeners are not woken for nothing.
        QCOMPARE(settingsSpy.count(), 1);

        // Another kind with the "same" text is a change.
        settings.setBool(QStringLiteral("flag"), true);
        window.setString(QStringLiteral("flag"), QStringLiteral("true"));
        // One signal for the week start and two for the flag, which went from absent to a bool and
        // then to a string.
        QCOMPARE(windowSpy.count(), 3);
        // The flag now holds a string, and a typed read does not convert it.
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
        // Reads the file directly, since the store would answer from memory. A file that is
        // missing or does not decode gives an invalid QVariant, so the wait below goes on instead
        // of failing.
        const auto fileValue = [&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return QVariant();
            return defaults::decodeDefaults(file.readAll())
                .value_or(QMap<QString, QVariant>())
                .value(QStringLiteral("brisvane.widget-weather.v1"));
        };
        // Runs the event loop while it retries. The store stays alive throughout, so this write
        // does not depend on its destructor.
        QTRY_COMPARE(fileValue(), QVariant(QByteArray("{}")));
    }

    // Apart from the last row, these are texts a strict JSON reader refuses or, in the case of the
    // array, valid JSON whose top level is not an object.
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
        // Declared outside the block because the name is needed after the store has gone.
        QString aside;
        {
            // Besides hiding the warning this requires it, as Qt Test fails a test whose expected
            // message does not come. It has to be set up before the store opens the file.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QRegularExpression::escape(path) + QStringLiteral(".*kept it as")));
            UserDefaults store(path);
            QVERIFY(!store.contains(QStringLiteral("a")));
            // Falls back to an empty string, so a file that was not kept aside fails the pattern
            // below rather than dereferencing nothing.
            aside = store.brokenFileKeptAside().value_or(QString());
            // The whole name has to match: the original path, ".broken-", eight digits, a T and
            // six digits. The path is escaped because its dots would otherwise match any
            // character.
            QVERIFY(QRegularExpression(QStringLiteral("\\A") + QRegularExpression::escape(path) +
                                       QStringLiteral("\\.broken-\\d{8}T\\d{6}\\z"))
                        .match(aside)
                        .hasMatch());
            // Gives the store something to write, so that a fresh file appears at the original
            // path.
            store.setBool(QStringLiteral("showRunes"), false);
        }
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll() == content);

        UserDefaults reopened(path);
        QCOMPARE(reopened.boolean(QStringLiteral("showRunes")), std::optional<bool>(false));
        const QFileInfo info(path);
        // Still one file kept aside: the fresh file was readable, so reopening it added no second.
        QCOMPARE(info.dir().entryList({info.fileName() + QStringLiteral(".broken-*")}).size(), 1);
    }

    void breakingTwiceInOneSecondKeepsBoth()
    {
        const QString path = freshPath();
        QStringList asides;
        // The two contents differ, and the path is broken again as soon as the first store is
        // gone. Names that carry the time to the second would then be equal, and the second file
        // could replace the first.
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
        // Measures the encoded file for a string of the given length. An x takes one byte in JSON,
        // so the size grows by exactly one for each character.
        const auto sizeWith = [&](qsizetype length) {
            QMap<QString, QVariant> written = settings;
            written.insert(QStringLiteral("big"), QString(length, u'x'));
            return qint64(defaults::encodeDefaults(written).size());
        };
        // The room left once the other setting, the key and the quotes are counted, so a string of
        // this length lands exactly on the limit.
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
        // The value alone is as long as the whole file may be, so the key and the punctuation are
        // enough to take it over.
        QTest::newRow("data") << QVariant(QByteArray(defaults::maxWrittenSize, 'x'));
        QTest::newRow("string") << QVariant(QString(defaults::maxWrittenSize, u'x'));
        // Each half would fit by itself; the two together, with their quotes and the key, do not.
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
        // Taken once the writer is gone, so it holds all three settings and can be compared byte
        // for byte later.
        const QByteArray before = file.readAll();
        file.close();
        {
            UserDefaults store(path);
            QSignalSpy spy(&store, &UserDefaults::valueChanged);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("would grow past")));
            QVERIFY(!store.setValue(QStringLiteral("brisvane.weather-cache.v3"), value));
            // Listeners hear nothing of a refused value, and the old one stays readable.
            QCOMPARE(spy.count(), 0);
            QCOMPARE(store.data(QStringLiteral("brisvane.weather-cache.v3")), std::optional(QByteArray("{\"version\":3}")));
        }
        // Nothing was written: the file reads back as it was.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        UserDefaults reopened(path);
        // The file did not become unreadable either, so the unrelated settings survive the
        // refusal.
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
            // Encoded directly, because the store would refuse to write this much. The long string
            // alone fills the written limit, and the rest takes the file past it.
            file.write(defaults::encodeDefaults({{QStringLiteral("mac.weekStart"), QStringLiteral("sunday")},
                                                 {QStringLiteral("big"), QString(defaults::maxWrittenSize, u'x')}}));
        }
        UserDefaults store(path);
        QCOMPARE(store.string(QStringLiteral("mac.weekStart")), std::optional(QStringLiteral("sunday")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("would grow past")));
        // "saturday" is two characters longer than "sunday", and in a file past the limit even
        // that much growth is refused.
        QVERIFY(!store.setValue(QStringLiteral("mac.weekStart"), QStringLiteral("saturday")));
        // Allowed because the file gets smaller, which also makes room for the write that was just
        // refused.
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
        // Replaces the false written by the test; the other row adds a key the file does not have.
        QTest::newRow("a setting the file holds") << QStringLiteral("showRunes") << QVariant(true);
        QTest::newRow("a new setting") << QStringLiteral("mac.showWeather") << QVariant(false);
    }

    void aWriteBesideDeeplyNestedEntriesGrowsTheFileByWhatItAdds()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QJsonObject foreign;
        // Each entry is an array 500 deep, so the brackets of the 50 entries alone come to 50,000
        // bytes.
        for (int i = 0; i < 50; ++i)
            foreign.insert(QStringLiteral("legacy.layout.%1").arg(i), nestedArray(500));
        QJsonObject content = foreign;
        // Added to the copy, so `foreign` keeps just the entries that must come through unchanged.
        content.insert(QStringLiteral("showRunes"), false);
        const QString path = freshPath();
        // Compact, so the size measured next holds no indentation that a rewrite could drop and so
        // hide growth.
        writeFile(path, QJsonDocument(content).toJson(QJsonDocument::Compact));
        const qint64 before = QFileInfo(path).size();
        QVERIFY(before > 50 * 1000);

        {
            UserDefaults store(path);
            QVERIFY(store.setValue(key, value));
        }
        const qint64 after = QFileInfo(path).size();
        QVERIFY2(after <= defaults::maxWrittenSize, qPrintable(QString::number(after)));
        // The allowance is the size of a file with the new setting alone. Its two braces are not
        // needed again, which leaves room for the comma that joins the entry to the others.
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

    // The file on disk is what is measured, not what encoding it anew would take: past the
    // cap, nothing is written over it, or the next start would put every setting aside.
    void aWriteThatWouldPassTheCapLeavesTheFileAsItWas_data()
    {
        // False: the store reads the oversized file itself and refuses the setting at once. True:
        // it reads a small file, and the large one takes its place before the write.
        QTest::addColumn<bool>("merged");
        QTest::newRow("a file past the written limit") << false;
        QTest::newRow("another program's entries merged in") << true;
    }

    void aWriteThatWouldPassTheCapLeavesTheFileAsItWas()
    {
        QFETCH(bool, merged);
        // Begins with a comma and ends with the closing brace, so it can follow the large entry
        // directly.
        const QByteArray settings = R"(,"showRunes":false,"mac.weekStart":"sunday"})";
        // Merged, the new value takes the file one byte past what the reader takes.
        const qsizetype size = merged ? defaults::maxFileSize - 1 : defaults::maxWrittenSize + 64 * 1024;
        // The opening brace takes one byte and the settings their own length; the numbers fill the
        // rest. In the merged case "saturday" for "sunday" adds two bytes, so maxFileSize - 1
        // becomes maxFileSize + 1.
        const QByteArray content = '{' + largeNumbers(size - 1 - settings.size()) + settings;
        QCOMPARE(content.size(), size);
        const QString path = freshPath();
        // In the merged case the store first sees a small file with the two settings alone; mid(1)
        // drops their leading comma.
        writeFile(path, merged ? '{' + settings.mid(1) : content);
        {
            UserDefaults store(path);
            QVERIFY(!store.brokenFileKeptAside());
            if (merged) {
                // Written after the store read the file; the store takes it in at its next write.
                writeFile(path, content);
                // Accepted, because the store still goes by the small file it read. The excess
                // shows when it writes, by the end of the block at the latest, which is why the
                // warning is expected only after this call.
                QVERIFY(store.setValue(QStringLiteral("mac.weekStart"), QStringLiteral("saturday")));
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("larger than .* left as it was")));
            } else {
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("would grow past")));
                // Here the store has read the large file, so the refusal comes straight from
                // setValue().
                QVERIFY(!store.setValue(QStringLiteral("mac.weekStart"), QStringLiteral("saturday")));
                QCOMPARE(store.string(QStringLiteral("mac.weekStart")), std::optional(QStringLiteral("sunday")));
            }
        }
        // The file the store read well is still there, byte for byte.
        QVERIFY(readFile(path) == content);
    }

    // Another program may write entries shorter than this writer spells them: numbers as "1e16",
    // control characters raw. A write keeps every entry it leaves as the file held it, so the file
    // grows by what is written, and a change that fits beside them is stored.
    void aWriteKeepsTheEntriesItLeavesAsTheFileHeldThem_data()
    {
        QTest::addColumn<QByteArrayList>("entries");
        // Members of a repeated key before its last, which the reader passes over.
        QTest::addColumn<QByteArrayList>("overridden");
        // Present in all rows as a plain setting the store must still read correctly beside the
        // odd entries.
        const QByteArray runes = R"("showRunes":false)";
        QTest::newRow("large numbers, 1 MB") << QByteArrayList{largeNumbers(1000 * 1000), runes} << QByteArrayList();
        QTest::newRow("control characters in a string, 1.2 MB")
            << QByteArrayList{"\"legacy.note\":\"" + QByteArray("\x01\x1f").repeated(600 * 1000) + '"', runes}
            << QByteArrayList();
        // The 100 bytes held back cover the braces, the showRunes entry and the new setting: the
        // file starts 80 bytes below the limit and ends 53 below it.
        QTest::newRow("large numbers up to the written limit")
            << QByteArrayList{largeNumbers(defaults::maxWrittenSize - 100), runes} << QByteArrayList();
        QTest::newRow("repeated keys") << QByteArrayList{R"("showRunes":true)", R"("\u0041lpha":"x")", largeNumbers(100 * 1000),
                                                         R"("Alpha":"y")", runes}
                                       << QByteArrayList{R"("showRunes":true)", R"("\u0041lpha":"x")"};
    }

    void aWriteKeepsTheEntriesItLeavesAsTheFileHeldThem()
    {
        QFETCH(QByteArrayList, entries);
        QFETCH(QByteArrayList, overridden);
        const QByteArray content = '{' + entries.join(',') + '}';
        const QString path = freshPath();
        writeFile(path, content);
        const QString key = QStringLiteral("mac.weekStart");
        const QVariant value = QStringLiteral("saturday");
        // An entry must be in the written text exactly when it is not an overridden one. The test
        // fails both when a kept entry was respelled and when a passed-over member is still there.
        const auto keepsEntries = [&](const QByteArray &written) {
            for (const QByteArray &entry : entries)
                if (written.contains(entry) == overridden.contains(entry))
                    return false;
            return true;
        };
        {
            UserDefaults store(path);
            QVERIFY(!store.brokenFileKeptAside());
            QCOMPARE(store.boolean(QStringLiteral("showRunes")), std::optional(false));
            QVERIFY(store.setValue(key, value));
        }
        QByteArray written = readFile(path);
        // The original length is the base, not a fresh encoding, so a respelling of the numbers or
        // control characters would break this bound.
        QVERIFY2(written.size() <= content.size() + defaults::encodeDefaults({{key, value}}).size(),
                 qPrintable(QStringLiteral("%1 bytes became %2").arg(content.size()).arg(written.size())));
        QVERIFY(keepsEntries(written));
        auto expected = defaults::decodeDefaults(content);
        QVERIFY(expected);
        // The original file's meaning plus the one new setting is what the written file must
        // decode to, with nothing lost or altered.
        expected->insert(key, value);
        QVERIFY(defaults::decodeDefaults(written) == expected);
        {
            UserDefaults reopened(path);
            QVERIFY(!reopened.brokenFileKeptAside());
            QCOMPARE(reopened.string(key), std::optional(QStringLiteral("saturday")));
            QCOMPARE(reopened.boolean(QStringLiteral("showRunes")), std::optional(false));
            // The write follows when the block ends, so the file is read again after it.
            reopened.remove(key);
        }
        // Removed, the file is what it was, less the members the reader passed over.
        written = readFile(path);
        // Each passed-over member takes its comma with it. In the repeated-keys row that is 16 + 1
        // bytes twice, so the file ends 34 bytes shorter than it began.
        qsizetype size = content.size();
        for (const QByteArray &entry : overridden)
            size -= entry.size() + 1;
        QCOMPARE(written.size(), size);
        QVERIFY(keepsEntries(written));
    }

    // Written back as read, each entry keeps its text; only the space between entries goes.
    // An empty `written`: the file is encoded anew.
    void fileEntriesAreTheTextsTheFileHolds_data()
    {
        // The expected texts have their keys in sorted order, because the decoded settings are a
        // QMap: "b" comes first in the first row's file and last in what is written.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("written");
        // clang-format off
        QTest::newRow("indented, spaced") << QByteArray("{\n  \"b\" : [ 1e16 , {\"k\" : -0.5E+2} ],\n\t\"a\" : \"x\x01\"\r\n}\n")
                                          << QByteArray("{\"a\":\"x\x01\",\"b\":[ 1e16 , {\"k\" : -0.5E+2} ]}");
        // The mark is not part of any entry, so it is not written back.
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf{\"a\":1e16}") << QByteArray("{\"a\":1e16}");
        // Guards the search for where an entry ends: escaped quotes, and brackets, commas or
        // braces inside a string, must not end it early.
        QTest::newRow("quotes and brackets in strings") << QByteArray("{\"s\":\"a\\\"]}\\\\\",\"t\":[\"x]\",\",{\"],\"u\":\"\\u00e9\"}")
                                                        << QByteArray("{\"s\":\"a\\\"]}\\\\\",\"t\":[\"x]\",\",{\"],\"u\":\"\\u00e9\"}");
        // The first key is A spelled as an escape. Each key keeps its last member, with the text
        // that member had.
        QTest::newRow("repeated keys, one escaped") << QByteArray("{\"\\u0041\":1,\"n\":1e16,\"A\":2e16,\"n\":\"last\"}")
                                                    << QByteArray("{\"A\":2e16,\"n\":\"last\"}");
        // The parser drops it after sorting the keys, so which "" it keeps is not the last.
        QTest::newRow("a key starting with a byte order mark") << QByteArray("{\"\":1,\"\xef\xbb\xbf\":\"b\",\"\":true}")
                                                               << QByteArray();
        // clang-format on
    }

    void fileEntriesAreTheTextsTheFileHolds()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, written);
        const auto values = defaults::decodeDefaults(file);
        QVERIFY(values);
        // The second argument supplies the text each entry had in the file, which is written in
        // place of a new encoding.
        const QByteArray bytes = defaults::encodeDefaults(*values, defaults::fileEntries(*values, file));
        QCOMPARE(bytes, written.isEmpty() ? defaults::encodeDefaults(*values) : written);
        // Whichever way the bytes were made, they must decode to the same values.
        QVERIFY(defaults::decodeDefaults(bytes) == values);
    }

    void entriesTheAppDoesNotKnowSurviveAWrite()
    {
        const QString path = freshPath();
        // Shapes the store has no kind for. The big number is 2^53 + 1, which a double cannot
        // hold, so it would change if it were passed through one. "@@" is not base64, so that
        // object does not count as data.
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
            // A copy, so the final loop over `foreign` compares the unknown entries alone.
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
            // Makes the store rewrite the file; without a change the entries would survive simply
            // because nothing was written.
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
        // Data is an object with the single key "data" holding base64. A bad encoding or a second
        // key makes it an ordinary object, and a list counts only if all its elements are strings.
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
        // The map iterates in key order, so the expected names are alphabetical and not in the
        // order of the file.
        QCOMPARE(known, (QStringList{QStringLiteral("data"), QStringLiteral("list"), QStringLiteral("text")}));
        // The entries without a kind are still in the map, which is how a later write can put them
        // back.
        QCOMPARE(values->size(), 8);
        QCOMPARE(values->value(QStringLiteral("extraData")).typeId(), QMetaType::QJsonValue);
        // "AAE=" decodes to the bytes 0 and 1; the length is given because the first of them is
        // zero.
        QCOMPARE(values->value(QStringLiteral("data")), QVariant(QByteArray("\x00\x01", 2)));
    }

    // A suite name becomes a file name, so names that would leave the folder or hide the file give
    // no store. The word "standard" is refused as well.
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
        // A refused name gives a null pointer, which callers have to check before use.
        QCOMPARE(suite != nullptr, opens);
        if (!suite)
            return;
        // Asking again returns the same object, so all users of a suite share one instance.
        QCOMPARE(suite, UserDefaults::suite(name));
        // The folder is the one initTestCase put into XDG_CONFIG_HOME.
        QCOMPARE(suite->filePath(), m_dir.filePath(QStringLiteral("config/Brisvane/") + name + QStringLiteral(".json")));
        QVERIFY(suite->filePath() != UserDefaults::standard().filePath());
    }

    void standardStoreIsSharedWithExplicitInstances()
    {
        // An ordinary instance on the standard store's path, to show that the shared object is
        // linked to others through the file and not treated apart.
        UserDefaults same(UserDefaults::standardFilePath());
        QSignalSpy spy(&UserDefaults::standard(), &UserDefaults::valueChanged);
        same.setString(QStringLiteral("fullMoonHue"), QStringLiteral("golden"));
        // The write went through the other instance, yet the shared store signals it and holds the
        // value at once.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(UserDefaults::standard().string(QStringLiteral("fullMoonHue")),
                 std::optional<QString>(QStringLiteral("golden")));
    }
};

// The event loop the delayed write waits for comes with QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestUserDefaults)
#include "tst_userdefaults.moc"
