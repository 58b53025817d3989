/*
 * Keeps one event draft for the editor card and turns each control's input into a change of it.
 * Small edits go through `edit`, which changes the draft, pushes it to the sections, announces it
 * and then checks the suggestion query. A draft from the host or from a used suggestion replaces
 * the whole draft and goes through the same steps. Dates are read and picked as wall-clock values
 * in the editor's zone, and saving and deleting leave as signals for the host.
 */
#include "editor/views/EventEditorModel.h"

#include "calendars/CalendarDisplayColor.h"
#include "editor/EditorActions.h"

#include <QVariantMap>

using namespace brisvane;

EventEditorModel::EventEditorModel(QObject *parent)
    : QObject(parent)
{
    // The lookup comes first, with no source yet, so any later query check finds one to talk to.
    makeLookup(std::make_unique<QtDebounceTimer>());
    setPlaceSearch(noPlaceSearch());
    connect(&m_advanced, &AdvancedFieldsModel::edited, this, &EventEditorModel::advancedEdited);
    connect(&m_picker, &CalendarPickerModel::selectionChanged, this, [this] {
        // `setDraft` and `useSuggestion` store the draft before they set the picker's selection,
        // so the ids already match here and no second edit starts. Only a selection that differs
        // from the draft gets through.
        if (m_picker.selection() != m_draft.calendarIdentifier)
            edit([this](EventDraft &d) { d.calendarIdentifier = m_picker.selection(); });
    });
}

// The body runs before the members are destroyed, so the location model can still reach the rest
// of the card while it disappears.
EventEditorModel::~EventEditorModel() { m_location->disappear(); }

void EventEditorModel::makeLookup(std::unique_ptr<DebounceTimer> timer)
{
    auto ask = [this](QString query, std::stop_token stop) -> QCoro::Task<Suggestions> {
        // The source is read on each run, so one set later is used without rebuilding the lookup.
        // The inner lambda is a coroutine without captures, so nothing it needs dies with the
        // temporary lambda.
        if (!m_find)
            return []() -> QCoro::Task<Suggestions> { co_return std::vector<EventSearchResult>(); }();
        return m_find(std::move(query), std::move(stop));
    };
    auto deliver = [this](const QString &, Suggestions answer) {
        if (answer.ok())
            m_menu.setAnswer(std::move(answer.value()));
        else if (!answer.error().isEmpty()) // empty: the search was stopped, which stays silent
            m_menu.setLookupFailure(answer.error());
        // Sent after a stopped search too, as the menu's state is simply read again.
        Q_EMIT suggestionsChanged();
    };
    m_lookup = std::make_unique<Lookup>(std::move(ask), std::move(deliver), std::move(timer));
    // Forgetting the last query makes the check below hand the current one to the new lookup. An
    // empty query still counts as unchanged and starts nothing.
    m_lastQuery.clear();
    queryMayHaveChanged();
}

void EventEditorModel::setSuggestionTimer(std::unique_ptr<DebounceTimer> timer) { makeLookup(std::move(timer)); }

// Starts no lookup by itself: the new source is first asked when the query next changes.
void EventEditorModel::setSuggestionSource(FindSuggestions find, UseSuggestion use)
{
    m_find = std::move(find);
    m_use = std::move(use);
}

// Announces even if `change` altered nothing, so callers compare values first. The sections are
// pushed before `draftChanged`, so a listener finds them in step with the draft.
void EventEditorModel::edit(const std::function<void(EventDraft &)> &change)
{
    change(m_draft);
    pushSections();
    Q_EMIT draftChanged();
    queryMayHaveChanged();
}

void EventEditorModel::setDraft(const EventDraft &draft)
{
    // A host that hands back the draft it just read ends here, without another round of signals.
    if (draft == m_draft)
        return;
    // Has to be worked out before `m_draft` is overwritten below.
    const bool another = draft.id != m_draft.id;
    if (another)
        resetViewState();
    m_draft = draft;
    m_picker.setSelection(m_draft.calendarIdentifier);
    pushSections();
    Q_EMIT draftChanged();
    queryMayHaveChanged();
    // Once the view shows the new draft, which it starts on.
    if (another)
        Q_EMIT viewStateReset();
}

