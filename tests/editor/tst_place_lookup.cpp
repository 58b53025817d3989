// The lookup behind the location field, over a search whose answers the test releases.
#include "FakePlaceSearch.h"

#include "editor/PlaceLookup.h"
#include "platform/placesearch/GazetteerPlaceSearch.h"

#include <QSignalSpy>
#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// The same PlaceSearchError::unavailable gives two texts, depending on the step that failed: this
// one when completions fail, kNotLoaded when resolving a chosen suggestion fails. The tests
// compare whole strings, so a change of wording in the lookup has to be made here too.
const QString kUnavailable = QStringLiteral("Address lookup is unavailable. You can still enter a location.");
const QString kNoAddress = QStringLiteral("No address was found. You can still enter a location.");
const QString kNotLoaded = QStringLiteral("The address could not be loaded. You can still enter a location.");

// Makes a suggestion by hand, so that a resolve can be tested without a completion before it. The
// id is new on each call; searchId is the part that reaches the search.
LocationSuggestion offered(const QString &title, const QString &subtitle, const QString &searchId = QStringLiteral("1"))
{
    return {.id = QUuid::createUuid(), .title = title, .subtitle = subtitle, .searchId = searchId};
}

QStringList titles(const PlaceLookup &lookup)
{
    QStringList out;
    for (const LocationSuggestion &s : lookup.suggestions())
        out << s.title;
    return out;
}

// What a resolve() returned, once it has.
struct Outcome
{
    // Needed beside place, because place is empty both while the resolve is pending and after it
    // has ended with nothing.
    bool done = false;
    std::optional<EventPlace> place;
};

// Both parameters are taken by value, so they live in the coroutine frame. As references they
// would dangle once startResolve() has returned, while this coroutine is still suspended. The
// place is stored before done is set, so a test that sees done can read the place.
QCoro::Task<> collect(QCoro::Task<std::optional<EventPlace>> task, std::shared_ptr<Outcome> out)
{
    out->place = co_await task;
    out->done = true;
}

std::shared_ptr<Outcome> startResolve(PlaceLookup &lookup, const LocationSuggestion &s)
{
    auto out = std::make_shared<Outcome>();
    // A QCoro task starts running at once and goes on when its handle is destroyed. So resolve()
    // has reached the search by the time this function returns, and the shared Outcome is still
    // there to be filled in when the answer comes.
    [[maybe_unused]] auto detached = collect(lookup.resolve(s), out);
    return out;
}

} // namespace

// Qt Test runs a slot named with _data first and then the slot without that suffix once per row.
// The slots that use the fake search make a new one, so indexes into completions and resolutions
// start at 0 and no cancel count carries over.
class TestPlaceLookup : public QObject
{
    Q_OBJECT

private slots:
    void completionsBecomeSuggestionsWithFreshIds()
    {
        auto search = std::make_shared<FakePlaceSearch>();
        PlaceLookup lookup(search);
        QSignalSpy changed(&lookup, &PlaceLookup::suggestionsChanged);
        lookup.update(QStringLiteral("Osl"));
        QCOMPARE(search->fragments(), QStringList{QStringLiteral("Osl")});
        const auto answer =
            FakePlaceSearch::found({suggestion(QStringLiteral("Oslo"), QStringLiteral("Oslo, Norway"), QStringLiteral("3143244")),
                                    suggestion(QStringLiteral("Oslob"), QString(), QStringLiteral("1697536"))});
        // The answer is delivered inside give(), so the checks below can follow directly without
        // running an event loop.
        search->completions.back()->give(answer);
        QCOMPARE(titles(lookup), (QStringList{QStringLiteral("Oslo"), QStringLiteral("Oslob")}));
        QCOMPARE(lookup.suggestions().at(0).subtitle, QStringLiteral("Oslo, Norway"));
        QCOMPARE(lookup.suggestions().at(1).searchId, QStringLiteral("1697536"));
        QVERIFY(!lookup.suggestions().at(0).id.isNull());
        QVERIFY(lookup.suggestions().at(0).id != lookup.suggestions().at(1).id);
        // One signal covers the update and its answer together: starting a lookup while the list
        // is already empty announces nothing.
        QCOMPARE(changed.count(), 1);

        // The same completion again is a new row.
        const QUuid before = lookup.suggestions().at(0).id;
        lookup.update(QStringLiteral("Osl"));
        search->completions.back()->give(answer);
        // The searchId is the same in both answers, so the id can't be derived from it; it has to
        // be made anew for each published row.
        QVERIFY(lookup.suggestions().at(0).id != before);
    }

