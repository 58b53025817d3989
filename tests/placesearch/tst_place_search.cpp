// Place search over the fixture gazetteer: suggestions by word prefix, case and accents
// aside, ranked by population; resolution; a later call's answer winning; errors.

#include "platform/placesearch/GazetteerLocation.h"
#include "platform/placesearch/GazetteerPlaceSearch.h"
#include "support/TaskRunner.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace brisvane;
using brisvane::testing::runTask;

namespace {

using Completion = Result<PlaceSearch::Suggestions, PlaceSearchFailure>;
using Resolution = Result<PlaceLocation, PlaceSearchFailure>;

// QStringLiteral accepts only a string literal, so the build must define the macro as a quoted
// path.
const QString kFixture = QStringLiteral(BRISVANE_FIXTURE_GAZETTEER);
// Ids travel as text, both in suggestions and into resolve(). A rebuilt fixture has to keep these
// three places under the same ids.
const QString kTromso = QStringLiteral("3133895");
const QString kSaoPaulo = QStringLiteral("3448439");
const QString kOslo = QStringLiteral("3143244");

// "title — subtitle" of each suggestion, in order.
QStringList lines(const PlaceSearch::Suggestions &suggestions)
{
    // Order is kept as given, so comparing the result with an expected list checks the ranking as
    // well as the contents.
    QStringList out;
    for (const PlaceSuggestion &s : suggestions)
        out.append(s.title + QStringLiteral(" — ") + s.subtitle);
    return out;
}

} // namespace

