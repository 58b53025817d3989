/*
 * Checks which year-count settings validate() accepts and whether they survive being written to
 * JSON and read back. Refusal rows mostly start from one good era and spoil one aspect of it, so a
 * failing row points at the rule it is named after. Limits are tested in pairs, the last accepted
 * value beside the first refused one. QTest runs a _data slot first, then the slot of the same
 * name once for each row.
 */
#include "preferences/CalendarYearPreferences.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace brisvane;

namespace {

// Baseline that must itself stay valid, because rows change it and expect one particular rule to
// trip. Year 2000 is a leap year, so 29 February exists in it.
YearCountEra custom(const QString &id, const QString &label = QStringLiteral("Mine"))
{
    return {id, label, 2000, 6, 15, YearCountRollover::anniversary, true, QStringLiteral("Why"), false};
}

// Selects covid, which validates without being in the custom list, so changing or clearing the
// era's id cannot break the selection as well.
CalendarYearPreferences withEra(YearCountEra era) { return {QStringLiteral("covid"), {std::move(era)}}; }

// The change must take its argument by reference; a lambda taking it by value would edit a copy
// and leave the baseline era as it was.
template <typename Change>
CalendarYearPreferences changed(Change change)
{
    YearCountEra era = custom(QStringLiteral("custom-1"));
    change(era);
    return withEra(era);
}

// Ids run from custom-0 to custom-(count - 1) without repeats, so a long list can fail by its size
// but not by a duplicate id.
QList<YearCountEra> manyEras(int count)
{
    QList<YearCountEra> eras;
    for (int i = 0; i < count; ++i)
        eras << custom(QStringLiteral("custom-%1").arg(i));
    return eras;
}

// Repeats a whole string because the emoji tested below takes two UTF-16 units, while QString's
// fill constructor repeats a single one.
QString repeated(const QString &unit, int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += unit;
    return out;
}

} // namespace

