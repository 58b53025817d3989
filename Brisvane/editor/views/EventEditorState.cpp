/*
 * Keeps the draft of one event being edited and the view state around it: focus, expansion, delete
 * confirmation and the menu of earlier events. Single changes go through edit, which alters the
 * draft, refreshes the advanced section, announces draftChanged and then rechecks the suggestion
 * query. setDraft and useSuggestion replace the whole draft and repeat those steps themselves,
 * also moving the calendar picker. Picked dates and times are read as wall-clock values in the
 * editor's zone and reach the draft through setDates. Saving and deleting are only requested by
 * signal, so a listener has to carry them out.
 */
#include "editor/views/EventEditorState.h"

#include "calendars/CalendarDisplayColor.h"
#include "editor/EditorActions.h"

#include <QVariantMap>

using namespace brisvane;

EventEditorState::EventEditorState(QObject *parent)
    : QObject(parent)
{
    makeLookup(std::make_unique<QtDebounceTimer>());
    setPlaceSearch(noPlaceSearch());
    connect(&m_advanced, &AdvancedFieldsModel::edited, this, &EventEditorState::advancedEdited);
    // The comparison tells a user's pick from an echo. When code here moves the picker, the draft
    // already holds the new identifier, so the handler does nothing.
    connect(&m_picker, &CalendarPickerModel::selectionChanged, this, [this] {
        if (m_picker.selection() != m_draft.calendarIdentifier)
            edit([this](EventDraft &d) { d.calendarIdentifier = m_picker.selection(); });
    });
}

// The destructor body runs before any member is destroyed, so the location field is told to
// disappear while the rest of the editor still exists. m_location must not be null here.
EventEditorState::~EventEditorState() { m_location->disappear(); }

void EventEditorState::makeLookup(std::unique_ptr<DebounceTimer> timer)
{
    // m_find is read each time a query is asked, so a source set after construction is used
    // without rebuilding the lookup. With no source the answer is an empty list, not a failure.
    auto ask = [this](QString query, std::stop_token stop) -> QCoro::Task<Suggestions> {
        // The inner lambda captures nothing, so its coroutine does not depend on the temporary
        // closure, which is gone once this returns.
        if (!m_find)
            return []() -> QCoro::Task<Suggestions> { co_return std::vector<EventSearchResult>(); }();
        return m_find(std::move(query), std::move(stop));
    };
    auto deliver = [this](const QString &, Suggestions answer) {
        if (answer.ok())
            m_menu.setAnswer(std::move(answer.value()));
        else if (!answer.error().isEmpty()) // empty: the search was stopped, which stays silent
            m_menu.setLookupFailure(answer.error());
        Q_EMIT suggestionsChanged();
    };
    m_lookup = std::make_unique<Lookup>(std::move(ask), std::move(deliver), std::move(timer));
    // The new lookup has not been given a key yet. Forgetting the last query makes a current,
    // non-empty one count as changed, so it is asked again.
    m_lastQuery.clear();
    queryMayHaveChanged();
}

// The timer belongs to the lookup, so changing it means building a new lookup.
void EventEditorState::setSuggestionTimer(std::unique_ptr<DebounceTimer> timer) { makeLookup(std::move(timer)); }

void EventEditorState::setSuggestionSource(FindSuggestions find, UseSuggestion use)
{
    m_find = std::move(find);
    m_use = std::move(use);
}

// Changes the draft in place without comparing old and new, so callers check first that something
// differs. The sections are refreshed before draftChanged, so listeners find them in step with the
// draft. The calendar picker is not touched: a change of calendarIdentifier from anywhere but the
// picker must also call setSelection.
void EventEditorState::edit(const std::function<void(EventDraft &)> &change)
{
    change(m_draft);
    pushSections();
    Q_EMIT draftChanged();
    queryMayHaveChanged();
}

