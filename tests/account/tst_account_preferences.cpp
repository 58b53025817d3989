/*
 * Checks the portable preferences that travel between device and account: their validation, their
 * JSON form, and how they are merged into and read out of the account's values. The preferences
 * sit under the key calendarPreferences beside the data of other clients, and members unknown to
 * this app may stand inside them too. mergingInto must therefore change only what the local value
 * states, which it does by the rules tested separately under deepMerge. Failures come in kinds
 * that callers can tell apart: unreadable JSON, a settings error, or a validation error from the
 * year or sky.
 */
#include "PortableValues.h"
#include "account/CalendarPortablePreferences.h"
#include "account/CalendarSettingsMerge.h"

#include <QTest>

using namespace brisvane;
using namespace portable;
using Json = CalendarAccountJSON;

// Both types serve as test columns, which go through Qt's metatype system; the macros have to
// stand outside any namespace.
Q_DECLARE_METATYPE(brisvane::CalendarAccountJSON)
Q_DECLARE_METATYPE(brisvane::CalendarPortablePreferences)

namespace {

// True only for the settings error. An empty optional gives false, and the kind is asked for
// before std::get, which throws when the variant holds something else.
bool isSettings(const std::optional<CalendarPreferencesError> &error)
{
    return error && std::holds_alternative<CalendarIdentityError>(*error) &&
        std::get<CalendarIdentityError>(*error) == CalendarIdentityError::settings;
}

// The text must be a JSON object, because the result of object() is dereferenced unchecked. The
// map is returned as a copy, since the parsed value ends with this statement.
Json::Object values(const char *text) { return *jv(text).object(); }

// Expects a value that can be encoded; the optional result is dereferenced unchecked.
Json prefsJson(const CalendarPortablePreferences &value) { return *value.toAccountJson(); }

} // namespace

class PortablePreferencesTest : public QObject
{
    Q_OBJECT

private slots:
    // "settings" stands for a bad word in one of the plain fields, "invalid" for an error found
    // inside the year or sky.
    void validate_data()
    {
        QTest::addColumn<CalendarPortablePreferences>("value");
        QTest::addColumn<QString>("outcome"); // "", "settings" or "invalid"
        const auto base = preferences();
        // Each row changes a fresh copy of the valid base, so a refusal can only come from what
        // the row changes.
        auto with = [&base](auto change) {
            auto value = base;
            change(value);
            return value;
        };
        QTest::newRow("valid") << base << "";
        QTest::newRow("sunday, northern lights, ethereal") << with([](auto &v) {
            v.weekStart = QStringLiteral("sunday");
            v.appIconAppearance = QStringLiteral("northernLights");
            v.fullMoonHue = QStringLiteral("ethereal");
        }) << "";
        QTest::newRow("runes on") << with([](auto &v) { v.showRunes = true; }) << "";
        // Words must match exactly: "Monday" fails where "monday" passes, and "Gold" is no
        // substitute for "golden".
        QTest::newRow("capital week start") << with([](auto &v) { v.weekStart = QStringLiteral("Monday"); }) << "settings";
        QTest::newRow("stored icon form") << with([](auto &v) { v.appIconAppearance = QStringLiteral("aurora"); }) << "settings";
        QTest::newRow("tint title") << with([](auto &v) { v.fullMoonHue = QStringLiteral("Gold"); }) << "settings";
        // The only custom era is "mine", so the selected "elsewhere" points at nothing.
        QTest::newRow("unknown selected era") << with([](auto &v) {
            v.year = year({era(QStringLiteral("mine"), QStringLiteral("Mine"))});
            v.year->selectedID = QStringLiteral("elsewhere");
        }) << "invalid";
        // Both parts are wrong here, the empty week start and the year's selection. Getting
        // "settings" shows that the plain words are checked first.
        QTest::newRow("word checked before year") << with([](auto &v) {
            v.weekStart = QString();
            v.year = year({});
            v.year->selectedID = QStringLiteral("elsewhere");
        }) << "settings";
        // A name made only of blanks counts as no name.
        QTest::newRow("sky preset without name")
            << with([](auto &v) { v.sky = sky({preset(QStringLiteral("x"), QStringLiteral("  "))}); }) << "invalid";
    }

