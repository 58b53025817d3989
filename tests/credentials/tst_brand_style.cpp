/*
 * Checks the rules of the brand style itself: which values validate, which asset addresses and
 * colours are taken, and which JSON documents decode. Most tests are driven by tables whose rows
 * start from a default style or document and change one thing. Decoding and validation are tested
 * apart, since a document may have the right shape and still carry values that are refused. Asset
 * addresses are judged against the origin the brand host holds, so a test that changes the
 * environment variable has to reload the host before it checks anything and restore both at the
 * end.
 */
#include "credentials/QuorlenBrandHost.h"
#include "credentials/QuorlenBrandStyle.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <functional>

using brisvane::QuorlenBrandStyle;
using Style = QuorlenBrandStyle;

namespace {

// One row of the validation table. The change is applied in place to a fresh default style, and
// valid says whether validate() should then find nothing wrong.
struct Change
{
    const char *name;
    std::function<void(Style &)> apply;
    bool valid;
};

// Spreads the stops evenly from 0 to 1, so their positions rise and the number of stops is the
// only thing under test. Three stops lie at 0, 0.5 and 1, and sixteen lie 1/15 apart. A single
// stop is placed at 0, because the division would be 0 by 0.
QList<Style::Stop> risingStops(int count)
{
    QList<Style::Stop> stops;
    for (int i = 0; i < count; ++i)
        stops.append(Style::Stop{.position = count == 1 ? 0.0 : double(i) / (count - 1), .color = QStringLiteral("#ffffff")});
    return stops;
}

// The table is built once, and both validation_data() and validation() use it, so an index means
// the same row in both.
const QList<Change> &changes()
{
    // Limits are tested in pairs, one value just inside and one just outside, such as 64 and 65
    // characters or 16 and 17 stops. A row that moves one value may have to move another with it:
    // a rim of 0.5 goes with a face of 71, and one of 0.4 with 71.2, so that the face and two rims
    // still add up to 72.
    static const QList<Change> table = {
        {"default", [](Style &) {}, true},
        {"schema 2", [](Style &s) { s.schema = 2; }, false},
        {"empty variant", [](Style &s) { s.variant.clear(); }, false},
        {"variant of 64", [](Style &s) { s.variant = QString(64, QLatin1Char('v')); }, true},
        {"variant of 65", [](Style &s) { s.variant = QString(65, QLatin1Char('v')); }, false},
        // 64 letters each with a combining accent: 128 code units, 64 characters.
        {"variant of 64 accented", [](Style &s) { s.variant = QString::fromUtf8("e\u0301").repeated(64); }, true},
        {"flag over http", [](Style &s) { s.assets.flag = QStringLiteral("http://calendar.quorlen.com/static/icons/f.png"); },
         false},
        {"wordmark on another host",
         [](Style &s) { s.assets.wordmark = QStringLiteral("https://example.org/static/icons/w.png"); }, false},
        {"radius 40", [](Style &s) { s.button.radius = 40; }, true},
        {"radius 40.5", [](Style &s) { s.button.radius = 40.5; }, false},
        {"radius NaN", [](Style &s) { s.button.radius = qQNaN(); }, false},
        {"rim width 0.5", [](Style &s) { s.button.rimWidth = 0.5, s.button.faceMinHeight = 71; }, true},
        {"rim width 0.4", [](Style &s) { s.button.rimWidth = 0.4, s.button.faceMinHeight = 71.2; }, false},
        {"face height 68.005", [](Style &s) { s.button.faceMinHeight = 68.005; }, true},
        {"face height 68.01", [](Style &s) { s.button.faceMinHeight = 68.01; }, false},
        {"flag taller than the face",
         [](Style &s) {
             // The flag's 64 equals the smallest height of the button but is 4 more than that of
             // the face, so this row shows that the face is the measure.
             s.button.minHeight = 64;
             s.button.faceMinHeight = 60;
             s.button.flagSize = 64;
         },
         false},
        {"wordmark taller than the face",
         [](Style &s) {
             s.button.minHeight = 50;
             s.button.faceMinHeight = 46;
             // The flag is brought down to 40, below the face's 46, so that it is not the reason
             // for the refusal. The wordmark of 50 is.
             s.button.flagSize = 40;
             s.button.wordmarkHeight = 50;
         },
         false},
        {"gap 25", [](Style &s) { s.button.gap = 25; }, false},
        {"wordmark width 79", [](Style &s) { s.button.wordmarkWidth = 79; }, false},
        {"duration 60", [](Style &s) { s.motion.duration = 60; }, true},
        {"duration 5.9", [](Style &s) { s.motion.duration = 5.9; }, false},
        {"duration infinite", [](Style &s) { s.motion.duration = qInf(); }, false},
        {"face angle 360", [](Style &s) { s.face.angle = 360; }, true},
        {"face angle -1", [](Style &s) { s.face.angle = -1; }, false},
        {"one rim stop", [](Style &s) { s.rim.stops = risingStops(1); }, false},
        {"16 rim stops", [](Style &s) { s.rim.stops = risingStops(16); }, true},
        {"17 rim stops", [](Style &s) { s.rim.stops = risingStops(17); }, false},
        {"two stops at 0.5",
         [](Style &s) {
             // Positions have to rise strictly; two equal ones are refused.
             s.face.stops = {Style::Stop{.position = 0.5, .color = QStringLiteral("#ffffff")},
                             Style::Stop{.position = 0.5, .color = QStringLiteral("#000000")}};
         },
         false},
        {"stop at 1.0001", [](Style &s) { s.face.stops.last().position = 1.0001; }, false},
        {"stops inside 0..1",
         [](Style &s) {
             // The first stop need not lie at 0 nor the last at 1, as long as both are within the
             // range and rise.
             s.face.stops = {Style::Stop{.position = 0.2, .color = QStringLiteral("#ffffff")},
                             Style::Stop{.position = 0.8, .color = QStringLiteral("#000000")}};
         },
         true},
        {"stop colour by name", [](Style &s) { s.rim.stops[3].color = QStringLiteral("white"); }, false},
        {"three shadows", [](Style &s) { s.shadows.append(s.shadows.first()); }, false},
        {"one shadow", [](Style &s) { s.shadows.removeLast(); }, false},
        {"shadow x 25", [](Style &s) { s.shadows[1].x = 25; }, false},
        {"shadow blur 41", [](Style &s) { s.shadows[0].blur = 41; }, false},
        {"shadow opacity 1.1", [](Style &s) { s.artworkShadows.flag.opacity = 1.1; }, false},
        {"wordmark shadow colour short", [](Style &s) { s.artworkShadows.wordmark.color = QStringLiteral("#fff"); }, false},
    };
    return table;
}

} // namespace

class BrandStyleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A value left in the environment would move the origin, and the addresses in the tables
        // below would then be judged against the wrong host. The reload has to follow the change
        // to take effect.
        qunsetenv("BRISVANE_BRAND_URL");
        brisvane::brandHost::reloadForTesting();
    }

    void validation_data()
    {
        // The table carries only the index. validation() uses it to fetch the change and the
        // expected result from changes().
        QTest::addColumn<int>("row");
        for (int i = 0; i < changes().size(); ++i)
            QTest::newRow(changes()[i].name) << i;
    }

    void validation()
    {
        QFETCH(int, row);
        Style style;
        changes()[row].apply(style);
        // validate() returns an error or nothing, so a sound style is one without a value.
        QCOMPARE(!style.validate().has_value(), changes()[row].valid);
    }

    void assetAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        const auto add = [](const char *name, const char *text, bool accepted) {
            QTest::newRow(name) << QString::fromUtf8(text) << accepted;
        };
        // The accepted rows show what may vary: subfolders, a query, and dots within a file name.
        add("default flag", "https://calendar.quorlen.com/static/icons/quorlen-login-flag.png", true);
        add("subfolder", "https://calendar.quorlen.com/static/icons/2027/spring/flag.png", true);
        add("with a query", "https://calendar.quorlen.com/static/icons/flag.png?v=3", true);
        add("http", "http://calendar.quorlen.com/static/icons/flag.png", false);
        // QUrl turns the scheme into lower case when it parses, so a check of the parsed address
        // alone would let this row through.
        add("scheme in capitals", "HTTPS://calendar.quorlen.com/static/icons/flag.png", false);
        add("another host", "https://static.example.org/static/icons/flag.png", false);
        add("brand folder", "https://calendar.quorlen.com/static/brand/flag.png", false);
        add("PNG in capitals", "https://calendar.quorlen.com/static/icons/flag.PNG", false);
        add("jpeg", "https://calendar.quorlen.com/static/icons/flag.jpg", false);
        add("fragment", "https://calendar.quorlen.com/static/icons/flag.png#top", false);
        add("user name", "https://someone@calendar.quorlen.com/static/icons/flag.png", false);
        add("user and password", "https://a:b@calendar.quorlen.com/static/icons/flag.png", false);
        add("relative", "/static/icons/flag.png", false);
        add("empty", "", false);
        // These rows try to leave the icons folder, or write a path in a second way: with dot
        // segments, with escaped dots, and with backslashes, plain or escaped.
        add("dot-dot segment", "https://calendar.quorlen.com/static/icons/../brand/flag.png", false);
        add("dot segment", "https://calendar.quorlen.com/static/icons/./flag.png", false);
        add("escaped dot-dot", "https://calendar.quorlen.com/static/icons/%2e%2e/secret.png", false);
        add("backslash", "https://calendar.quorlen.com/static/icons\\..\\flag.png", false);
        add("escaped backslash", "https://calendar.quorlen.com/static/icons/a%5Cflag.png", false);
        add("explicit port", "https://calendar.quorlen.com:8443/static/icons/flag.png", false);
        // Port 443 is what https uses anyway, yet writing it out is refused: the address has to
        // match the origin as written.
        add("explicit default port", "https://calendar.quorlen.com:443/static/icons/flag.png", false);
        // Only a whole segment made of dots is refused, not two dots inside a name.
        add("dots inside a name", "https://calendar.quorlen.com/static/icons/flag..v2.png", true);
    }

    void assetAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        const auto url = Style::assetURL(text);
        // If this comparison fails the test returns here, so the value is not read below when
        // there is none.
        QCOMPARE(url.has_value(), accepted);
        if (accepted)
            QCOMPARE(url->toString(QUrl::FullyEncoded), text);
    }

    // The rest of the style is the sound default, so one bad address is enough to refuse it all.
    // The comparison also fixes which error is reported, not just that there is one.
    void invalidAssetRefusesTheWholeStyle()
    {
        Style style;
        style.assets.flag = QStringLiteral("https://calendar.quorlen.com/static/icons/../x.png");
        QCOMPARE(style.validate(), Style::BrandError::Invalid);
    }

    void colours_data()
    {
        QTest::addColumn<QString>("text");
        // Zero would not do as the mark for no colour, because it is the value of black.
        QTest::addColumn<int>("rgb"); // -1: none
        QTest::newRow("white") << QStringLiteral("#ffffff") << 0xffffff;
        QTest::newRow("white in capitals") << QStringLiteral("#FFFFFF") << 0xffffff;
        QTest::newRow("mixed case") << QStringLiteral("#E3dBeB") << 0xe3dbeb;
        QTest::newRow("three digits") << QStringLiteral("#fff") << -1;
        QTest::newRow("no hash") << QStringLiteral("ffffff") << -1;
        QTest::newRow("eight digits") << QStringLiteral("#ffffffff") << -1;
        QTest::newRow("space before") << QStringLiteral(" #ffffff") << -1;
        QTest::newRow("not hex") << QStringLiteral("#ffgfff") << -1;
        // The length and the hash are right here. Number parsers often accept a leading plus, so
        // each character has to be a hex digit.
        QTest::newRow("sign inside") << QStringLiteral("#+fffff") << -1;
        QTest::newRow("empty") << QString() << -1;
    }

    void colours()
    {
        QFETCH(QString, text);
        QFETCH(int, rgb);
        const auto colour = Style::color(text);
        // Ties the mark to the result: -1 expects no colour, and any value from 0 up expects one.
        QCOMPARE(colour.has_value(), rgb >= 0);
        if (colour) {
            // rgb() carries the alpha in its top eight bits, so an opaque #e3dbeb reads as
            // 0xffe3dbeb. The mask leaves 0xe3dbeb to compare.
            QCOMPARE(colour->rgb() & 0xffffff, QRgb(rgb));
            QCOMPARE(colour->alphaF(), 1.0);
            QCOMPARE(colour->toRgb(), *colour); // equal only when already plain RGB
        }
    }

    void colourComponents()
    {
        // In decimal the three pairs are e3 = 227, db = 219 and eb = 235. Three different values
        // would also expose channels that were swapped.
        const QColor c = *Style::color(QStringLiteral("#e3dbeb"));
        QCOMPARE(c.redF(), 227.0F / 255.0F);
        QCOMPARE(c.greenF(), 219.0F / 255.0F);
        QCOMPARE(c.blueF(), 235.0F / 255.0F);
    }

    void roundTrip()
    {
        const Style style;
        const auto decoded = Style::decode(style.encode());
        // Has to pass before the result is read on the next line.
        QVERIFY(decoded.ok());
        QCOMPARE(*decoded, style);
    }

    void decoding_data()
    {
        // Missing keys, null and wrong types are refused, while unknown keys are passed over, at
        // the top and inside an object alike.
        QTest::addColumn<QByteArray>("pointer"); // "a/b" of a key to change
        QTest::addColumn<QJsonValue>("value"); // undefined: remove the key
        QTest::addColumn<bool>("decodes");
        QTest::newRow("no artworkShadows") << QByteArray("artworkShadows") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("no gap") << QByteArray("button/gap") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("null radius") << QByteArray("button/radius") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("text duration") << QByteArray("motion/duration") << QJsonValue(QStringLiteral("12")) << false;
        QTest::newRow("fractional schema") << QByteArray("schema") << QJsonValue(1.5) << false;
        QTest::newRow("extra top key") << QByteArray("colourScheme") << QJsonValue(QStringLiteral("dark")) << true;
        QTest::newRow("extra button key") << QByteArray("button/depth") << QJsonValue(3) << true;
        // Decodes although validation() expects schema 2 to be refused: decoding looks at the
        // shape, and the meaning of the value is left to validate().
        QTest::newRow("schema 2") << QByteArray("schema") << QJsonValue(2) << true;
        QTest::newRow("empty stops") << QByteArray("rim/stops") << QJsonValue(QJsonArray()) << true;
    }

    void decoding()
    {
        QFETCH(QByteArray, pointer);
        QFETCH(QJsonValue, value);
        QFETCH(bool, decodes);
        QJsonObject document = Style().toJson();
        // One part names a key at the top, and two parts name a key inside an object.
        const QList<QByteArray> path = pointer.split('/');
        const auto set = [&](QJsonObject &object, const QByteArray &key) {
            if (value.isUndefined())
                object.remove(QString::fromLatin1(key));
            else
                object.insert(QString::fromLatin1(key), value);
        };
        if (path.size() == 1) {
            set(document, path[0]);
        } else {
            // toObject() returns a copy, so changing it leaves the document as it was until the
            // copy is inserted again below.
            QJsonObject inner = document.value(QString::fromLatin1(path[0])).toObject();
            set(inner, path[1]);
            document.insert(QString::fromLatin1(path[0]), inner);
        }
        QCOMPARE(Style::decode(QJsonDocument(document).toJson()).ok(), decodes);
    }

    void snakeCaseKeyIsMissing()
    {
        QJsonObject document = Style().toJson();
        QJsonObject button = document.value(QLatin1String("button")).toObject();
        // take() removes rimWidth and hands its value over, so nothing but the spelling of the key
        // changes. Since unknown keys are ignored, the refusal comes from rimWidth being absent.
        button.insert(QStringLiteral("rim_width"), button.take(QLatin1String("rimWidth")));
        document.insert(QStringLiteral("button"), button);
        QVERIFY(!Style::decode(QJsonDocument(document).toJson()).ok());
    }

    void colourCaseMakesStylesDiffer()
    {
        Style upper;
        // The same colour as the default stop, written in capitals. Styles compare the text, so
        // they differ, while the parsed colours are equal.
        upper.face.stops[1].color = QStringLiteral("#FCFBFD");
        QVERIFY(upper != Style());
        QCOMPARE(Style::color(upper.face.stops[1].color), Style::color(Style().face.stops[1].color));
    }

    void testOriginNeedsItsPort()
    {
        // The origin now has a port of its own. An address has to name exactly that port; without
        // one, http means port 80.
        qputenv("BRISVANE_BRAND_URL", "http://127.0.0.1:8123");
        brisvane::brandHost::reloadForTesting();
        QVERIFY(Style::assetURL(QStringLiteral("http://127.0.0.1:8123/static/icons/f.png")));
        QVERIFY(!Style::assetURL(QStringLiteral("http://127.0.0.1:8124/static/icons/f.png")));
        QVERIFY(!Style::assetURL(QStringLiteral("http://127.0.0.1/static/icons/f.png")));
        // validate() gives nothing when the style is sound, so this requires the default style to
        // stay valid under the test origin too.
        QVERIFY(!Style().validate());
        // Plain http elsewhere than the loopback address is not taken.
        qputenv("BRISVANE_BRAND_URL", "http://calendar.quorlen.com:8123");
        brisvane::brandHost::reloadForTesting();
        // A refused value does not leave the earlier test origin in force: the host goes back to
        // the https one.
        QCOMPARE(brisvane::brandHost::origin(), QUrl(QStringLiteral("https://calendar.quorlen.com")));
        // The environment belongs to the whole process, so the variable is removed and the host
        // reloaded before the test ends.
        qunsetenv("BRISVANE_BRAND_URL");
        brisvane::brandHost::reloadForTesting();
    }
};

// QColor needs no GUI application, so a QCoreApplication is enough and the tests run without a
// display.
QTEST_GUILESS_MAIN(BrandStyleTest)
#include "tst_brand_style.moc"
