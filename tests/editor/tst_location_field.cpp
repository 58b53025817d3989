// The location field: its rules as plain functions, then the model over a search whose
// answers, and a rest timer whose end, the test hands over.
#include "FakePlaceSearch.h"

#include "editor/LocationFieldRules.h"
#include "editor/views/LocationFieldModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace brisvane;
using namespace brisvane::testing;
using namespace std::chrono_literals;
using Action = LocationKeyDecision::Action;

namespace {

LocationFieldState focusedOn(const QString &text)
{
    LocationFieldState s;
    s.text = text;
    s.focused = true;
    return s;
}

// The id is random on each call, so two suggestions with the same title and subtitle still differ;
// tests that compare ids must keep the returned object.
LocationSuggestion offered(const QString &title, const QString &subtitle)
{
    return {.id = QUuid::createUuid(), .title = title, .subtitle = subtitle, .searchId = QStringLiteral("1")};
}

// The coordinates and the zero radius are fixed, so that a place made here equals, as a whole and
// not by title alone, the one the fake resolution gives for 59.91273, 10.74609 in
// chooseWithTheKeysThenResolve.
EventPlace placeTitled(const QString &title)
{
    return {.title = title, .latitude = 59.91273, .longitude = 10.74609, .radius = 0};
}

// A field over the fake search, as the card makes it.
struct Field
{
    std::shared_ptr<FakePlaceSearch> search = std::make_shared<FakePlaceSearch>();
    // The model owns the ManualTimer, while this shared part stays in the test's hands, so the
    // test can see and end a wait without reaching into the model.
    std::shared_ptr<ManualTimer::Shared> timer = std::make_shared<ManualTimer::Shared>();
    std::unique_ptr<LocationFieldModel> model =
        std::make_unique<LocationFieldModel>(search, std::make_unique<ManualTimer>(timer));

    // The body runs before any member is destroyed, so the search is ended while the model still
    // exists, unless the test has reset the model itself.
    ~Field() { search->endAll(); }

    // A stored callback means a wait is under way; an empty one means that nothing was started, or
    // that it was cancelled or has already ended.
    bool resting() const { return bool(timer->fired); }
    void rest()
    {
        QVERIFY(timer->fired);
        QCOMPARE(timer->delay, 200ms);
        // The callback is taken out before it runs, so the timer no longer counts as resting while
        // the model reacts, and a wait started by that reaction would not be wiped afterwards.
        std::exchange(timer->fired, nullptr)();
    }
    // Types a text, lets it rest and answers with these completions.
    void typeAndSuggest(const QString &text, std::initializer_list<PlaceSuggestion> found)
    {
        // Focus comes before the text because an unfocused field has no query, and without a query
        // there is no wait for rest() to end.
        model->setFocused(true);
        model->setText(text);
        rest();
        // The search is asked with the trimmed text, whatever blanks the field itself keeps.
        QCOMPARE(search->completions.back()->argument, text.trimmed());
        search->completions.back()->give(FakePlaceSearch::found(found));
    }
    void suggestOslo()
    {
        // The two rows differ on purpose. Row 0 has a subtitle, so choosing it writes "Oslo, Oslo,
        // Norway"; row 1 has none and writes just "Oslob". The last argument of each is what the
        // resolution is later asked with.
        typeAndSuggest(QStringLiteral("Osl"),
                       {suggestion(QStringLiteral("Oslo"), QStringLiteral("Oslo, Norway"), QStringLiteral("3143244")),
                        suggestion(QStringLiteral("Oslob"), QString(), QStringLiteral("1697536"))});
    }
    // Returns whether the model used the key; false leaves it to whatever handles keys next, such
    // as the card's own Escape.
    bool key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return model->handleKey(k, int(modifiers)); }
};

} // namespace