    void validate()
    {
        QFETCH(CalendarPortablePreferences, value);
        QFETCH(QString, outcome);
        const auto error = value.validate();
        if (outcome.isEmpty())
            QVERIFY(!error);
        else if (outcome == QLatin1String("settings"))
            QVERIFY(isSettings(error));
        else
            QVERIFY(error && std::holds_alternative<CalendarSettingsValidationError>(*error));
    }

    // Goes through writing and reading in turn. An absent year or sky is left out when written,
    // and null is read as absent. Unknown members are ignored, while a missing required member or
    // one of the wrong kind is refused.
    void jsonForm()
    {
        auto value = preferences();
        QVERIFY(prefsJson(value) ==
                jv("{'weekStart':'monday','showGregorianDates':false,'showRunes':false,"
                   "'showWeatherInCalendar':true,'appIconAppearance':'plain','fullMoonHue':'default'}"));

        value.year = year({era(QStringLiteral("e1"), QStringLiteral("One"))});
        value.sky = sky({preset(QStringLiteral("s1"), QStringLiteral("Dusk"))});
        auto back = CalendarPortablePreferences::fromAccountJson(prefsJson(value));
        QVERIFY(back.ok());
        QVERIFY(back.value() == value);

        auto nulls = CalendarPortablePreferences::fromAccountJson(
            jv("{'weekStart':'sunday','showGregorianDates':true,'showRunes':false,'showWeatherInCalendar':false,"
               "'appIconAppearance':'plain','fullMoonHue':'golden','year':null,'sky':null,'other':1}"));
        QVERIFY(nulls.ok());
        QVERIFY(!nulls.value().year && !nulls.value().sky);

        QVERIFY(!CalendarPortablePreferences::fromAccountJson(jv("{'weekStart':'monday'}")).ok());
        // Showing runes needs a real bool; the text "false" is not converted.
        Json wrongKind = prefsJson(preferences());
        wrongKind.object()->insert(QStringLiteral("showRunes"), Json("false"));
        QVERIFY(!CalendarPortablePreferences::fromAccountJson(wrongKind).ok());
    }

    // The account form is written and read on its own: it must stay the stored form, and a
    // value it does not take must be refused as the stored form refuses it.
    void accountFormIsStoredForm_data()
    {
        // The refused rows replace a member with one that is complete except for a single defect,
        // so the error messages compared below concern that defect.
        QTest::addColumn<QByteArray>("change"); // a member replaced in the full value's form, or ""
        QTest::newRow("as written") << QByteArray();
        QTest::newRow("year null") << j("{'year':null}");
        QTest::newRow("fractional start year") << j("{'year':{'selectedID':'e1','customEras':[{'id':'e1','label':'One',"
                                                    "'startYear':10.5,'startMonth':1,'startDay':1,'rollover':'januaryFirst',"
                                                    "'startsAtOne':true,'explanation':'','isPreset':false}]}}");
        QTest::newRow("unknown rollover") << j("{'year':{'selectedID':'e1','customEras':[{'id':'e1','label':'One',"
                                               "'startYear':10,'startMonth':1,'startDay':1,'rollover':'never',"
                                               "'startsAtOne':true,'explanation':'','isPreset':false}]}}");
        // Only the point's x is missing; it gets no default such as 0.
        QTest::newRow("point without x") << j("{'sky':{'source':'custom','starfieldMode':'always','showsShootingStars':true,"
                                              "'showsRavens':true,'showsWeatherEffects':true,'points':[{'id':'a',"
                                              "'hexRGBA':'000000FF','y':0}],'contrast':0.5,'texture':0.5,"
                                              "'sumarAccentHexRGBA':'FFCC00FF','winterAccentHexRGBA':'3366FFFF',"
                                              "'customPresets':[]}}");
        QTest::newRow("sky a list") << j("{'sky':[]}");
        QTest::newRow("preset not an object") << j("{'sky':{'source':'custom','starfieldMode':'always',"
                                                   "'showsShootingStars':true,'showsRavens':true,'showsWeatherEffects':true,"
                                                   "'points':[],'contrast':0.5,'texture':0.5,'sumarAccentHexRGBA':'FFCC00FF',"
                                                   "'winterAccentHexRGBA':'3366FFFF','customPresets':[1]}}");
    }

