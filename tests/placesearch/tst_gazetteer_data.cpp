// The gazetteer the build wrote from the real GeoNames data: the lookups a user makes.

#include "platform/placesearch/GazetteerPlaceSearch.h"
#include "support/TaskRunner.h"

#include <QTest>
#include <algorithm>

using namespace brisvane;
using brisvane::testing::runTask;

namespace {

using Completion = Result<PlaceSearch::Suggestions, PlaceSearchFailure>;

// The build passes the path in as a macro, so the gazetteer has to be generated before this test
// can run.
const QString kGazetteer = QStringLiteral(BRISVANE_GAZETTEER);

} // namespace

// Each test opens its own search on the generated file and uses runTask to get the finished
// answer. The expected names, ranks and coordinates come from the data, so an update of the data
// can change them.
class TestGazetteerData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Ranked by population: Osaka before Oslo, and Oslo before every other Norwegian "Os…".
    void osFindsOsloFirstInNorway()
    {
        GazetteerPlaceSearch search(kGazetteer);
        const Completion answer = runTask(search.complete(QStringLiteral("Os")));
        QVERIFY(answer.ok());
        // Twenty is a full list; the one-letter search below stops at the same count.
        QCOMPARE(int(answer->size()), 20);
        QCOMPARE(answer->front().title, QStringLiteral("Osaka"));
        // The answer is in rank order, so the first Norwegian entry found from the front is also
        // the highest ranked.
        const auto norwegian = std::find_if(answer->begin(), answer->end(), [](const PlaceSuggestion &s) {
            return s.subtitle.endsWith(QLatin1String(", Norway"));
        });
        // find_if returns end() when nothing fits, and that must not be dereferenced below.
        QVERIFY(norwegian != answer->end());
        QCOMPARE(norwegian->title, QStringLiteral("Oslo"));
        QCOMPARE(norwegian->subtitle, QStringLiteral("Oslo, Norway"));
    }

    void findsByPlainSpelling_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        // Unicode does not decompose ø or ł into a base letter and a mark, as it does ã and ü.
        // Stripping accents alone would therefore leave "tromso" and "lodz" without a match.
        QTest::newRow("ø") << QStringLiteral("tromso") << QStringLiteral("Tromsø") << QStringLiteral("Troms, Norway");
        QTest::newRow("ã") << QStringLiteral("sao paulo") << QStringLiteral("São Paulo") << QStringLiteral("São Paulo, Brazil");
        QTest::newRow("ü") << QStringLiteral("zurich") << QStringLiteral("Zürich") << QStringLiteral("Zurich, Switzerland");
        QTest::newRow("ł") << QStringLiteral("lodz") << QStringLiteral("Łódź") << QStringLiteral("Łódź Voivodeship, Poland");
        // The fragment is only the beginning of the title, and the space inside it has to match
        // too.
        QTest::newRow("two words") << QStringLiteral("new york") << QStringLiteral("New York City")
                                   << QStringLiteral("New York, United States");
    }
    void findsByPlainSpelling()
    {
        QFETCH(QString, fragment);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        GazetteerPlaceSearch search(kGazetteer);
        const Completion answer = runTask(search.complete(fragment));
        QVERIFY(answer.ok());
        QVERIFY(!answer->empty());
        // Only the front entry is checked, so the place must be found and also ranked first.
        QCOMPARE(answer->front().title, title);
        QCOMPARE(answer->front().subtitle, subtitle);
    }

    void resolvesOslo()
    {
        GazetteerPlaceSearch search(kGazetteer);
        const Completion answer = runTask(search.complete(QStringLiteral("oslo")));
        QVERIFY(answer.ok() && !answer->empty());
        // The id comes from a suggestion, so a completion has to run before resolve.
        const auto place = runTask(search.resolve(answer->front().id));
        QVERIFY(place.ok());
        // The city and its region are both called Oslo, and the address gives the name once.
        QCOMPARE(place->address, QStringLiteral("Oslo, Norway"));
        // QCOMPARE allows doubles a tiny relative difference, far finer than the five decimals
        // given here.
        QCOMPARE(place->latitude, 59.91273);
        QCOMPARE(place->longitude, 10.74609);
    }

    // One letter already answers, with a full list.
    void oneLetterAnswers()
    {
        GazetteerPlaceSearch search(kGazetteer);
        const Completion answer = runTask(search.complete(QStringLiteral("z")));
        QVERIFY(answer.ok());
        QCOMPARE(int(answer->size()), 20);
    }
};

QTEST_GUILESS_MAIN(TestGazetteerData)
#include "tst_gazetteer_data.moc"