// Tests in two layers. The slots up to textChanges call the rule functions on a bare
// LocationFieldState, with no model, timer or search. Those after it build a Field each and step
// it by hand: a text starts a wait, rest() ends it, and give() on the latest completion or
// resolution delivers the answer. Nothing depends on real time, so a late answer is simply one
// given after the state has moved on. Qt Test pairs a slot with the table of the same name ending
// in _data.
class TestLocationField : public QObject
{
    Q_OBJECT

private slots:
    void query_data()
    {
        QTest::addColumn<LocationFieldState>("state");
        QTest::addColumn<QString>("query");
        // This state and the next two each change one thing in a state that would ask for "Oslo",
        // so an empty query can only come from that one change.
        LocationFieldState unfocused = focusedOn(QStringLiteral("Oslo"));
        unfocused.focused = false;
        LocationFieldState readOnly = focusedOn(QStringLiteral("Oslo"));
        readOnly.readOnly = true;
        LocationFieldState dismissed = focusedOn(QStringLiteral("Oslo"));
        dismissed.dismissedText = QStringLiteral("Oslo");
        // The dismissed text is compared with the text as typed, not trimmed: "Oslo " differs from
        // the dismissed "Oslo", so the query comes back, and it is then trimmed to "Oslo".
        LocationFieldState typedOn = focusedOn(QStringLiteral("Oslo "));
        typedOn.dismissedText = QStringLiteral("Oslo");
        QTest::newRow("focused") << focusedOn(QStringLiteral("Oslo")) << QStringLiteral("Oslo");
        // Only the ends are trimmed, tab and line break included; the blank inside "Oslo S" stays.
        QTest::newRow("blanks and line breaks around") << focusedOn(QStringLiteral(" \tOslo S \n")) << QStringLiteral("Oslo S");
        QTest::newRow("blanks only") << focusedOn(QStringLiteral("   ")) << QString();
        QTest::newRow("not focused") << unfocused << QString();
        QTest::newRow("read-only") << readOnly << QString();
        QTest::newRow("dismissed text") << dismissed << QString();
        QTest::newRow("typed on after dismissing") << typedOn << QStringLiteral("Oslo");
    }
    void query()
    {
        QFETCH(LocationFieldState, state);
        QFETCH(QString, query);
        QCOMPARE(locationQuery(state), query);
        // Having nothing to ask is not a kind of its own: it is a request of kind query with an
        // empty string, so the rows with an empty query pass through the same comparison.
        QCOMPARE(locationRequest(state), (LocationRequest{.kind = LocationRequest::Kind::query, .query = query, .place = {}}));
    }

    // A chosen suggestion outranks the text. The focused "Oslo" alone would give a query, but with
    // a suggestion chosen the request carries only that suggestion's id and leaves the query
    // empty.
    void requestFollowsTheChosenSuggestion()
    {
        LocationFieldState state = focusedOn(QStringLiteral("Oslo"));
        const LocationSuggestion chosen = offered(QStringLiteral("Oslo"), QString());
        state.chosen = chosen;
        QCOMPARE(locationRequest(state),
                 (LocationRequest{.kind = LocationRequest::Kind::place, .query = {}, .place = chosen.id}));
        // A trailing blank leaves the request, and so the running lookup, alone.
        QCOMPARE(locationRequest(focusedOn(QStringLiteral("Osl"))), locationRequest(focusedOn(QStringLiteral("Osl "))));
    }

