// The held Space key: which events it eats, and when a hold starts and ends.
#include "app/shell/GregorianKeyHold.h"

#include <QTest>

using namespace brisvane;

namespace {

// One step of a keyboard story: a key event in a context, or something that happens to the
// window. `eaten` is what the hold should answer for a key event.
struct Step
{
    enum class Kind { key, focusLost, disable, enable };
    Kind kind = Kind::key;
    KeyHoldEvent event;
    KeyHoldContext context;
    bool eaten = false;
};

Step press(bool eaten, bool repeat = false) { return {Step::Kind::key, {KeyHoldEvent::Type::press, true, repeat}, {}, eaten}; }
Step release(bool eaten, bool repeat = false)
{
    return {Step::Kind::key, {KeyHoldEvent::Type::release, true, repeat}, {}, eaten};
}
Step with(Step s, KeyHoldContext c)
{
    s.context = c;
    return s;
}
Step modified(Step s)
{
    s.event.hasBlockingModifier = true;
    return s;
}
Step otherKey(Step s)
{
    s.event.isSpace = false;
    return s;
}
Step otherWindow(Step s)
{
    s.event.isOwnWindow = false;
    return s;
}
Step happens(Step::Kind kind) { return {kind, {}, {}, false}; }

KeyHoldContext textFocused()
{
    KeyHoldContext c;
    c.textInputHasFocus = true;
    return c;
}
KeyHoldContext inactive()
{
    KeyHoldContext c;
    c.windowIsActive = false;
    return c;
}
KeyHoldContext sheet()
{
    KeyHoldContext c;
    c.sheetIsOpen = true;
    return c;
}
KeyHoldContext modal()
{
    KeyHoldContext c;
    c.modalWindowIsOpen = true;
    return c;
}

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class KeyHoldTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void story_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        // The reports the hold makes, in order ("+" start, "-" end).
        QTest::addColumn<QString>("reports");

        QTest::newRow("press, repeats, release")
            << QList<Step>{press(true), press(true, true), press(true, true), release(true)} << "+-";
        // The desktop repeats a held key as release/press pairs: none of them ends the hold.
        QTest::newRow("repeat pairs keep the hold") << QList<Step>{press(true),         release(true, true), press(true, true),
                                                                   release(true, true), press(true, true),   release(true)}
                                                    << "+-";
        QTest::newRow("text field types spaces")
            << QList<Step>{with(press(false), textFocused()), with(release(false), textFocused())} << "";
        QTest::newRow("shift-space") << QList<Step>{modified(press(false)), release(false)} << "";
        QTest::newRow("inactive window") << QList<Step>{with(press(false), inactive())} << "";
        QTest::newRow("sheet up") << QList<Step>{with(press(false), sheet()), release(false)} << "";
        QTest::newRow("modal window up") << QList<Step>{with(press(false), modal()), release(false)} << "";
        // A modifier pressed during the hold ends it only with the next repeat, which passes.
        QTest::newRow("modifier mid-hold") << QList<Step>{press(true), modified(press(false, true)), release(false)} << "+-";
        QTest::newRow("text focus mid-hold") << QList<Step>{press(true), with(press(false, true), textFocused())} << "+-";
        QTest::newRow("focus lost mid-hold") << QList<Step>{press(true), happens(Step::Kind::focusLost), release(false)} << "+-";
        // A press that began while disabled never becomes a hold: its repeats pass.
        QTest::newRow("enabled while key down") << QList<Step>{happens(Step::Kind::disable), press(false),
                                                               happens(Step::Kind::enable), press(false, true), release(false)}
                                                << "";
        // Disabling drops the key silently; the owner clears its flag itself.
        QTest::newRow("disabled mid-hold") << QList<Step>{press(true), happens(Step::Kind::disable), release(false)} << "+";
        QTest::newRow("other keys pass and keep the hold")
            << QList<Step>{press(true), otherKey(press(false)), otherKey(release(false)), release(true)} << "+-";
        QTest::newRow("other window ignored") << QList<Step>{press(true), otherWindow(release(false)), release(true)} << "+-";
        QTest::newRow("release without a hold passes") << QList<Step>{release(false)} << "";
    }

    void story()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(QString, reports);
        QString made;
        GregorianKeyHold hold([&](bool held) { made += held ? QLatin1Char('+') : QLatin1Char('-'); });
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const Step &s = steps.at(i);
            switch (s.kind) {
            case Step::Kind::key:
                QVERIFY2(hold.handle(s.event, s.context) == s.eaten, qPrintable(QStringLiteral("step %1").arg(i)));
                break;
            case Step::Kind::focusLost: hold.focusLost(); break;
            case Step::Kind::disable: hold.setEnabled(false); break;
            case Step::Kind::enable: hold.setEnabled(true); break;
            }
        }
        QCOMPARE(made, reports);
    }
};

QTEST_GUILESS_MAIN(KeyHoldTest)
#include "tst_key_hold.moc"