    void accountFormIsStoredForm()
    {
        QFETCH(QByteArray, change);
        auto value = preferences();
        // Year and sky are both filled, the sky with two presets, so that the comparison covers
        // the nested lists as well as the plain fields.
        value.year = year({era(QStringLiteral("e1"), QStringLiteral("One"), -40)});
        value.sky =
            sky({preset(QStringLiteral("s1"), QStringLiteral("Dusk")), preset(QStringLiteral("s2"), QStringLiteral("Dawn"))});
        Json form = prefsJson(value);
        // The two writers are compared as encoded text, so a member that one of them omits, adds
        // or writes differently shows up.
        QCOMPARE(form.encoded(), Json::fromJson(*value.toJson()).value().encoded());
        if (!change.isEmpty()) {
            const Json::Object changed = *Json::decode(change).value().object();
            // insert replaces the whole member at the top level and does not merge: the row
            // {'year':null} leaves no part of the former year.
            for (auto it = changed.cbegin(); it != changed.cend(); ++it)
                form.object()->insert(it.key(), it.value());
        }
        const auto read = CalendarPortablePreferences::fromAccountJson(form);
        // The same changed form goes to both readers, converted to Qt's JSON type for the stored
        // one.
        const auto stored = CalendarPortablePreferences::fromJson(form.toJson());
        QCOMPARE(read.ok(), stored.ok());
        if (read.ok())
            QVERIFY(read.value() == stored.value());
        else
            QCOMPARE(read.error().message, stored.error().message);
        // Agreement alone would hold even if both readers took everything, so the verdict itself
        // is fixed here. It is derived from the row's text: unchanged rows and rows containing
        // "null" must be read, others such as {'sky':[]} refused. A new row that should be refused
        // must therefore not contain that word.
        QCOMPARE(stored.ok(), change.isEmpty() || change.contains("null"));
    }

    void deepMerge_data()
    {
        // Existing is what the account holds and incoming what this device writes. Incoming wins
        // wherever both state a value.
        QTest::addColumn<Json>("existing");
        QTest::addColumn<Json>("incoming");
        QTest::addColumn<Json>("expected");
        // clang-format off
        QTest::newRow("keys only the existing has stay")
            << jv("{'a':1,'mine':{'x':1}}") << jv("{'a':2}") << jv("{'a':2,'mine':{'x':1}}");
        QTest::newRow("nested objects merge")
            << jv("{'o':{'x':1,'y':1}}") << jv("{'o':{'y':2}}") << jv("{'o':{'x':1,'y':2}}");
        // B is in both lists: n becomes 2 from the incoming side and extra stays 2 from the
        // existing one. C has no partner and is taken as it is. A is missing from the incoming
        // list and goes, or a deleted element would return with each merge.
        QTest::newRow("elements paired by id, incoming order, unmatched dropped")
            << jv("[{'id':'A','extra':1},{'id':'B','extra':2,'n':1}]")
            << jv("[{'id':'B','n':2},{'id':'C'}]")
            << jv("[{'id':'B','extra':2,'n':2},{'id':'C'}]");
        // Position never pairs elements: {'n':2} stands first in both lists' places, yet the
        // member k of the old first element is not carried over.
        QTest::newRow("elements without id or not objects are taken as they are")
            << jv("[{'n':1,'k':1},{'id':'A','k':1}]") << jv("[{'n':2},'A',3]") << jv("[{'n':2},'A',3]");
        // The member f comes from the first A; the s of the second one is lost.
        QTest::newRow("first of two equal ids is the partner")
            << jv("[{'id':'A','f':1},{'id':'A','s':1}]") << jv("[{'id':'A'}]") << jv("[{'id':'A','f':1}]");
        QTest::newRow("number id never matches a text id")
            << jv("[{'id':1,'k':1}]") << jv("[{'id':'1'}]") << jv("[{'id':'1'}]");
        // Pairing works again inside a paired element: preset x matches, then its point q, whose z
        // stays while x is added.
        QTest::newRow("ids match at any depth")
            << jv("{'p':[{'id':'x','points':[{'id':'q','z':1}]}]}")
            << jv("{'p':[{'id':'x','points':[{'id':'q','x':0}]}]}")
            << jv("{'p':[{'id':'x','points':[{'id':'q','x':0,'z':1}]}]}");
        // When the two sides differ in kind there is nothing to merge, and the incoming value
        // replaces the old one whole.
        QTest::newRow("object replaces scalar") << jv("{'a':1}") << jv("{'a':{'b':1}}") << jv("{'a':{'b':1}}");
        QTest::newRow("scalar replaces object") << jv("{'a':{'b':1}}") << jv("{'a':1}") << jv("{'a':1}");
        QTest::newRow("array replaces null") << jv("{'a':null}") << jv("{'a':[1]}") << jv("{'a':[1]}");
        // An incoming null is a value and overwrites. Only a key missing from the incoming side
        // leaves the existing one alone.
        QTest::newRow("null replaces array") << jv("{'a':[1]}") << jv("{'a':null}") << jv("{'a':null}");
        // clang-format on
    }