    // The highlighted column is the marked row before the key, and row is the one the decision
    // names; -1 stands for no row in both. Passing and dismissing name no row, so they expect -1
    // even where a row was marked.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("highlighted");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("resolving");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("row");
        const int none = Qt::NoModifier;
        // clang-format off
        QTest::newRow("Down from no row") << int(Qt::Key_Down) << none << true << -1 << 3 << false << Action::highlight << 0;
        // With nothing marked, Up begins at the first row just as Down does; it does not jump to
        // the last.
        QTest::newRow("Up from no row") << int(Qt::Key_Up) << none << true << -1 << 3 << false << Action::highlight << 0;
        QTest::newRow("Down") << int(Qt::Key_Down) << none << true << 0 << 3 << false << Action::highlight << 1;
        // The mark stops at either end and does not wrap: with 3 rows, Down on row 2 stays on 2.
        // The key still counts as handled.
        QTest::newRow("Down on the last row") << int(Qt::Key_Down) << none << true << 2 << 3 << false << Action::highlight << 2;
        QTest::newRow("Up on the first row") << int(Qt::Key_Up) << none << true << 0 << 3 << false << Action::highlight << 0;
        // A mark can outlive the list it was set on. Here 5 with only 3 rows is pulled back to the
        // last valid index, 2, rather than moved on to 6.
        QTest::newRow("Down beyond a shortened list") << int(Qt::Key_Down) << none << true << 5 << 3 << false << Action::highlight << 2;
        QTest::newRow("Down without suggestions") << int(Qt::Key_Down) << none << true << -1 << 0 << false << Action::pass << -1;
        QTest::newRow("Down unfocused") << int(Qt::Key_Down) << none << false << -1 << 3 << false << Action::pass << -1;
        QTest::newRow("Return on a row") << int(Qt::Key_Return) << none << true << 1 << 3 << false << Action::choose << 1;
        QTest::newRow("Return on no row") << int(Qt::Key_Return) << none << true << -1 << 3 << false << Action::pass << -1;
        // A modifier turns the same Return on the same row from choosing into passing.
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true << 1 << 3 << false << Action::pass << -1;
        // Unlike Down, Return does not pull a stale mark back: choosing row 2 for a mark on 5
        // would pick something the user never marked.
        QTest::newRow("Return beyond a shortened list") << int(Qt::Key_Return) << none << true << 5 << 3 << false << Action::pass << -1;
        QTest::newRow("Escape over the list") << int(Qt::Key_Escape) << none << true << -1 << 3 << false << Action::dismiss << -1;
        // No row is listed here, yet a running resolution is enough for Escape to have something
        // to dismiss.
        QTest::newRow("Escape while resolving") << int(Qt::Key_Escape) << none << true << -1 << 0 << true << Action::dismiss << -1;
        // A message alone is nothing to dismiss, so Escape passes on and can close what surrounds
        // the field.
        QTest::newRow("Escape over a message only") << int(Qt::Key_Escape) << none << true << -1 << 0 << false << Action::pass << -1;
        QTest::newRow("Escape unfocused") << int(Qt::Key_Escape) << none << false << -1 << 3 << false << Action::pass << -1;
        QTest::newRow("a letter") << int(Qt::Key_A) << none << true << 0 << 3 << false << Action::pass << -1;
        // clang-format on
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, focused);
        QFETCH(int, highlighted);
        QFETCH(int, count);
        QFETCH(bool, resolving);
        QFETCH(Action, action);
        QFETCH(int, row);
        LocationFieldState state = focusedOn(QStringLiteral("Osl"));
        state.focused = focused;
        state.highlighted = highlighted;
        QCOMPARE(decideLocationKey(state, key, Qt::KeyboardModifiers(modifiers), count, resolving),
                 (LocationKeyDecision{.action = action, .row = row}));
        // A read-only field handles no key.
        state.readOnly = true;
        // Each row of the table runs a second time with only this flag changed, so even the rows
        // that choose or dismiss must now pass.
        QCOMPARE(decideLocationKey(state, key, Qt::KeyboardModifiers(modifiers), count, resolving).action, Action::pass);
    }

    // The separator appears only between two non-empty parts, so a missing title or subtitle
    // leaves no stray comma. Title and subtitle are joined as they are: "Oslo" and "Oslo, Norway"
    // give "Oslo, Oslo, Norway", with the repetition kept.
    void chosenText_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("text");
        QTest::newRow("both") << "Oslo"
                              << "Oslo, Norway"
                              << "Oslo, Oslo, Norway";
        QTest::newRow("no subtitle") << "Oslo"
                                     << ""
                                     << "Oslo";
        QTest::newRow("no title") << ""
                                  << "Norway"
                                  << "Norway";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "";
    }
    void chosenText()
    {
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, text);
        QCOMPARE(chosenLocationText(offered(title, subtitle)), text);
    }

    // One state is carried through the whole slot, so each step starts from what the one before it
    // left, and the order of the steps matters.
    void textChanges()
    {
        // Choosing writes the dismissed text before the text, so it keeps its own suggestion.
        LocationFieldState state = focusedOn(QStringLiteral("Osl"));
        // An earlier place is set first, to show that choosing a suggestion drops it: until the
        // resolution answers, the text has no place of its own.
        state.selectedPlace = placeTitled(QStringLiteral("Bergen"));
        const LocationSuggestion chosen = offered(QStringLiteral("Oslo"), QStringLiteral("Norway"));
        chooseLocation(state, chosen);
        QCOMPARE(state.text, QStringLiteral("Oslo, Norway"));
        // Because the dismissed text equals the new text, focusing the field again would not look
        // up what was just chosen.
        QCOMPARE(state.dismissedText, std::optional(QStringLiteral("Oslo, Norway")));
        QCOMPARE(state.chosen, std::optional(chosen));
        QVERIFY(!state.selectedPlace);
        QVERIFY(!state.focused);

        // So does the resolution, and its place matches the text.
        applyResolvedPlace(state, placeTitled(QStringLiteral("Oslo, Oslo, Norway")));
        QCOMPARE(state.text, QStringLiteral("Oslo, Oslo, Norway"));
        QVERIFY(state.selectedPlace && state.chosen);
        QVERIFY(locationQuery(state).isEmpty());

        // The same text written again keeps both; any other drops both.
        changeLocationText(state, QStringLiteral("Oslo, Oslo, Norway"));
        QVERIFY(state.selectedPlace && state.chosen);
        // Removing a single letter is enough: the place and the suggestion belong to the exact
        // text, not to something close to it.
        changeLocationText(state, QStringLiteral("Oslo, Oslo, Norwa"));
        QVERIFY(!state.selectedPlace);
        QVERIFY(!state.chosen);

        // A place the card set whose title the text matches stays.
        state.selectedPlace = placeTitled(QStringLiteral("Bergen"));
        // No suggestion is chosen at this point, so the match between the new text and the place's
        // title is all that keeps the place.
        changeLocationText(state, QStringLiteral("Bergen"));
        QVERIFY(state.selectedPlace);

        dismissLocationList(state);
        QCOMPARE(state.dismissedText, std::optional(QStringLiteral("Bergen")));
    }

    // An empty text and a text of blanks both trim to an empty query, so neither focusing nor
    // typing blanks gives the timer anything to wait for.
    void focusingAnEmptyFieldStartsNothing()
    {
        Field f;
        f.model->setFocused(true);
        QVERIFY(!f.resting());
        f.model->setText(QStringLiteral("   "));
        QVERIFY(!f.resting());
        QVERIFY(f.search->completions.empty());
        QVERIFY(!f.model->showsList());
    }

    void typingRestsThenSuggests()
    {
        Field f;
        QSignalSpy values(f.model.get(), &LocationFieldModel::valueChanged);
        f.model->setFocused(true);
        f.model->setText(QStringLiteral("O"));
        QVERIFY(f.resting());
        f.model->setText(QStringLiteral("Os"));
        f.rest();
        // The wait for "O" was replaced when "Os" arrived, so ending one wait sends one question,
        // and "O" itself is never asked.
        QCOMPARE(f.search->fragments(), QStringList{QStringLiteral("Os")});
        // One signal for each of the two texts; gaining focus and ending the wait add none.
        QCOMPARE(values.count(), 2);
        f.search->completions.back()->give(
            FakePlaceSearch::found({suggestion(QStringLiteral("Oslo"), QStringLiteral("Oslo, Norway"), QStringLiteral("1"))}));
        QVERIFY(f.model->showsList());
        QCOMPARE(f.model->suggestions(),
                 (QVariantList{QVariantMap{{QStringLiteral("title"), QStringLiteral("Oslo")},
                                           {QStringLiteral("subtitle"), QStringLiteral("Oslo, Norway")}}}));

        // Blanks around the query restart nothing.
        f.model->setText(QStringLiteral(" Os "));
        // " Os " trims to the query already answered, so the request is unchanged and the answer
        // on show is still the right one.
        QVERIFY(!f.resting());
        QVERIFY(f.model->showsList());

        // Another character clears the list at once and waits again.
        QVERIFY(f.key(Qt::Key_Down));
        f.model->setText(QStringLiteral("Osl"));
        QVERIFY(!f.model->showsList());
        // The Down above had marked row 0, so -1 shows that the mark goes together with the list
        // it pointed into.
        QCOMPARE(f.model->highlighted(), -1);
        QVERIFY(f.resting());

        // Blanks only: nothing more is asked.
        f.model->setText(QStringLiteral("  "));
        QVERIFY(!f.resting());
        // Still the single question for "Os": the wait for "Osl" was cancelled before it ended, so
        // that text never reached the search.
        QCOMPARE(f.search->completions.size(), std::size_t(1));
    }

    // A text written while the field is unfocused, as when a saved location is loaded, starts no
    // lookup; gaining focus is what makes it a query.
    void anExistingLocationIsLookedUpOnFocus()
    {
        Field f;
        f.model->setText(QStringLiteral("Oslo"));
        QVERIFY(!f.resting());
        f.model->setFocused(true);
        f.rest();
        QCOMPARE(f.search->fragments(), QStringList{QStringLiteral("Oslo")});
    }

    void losingFocusClearsTheListAndMessage()
    {
        Field f;
        f.suggestOslo();
        QVERIFY(f.model->showsList());
        f.model->setFocused(false);
        QVERIFY(!f.model->showsList());
        // The suggestions themselves are emptied, not just hidden, so old rows cannot reappear
        // when the focus returns.
        QVERIFY(f.model->suggestions().isEmpty());

        f.model->setFocused(true);
        f.model->setText(QStringLiteral("Oslo"));
        f.rest();
        // A failed lookup gives a message in place of rows, and the typed text remains usable as a
        // plain location.
        f.search->completions.back()->give(FakePlaceSearch::completionError(PlaceSearchError::unavailable));
        QCOMPARE(f.model->message(), QStringLiteral("Address lookup is unavailable. You can still enter a location."));
        QVERIFY(f.model->hasMessage());
        f.model->setFocused(false);
        QVERIFY(!f.model->hasMessage());
    }

    void chooseWithTheKeysThenResolve()
    {
        Field f;
        f.suggestOslo();
        // The spy is made after the typing in suggestOslo, so the counts below cover only the
        // choice and its resolution.
        QSignalSpy values(f.model.get(), &LocationFieldModel::valueChanged);
        QVERIFY(f.key(Qt::Key_Down));
        QVERIFY(f.key(Qt::Key_Down));
        QVERIFY(f.key(Qt::Key_Up));
        // The mark went from -1 to 0, then to 1, and Up brought it back to 0, so Return chooses
        // "Oslo" and not "Oslob".
        QCOMPARE(f.model->highlighted(), 0);
        QVERIFY(f.key(Qt::Key_Return));

        QCOMPARE(f.model->text(), QStringLiteral("Oslo, Oslo, Norway"));
        QVERIFY(!f.model->isFocused());
        QVERIFY(!f.model->showsList());
        QVERIFY(f.model->isResolving());
        QCOMPARE(f.search->resolutions.back()->argument, QStringLiteral("3143244"));
        // The choice changes the text, the focus and the chosen suggestion, yet listeners hear of
        // one new value.
        QCOMPARE(values.count(), 1);

        f.search->resolutions.back()->give(FakePlaceSearch::located(QStringLiteral("Oslo, Norway"), 59.91273, 10.74609));
        QVERIFY(!f.model->isResolving());
        // The text written by the choice is only provisional; the title of the resolved place
        // replaces it.
        QCOMPARE(f.model->text(), QStringLiteral("Oslo, Norway"));
        QCOMPARE(f.model->selectedPlace(), std::optional(placeTitled(QStringLiteral("Oslo, Norway"))));
        // The resolution changes both text and place but again adds one signal, so a listener is
        // not told of a new text still paired with the old place.
        QCOMPARE(values.count(), 2);

        // Focus again asks nothing; one changed character drops the place and asks anew.
        f.model->setFocused(true);
        // The resolved title was recorded as dismissed along with the text, so focusing finds no
        // query until the text changes.
        QVERIFY(!f.resting());
        f.model->setText(QStringLiteral("Oslo, Norwa"));
        QVERIFY(!f.model->selectedPlace());
        f.rest();
        QCOMPARE(f.search->completions.back()->argument, QStringLiteral("Oslo, Norwa"));
    }

    void aFailedResolutionLeavesThePlainText()
    {
        Field f;
        f.suggestOslo();
        f.model->choose(1);
        QCOMPARE(f.model->text(), QStringLiteral("Oslob"));
        f.search->resolutions.back()->give(FakePlaceSearch::resolutionError(PlaceSearchError::notFound));
        QCOMPARE(f.model->text(), QStringLiteral("Oslob"));
        QVERIFY(!f.model->selectedPlace());
        QCOMPARE(f.model->message(), QStringLiteral("No address was found. You can still enter a location."));
        // The suggestion stays chosen after the failure; only a different text, or an Escape
        // during the resolution, is seen to drop it.
        QVERIFY(f.model->state().chosen);

        // Typing forgets the chosen suggestion and the message.
        f.model->setFocused(true);
        f.model->setText(QStringLiteral("Oslob!"));
        QVERIFY(!f.model->state().chosen);
        QVERIFY(!f.model->hasMessage());
    }

    // A new text drops the chosen suggestion and with it the request for its place. The search may
    // still answer the old request, and that answer must change neither the text nor the place,
    // nor raise a message.
    void editingDuringTheResolutionDropsItsAnswer()
    {
        Field f;
        f.suggestOslo();
        f.model->choose(0);
        f.model->setText(QStringLiteral("Somewhere else"));
        QVERIFY(!f.model->isResolving());
        f.search->resolutions.back()->give(FakePlaceSearch::located(QStringLiteral("Oslo, Norway")));
        QCOMPARE(f.model->text(), QStringLiteral("Somewhere else"));
        QVERIFY(!f.model->selectedPlace());
        QVERIFY(!f.model->hasMessage());
    }

    void escapeTwice()
    {
        Field f;
        f.suggestOslo();
        QVERIFY(f.key(Qt::Key_Escape));
        QVERIFY(!f.model->showsList());
        // Escape records "Osl" as dismissed, so the unchanged text does not start a new wait and
        // reopen the list at once.
        QVERIFY(!f.resting());
        // Nothing left to dismiss: the card's own Escape closes it.
        QVERIFY(!f.key(Qt::Key_Escape));
        // A further character wants suggestions again.
        f.model->setText(QStringLiteral("Oslo"));
        QVERIFY(f.resting());
    }

    void escapeWhileResolvingForgetsTheChoice()
    {
        Field f;
        f.suggestOslo();
        f.model->choose(0);
        // Choosing took the focus away, and an unfocused field passes Escape on, so the focus has
        // to return before the key can cancel anything.
        f.model->setFocused(true);
        QVERIFY(f.key(Qt::Key_Escape));
        QVERIFY(!f.model->isResolving());
        QVERIFY(!f.model->state().chosen);
        f.search->resolutions.back()->give(FakePlaceSearch::located(QStringLiteral("Oslo, Norway")));
        // The text written by the choice stays as a plain location; only the link to the
        // suggestion and the late answer are discarded.
        QCOMPARE(f.model->text(), QStringLiteral("Oslo, Oslo, Norway"));
        QVERIFY(!f.model->selectedPlace());
    }

    // Focus and text together would normally start a wait; here they don't, and both keys come
    // back unhandled.
    void readOnlyLooksNothingUp()
    {
        Field f;
        f.model->setReadOnly(true);
        f.model->setFocused(true);
        f.model->setText(QStringLiteral("Oslo"));
        QVERIFY(!f.resting());
        QVERIFY(!f.key(Qt::Key_Down));
        QVERIFY(!f.key(Qt::Key_Escape));
    }

    // Each first write gives one signal, and writing equal values again gives none, so a card that
    // writes back what it was just told does not start a loop.
    void theCardsWritesDoNotEcho()
    {
        Field f;
        QSignalSpy values(f.model.get(), &LocationFieldModel::valueChanged);
        // The place is written before its text, and it survives the text change because the title
        // and the text are equal.
        f.model->setSelectedPlace(placeTitled(QStringLiteral("Oslo")));
        f.model->setText(QStringLiteral("Oslo"));
        QCOMPARE(values.count(), 2);
        QVERIFY(f.model->selectedPlace()); // its title matches
        f.model->setText(QStringLiteral("Oslo"));
        f.model->setSelectedPlace(placeTitled(QStringLiteral("Oslo")));
        QCOMPARE(values.count(), 2);
    }

    void disappearingDropsWhatRuns()
    {
        Field f;
        f.model->setFocused(true);
        f.model->setText(QStringLiteral("Osl"));
        // Called during the wait, before any question went out; the second part repeats it while a
        // resolution is running.
        f.model->disappear();
        QVERIFY(!f.resting());

        // Emptied first, so that the "Osl" typed by suggestOslo is a real change of text and
        // starts its own wait.
        f.model->setText(QString());
        f.suggestOslo();
        f.model->choose(0);
        f.model->disappear();
        QVERIFY(!f.model->isResolving());
        f.search->resolutions.back()->give(FakePlaceSearch::located(QStringLiteral("Oslo, Norway")));
        QVERIFY(!f.model->selectedPlace());

        // An answer after the field is gone finds nothing to write to.
        f.model->setText(QStringLiteral("Bergen"));
        f.model->setFocused(true);
        f.rest();
        // The completion is still open when the model is destroyed, so its callback must notice
        // that the model is gone before it touches anything.
        f.model.reset();
        f.search->completions.back()->give(
            FakePlaceSearch::found({suggestion(QStringLiteral("Bergen"), QString(), QStringLiteral("2"))}));
    }
};

// The model and its rules need only a core application, so this test runs without a GUI platform.
QTEST_GUILESS_MAIN(TestLocationField)
#include "tst_location_field.moc"
