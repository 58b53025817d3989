/*
 * Drives PositioningLocationProvider with a scripted position source and consent held in memory,
 * so no real positioning service is involved, and then checks how FakeLocationProvider times its
 * answers. Apart from the case without a source, a provider test hands over consent hooks and a
 * factory, keeps a borrowed pointer to the source the factory made, and triggers the outcome by
 * answer() or fail(). Signal spies, attached before the step they observe, count what the provider
 * reports.
 */
#include "platform/location/PositioningLocationProvider.h"
#include "support/FakeLocationProvider.h"

#include <QDateTime>
#include <QGeoPositionInfo>
#include <QSignalSpy>
#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;

namespace {

// A position source that counts what it is asked and answers when the test says.
class ScriptedSource final : public QGeoPositionInfoSource
{
public:
    // The source belongs to the parent the provider passes in; the tests never delete it and must
    // not use their pointer once that parent is gone.
    explicit ScriptedSource(QObject *parent)
        : QGeoPositionInfoSource(parent)
    {
    }

    int oneShotRequests = 0;
    int continuousStarts = 0;
    // Starts at -1 so that a request with a timeout of 0 can be told from no request at all.
    int lastTimeout = -1;
    PositioningMethods askedMethods;
    // As geoclue's source without its service: no methods, and an access error on asking.
    bool serviceMissing = false;

    void setPreferredPositioningMethods(PositioningMethods methods) override
    {
        // Recorded before the base class narrows the preference to the supported methods, so a
        // test sees exactly what the provider asked for.
        askedMethods = methods;
        QGeoPositionInfoSource::setPreferredPositioningMethods(methods);
    }
    // No cached position, so any coordinate a test sees must have come from answer().
    QGeoPositionInfo lastKnownPosition(bool = false) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override
    {
        if (!serviceMissing)
            return AllPositioningMethods;
        // Emitted before the query returns, so the provider has to cope with an error signal
        // arriving inside its own call. The cast is needed because the query is const and the
        // signal is not.
        emit const_cast<ScriptedSource *>(this)->errorOccurred(AccessError);
        return NoPositioningMethods;
    }
    int minimumUpdateInterval() const override { return 0; }
    // Stays NoError even after fail(), so the kind of error reaches the provider only as the
    // signal's argument.
    Error error() const override { return NoError; }
    void startUpdates() override { ++continuousStarts; }
    void stopUpdates() override {}
    // Only records the request; it stays open until the test calls answer() or fail().
    void requestUpdate(int timeout) override
    {
        ++oneShotRequests;
        lastTimeout = timeout;
    }

    void answer(double latitude, double longitude)
    {
        // A position without a timestamp counts as invalid in Qt, hence the current time beside
        // the coordinate.
        emit positionUpdated(QGeoPositionInfo(QGeoCoordinate(latitude, longitude), QDateTime::currentDateTimeUtc()));
    }
    void fail(Error error) { emit errorOccurred(error); }
};

// Consent with three states: empty while the user has not been asked, then true or false.
struct Stored
{
    std::optional<bool> consent;
    PositioningLocationProvider::Consent hooks()
    {
        // Both hooks capture this object's address, so it must stay in place and outlive the
        // provider; the tests declare it first, which destroys it last.
        return {.read = [this] { return consent; }, .write = [this](bool v) { consent = v; }};
    }
};

} // namespace

class TestLocationProvider : public QObject
{
    Q_OBJECT

private slots:
    void withoutASourceLocationIsUnavailable()
    {
        Stored stored;
        PositioningLocationProvider provider(stored.hooks(), [](QObject *) { return nullptr; });
        QCOMPARE(provider.authorization(), LocationAuthorization::unavailable);
        // Asking grants nothing, and a request fails at once rather than hanging.
        provider.requestWhenInUseAuthorization();
        // Tests that the optional is empty, not that it holds false: a stored refusal would fail
        // here too.
        QVERIFY(!stored.consent);
        QSignalSpy failed(&provider, &LocationProvider::failed);
        provider.requestLocation();
        // No event loop runs between the request and this count, so the failure has to be emitted
        // within requestLocation() itself.
        QCOMPARE(failed.size(), 1);
    }

    void consentIsUndecidedUntilAskedThenKept()
    {
        Stored stored;
        ScriptedSource *source = nullptr;
        // The pointer stays null until the provider calls the factory, so it may be dereferenced
        // only after a step that needs the source.
        PositioningLocationProvider provider(stored.hooks(),
                                             [&](QObject *parent) { return source = new ScriptedSource(parent); });
        QSignalSpy changed(&provider, &LocationProvider::authorizationChanged);
        QCOMPARE(provider.authorization(), LocationAuthorization::notDetermined);
        provider.requestWhenInUseAuthorization();
        QCOMPARE(provider.authorization(), LocationAuthorization::authorized);
        QCOMPARE(stored.consent, std::optional(true));
        QCOMPARE(changed.size(), 1);

        // The user's later no is kept, and asking again does not overrule it.
        provider.setConsent(false);
        provider.requestWhenInUseAuthorization();
        QCOMPARE(provider.authorization(), LocationAuthorization::denied);
        // One change for the grant and one for the refusal; the repeated request in between adds
        // none.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(source->askedMethods, QGeoPositionInfoSource::NonSatellitePositioningMethods);
    }