    void onlyTheLatestCompletionIsPublished()
    {
        auto search = std::make_shared<FakePlaceSearch>();
        PlaceLookup lookup(search);
        lookup.update(QStringLiteral("O"));
        lookup.update(QStringLiteral("Os"));
        QCOMPARE(search->fragments(), (QStringList{QStringLiteral("O"), QStringLiteral("Os")}));
        // Two updates must have led to at least two cancels. The bound is loose, so a lookup that
        // cancels more often still passes.
        QVERIFY(search->cancels >= 2);

        // The earlier call answers late, with a list or with a failure: both dropped.
        search->completions[0]->give(
            FakePlaceSearch::found({suggestion(QStringLiteral("Oman"), QString(), QStringLiteral("9"))}));
        QVERIFY(lookup.suggestions().isEmpty());
        search->completions[1]->give(
            FakePlaceSearch::found({suggestion(QStringLiteral("Oslo"), QString(), QStringLiteral("1"))}));
        QCOMPARE(titles(lookup), QStringList{QStringLiteral("Oslo")});

        // An empty fragment asks nothing and leaves the lookup idle; the answer before it is stale.
        lookup.update(QStringLiteral("Osl"));
        lookup.update(QString());
        // The three requests are "O", "Os" and "Osl"; the empty fragment added none.
        QCOMPARE(search->completions.size(), std::size_t(3));
        search->completions[2]->give(FakePlaceSearch::completionError(PlaceSearchError::unavailable));
        // The list held "Oslo" before these updates, so this also shows that the old rows are
        // gone. The late failure must not bring up a message either.
        QVERIFY(lookup.suggestions().isEmpty());
        QVERIFY(lookup.message().isEmpty());
    }

    void completionFailures_data()
    {
        QTest::addColumn<std::optional<PlaceSearchError>>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("no place data") << std::optional(PlaceSearchError::unavailable) << kUnavailable;
        // An error result without a value means the call was cancelled. That is no failure to tell
        // the user about, so the message stays empty.
        QTest::newRow("cancelled") << std::optional<PlaceSearchError>() << QString();
    }
    void completionFailures()
    {
        QFETCH(std::optional<PlaceSearchError>, error);
        QFETCH(QString, message);
        auto search = std::make_shared<FakePlaceSearch>();
        PlaceLookup lookup(search);
        lookup.update(QStringLiteral("Osl"));
        search->completions.back()->give(FakePlaceSearch::completionError(error));
        QVERIFY(lookup.suggestions().isEmpty());
        QCOMPARE(lookup.message(), message);

        // The next keystroke clears the message at once, and an empty answer leaves none.
        lookup.update(QStringLiteral("Oslo"));
        // Checked before the new answer is released, so it is update() itself that clears the
        // message.
        QVERIFY(lookup.message().isEmpty());
        search->completions.back()->give(FakePlaceSearch::found({}));
        QVERIFY(lookup.suggestions().isEmpty());
        QVERIFY(lookup.message().isEmpty());
    }

