/*
 * Checks how a story catalogue is decoded, refused and loaded, and how its paths and articles are
 * read. Most tests build JSON with the fixture, pass it to fromData() with a root folder and look
 * at the result, which is either a catalogue or an error. Path and article tests lay out real
 * files in a temporary folder, because resolving depends on what exists on disk and where links
 * lead. Stories and root are independent: a catalogue without stories can still resolve paths.
 */
#include "LoreFixture.h"
#include "stories/CalendarLoreCatalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// Makes the parent folders first and replaces a file that already exists. The file closes on
// return, so its bytes are there for the caller to read. A failed open marks the test as failed
// but returns only from this helper.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Follows links to the real location, since the temporary folder may itself lie behind one; a
// plain text comparison of paths could then fail.
QString realPath(const QString &path) { return QFileInfo(path).canonicalFilePath(); }

} // namespace

class LoreCatalogueTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesStories()
    {
        // Three ways to give the optional members: left out, set to null, and filled in. The first
        // two must read the same.
        QJsonObject bare = loreStoryJson(QStringLiteral("Bare"));
        QJsonObject nulls = loreStoryJson(QStringLiteral("Nulls"));
        nulls.insert(QStringLiteral("subtitle"), QJsonValue::Null);
        nulls.insert(QStringLiteral("moonNumber"), QJsonValue::Null);
        QJsonObject full = loreStoryJson(QStringLiteral("Full"));
        full.insert(QStringLiteral("subtitle"), QStringLiteral("Under"));
        full.insert(QStringLiteral("moonNumber"), 7);
        // A member the catalogue doesn't know is ignored, not refused.
        full.insert(QStringLiteral("unknown"), true);
        const QJsonObject stories{
            {QStringLiteral("bare"), bare}, {QStringLiteral("nulls"), nulls}, {QStringLiteral("full"), full}};

        const auto catalogue = CalendarLoreCatalogue::fromData(loreCatalogueJson(stories), QUrl::fromLocalFile("/lore"));
        QVERIFY(catalogue.ok());
        QCOMPARE(catalogue->version(), 1);
        QCOMPARE(catalogue->rootURL(), std::optional(QUrl::fromLocalFile("/lore")));
        // Keys come back sorted, not in the order they were given above.
        QCOMPARE(catalogue->stories().keys(), QStringList({"bare", "full", "nulls"}));
        for (const QString key : {"bare", "nulls"}) {
            QCOMPARE(catalogue->story(key)->subtitle, std::nullopt);
            QCOMPARE(catalogue->story(key)->moonNumber, std::nullopt);
        }
        const auto *story = catalogue->story("full");
        QCOMPARE(story->subtitle, std::optional<QString>("Under"));
        QCOMPARE(story->moonNumber, std::optional(7));
        QCOMPARE(story->category, "Moon");
        QCOMPARE(story->article, "stories/a.md");
        QCOMPARE(story->images, QList({CalendarLoreCatalogue::Story::Illustration{"a-1", "pictures/a-1.png", "First"}}));
        QCOMPARE(story->audio.path, "narration/a.wav");
        QCOMPARE(story->related, QStringList({"event-full-moon"}));
    }

    void refusesFaultyCatalogues_data()
    {
        // An empty message means that any error will do; only the version faults have their
        // wording checked.
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        const QJsonObject good{{QStringLiteral("a"), loreStoryJson()}};
        QTest::newRow("version 2") << loreCatalogueJson(good, 2) << "Unsupported lore catalogue version";
        // The version is judged even when there are no stories to decode.
        QTest::newRow("version 0, no stories") << loreCatalogueJson({}, 0) << "Unsupported lore catalogue version";
        QTest::newRow("not json") << QByteArray("{\"version\": 1,") << "";
        QTest::newRow("no stories") << QByteArray(R"({"version": 1})") << "";
        // Each of these members is required. The faulty story sits beside a valid one, so the rows
        // also show that one bad story refuses the whole catalogue instead of being skipped.
        for (const QString key : {"title", "category", "article", "textRevision", "images", "audio", "related"}) {
            QJsonObject story = loreStoryJson();
            story.remove(key);
            QTest::addRow("without %s", qPrintable(key))
                << loreCatalogueJson({{QStringLiteral("a"), loreStoryJson()}, {QStringLiteral("b"), story}}) << "";
        }
        QJsonObject wrongKind = loreStoryJson();
        // An optional member may be absent or null, but a wrong kind is a fault: the text "7" is
        // not turned into a number.
        wrongKind.insert(QStringLiteral("moonNumber"), QStringLiteral("7"));
        QTest::newRow("moon number as text") << loreCatalogueJson({{QStringLiteral("a"), wrongKind}}) << "";
        QJsonObject badImage = loreStoryJson();
        // The image has an id but no path; members of nested objects are required too.
        badImage.insert(QStringLiteral("images"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("x")}}});
        QTest::newRow("image without path") << loreCatalogueJson({{QStringLiteral("a"), badImage}}) << "";
        QJsonObject badAudio = loreStoryJson();
        badAudio.insert(QStringLiteral("audio"), QJsonObject{{QStringLiteral("path"), QStringLiteral("a.wav")}});
        QTest::newRow("audio without revision") << loreCatalogueJson({{QStringLiteral("a"), badAudio}}) << "";
    }

    void refusesFaultyCatalogues()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        const auto catalogue = CalendarLoreCatalogue::fromData(data, QUrl::fromLocalFile("/lore"));
        QVERIFY(!catalogue.ok());
        if (!message.isEmpty())
            QCOMPARE(catalogue.error().message, message);
    }

    void accentedKeysMatchHoweverWritten()
    {
        // The key is written with a plain o followed by a combining accent, while the lookup below
        // uses the single letter ó. They look alike but differ in length, so keys must be brought
        // to one form on both sides.
        const QString decomposed = QStringLiteral("feast-J") + QStringLiteral("o\u0301l");
        const auto catalogue = CalendarLoreCatalogue::fromData(loreCatalogueJson({{decomposed, loreStoryJson()}}), {});
        QVERIFY(catalogue.ok());
        QVERIFY(catalogue->story(QStringLiteral("feast-J\u00f3l")));
        QVERIFY(catalogue->story(decomposed));
    }

    void audioNeedsRemaking_data()
    {
        QTest::addColumn<int>("text");
        QTest::addColumn<int>("audio");
        QTest::addColumn<bool>("remake");
        QTest::newRow("same") << 4 << 4 << false;
        QTest::newRow("text newer") << 5 << 4 << true;
        // Any difference calls for new audio, not only a newer text: 4 against 5 counts as much as
        // 5 against 4.
        QTest::newRow("audio newer") << 4 << 5 << true;
    }

    void audioNeedsRemaking()
    {
        QFETCH(int, text);
        QFETCH(int, audio);
        QFETCH(bool, remake);
        CalendarLoreCatalogue::Story story;
        story.textRevision = text;
        story.audio.textRevision = audio;
        QCOMPARE(story.audioNeedsRemaking(), remake);
    }

    void loadsFromAFolder()
    {
        QTemporaryDir dir;
        // One folder goes through three states: no catalogue, one with a refused version, and a
        // valid one. The first two both give an empty result, and each write replaces the last.
        QVERIFY(!CalendarLoreCatalogue::load(dir.path()));
        writeFile(dir.filePath("catalog.json"), loreCatalogueJson({{QStringLiteral("a"), loreStoryJson()}}, 2));
        QVERIFY(!CalendarLoreCatalogue::load(dir.path()));
        writeFile(dir.filePath("catalog.json"), loreCatalogueJson({{QStringLiteral("a"), loreStoryJson()}}));
        const auto catalogue = CalendarLoreCatalogue::load(dir.path());
        QVERIFY(catalogue);
        QCOMPARE(catalogue->rootURL(), std::optional(QUrl::fromLocalFile(dir.path())));
    }

    void resolvesPathsInsideTheFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("found"); // relative to the Lore folder; empty for none

        QTest::newRow("file") << "stories/a.md"
                              << "stories/a.md";
        QTest::newRow("repeated slashes") << "stories//a.md"
                                          << "stories/a.md";
        QTest::newRow("dot piece") << "./stories/a.md"
                                   << "stories/a.md";
        // Only a piece that is exactly two dots means the parent; a name that merely begins with
        // them is an ordinary one.
        QTest::newRow("two dots begin a name") << "..hidden/b.md"
                                               << "..hidden/b.md";
        // Resolving asks only that the target exists inside the root, so a folder counts as well
        // as a file.
        QTest::newRow("folder") << "stories"
                                << "stories";
        QTest::newRow("missing") << "stories/none.md"
                                 << "";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "";
        // A parent piece is refused even where the path would end up back inside the folder.
        QTest::newRow("parent between folders") << "stories/../stories/a.md"
                                                << "";
        QTest::newRow("parent out") << "../outside.md"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
        // Cut at the NUL this would name a file that exists, so the whole string has to be looked
        // at and refused.
        QTest::newRow("NUL") << QStringLiteral("stories/a.md") + QChar(0) + QStringLiteral("x") << "";
        // When the png is not there, the same name with jpg is tried. The ending matches in either
        // case, as the next row shows, and an existing png keeps precedence.
        QTest::newRow("png falls back to jpg") << "pictures/only-jpg.png"
                                               << "pictures/only-jpg.jpg";
        QTest::newRow("PNG falls back to jpg") << "pictures/only-jpg.PNG"
                                               << "pictures/only-jpg.jpg";
        QTest::newRow("png kept over jpg") << "pictures/both.png"
                                           << "pictures/both.png";
        QTest::newRow("other extension has no fallback") << "pictures/only-jpg.gif"
                                                         << "";
        // The result is the link's target, not the link's own path.
        QTest::newRow("link inside") << "pictures/inner-link.png"
                                     << "stories/a.md";
        QTest::newRow("link out") << "pictures/outer-link.png"
                                  << "";
        QTest::newRow("folder link out") << "away/outside.md"
                                         << "";
        // No escape.png exists, so the jpg is tried, and that is a link leading out. The check on
        // the real location must therefore come after the fallback too.
        QTest::newRow("png fallback through link out") << "pictures/escape.png"
                                                       << "";
    }

    void resolvesPathsInsideTheFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, found);
        QTemporaryDir dir;
        const QString lore = dir.filePath("Lore");
        for (const QString file :
             {"stories/a.md", "..hidden/b.md", "pictures/only-jpg.jpg", "pictures/both.png", "pictures/both.jpg"})
            writeFile(lore + "/" + file, "x");
        // Lies beside the Lore folder, so the parent path and the outward links point at something
        // that does exist; they are refused for where it is, not for being absent.
        writeFile(dir.filePath("outside.md"), "secret");
        QVERIFY(QFile::link(lore + "/stories/a.md", lore + "/pictures/inner-link.png"));
        QVERIFY(QFile::link(dir.filePath("outside.md"), lore + "/pictures/outer-link.png"));
        QVERIFY(QFile::link(dir.filePath("outside.md"), lore + "/pictures/escape.jpg"));
        // Links back to the folder that holds Lore, so "away/outside.md" reads like an inner path
        // but ends outside.
        QVERIFY(QFile::link(dir.path(), lore + "/away"));

        const auto catalogue = CalendarLoreCatalogue::fromData(loreCatalogueJson({}), QUrl::fromLocalFile(lore));
        const auto url = catalogue->resourceURL(path);
        if (found.isEmpty()) {
            QCOMPARE(url, std::nullopt);
            return;
        }
        QVERIFY(url);
        // Compared with the real path, since resourceURL() gives its result with links followed.
        QCOMPARE(url->toLocalFile(), realPath(lore + "/" + found));
    }

    void resolvesNothingWithoutARoot()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.md"), "x");
        // A default catalogue has no root, so even a plain name resolves to nothing.
        const CalendarLoreCatalogue noRoot;
        QCOMPARE(noRoot.resourceURL("a.md"), std::nullopt);
        // Here there is a root, but its folder doesn't exist; that is no error when decoding and
        // shows only as an empty result when resolving.
        const auto missingRoot =
            CalendarLoreCatalogue::fromData(loreCatalogueJson({}), QUrl::fromLocalFile(dir.filePath("none")));
        QCOMPARE(missingRoot->resourceURL("a.md"), std::nullopt);
    }

    void splitsParagraphs_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("paragraphs");
        QTest::newRow("two") << QByteArray("### One\n\nTwo *words*\n") << QStringList({"### One", "Two *words*"});
        QTest::newRow("three line feeds") << QByteArray("A\n\n\nB") << QStringList({"A", "B"});
        // Four line feeds are two breaks with an empty piece between them, which is dropped, so
        // the result is the same as for three.
        QTest::newRow("four line feeds") << QByteArray("A\n\n\n\nB") << QStringList({"A", "B"});
        QTest::newRow("single line feed stays") << QByteArray("A\nB") << QStringList({"A\nB"});
        // Two line feeds must be adjacent to split. Here a carriage return stands between them, so
        // the text stays one paragraph with its characters kept.
        QTest::newRow("carriage returns do not split") << QByteArray("A\r\n\r\nB") << QStringList({"A\r\n\r\nB"});
        // The pieces are empty, "  A" with trailing blanks, a single space, and empty; trimming
        // and dropping the empty ones leaves only "A".
        QTest::newRow("blank ends trimmed") << QByteArray("\n\n  A \t\n\n \n\n") << QStringList({"A"});
        QTest::newRow("accented") << QByteArray("J\xc3\xb3l") << QStringList({"Jól"});
        // The byte ff can't occur in UTF-8, and one bad byte voids the whole article: the readable
        // "A" before it isn't returned either.
        QTest::newRow("not UTF-8") << QByteArray("A\n\nB\xff") << QStringList();
        // The byte c3 opens a two-byte character that never comes, which counts as invalid too.
        QTest::newRow("cut sequence") << QByteArray("A\xc3") << QStringList();
        QTest::newRow("empty") << QByteArray() << QStringList();
    }

    void splitsParagraphs()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, paragraphs);
        QTemporaryDir dir;
        writeFile(dir.filePath("stories/a.md"), text);
        const auto catalogue = CalendarLoreCatalogue::fromData(loreCatalogueJson({}), QUrl::fromLocalFile(dir.path()));
        CalendarLoreCatalogue::Story story;
        // The article path is the one field set here, so the story needs no entry in the
        // catalogue.
        story.article = QStringLiteral("stories/a.md");
        QCOMPARE(catalogue->paragraphs(story), paragraphs);
        story.article = QStringLiteral("stories/missing.md");
        // An article that isn't there gives an empty list, the same as an unreadable one.
        QCOMPARE(catalogue->paragraphs(story), QStringList());
    }
};

QTEST_GUILESS_MAIN(LoreCatalogueTest)
#include "tst_lore_catalogue.moc"