void EventEditorState::setDraft(const EventDraft &draft)
{
    if (draft == m_draft)
        return;
    // The same id means a newer copy of the same event, so focus, menu and delete question
    // survive. Another id starts with fresh view state.
    if (draft.id != m_draft.id)
        resetViewState();
    // The draft must be replaced before the picker moves. Otherwise the selectionChanged handler
    // would see a difference and write the new calendar into the old draft.
    m_draft = draft;
    m_picker.setSelection(m_draft.calendarIdentifier);
    pushSections();
    Q_EMIT draftChanged();
    queryMayHaveChanged();
}

void EventEditorState::resetViewState()
{
    // Set directly and not through setFocusedField, which would recompute the query while the old
    // draft is still in place. setDraft does that once the new draft is in.
    m_focusedField = Field::None;
    m_confirmingDelete = false;
    m_menu = Menu();
    Q_EMIT focusedFieldChanged();
    Q_EMIT confirmingDeleteChanged();
    Q_EMIT suggestionsChanged();
    Q_EMIT viewStateReset();
}

// Keeps two lists. The full one serves selectedCalendar, so an event in a calendar that can't be
// modified still gets its colour and availabilities; the picker is offered only the writable ones.
void EventEditorState::setCalendars(std::vector<StoreCalendar> calendars)
{
    m_calendars = std::move(calendars);
    std::vector<StoreCalendar> writable;
    for (const StoreCalendar &calendar : m_calendars)
        if (calendar.allowsContentModifications)
            writable.push_back(calendar);
    m_picker.setCalendars(std::move(writable));
    m_picker.setSelection(m_draft.calendarIdentifier);
    pushSections();
    // The draft itself is unchanged, but the swatch and the bottom bar depend on the calendars and
    // have to be read again.
    Q_EMIT draftChanged();
}

void EventEditorState::setErrorMessage(std::optional<QString> message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

void EventEditorState::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    // This is more than layout: advancedEdited adjusts dates after a zone change only while
    // m_expanded is true.
    m_expanded = expanded;
    Q_EMIT expandedChanged();
}

void EventEditorState::setTitle(const QString &title)
{
    if (title != m_draft.title)
        edit([&](EventDraft &d) { d.title = title; });
}

void EventEditorState::setFocusedField(Field field)
{
    if (field == m_focusedField)
        return;
    m_focusedField = field;
    Q_EMIT focusedFieldChanged();
    // These two fields open the expanded part when they gain focus. Leaving them does not close it
    // again.
    if (field == Field::Time || field == Field::Notes)
        setExpanded(true);
    // Whether the title has focus is an input of the suggestion query.
    queryMayHaveChanged();
}

void EventEditorState::expand(Field field)
{
    setExpanded(true);
    setFocusedField(field);
}

// Returns a copy of the first calendar with the draft's identifier, or nullopt if none matches, as
// before any calendars are set.
std::optional<StoreCalendar> EventEditorState::selectedCalendar() const
{
    for (const StoreCalendar &calendar : m_calendars)
        if (calendar.calendarIdentifier == m_draft.calendarIdentifier)
            return calendar;
    return std::nullopt;
}

QColor EventEditorState::calendarSwatch() const
{
    const auto calendar = selectedCalendar();
    return calendar ? CalendarDisplayColor::of(*calendar).color() : QColor();
}

// --- Dates -------------------------------------------------------------------------------

QTimeZone EventEditorState::systemZone() const { return m_systemZone.value_or(QTimeZone::systemTimeZone()); }

QTimeZone EventEditorState::editorTimeZone() const
{
    return editortime::editorTimeZone(m_draft.advancedEdit.timeZoneChoice, m_draft.advancedMetadata.timeZoneIdentifier,
                                      m_draft.advancedEdit.timeZoneIdentifier, systemZone());
}

EditorDates EventEditorState::dates() const { return {m_draft.startDate, m_draft.endDate, m_draft.isAllDay}; }

void EventEditorState::setDates(const EditorDates &dates)
{
    if (dates == this->dates()) {
        // A refused pick still redraws the pickers, so they show what is held.
        Q_EMIT draftChanged();
        return;
    }
    edit([&](EventDraft &d) {
        d.startDate = dates.start;
        d.endDate = dates.end;
        d.isAllDay = dates.allDay;
    });
}