    void placeTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("address names the title") << "Storgata 1" << "Oslo" << "Storgata 1, 0155 Oslo, Norway" << "Storgata 1, 0155 Oslo, Norway";
        // The title does not occur in the address, so it is put in front; otherwise the name the
        // user picked would be lost.
        QTest::newRow("address without the title") << "Central Station" << "Oslo" << "Storgata 1, 0155 Oslo, Norway" << "Central Station, Storgata 1, 0155 Oslo, Norway";
        QTest::newRow("other capitals") << "storgata 1" << "" << "STORGATA 1, 0155 Oslo" << "STORGATA 1, 0155 Oslo";
        // Needs case folding that knows Ø and ø. With ASCII folding alone the title would not be
        // found in the address, and the result would be "TROMSØ, Tromsø, Troms, Norway".
        QTest::newRow("other capitals, beyond ASCII") << "TROMSØ" << "" << "Tromsø, Troms, Norway" << "Tromsø, Troms, Norway";
        QTest::newRow("no address") << "Tromsø" << "Troms, Norway" << "" << "Tromsø, Troms, Norway";
        QTest::newRow("no address, no subtitle") << "Tromsø" << "" << "" << "Tromsø";
        // An empty part is left out together with its separator, so the text does not begin with a
        // comma.
        QTest::newRow("no address, no title") << "" << "Troms, Norway" << "" << "Troms, Norway";
        // clang-format on
    }
    void placeTitles()
    {
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(placeTitle(title, subtitle, address), expected);
    }

    void resolveClearsTheListAndReturnsThePlace()
    {
        auto search = std::make_shared<FakePlaceSearch>();
        PlaceLookup lookup(search);
        lookup.update(QStringLiteral("Stor"));
        // Leaves a message standing, so that the check after startResolve() can show that
        // resolving clears it.
        search->completions.back()->give(FakePlaceSearch::completionError(PlaceSearchError::unavailable));
        QVERIFY(!lookup.message().isEmpty());

        const auto out =
            startResolve(lookup, offered(QStringLiteral("Central Station"), QStringLiteral("Oslo"), QStringLiteral("42")));
        QVERIFY(lookup.resolving());
        QVERIFY(lookup.suggestions().isEmpty());
        QVERIFY(lookup.message().isEmpty());
        // The search is asked by searchId, not by the title or by the row's own id.
        QCOMPARE(search->resolutions.back()->argument, QStringLiteral("42"));
        QVERIFY(!out->done);

        search->resolutions.back()->give(FakePlaceSearch::located(QStringLiteral("Jernbanetorget 1, 0154 Oslo"), 59.911, 10.750));
        QVERIFY(out->done);
        QVERIFY(out->place);
        // "Central Station" is not in the address, so the expected title joins the two, by the
        // same rule as in placeTitles().
        QCOMPARE(*out->place,
                 (EventPlace{.title = QStringLiteral("Central Station, Jernbanetorget 1, 0154 Oslo"),
                             .latitude = 59.911,
                             .longitude = 10.750,
                             .radius = 0}));
        QVERIFY(!lookup.resolving());
        QVERIFY(lookup.message().isEmpty());
    }

    void resolveFailures_data()
    {
        QTest::addColumn<std::optional<PlaceSearchError>>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("not found") << std::optional(PlaceSearchError::notFound) << kNoAddress;
        QTest::newRow("no place data") << std::optional(PlaceSearchError::unavailable) << kNotLoaded;
        QTest::newRow("cancelled") << std::optional<PlaceSearchError>() << QString();
    }
    void resolveFailures()
    {
        QFETCH(std::optional<PlaceSearchError>, error);
        QFETCH(QString, message);
        auto search = std::make_shared<FakePlaceSearch>();
        PlaceLookup lookup(search);
        const auto out = startResolve(lookup, offered(QStringLiteral("Oslo"), QString()));
        search->resolutions.back()->give(FakePlaceSearch::resolutionError(error));
        // A failed resolve still completes, with an empty place; the reason is found only in
        // message().
        QVERIFY(out->done);
        QVERIFY(!out->place);
        QVERIFY(!lookup.resolving());
        QCOMPARE(lookup.message(), message);
    }

    void cancelDuringResolveDropsTheAnswer_data()
    {
        QTest::addColumn<bool>("answerFound");
        QTest::newRow("a place follows") << true;
        QTest::newRow("a failure follows") << false;
    }
    void cancelDuringResolveDropsTheAnswer()
    {
        QFETCH(bool, answerFound);
        auto search = std::make_shared<FakePlaceSearch>();
        PlaceLookup lookup(search);
        const auto out = startResolve(lookup, offered(QStringLiteral("Oslo"), QString()));
        // Starting the resolve may already have cancelled something, so the count is taken here to
        // isolate the one cancel that cancel() must add.
        const int cancelsBefore = search->cancels;
        lookup.cancel();
        QCOMPARE(search->cancels, cancelsBefore + 1);
        QVERIFY(!lookup.resolving());
        search->resolutions.back()->give(answerFound ? FakePlaceSearch::located(QStringLiteral("Oslo, Norway"))
                                                     : FakePlaceSearch::resolutionError(PlaceSearchError::unavailable));
        // The dropped answer must still end the coroutine, or whoever awaits the resolve would
        // stay suspended. The place is empty even in the row where one was found.
        QVERIFY(out->done);
        QVERIFY(!out->place);
        QVERIFY(lookup.message().isEmpty());
        QVERIFY(!lookup.resolving());
    }

    void aSecondResolveSupersedesTheFirst()
    {
        auto search = std::make_shared<FakePlaceSearch>();
        PlaceLookup lookup(search);
        const auto first = startResolve(lookup, offered(QStringLiteral("Oslo"), QString(), QStringLiteral("1")));
        const auto second = startResolve(lookup, offered(QStringLiteral("Bergen"), QString(), QStringLiteral("2")));
        // The first resolve finishes while the second is pending. It must return nothing and must
        // not reset the resolving state, which now belongs to the second.
        search->resolutions[0]->give(FakePlaceSearch::located(QStringLiteral("Oslo, Norway")));
        QVERIFY(first->done);
        QVERIFY(!first->place);
        QVERIFY(lookup.resolving()); // the second still runs
        search->resolutions[1]->give(FakePlaceSearch::located(QStringLiteral("Bergen, Vestland, Norway")));
        QVERIFY(second->place);
        QCOMPARE(second->place->title, QStringLiteral("Bergen, Vestland, Norway"));
    }

    void anAnswerAfterTheLookupIsGoneChangesNothing()
    {
        auto search = std::make_shared<FakePlaceSearch>();
        // Held by pointer so that it can be destroyed with a completion and a resolve both
        // pending. The test's own shared_ptr keeps the search alive to answer them.
        auto lookup = std::make_unique<PlaceLookup>(search);
        lookup->update(QStringLiteral("Osl"));
        const auto out = startResolve(*lookup, offered(QStringLiteral("Oslo"), QString()));
        lookup.reset();
        search->completions.back()->give(
            FakePlaceSearch::found({suggestion(QStringLiteral("Oslo"), QString(), QStringLiteral("1"))}));
        search->resolutions.back()->give(FakePlaceSearch::located(QStringLiteral("Oslo, Norway")));
        // The resolve goes on after its lookup has been destroyed, so past the await it has to
        // find that out before it uses any member. It then ends with no place.
        QVERIFY(out->done);
        QVERIFY(!out->place);
    }

    // The shipped search over the fixture gazetteer, from typed fragment to place.
    void overTheGazetteer()
    {
        // QStringLiteral needs a string literal, so the build has to define the macro as a quoted
        // path.
        PlaceLookup lookup(std::make_shared<GazetteerPlaceSearch>(QStringLiteral(BRISVANE_FIXTURE_GAZETTEER)));
        lookup.update(QStringLiteral("tromsø"));
        // The QTRY macros run the event loop until the condition holds or a timeout passes, as
        // this search need not answer before update() returns.
        QTRY_COMPARE(titles(lookup), QStringList{QStringLiteral("Tromsø")});
        const auto out = startResolve(lookup, lookup.suggestions().front());
        QTRY_VERIFY(out->done);
        QVERIFY(out->place);
        QCOMPARE(*out->place,
                 (EventPlace{
                     .title = QStringLiteral("Tromsø, Troms, Norway"), .latitude = 69.6489, .longitude = 18.95508, .radius = 0}));

        // An id the gazetteer does not hold.
        const auto missing = startResolve(lookup, offered(QStringLiteral("Atlantis"), QString(), QStringLiteral("999999999")));
        QTRY_VERIFY(missing->done);
        QVERIFY(!missing->place);
        // An unknown id counts as not found, so the text is kNoAddress and not kNotLoaded.
        QCOMPARE(lookup.message(), kNoAddress);
    }
};

// Sets up a QCoreApplication without a GUI, which is enough for the event loop the gazetteer test
// waits on.
QTEST_GUILESS_MAIN(TestPlaceLookup)
#include "tst_place_lookup.moc"