// Each test builds its own GazetteerPlaceSearch, because a new call on a search cancels the one
// before it. Sharing an object would let one test's calls end another's.
class TestPlaceSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Expected lists are complete and ordered. Adding a fixture place with a word beginning with,
    // say, "o" or "s" therefore changes the rows for those letters.
    void suggestions_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QStringList>("expected");
        const QString tromso = QStringLiteral("Tromsø — Troms, Norway");
        const QString zurich = QStringLiteral("Zürich — Zurich, Switzerland");
        const QString saoPaulo = QStringLiteral("São Paulo — São Paulo, Brazil");
        // The name has a plain apostrophe and the region a typographic one, as the gazetteer
        // spells them. Evening them out here would fail the four rows that use this text.
        const QString ndjamena = QStringLiteral("N'Djamena — N’Djaména, Chad");
        const QString etienne = QStringLiteral("Saint-Étienne — Auvergne-Rhône-Alpes, France");
        const QString newYork = QStringLiteral("New York City — New York, United States");
        // All four share a title, so only the subtitle shows whether the order is right. A place
        // without a population sorts after those that have one.
        const QStringList springfields{
            QStringLiteral("Springfield — Missouri, United States"), QStringLiteral("Springfield — Massachusetts, United States"),
            QStringLiteral("Springfield — Illinois, United States"),
            QStringLiteral("Springfield — New Hampshire, United States"), // no population given
        };
        // Population decides the order, not closeness of the match: for "OS" the place named
        // exactly Os still comes last.
        const QStringList os{QStringLiteral("Osaka — Osaka, Japan"), QStringLiteral("Oslo — Oslo, Norway"),
                             QStringLiteral("Os — Innlandet, Norway")};

        QTest::newRow("one letter") << QStringLiteral("o") << os;
        QTest::newRow("two letters, upper case") << QStringLiteral("OS") << os;
        QTest::newRow("whole name") << QStringLiteral("oslo") << QStringList{os[1]};
        QTest::newRow("ø typed as o") << QStringLiteral("tromso") << QStringList{tromso};
        QTest::newRow("ø typed") << QStringLiteral("TROMSØ") << QStringList{tromso};
        QTest::newRow("ü typed as u") << QStringLiteral("zu") << QStringList{zurich};
        QTest::newRow("ü typed") << QStringLiteral("Zür") << QStringList{zurich};
        QTest::newRow("ã typed as a") << QStringLiteral("sao paulo") << QStringList{saoPaulo};
        // A prefix may start at any word of the name, so "paul" reaches Paulo without "São".
        QTest::newRow("second word") << QStringLiteral("paul") << QStringList{saoPaulo};
        QTest::newRow("words in any order") << QStringLiteral("york new") << QStringList{newYork};
        // Each typed word only has to begin some word of the name: "ne" New, "yo" York, "ci" City.
        QTest::newRow("prefix of each word") << QStringLiteral("ne yo ci") << QStringList{newYork};
        // All typed words must match within one place. Oslo has no word beginning with "bergen",
        // so the answer is empty rather than either city.
        QTest::newRow("words of two places") << QStringLiteral("oslo bergen") << QStringList{};
        // Two mechanisms meet here: ł has no Unicode decomposition and is folded in code, while
        // the accents on ó and ź are left for the index to ignore.
        QTest::newRow("ł and ź") << QStringLiteral("lodz") << QStringList{QStringLiteral("Łódź — Łódź Voivodeship, Poland")};
        QTest::newRow("æ as ae") << QStringLiteral("aero") << QStringList{QStringLiteral("Ærøskøbing — South Denmark, Denmark")};
        // Found through the extra form without apostrophes that placeIndexText() adds to the
        // indexed text, here "ndjamena".
        QTest::newRow("apostrophe left out") << QStringLiteral("ndjam") << QStringList{ndjamena};
        QTest::newRow("apostrophe typed") << QStringLiteral("n'dj") << QStringList{ndjamena};
        // The name is stored with the plain apostrophe, so this row fails if the two kinds of
        // apostrophe stop counting alike in a match.
        QTest::newRow("typographic apostrophe") << QStringLiteral("N’Dja") << QStringList{ndjamena};
        QTest::newRow("after the apostrophe") << QStringLiteral("djamena") << QStringList{ndjamena};
        QTest::newRow("hyphenated") << QStringLiteral("saint-et") << QStringList{etienne};
        // The hyphen separates words, so the part after it can be found by itself, as with the
        // apostrophe above.
        QTest::newRow("after the hyphen") << QStringLiteral("etienne") << QStringList{etienne};
        QTest::newRow("namesakes by population") << QStringLiteral("springfield") << springfields;
        QTest::newRow("namesakes, other countries")
            << QStringLiteral("paris")
            << QStringList{QStringLiteral("Paris — Île-de-France, France"), QStringLiteral("Paris — Texas, United States")};
        // This row also shows that only names are searched: Zürich in Switzerland and Ærøskøbing
        // in South Denmark have an "s" word in their subtitles and are absent.
        QTest::newRow("s") << QStringLiteral("s")
                           << QStringList{saoPaulo, etienne, springfields[0], springfields[1], springfields[2], springfields[3]};
        QTest::newRow("no such place") << QStringLiteral("xq") << QStringList{};
        // A fragment without words is a successful, empty answer and not a failure, as
        // suggestions() checks ok() before it compares the lists.
        QTest::newRow("empty") << QString() << QStringList{};
        QTest::newRow("whitespace") << QStringLiteral("  ") << QStringList{};
    }
    void suggestions()
    {
        QFETCH(QString, fragment);
        QFETCH(QStringList, expected);
        GazetteerPlaceSearch search(kFixture);
        const Completion answer = runTask(search.complete(fragment));
        QVERIFY(answer.ok());
        QCOMPARE(lines(answer.value()), expected);
    }

    void suggestionsCarryIds()
    {
        GazetteerPlaceSearch search(kFixture);
        const Completion answer = runTask(search.complete(QStringLiteral("tromsø")));
        QVERIFY(answer.ok());
        // The size check has to come first, since front() on an empty list is undefined. A failing
        // QCOMPARE returns from the test at once.
        QCOMPARE(answer->size(), std::size_t(1));
        // This id is what links the two calls: resolve() takes the same text and returns the
        // location.
        QCOMPARE(answer->front().id, kTromso);
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("address");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::newRow("Tromsø") << kTromso << QStringLiteral("Tromsø") << QStringLiteral("Tromsø, Troms, Norway") << 69.6489
                                << 18.95508;
        // The address names the city once when the region has the same name, so it is "São Paulo,
        // Brazil". The region Troms differs from Tromsø and stays in the row above.
        QTest::newRow("region named as the city")
            << kSaoPaulo << QStringLiteral("São Paulo") << QStringLiteral("São Paulo, Brazil") << -23.5475 << -46.63611;
        QTest::newRow("Oslo") << kOslo << QStringLiteral("Oslo") << QStringLiteral("Oslo, Norway") << 59.91273 << 10.74609;
    }
    void resolve()
    {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, address);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        GazetteerPlaceSearch search(kFixture);
        const Resolution place = runTask(search.resolve(id));
        QVERIFY(place.ok());
        QCOMPARE(place->title, title);
        QCOMPARE(place->address, address);
        // QCOMPARE compares doubles with a small relative tolerance, so the decimals in the rows
        // need not match the stored value bit for bit.
        QCOMPARE(place->latitude, latitude);
        QCOMPARE(place->longitude, longitude);
    }

    void resolveUnknownIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("no such place") << QStringLiteral("1");
        QTest::newRow("not a number") << QStringLiteral("Oslo");
        QTest::newRow("empty") << QString();
        // The text begins with Oslo's valid id. A conversion that stopped at the first character
        // that is no digit would return Oslo, so the whole text has to be a number.
        QTest::newRow("SQL text") << QStringLiteral("3143244 OR 1=1");
    }
    void resolveUnknownIds()
    {
        QFETCH(QString, id);
        GazetteerPlaceSearch search(kFixture);
        const Resolution place = runTask(search.resolve(id));
        QVERIFY(!place.ok());
        // Malformed and merely unknown ids end in the same error, so a caller needs no separate
        // case for bad input.
        QCOMPARE(place.error(), PlaceSearchFailure{PlaceSearchError::notFound});
        QCOMPARE(place.error().localizedDescription(), QStringLiteral("The place could not be found."));
    }

    // Each keystroke starts a completion before the last one answered: only the latest
    // answers, the others end as cancellations, whatever order the work finishes in.
    void laterFragmentWins()
    {
        GazetteerPlaceSearch search(kFixture);
        // "o" alone would give three places, so a cancelled result for it cannot be mistaken for a
        // search that found nothing.
        auto first = search.complete(QStringLiteral("o"));
        auto second = search.complete(QStringLiteral("tr"));
        auto third = search.complete(QStringLiteral("tro"));
        // The newest task is run first, then the older ones, so they must end as cancelled even
        // when asked for after the winner has answered.
        const Completion last = runTask(std::move(third));
        const Completion earlier = runTask(std::move(second));
        const Completion earliest = runTask(std::move(first));
        QVERIFY(last.ok());
        QCOMPARE(lines(last.value()), QStringList{QStringLiteral("Tromsø — Troms, Norway")});
        QVERIFY(!earlier.ok() && earlier.error().isCancellation());
        QVERIFY(!earliest.ok() && earliest.error().isCancellation());
        // A cancellation has no text, so a caller that shows the description of every failure
        // shows nothing for it.
        QCOMPARE(earliest.error().localizedDescription(), QString());
    }

    // Clearing the field supersedes the lookup in flight as well.
    void emptyFragmentSupersedes()
    {
        GazetteerPlaceSearch search(kFixture);
        auto typed = search.complete(QStringLiteral("o"));
        // An empty fragment has nothing to look up but still counts as a later call. Otherwise the
        // answer for "o" could arrive and refill a list that was just cleared.
        const Completion cleared = runTask(search.complete(QString()));
        QVERIFY(cleared.ok());
        QVERIFY(cleared->empty());
        const Completion stale = runTask(std::move(typed));
        QVERIFY(!stale.ok() && stale.error().isCancellation());
    }

    void laterResolutionWins()
    {
        GazetteerPlaceSearch search(kFixture);
        // Resolutions follow the same rule as completions: the Oslo lookup is still held when the
        // one for Tromsø starts, and must not deliver a location afterwards.
        auto first = search.resolve(kOslo);
        const Resolution second = runTask(search.resolve(kTromso));
        QVERIFY(second.ok());
        QCOMPARE(second->title, QStringLiteral("Tromsø"));
        const Resolution stale = runTask(std::move(first));
        QVERIFY(!stale.ok() && stale.error().isCancellation());
    }

    void cancelEndsWhatIsPending()
    {
        GazetteerPlaceSearch search(kFixture);
        auto completion = search.complete(QStringLiteral("o"));
        auto resolution = search.resolve(kOslo);
        // Both lookups are started before cancel() and run only after it, so one call has to end
        // the two kinds together.
        search.cancel();
        const Completion c = runTask(std::move(completion));
        const Resolution r = runTask(std::move(resolution));
        QVERIFY(!c.ok() && c.error().isCancellation());
        QVERIFY(!r.ok() && r.error().isCancellation());
        // The next call answers as usual.
        QCOMPARE(runTask(search.complete(QStringLiteral("oslo")))->size(), std::size_t(1));
    }

    // The field goes away while a lookup is in flight: the lookup ends, touching nothing of it.
    void searchDestroyedWhilePending()
    {
        auto search = std::make_unique<GazetteerPlaceSearch>(kFixture);
        // The fragment must be one with matches, because an answer that got through before the
        // search went away is checked to be non-empty.
        auto pending = search->complete(QStringLiteral("o"));
        // The task outlives the object that made it. Whatever the lookup still needs after this
        // point cannot be kept in the search alone.
        search.reset();
        const Completion c = runTask(std::move(pending));
        // A lookup the reader finished before the field went away keeps its answer (a loaded
        // machine decides which); one still waiting ends as cancelled. Either way nothing of
        // the field is touched, which the sanitizer run checks.
        QVERIFY(c.ok() ? !c->empty() : c.error().isCancellation());
    }

    void unavailableData_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        // SQLite reads a file only when it first needs it, so opening can succeed here and the
        // failure show up later. It still has to be reported as unavailable.
        QTest::newRow("not SQLite") << QByteArrayLiteral("Oslo;59.9;10.7\n");
    }
    void unavailableData()
    {
        QFETCH(QByteArray, contents);
        // Declared before the search, so the search is destroyed first and the folder is removed
        // after it.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gazetteer.sqlite"));
        // The block ends before the search is made, which closes the file and flushes the buffered
        // text to disk.
        if (!contents.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        GazetteerPlaceSearch search(path);
        const Completion c = runTask(search.complete(QStringLiteral("oslo")));
        QVERIFY(!c.ok());
        QCOMPARE(c.error(), PlaceSearchFailure{PlaceSearchError::unavailable});
        QCOMPARE(c.error().localizedDescription(), QStringLiteral("Place search is not available."));
        // A second call on the same search reports the same error, so an earlier failure does not
        // turn into an empty or not-found answer.
        const Resolution r = runTask(search.resolve(kOslo));
        QVERIFY(!r.ok());
        QCOMPARE(r.error(), PlaceSearchFailure{PlaceSearchError::unavailable});
        // A read-only open never makes the missing file.
        QCOMPARE(QFile::exists(path), !contents.isEmpty());
    }

    // A file of another layout (here an empty SQLite database) is refused, not queried.
    void otherLayoutRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.sqlite"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly)); // an empty file is a valid, empty database
        }
        GazetteerPlaceSearch search(path);
        const Completion c = runTask(search.complete(QStringLiteral("oslo")));
        QVERIFY(!c.ok());
        QCOMPARE(c.error(), PlaceSearchFailure{PlaceSearchError::unavailable});
    }

    // No gazetteer beside this test program: the user's XDG data folder is looked in.
    void locatesTheFileInTheDataFolder()
    {
        // Needs a data folder without a gazetteer, otherwise this first check already finds one.
        QCOMPARE(gazetteerPath(), QString());
        // On Linux this follows XDG_DATA_HOME, so the environment of the run decides which folder
        // is written to.
        const QString folder =
            QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("brisvane"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("gazetteer.sqlite"));
        // QFile::copy() does not overwrite, so a file left by an earlier run makes it return
        // false.
        QVERIFY(QFile::copy(kFixture, path));
        QCOMPARE(gazetteerPath(), path);
        // Removing the copy restores the empty state that the first check of the next run depends
        // on.
        QVERIFY(QFile::remove(path));
    }
};

// Creates a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPlaceSearch)
#include "tst_place_search.moc"