    void deepMerge()
    {
        QFETCH(Json, existing);
        QFETCH(Json, incoming);
        QFETCH(Json, expected);
        // The namespace is needed because inside this class the plain name means the test slot.
        const Json merged = brisvane::deepMerge(existing, incoming);
        QVERIFY2(merged == expected, merged.encoded().constData());
    }

    void mergingIntoKeepsWhatOthersWrote()
    {
        // The local value has neither year nor sky, and both parts of this test depend on that.
        auto local = preferences();
        const auto encoded = prefsJson(local);

        // No preferences yet: exactly the encoded value, neighbours untouched.
        auto merged = local.mergingInto(values("{'other':{'k':[1,2]}}"));
        QVERIFY(merged.ok());
        // With nothing to merge into, the result must equal the plain encoded form.
        QVERIFY(merged.value().value(QStringLiteral("calendarPreferences")) == encoded);
        QVERIFY(merged.value().value(QStringLiteral("other")) == jv("{'k':[1,2]}"));

        // No local year: the document's year stays exactly; unknown keys survive.
        const auto document = values("{'calendarPreferences':{'weekStart':'sunday','later':true,"
                                     "'year':{'selectedID':'x','customEras':[],'future':1}}}");
        // The document says "sunday" and the device "monday", so the device's word wins, while
        // `later` and the whole year stay as they were.
        merged = local.mergingInto(document);
        QVERIFY(merged.ok());
        const Json &prefs = merged.value().value(QStringLiteral("calendarPreferences"));
        QVERIFY(*prefs.member(QStringLiteral("weekStart")) == Json("monday"));
        QVERIFY(*prefs.member(QStringLiteral("later")) == Json(true));
        QVERIFY(*prefs.member(QStringLiteral("year")) == jv("{'selectedID':'x','customEras':[],'future':1}"));
        // This is why the year survived: the encoded value has no such key. Written as null it
        // would have overwritten the document's year.
        QVERIFY(!encoded.member(QStringLiteral("year")));
    }

    void mergingIntoPairsErasById()
    {
        // The device has eras B and C, the account A and B. The outcome must be B and C in the
        // device's order, with B keeping the note that only the account knows.
        auto local = preferences();
        local.year =
            year({era(QStringLiteral("B"), QStringLiteral("B two"), 1200), era(QStringLiteral("C"), QStringLiteral("C"))});
        const auto document = values("{'calendarPreferences':{'year':{'selectedID':'x','customEras':["
                                     "{'id':'A','label':'A','note':'a'},{'id':'B','label':'B','note':'b','startYear':5}]}}}");
        auto merged = local.mergingInto(document);
        QVERIFY(merged.ok());
        const Json::Array eras = *merged.value()[QStringLiteral("calendarPreferences")]
                                      .member(QStringLiteral("year"))
                                      ->member(QStringLiteral("customEras"))
                                      ->array();
        QCOMPARE(eras.size(), 2);
        // Built from the device's own era B plus the account's note. The startYear of 5 in the
        // document must therefore give way to the device's value.
        Json expectedB = prefsJson(local).member(QStringLiteral("year"))->member(QStringLiteral("customEras"))->array()->at(0);
        expectedB.object()->insert(QStringLiteral("note"), Json("b"));
        QVERIFY(eras.at(0) == expectedB);
        QVERIFY(*eras.at(1).member(QStringLiteral("id")) == Json("C"));
    }