// Sets all three values before the first signal, so no listener sees a half-reset card. The focus
// is written directly because `setFocusedField` would check the query against the old draft's
// title. The new menu also forgets the dismissed title; expansion and error message stay.
void EventEditorModel::resetViewState()
{
    m_focusedField = Field::None;
    m_confirmingDelete = false;
    m_menu = Menu();
    Q_EMIT focusedFieldChanged();
    Q_EMIT confirmingDeleteChanged();
    Q_EMIT suggestionsChanged();
}

void EventEditorModel::setCalendars(std::vector<StoreCalendar> calendars)
{
    // The full list is kept for the swatch and the bottom bar, so an event in a calendar that
    // can't be modified still shows its colour.
    m_calendars = std::move(calendars);
    std::vector<StoreCalendar> writable;
    for (const StoreCalendar &calendar : m_calendars)
        if (calendar.allowsContentModifications)
            writable.push_back(calendar);
    m_picker.setCalendars(std::move(writable));
    m_picker.setSelection(m_draft.calendarIdentifier);
    pushSections();
    Q_EMIT draftChanged();
}

void EventEditorModel::setErrorMessage(std::optional<QString> message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

void EventEditorModel::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    Q_EMIT expandedChanged();
}

void EventEditorModel::setTitle(const QString &title)
{
    if (title != m_draft.title)
        edit([&](EventDraft &d) { d.title = title; });
}

void EventEditorModel::setFocusedField(Field field)
{
    if (field == m_focusedField)
        return;
    m_focusedField = field;
    Q_EMIT focusedFieldChanged();
    // These two fields open the card; moving to another field never closes it.
    if (field == Field::Time || field == Field::Notes)
        setExpanded(true);
    queryMayHaveChanged();
}

void EventEditorModel::expand(Field field)
{
    // Needed although focusing may expand too: `Title` does not expand the card, and a field that
    // already has the focus returns early from `setFocusedField`.
    setExpanded(true);
    setFocusedField(field);
}

std::optional<StoreCalendar> EventEditorModel::selectedCalendar() const
{
    for (const StoreCalendar &calendar : m_calendars)
        if (calendar.calendarIdentifier == m_draft.calendarIdentifier)
            return calendar;
    return std::nullopt;
}

QColor EventEditorModel::calendarSwatch() const
{
    // Without a matching calendar this gives an invalid `QColor`; `hasCalendarSwatch` tells the
    // two cases apart.
    const auto calendar = selectedCalendar();
    return calendar ? CalendarDisplayColor::of(*calendar).color() : QColor();
}

// --- Dates -------------------------------------------------------------------------------

QTimeZone EventEditorModel::systemZone() const { return m_systemZone.value_or(QTimeZone::systemTimeZone()); }

QTimeZone EventEditorModel::editorTimeZone() const
{
    return editortime::editorTimeZone(m_draft.advancedEdit.timeZoneChoice, m_draft.advancedMetadata.timeZoneIdentifier,
                                      m_draft.advancedEdit.timeZoneIdentifier, systemZone());
}

EditorDates EventEditorModel::dates() const { return {m_draft.startDate, m_draft.endDate, m_draft.isAllDay}; }

void EventEditorModel::setDates(const EditorDates &dates)
{
    if (dates == this->dates()) {
        // A refused pick still redraws the pickers, so they show what is held.
        Q_EMIT draftChanged();
        return;
    }
    // Start, end and all-day change in one edit, so listeners never see a new start beside an old
    // end.
    edit([&](EventDraft &d) {
        d.startDate = dates.start;
        d.endDate = dates.end;
        d.isAllDay = dates.allDay;
    });
}

QString EventEditorModel::dateTitle() const { return editortime::dateTitle(m_draft.startDate, editorTimeZone()); }

QString EventEditorModel::timeRange() const { return editortime::timeRange(dates(), editorTimeZone()); }

QString EventEditorModel::detailSummary() const
{
    // Reads the draft's `advancedMetadata`, not the choices held in `advancedEdit`.
    return m_draft.advancedMetadata.repeatSummary() + QStringLiteral(" · ") + m_draft.advancedMetadata.alertSummary();
}

void EventEditorModel::setAllDay(bool on)
{
    if (on != m_draft.isAllDay)
        setDates(editortime::switchAllDay(dates(), on, editorTimeZone()));
}

