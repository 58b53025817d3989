// Which calendar store the app opens and whether it asks: the variable forces, a remembered
// answer decides, and only a desktop that offers its calendars is a reason to ask.

#include "settings/CalendarStoreRules.h"

#include <QTest>

using namespace brisvane;

namespace {

// A null text stands for an unset variable or a never stored answer.
std::optional<QString> given(const QString &text) { return text.isNull() ? std::nullopt : std::optional(text); }

} // namespace

// The rules are plain functions of their arguments, so the tests need no fixture, no environment
// variable and no stored settings.
class TstCalendarStoreRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first three columns are the inputs: the variable's text, the remembered answer and
    // whether the desktop offers calendars. The other four describe the decision.
    void decide_data()
    {
        QTest::addColumn<QString>("forced");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("store");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<bool>("isForced");
        QTest::addColumn<bool>("warns");
        // A default QString is null, which given() turns into nullopt, so none means absent.
        const QString none;
        const QString local = QStringLiteral("local");
        const QString desktop = QStringLiteral("desktop");
        // Asking does not hold up the choice: the decision already names the local store while the
        // question is open. In the next row the desktop offers nothing, so the same store comes
        // without a question.
        QTest::newRow("first start, desktop offers") << none << none << true << local << true << false << false;
        QTest::newRow("first start, no desktop calendars") << none << none << false << local << false << false << false;
        QTest::newRow("kept own") << none << local << true << local << false << false << false;
        QTest::newRow("chose desktop") << none << desktop << true << desktop << false << false << false;
        // Followed even when the desktop no longer answers: the store's failure shows.
        QTest::newRow("chose desktop, gone since") << none << desktop << false << desktop << false << false << false;
        // "sqlite" names no store, so it counts as no answer. It raises no warning either, since
        // warnings concern the variable only.
        QTest::newRow("unreadable answer asks again")
            << none << QStringLiteral("sqlite") << true << local << true << false << false;
        // The variable beats the remembered answer and silences the question. Two rows further
        // down it selects the desktop even though no calendars are offered.
        QTest::newRow("forced desktop over remembered") << desktop << local << true << desktop << false << true << false;
        QTest::newRow("forced local over the question") << local << none << true << local << false << true << false;
        QTest::newRow("forced, no desktop calendars") << desktop << none << false << desktop << false << true << false;
        // The variable is read without regard to case or surrounding spaces, so " Desktop " still
        // forces the desktop store.
        QTest::newRow("forced, case and spaces")
            << QStringLiteral(" Desktop ") << none << true << desktop << false << true << false;
        // An unknown value forces nothing: the remembered answer decides as if the variable were
        // unset, and only the warning tells the difference. With no answer remembered, the next
        // row falls through to the question.
        QTest::newRow("unknown value ignored, answer kept")
            << QStringLiteral("evolution") << desktop << true << desktop << false << false << true;
        QTest::newRow("unknown value ignored, still asks")
            << QStringLiteral("evolution") << none << true << local << true << false << true;
        QTest::newRow("empty variable is unset") << QString(QLatin1String("")) << none << true << local << true << false << false;
    }
    void decide()
    {
        QFETCH(QString, forced);
        QFETCH(QString, remembered);
        QFETCH(bool, offered);
        QFETCH(QString, store);
        QFETCH(bool, ask);
        QFETCH(bool, isForced);
        QFETCH(bool, warns);
        const calendarStoreRules::Decision d = calendarStoreRules::decide(given(forced), given(remembered), offered);
        // Comparing the raw text lets the table hold store names and makes a mismatch readable.
        QCOMPARE(calendarStoreRules::raw(d.store), store);
        QCOMPARE(d.ask, ask);
        QCOMPARE(d.forced, isForced);
        QCOMPARE(!d.warning.isEmpty(), warns);
        // The warning must name the variable and quote the value as it was given, so the user can
        // find what to correct.
        if (warns)
            QVERIFY(d.warning.contains(QLatin1String("BRISVANE_CALENDAR_STORE")) && d.warning.contains(forced));
    }

    // The row shows when there is something to choose, or when the desktop store is in use
    // although its calendars are no longer offered, which leaves a way back. With the local store
    // and no desktop calendars there is no choice to make.
    void rowShownWhereTheChoiceMatters()
    {
        QVERIFY(calendarStoreRules::rowShown(true, CalendarStoreKind::local));
        QVERIFY(calendarStoreRules::rowShown(false, CalendarStoreKind::desktop));
        QVERIFY(!calendarStoreRules::rowShown(false, CalendarStoreKind::local));
    }
};

QTEST_GUILESS_MAIN(TstCalendarStoreRules)
#include "tst_calendar_store_rules.moc"