class TestYearPreferences : public QObject
{
    Q_OBJECT

private slots:
    void validation_data()
    {
        QTest::addColumn<CalendarYearPreferences>("preferences");
        QTest::addColumn<bool>("valid");
        const QString emoji = QString::fromUtf8("\U0001F311");

        QTest::newRow("no eras, a preset selected") << CalendarYearPreferences{QStringLiteral("covid"), {}} << true;
        QTest::newRow("a custom era selected")
            << CalendarYearPreferences{QStringLiteral("custom-1"), {custom(QStringLiteral("custom-1"))}} << true;
        QTest::newRow("selection names a missing era") << CalendarYearPreferences{QStringLiteral("custom-1"), {}} << false;
        QTest::newRow("custom era with a preset's id") << withEra(custom(QStringLiteral("viking"))) << false;
        QTest::newRow("custom era flagged preset") << changed([](auto &e) { e.isPreset = true; }) << false;
        QTest::newRow("empty id") << changed([](auto &e) { e.id.clear(); }) << false;
        QTest::newRow("two eras, one id") << CalendarYearPreferences{QStringLiteral("covid"),
                                                                     {custom(QStringLiteral("a")), custom(QStringLiteral("a"))}}
                                          << false;
        QTest::newRow("label of blanks") << changed([](auto &e) { e.label = QStringLiteral("   "); }) << false;
        // Padding counts towards the limit: one letter plus 100 spaces is refused, one letter plus
        // 99 is accepted.
        QTest::newRow("label padded to 101")
            << changed([](auto &e) { e.label = QStringLiteral("a").leftJustified(101); }) << false;
        QTest::newRow("label padded to 100")
            << changed([](auto &e) { e.label = QStringLiteral("a").leftJustified(100); }) << true;
        // These 100 emoji make a QString of size 200 and still pass, so the limit does not count
        // UTF-16 units.
        QTest::newRow("label of 100 emoji") << changed([&](auto &e) { e.label = repeated(emoji, 100); }) << true;
        QTest::newRow("label of 101 emoji") << changed([&](auto &e) { e.label = repeated(emoji, 101); }) << false;
        QTest::newRow("explanation of 2000") << changed([](auto &e) { e.explanation = QString(2000, u'x'); }) << true;
        QTest::newRow("explanation of 2001") << changed([](auto &e) { e.explanation = QString(2001, u'x'); }) << false;
        QTest::newRow("year -5000") << changed([](auto &e) { e.startYear = -5000; }) << true;
        QTest::newRow("year 5000") << changed([](auto &e) { e.startYear = 5000; }) << true;
        QTest::newRow("year -5001") << changed([](auto &e) { e.startYear = -5001; }) << false;
        QTest::newRow("year 5001") << changed([](auto &e) { e.startYear = 5001; }) << false;
        QTest::newRow("month 0") << changed([](auto &e) { e.startMonth = 0; }) << false;
        QTest::newRow("month 13") << changed([](auto &e) { e.startMonth = 13; }) << false;
        QTest::newRow("day 0") << changed([](auto &e) { e.startDay = 0; }) << false;
        QTest::newRow("day 32") << changed([](auto &e) { e.startDay = 32; }) << false;
        QTest::newRow("29 February") << changed([](auto &e) {
            e.startMonth = 2;
            e.startDay = 29;
        }) << true;
        // Month and day are set together because the baseline month is June, where day 30 would be
        // valid.
        QTest::newRow("30 February") << changed([](auto &e) {
            e.startMonth = 2;
            e.startDay = 30;
        }) << false;
        QTest::newRow("31 April") << changed([](auto &e) {
            e.startMonth = 4;
            e.startDay = 31;
        }) << false;
        QTest::newRow("31 June") << changed([](auto &e) {
            e.startMonth = 6;
            e.startDay = 31;
        }) << false;
        QTest::newRow("31 September") << changed([](auto &e) {
            e.startMonth = 9;
            e.startDay = 31;
        }) << false;
        QTest::newRow("31 November") << changed([](auto &e) {
            e.startMonth = 11;
            e.startDay = 31;
        }) << false;
        QTest::newRow("31 December") << changed([](auto &e) {
            e.startMonth = 12;
            e.startDay = 31;
        }) << true;
        QTest::newRow("100 eras") << CalendarYearPreferences{QStringLiteral("covid"), manyEras(100)} << true;
        QTest::newRow("101 eras") << CalendarYearPreferences{QStringLiteral("covid"), manyEras(101)} << false;
    }

    void validation()
    {
        QFETCH(CalendarYearPreferences, preferences);
        QFETCH(bool, valid);
        // An empty optional means valid. Refused rows expect the same error value whichever rule
        // they break.
        const auto error = preferences.validate();
        QCOMPARE(!error.has_value(), valid);
        if (error)
            QCOMPARE(*error, CalendarSettingsValidationError::invalid);
    }

    void accountFormRoundTrips()
    {
        const CalendarYearPreferences form{QStringLiteral("custom-1"),
                                           {custom(QStringLiteral("custom-1"), QString::fromUtf8("Mj\u00f6lnir"))}};
        QJsonObject json = writeCalendarYearPreferences(form);
        // A key the reader does not know must be ignored, so the result still equals the original
        // form.
        json.insert(QStringLiteral("unknown"), 1);
        const auto back = readCalendarYearPreferences(json);
        QVERIFY(back.ok());
        QCOMPARE(back.value(), form);
    }

    // Keep these rows well-formed JSON: fromJson() gives an empty object for text it cannot parse,
    // and the row would then test missing keys instead of its own case.
    void accountFormNeedsBothKeysAndSoundEras_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no eras") << QByteArray(R"({"selectedID":"covid"})");
        QTest::newRow("no selection") << QByteArray(R"({"customEras":[]})");
        QTest::newRow("eras not a list") << QByteArray(R"({"selectedID":"covid","customEras":{}})");
        QTest::newRow("an era without a key") << QByteArray(R"({"selectedID":"covid","customEras":[{"id":"x"}]})");
    }

    void accountFormNeedsBothKeysAndSoundEras()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!readCalendarYearPreferences(QJsonDocument::fromJson(json).object()).ok());
    }
};

QTEST_GUILESS_MAIN(TestYearPreferences)
#include "tst_yearpreferences.moc"