QString EventEditorState::dateTitle() const { return editortime::dateTitle(m_draft.startDate, editorTimeZone()); }

QString EventEditorState::timeRange() const { return editortime::timeRange(dates(), editorTimeZone()); }

QString EventEditorState::detailSummary() const
{
    return m_draft.advancedMetadata.repeatSummary() + QStringLiteral(" · ") + m_draft.advancedMetadata.alertSummary();
}

void EventEditorState::setAllDay(bool on)
{
    if (on != m_draft.isAllDay)
        setDates(editortime::switchAllDay(dates(), on, editorTimeZone()));
}

// The pickers are fed wall-clock parts in the editor's zone. The day travels as ISO text such as
// 2024-03-05, the form pickStartDay parses back.
QString EventEditorState::startDay() const
{
    return editortime::shownStart(dates(), editorTimeZone()).date.toString(Qt::ISODate);
}

int EventEditorState::startHour() const { return editortime::shownStart(dates(), editorTimeZone()).hour; }

int EventEditorState::startMinute() const { return editortime::shownStart(dates(), editorTimeZone()).minute; }

QString EventEditorState::endDay() const { return editortime::shownEnd(dates(), editorTimeZone()).date.toString(Qt::ISODate); }

int EventEditorState::endHour() const { return editortime::shownEnd(dates(), editorTimeZone()).hour; }

int EventEditorState::endMinute() const { return editortime::shownEnd(dates(), editorTimeZone()).minute; }

// Starts from the shown start and replaces only the day: 14:30 on the 5th, picked as the 8th, goes
// to pickStart as 14:30 on the 8th. Text that is no ISO date becomes an invalid QDate, which is
// passed on as the pick.
void EventEditorState::pickStartDay(const QString &day)
{
    WallClock picked = editortime::shownStart(dates(), editorTimeZone());
    picked.date = QDate::fromString(day, Qt::ISODate);
    setDates(editortime::pickStart(dates(), picked, editorTimeZone()));
}

void EventEditorState::pickStartTime(int hour, int minute)
{
    WallClock picked = editortime::shownStart(dates(), editorTimeZone());
    picked.hour = hour;
    picked.minute = minute;
    setDates(editortime::pickStart(dates(), picked, editorTimeZone()));
}

void EventEditorState::pickEndDay(const QString &day)
{
    WallClock picked = editortime::shownEnd(dates(), editorTimeZone());
    picked.date = QDate::fromString(day, Qt::ISODate);
    setDates(editortime::pickEnd(dates(), picked, editorTimeZone()));
}

void EventEditorState::pickEndTime(int hour, int minute)
{
    WallClock picked = editortime::shownEnd(dates(), editorTimeZone());
    picked.hour = hour;
    picked.minute = minute;
    setDates(editortime::pickEnd(dates(), picked, editorTimeZone()));
}

void EventEditorState::setNotes(const QString &notes)
{
    if (notes != m_draft.notes)
        edit([&](EventDraft &d) { d.notes = notes; });
}

void EventEditorState::setUrl(const QString &url)
{
    if (url != m_draft.url)
        edit([&](EventDraft &d) { d.url = url; });
}

// --- Previous-event suggestions ------------------------------------------------------------

QString EventEditorState::suggestionQuery() const
{
    // Whoever changes the title, the focus, the dismissed title or whether the event exists must
    // call queryMayHaveChanged afterwards.
    return previousevents::query(m_draft.title, !isExistingEvent(), m_focusedField == Field::Title, m_menu.dismissedTitle());
}

void EventEditorState::queryMayHaveChanged()
{
    if (!m_lookup)
        return;
    const QString query = suggestionQuery();
    if (query == m_lastQuery)
        return;
    // Recorded before the calls below, so a nested call with the same query returns at once.
    // beginLookup precedes setKey so that an answer can't arrive before the menu has been prepared
    // for it.
    m_lastQuery = query;
    m_menu.beginLookup();
    m_lookup->setKey(query);
    Q_EMIT suggestionsChanged();
}