QString EventEditorModel::startDay() const
{
    return editortime::shownStart(dates(), editorTimeZone()).date.toString(Qt::ISODate);
}

int EventEditorModel::startHour() const { return editortime::shownStart(dates(), editorTimeZone()).hour; }

int EventEditorModel::startMinute() const { return editortime::shownStart(dates(), editorTimeZone()).minute; }

QString EventEditorModel::endDay() const { return editortime::shownEnd(dates(), editorTimeZone()).date.toString(Qt::ISODate); }

int EventEditorModel::endHour() const { return editortime::shownEnd(dates(), editorTimeZone()).hour; }

int EventEditorModel::endMinute() const { return editortime::shownEnd(dates(), editorTimeZone()).minute; }

void EventEditorModel::pickStartDay(const QString &day)
{
    // Begins with the shown wall clock and swaps only the date: with 10 May 14:30 shown, picking
    // "2024-05-12" passes 12 May 14:30 to `pickStart`. Text that is not an ISO date becomes an
    // invalid `QDate`.
    WallClock picked = editortime::shownStart(dates(), editorTimeZone());
    picked.date = QDate::fromString(day, Qt::ISODate);
    setDates(editortime::pickStart(dates(), picked, editorTimeZone()));
}

void EventEditorModel::pickStartTime(int hour, int minute)
{
    WallClock picked = editortime::shownStart(dates(), editorTimeZone());
    picked.hour = hour;
    picked.minute = minute;
    setDates(editortime::pickStart(dates(), picked, editorTimeZone()));
}

void EventEditorModel::pickEndDay(const QString &day)
{
    WallClock picked = editortime::shownEnd(dates(), editorTimeZone());
    picked.date = QDate::fromString(day, Qt::ISODate);
    setDates(editortime::pickEnd(dates(), picked, editorTimeZone()));
}

void EventEditorModel::pickEndTime(int hour, int minute)
{
    // The end is changed through `pickEnd`, not `pickStart`, and whatever dates come back are
    // stored together by `setDates`.
    WallClock picked = editortime::shownEnd(dates(), editorTimeZone());
    picked.hour = hour;
    picked.minute = minute;
    setDates(editortime::pickEnd(dates(), picked, editorTimeZone()));
}

void EventEditorModel::setNotes(const QString &notes)
{
    if (notes != m_draft.notes)
        edit([&](EventDraft &d) { d.notes = notes; });
}

void EventEditorModel::setUrl(const QString &url)
{
    if (url != m_draft.url)
        edit([&](EventDraft &d) { d.url = url; });
}

// --- Previous-event suggestions ------------------------------------------------------------

QString EventEditorModel::suggestionQuery() const
{
    // Title, event kind, focus and dismissed title all feed the query, so code that changes one of
    // them must call `queryMayHaveChanged` afterwards.
    return previousevents::query(m_draft.title, !isExistingEvent(), m_focusedField == Field::Title, m_menu.dismissedTitle());
}

void EventEditorModel::queryMayHaveChanged()
{
    if (!m_lookup)
        return;
    const QString query = suggestionQuery();
    if (query == m_lastQuery)
        return;
    // Stored before anything is announced, so a nested call with the same query stops at the
    // comparison above. The menu begins its lookup before the key is set, so it is ready when an
    // answer comes.
    m_lastQuery = query;
    m_menu.beginLookup();
    m_lookup->setKey(query);
    Q_EMIT suggestionsChanged();
}

QVariantList EventEditorModel::suggestionRows() const
{
    QVariantList rows;
    const auto &all = m_menu.suggestions();
    // Row numbers are positions in the menu's full suggestion list, which is what `useSuggestion`
    // expects back.
    for (int i = 0; i < m_menu.shownRows(); ++i) {
        const EventSearchResult &s = all[static_cast<std::size_t>(i)];
        rows.append(QVariantMap{
            {QStringLiteral("id"), s.id()},
            {QStringLiteral("title"), s.title},
            {QStringLiteral("detail"), previousevents::detailLine(s.start, s.end, s.calendarName, s.location)},
            {QStringLiteral("accessibleName"), previousevents::rowAccessibleName(s.title)},
            {QStringLiteral("highlighted"), i == m_menu.highlighted()},
        });
    }
    return rows;
}