    void oneRequestIsOneUpdateAndOneAnswer()
    {
        // Consent is given beforehand, so the request goes straight to the source.
        Stored stored{.consent = true};
        ScriptedSource *source = nullptr;
        PositioningLocationProvider provider(stored.hooks(),
                                             [&](QObject *parent) { return source = new ScriptedSource(parent); });
        QSignalSpy located(&provider, &LocationProvider::located);
        QSignalSpy failed(&provider, &LocationProvider::failed);
        provider.requestLocation();
        QCOMPARE(source->oneShotRequests, 1);
        QCOMPARE(source->lastTimeout, PositioningLocationProvider::kRequestTimeoutMs);
        source->answer(59.91236, 10.75234);
        source->answer(1, 2); // a late second answer of the source is not ours
        QCOMPARE(located.size(), 1);
        QCOMPARE(located.at(0).at(0).value<LocationCoordinate>(),
                 (LocationCoordinate{.latitude = 59.91236, .longitude = 10.75234}));
        QCOMPARE(failed.size(), 0);
        QCOMPARE(source->continuousStarts, 0);

        // A stopped request delivers nothing.
        provider.requestLocation();
        provider.stopUpdatingLocation();
        // The scripted source still emits after the stop, so it is the provider that must drop
        // this answer; the count stays at the 1 from the first request.
        source->answer(3, 4);
        QCOMPARE(located.size(), 1);
    }

    // Only the access error alters the authorization; running out of time or a closed service says
    // nothing about permission.
    void sourceErrorsFailTheRequest_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<LocationAuthorization>("authorization");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << int(QGeoPositionInfoSource::AccessError) << LocationAuthorization::restricted
                                 << QStringLiteral("This device does not allow Brisvane to use its location.");
        QTest::newRow("timeout") << int(QGeoPositionInfoSource::UpdateTimeoutError) << LocationAuthorization::authorized
                                 << QStringLiteral("Your location could not be found in time.");
        QTest::newRow("closed") << int(QGeoPositionInfoSource::ClosedError) << LocationAuthorization::authorized
                                << QStringLiteral("The location service closed while finding your location.");
    }

    void sourceErrorsFailTheRequest()
    {
        QFETCH(int, error);
        QFETCH(LocationAuthorization, authorization);
        QFETCH(QString, message);
        Stored stored{.consent = true};
        ScriptedSource *source = nullptr;
        PositioningLocationProvider provider(stored.hooks(),
                                             [&](QObject *parent) { return source = new ScriptedSource(parent); });
        QSignalSpy failed(&provider, &LocationProvider::failed);
        provider.requestLocation();
        source->fail(QGeoPositionInfoSource::Error(error));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), message);
        // Stored consent is true in every row, so restricted can only come from the source's
        // error, not from the user's choice.
        QCOMPARE(provider.authorization(), authorization);
    }

    void withoutALocationServiceARequestFailsAtOnce()
    {
        Stored stored{.consent = true};
        ScriptedSource *source = nullptr;
        PositioningLocationProvider provider(stored.hooks(), [&](QObject *parent) {
            source = new ScriptedSource(parent);
            // Set before the provider receives the source, so its very first query already finds
            // the service missing.
            source->serviceMissing = true;
            return source;
        });
        QSignalSpy failed(&provider, &LocationProvider::failed);
        QSignalSpy changed(&provider, &LocationProvider::authorizationChanged);
        provider.requestLocation();
        // Long before the request's own timeout.
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("No location service is available on this computer."));
        // The request is given up before it reaches the source. The same AccessError that means a
        // refusal in the "refused" row must here be read together with the empty set of methods.
        QCOMPARE(source->oneShotRequests, 0);
        // The missing service refuses nothing: consent stands, and once it runs it is asked.
        QCOMPARE(provider.authorization(), LocationAuthorization::authorized);
        QCOMPARE(changed.size(), 0);
        source->serviceMissing = false;
        provider.requestLocation();
        QCOMPARE(source->oneShotRequests, 1);
        source->answer(59.91236, 10.75234);
        // Still the one failure from the first request: the second was answered.
        QCOMPARE(failed.size(), 1);
    }

    void theFakeAnswersFromTheEventLoop()
    {
        FakeLocationProvider fake(LocationAuthorization::notDetermined);
        QSignalSpy changed(&fake, &LocationProvider::authorizationChanged);
        fake.requestWhenInUseAuthorization();
        // The fake grants later, from the event loop, so code that expects the new state right
        // after asking shows up in tests that use it.
        QCOMPARE(fake.authorization(), LocationAuthorization::notDetermined);
        QTRY_COMPARE(fake.authorization(), LocationAuthorization::authorized);

        QSignalSpy located(&fake, &LocationProvider::located);
        fake.setAnswer(FakeLocationProvider::Answer(LocationCoordinate{.latitude = 1, .longitude = 2}));
        fake.requestLocation();
        QCOMPARE(located.size(), 0);
        QTRY_COMPARE(located.size(), 1);
        fake.requestLocation();
        fake.stopUpdatingLocation();
        // Runs the event loop so that an answer still pending after the stop would arrive and
        // raise the count to 2.
        QTest::qWait(10);
        QCOMPARE(located.size(), 1);
        // A stopped request still counts as made.
        QCOMPARE(fake.locationRequests(), 2);
    }
};

// The waits above need an application's event loop but no display.
QTEST_GUILESS_MAIN(TestLocationProvider)
#include "tst_location_provider.moc"