QVariantList EventEditorState::suggestionRows() const
{
    QVariantList rows;
    const auto &all = m_menu.suggestions();
    // Only the shown rows are listed, but their indexes are those of the full suggestion list,
    // which is what useSuggestion expects.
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

// Returns true if the menu consumed the key; on false the caller may treat it as ordinary input.
bool EventEditorState::handleSuggestionKey(int key, int modifiers)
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
        // Keypad Enter alone masks to no modifier and is accepted, while Shift with it leaves
        // Shift and is not.
        if (!modified && titleFocused && m_menu.highlighted() >= 0 && m_menu.highlighted() < m_menu.shownRows()) {
            useSuggestion(m_menu.highlighted());
            return true;
        }
    }
    if (handled)
        Q_EMIT suggestionsChanged();
    return handled;
}

void EventEditorState::useSuggestion(int row)
{
    if (row < 0 || row >= static_cast<int>(m_menu.suggestions().size()) || !m_use)
        return;
    // Copied, so the choice stays valid even if the menu's list is replaced during the call.
    const EventSearchResult chosen = m_menu.suggestions()[static_cast<std::size_t>(row)];
    auto reused = m_use(chosen, m_draft);
    // On failure the draft stays as it was and only the menu shows the error.
    if (!reused.ok()) {
        m_menu.suggestionFailed(reused.error());
        Q_EMIT suggestionsChanged();
        return;
    }
    m_draft = std::move(reused.value());
    m_picker.setSelection(m_draft.calendarIdentifier);
    pushSections();
    // The menu learns the new title before the query is next computed, because suggestionQuery
    // reads the menu's dismissed title.
    m_menu.suggestionUsed(m_draft.title);
    Q_EMIT draftChanged();
    Q_EMIT suggestionsChanged();
    setFocusedField(Field::Time);
    // setFocusedField returns early if the time already had focus, so the query is rechecked here
    // too.
    queryMayHaveChanged();
}

// --- Bottom bar ----------------------------------------------------------------------------

editoractions::BarState EventEditorState::bar() const
{
    return editoractions::barState(isReadOnly(), isExistingEvent(), !m_calendars.empty());
}

QString EventEditorState::dismissLabel() const { return bar().dismissLabel; }

bool EventEditorState::showsDelete() const { return bar().showsDelete; }

bool EventEditorState::showsSave() const { return bar().showsSave; }

QString EventEditorState::saveLabel() const { return bar().saveLabel; }

bool EventEditorState::canSave() const { return bar().canSave; }

void EventEditorState::save()
{
    if (canSave())
        Q_EMIT saveRequested();
}

void EventEditorState::setConfirmingDelete(bool on)
{
    // Opening the question needs a delete button to be on show; closing it is always allowed.
    if (on == m_confirmingDelete || (on && !showsDelete()))
        return;
    m_confirmingDelete = on;
    Q_EMIT confirmingDeleteChanged();
}

QStringList EventEditorState::deleteChoices() const
{
    QStringList labels;
    for (const auto &choice : editoractions::deleteChoices(m_draft.advancedMetadata.isRecurring))
        labels << choice.label;
    return labels;
}

QString EventEditorState::deleteMessage() const
{
    return editoractions::deleteMessage(m_draft.advancedMetadata.isRecurring, m_draft.sourceName);
}

void EventEditorState::confirmDelete(int choice)
{
    // Rebuilt from the same flag as the labels, so the index matches their order. It is taken
    // before the signal below, whose listeners might change the draft.
    const auto choices = editoractions::deleteChoices(m_draft.advancedMetadata.isRecurring);
    setConfirmingDelete(false);
    if (choice < 0 || choice >= static_cast<int>(choices.size()))
        return;
    Q_EMIT deleteRequested(choices[static_cast<std::size_t>(choice)].scope);
}