    void mergingIntoRefuses_data()
    {
        // A member that is present but not an object is refused instead of being overwritten,
        // whereas a missing one is simply created, as the test above shows.
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("validLocal");
        QTest::newRow("preferences null") << j("{'calendarPreferences':null}") << true;
        QTest::newRow("preferences text") << j("{'calendarPreferences':'x'}") << true;
        QTest::newRow("preferences list") << j("{'calendarPreferences':[]}") << true;
        // An empty document would be accepted, so here the refusal comes from the local value,
        // which is validated as part of the merge.
        QTest::newRow("invalid local value") << j("{}") << false;
    }

    void mergingIntoRefuses()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, validLocal);
        auto local = preferences();
        if (!validLocal)
            local.fullMoonHue = QStringLiteral("Gold");
        const auto merged = local.mergingInto(*Json::decode(document).value().object());
        QVERIFY(!merged.ok());
        QVERIFY(isSettings(merged.error()));
    }

    void from_data()
    {
        // "none" is a success without a value, given when the key is absent. A key that is present
        // but null is an error of kind "json".
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("outcome"); // "none", "value", "json", "settings", "invalid"
        QTest::newRow("no preferences") << j("{'other':1}") << "none";
        // The unknown member x does not prevent reading.
        QTest::newRow("valid") << j("{'calendarPreferences':{'weekStart':'monday','showGregorianDates':false,'showRunes':true,"
                                    "'showWeatherInCalendar':true,'appIconAppearance':'plain','fullMoonHue':'silver','x':1}}")
                               << "value";
        QTest::newRow("null") << j("{'calendarPreferences':null}") << "json";
        QTest::newRow("text") << j("{'calendarPreferences':'monday'}") << "json";
        QTest::newRow("missing key") << j("{'calendarPreferences':{'weekStart':'monday'}}") << "json";
        // The document is well formed and complete, so reading succeeds and the refusal comes from
        // validating the word "friday".
        QTest::newRow("bad word") << j("{'calendarPreferences':{'weekStart':'friday','showGregorianDates':false,'showRunes':true,"
                                       "'showWeatherInCalendar':true,'appIconAppearance':'plain','fullMoonHue':'silver'}}")
                                  << "settings";
        // The custom era list is empty, so the selection "nowhere" names nothing; this is reported
        // as a validation error and not as a JSON one.
        QTest::newRow("bad year") << j("{'calendarPreferences':{'weekStart':'monday','showGregorianDates':false,'showRunes':true,"
                                       "'showWeatherInCalendar':true,'appIconAppearance':'plain','fullMoonHue':'silver',"
                                       "'year':{'selectedID':'nowhere','customEras':[]}}}")
                                  << "invalid";
    }

    void from()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, outcome);
        const auto read = CalendarPortablePreferences::from(*Json::decode(document).value().object());
        if (outcome == QLatin1String("none") || outcome == QLatin1String("value")) {
            QVERIFY(read.ok());
            // A successful read still has two outcomes, preferences found or none stored, and the
            // optional inside the result tells them apart.
            QCOMPARE(read.value().has_value(), outcome == QLatin1String("value"));
            if (read.value())
                QCOMPARE(read.value()->fullMoonHue, QStringLiteral("silver"));
            // Leaves before the checks below, which ask for an error that a successful read does
            // not have.
            return;
        }
        QVERIFY(!read.ok());
        if (outcome == QLatin1String("json"))
            QVERIFY(std::holds_alternative<json::JsonError>(read.error()));
        else if (outcome == QLatin1String("settings"))
            QVERIFY(std::get<CalendarIdentityError>(read.error()) == CalendarIdentityError::settings);
        else
            QVERIFY(std::holds_alternative<CalendarSettingsValidationError>(read.error()));
    }
};

QTEST_GUILESS_MAIN(PortablePreferencesTest)
#include "tst_account_preferences.moc"