bool EventEditorModel::handleSuggestionKey(int key, int modifiers)
{
    const bool titleFocused = m_focusedField == Field::Title;
    bool handled = false;
    if (key == Qt::Key_Down) {
        handled = m_menu.highlightNext(titleFocused);
    } else if (key == Qt::Key_Up) {
        handled = m_menu.highlightPrevious(titleFocused);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The keypad's Enter carries the keypad flag, which is no modifier the user held.
        const bool modified = (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier;
        // With nothing highlighted, or with Shift held, Return is left to the title field. Enter
        // on the keypad masks down to no modifier and counts as plain.
        if (!modified && titleFocused && m_menu.highlighted() >= 0 && m_menu.highlighted() < m_menu.shownRows()) {
            useSuggestion(m_menu.highlighted());
            // The key counts as taken even if the suggestion could not be used; `useSuggestion`
            // sends its own signals.
            return true;
        }
    }
    if (handled)
        Q_EMIT suggestionsChanged();
    return handled;
}

void EventEditorModel::useSuggestion(int row)
{
    if (row < 0 || row >= static_cast<int>(m_menu.suggestions().size()) || !m_use)
        return;
    // A copy, because the menu that owns the list is changed further down and the host's callback
    // runs in between.
    const EventSearchResult chosen = m_menu.suggestions()[static_cast<std::size_t>(row)];
    auto reused = m_use(chosen, m_draft);
    if (!reused.ok()) {
        // The draft is untouched on failure; only the menu's error changes.
        m_menu.suggestionFailed(reused.error());
        Q_EMIT suggestionsChanged();
        return;
    }
    m_draft = std::move(reused.value());
    m_picker.setSelection(m_draft.calendarIdentifier);
    pushSections();
    // Must come before the focus change, which checks the query and reads the menu's dismissed
    // title.
    m_menu.suggestionUsed(m_draft.title);
    Q_EMIT draftChanged();
    Q_EMIT suggestionsChanged();
    setFocusedField(Field::Time);
    // Covers the case where the focus was already on `Time` and `setFocusedField` returned without
    // checking the query.
    queryMayHaveChanged();
}

// --- Bottom bar ----------------------------------------------------------------------------

editoractions::BarState EventEditorModel::bar() const
{
    return editoractions::barState(isReadOnly(), isExistingEvent(), !m_calendars.empty());
}

QString EventEditorModel::dismissLabel() const { return bar().dismissLabel; }

bool EventEditorModel::showsDelete() const { return bar().showsDelete; }

bool EventEditorModel::showsSave() const { return bar().showsSave; }

QString EventEditorModel::saveLabel() const { return bar().saveLabel; }

bool EventEditorModel::canSave() const { return bar().canSave; }

void EventEditorModel::save()
{
    if (canSave())
        Q_EMIT saveRequested();
}

void EventEditorModel::setConfirmingDelete(bool on)
{
    // Opening the question needs a delete button; closing it always works, even if the button has
    // gone since.
    if (on == m_confirmingDelete || (on && !showsDelete()))
        return;
    m_confirmingDelete = on;
    Q_EMIT confirmingDeleteChanged();
}

QStringList EventEditorModel::deleteChoices() const
{
    QStringList labels;
    for (const auto &choice : editoractions::deleteChoices(m_draft.advancedMetadata.isRecurring))
        labels << choice.label;
    return labels;
}

QString EventEditorModel::deleteMessage() const
{
    return editoractions::deleteMessage(m_draft.advancedMetadata.isRecurring, m_draft.sourceName);
}

void EventEditorModel::confirmDelete(int choice)
{
    // Built from the same flag as `deleteChoices`, so positions match the labels shown. It is read
    // before the question closes, as listeners to that signal could change the draft.
    const auto choices = editoractions::deleteChoices(m_draft.advancedMetadata.isRecurring);
    setConfirmingDelete(false);
    // The question is closed by now, so with two choices a position of -1 or 2 only dismisses it.
    if (choice < 0 || choice >= static_cast<int>(choices.size()))
        return;
    Q_EMIT deleteRequested(choices[static_cast<std::size_t>(choice)].scope);
}
