#pragma once

#include "calendars/EventDraft.h"
#include "calendars/EventSearchResult.h"
#include "calendars/views/CalendarPickerModel.h"
#include "core/Result.h"
#include "editor/DebouncedLookup.h"
#include "editor/EditorActions.h"
#include "editor/EditorDateTime.h"
#include "editor/PreviousEventMenu.h"
#include "editor/views/AdvancedFieldsModel.h"
#include "editor/views/LocationFieldModel.h"

#include <QColor>
#include <QObject>
#include <QTimeZone>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

// The event editor card over its host's draft: every edit goes straight into the draft, which
// the host reads back when it saves. The card saves and deletes nothing itself; it asks.
class EventEditorModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY draftChanged)
    Q_PROPERTY(bool isReadOnly READ isReadOnly NOTIFY draftChanged)
    Q_PROPERTY(bool isExistingEvent READ isExistingEvent NOTIFY draftChanged)
    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY expandedChanged)
    Q_PROPERTY(Field focusedField READ focusedField WRITE setFocusedField NOTIFY focusedFieldChanged)
    Q_PROPERTY(CalendarPickerModel *calendarPicker READ calendarPicker CONSTANT)
    Q_PROPERTY(QString sourceName READ sourceName NOTIFY draftChanged)
    Q_PROPERTY(bool hasCalendarSwatch READ hasCalendarSwatch NOTIFY draftChanged)
    Q_PROPERTY(QColor calendarSwatch READ calendarSwatch NOTIFY draftChanged)

    // The date row and the time section.
    Q_PROPERTY(QString dateTitle READ dateTitle NOTIFY draftChanged)
    Q_PROPERTY(QString timeRange READ timeRange NOTIFY draftChanged)
    Q_PROPERTY(QString detailSummary READ detailSummary NOTIFY draftChanged)
    Q_PROPERTY(bool allDay READ allDay WRITE setAllDay NOTIFY draftChanged)
    Q_PROPERTY(QString timeZone READ timeZoneId NOTIFY draftChanged)
    Q_PROPERTY(QString startDay READ startDay NOTIFY draftChanged)
    Q_PROPERTY(int startHour READ startHour NOTIFY draftChanged)
    Q_PROPERTY(int startMinute READ startMinute NOTIFY draftChanged)
    Q_PROPERTY(QString endDay READ endDay NOTIFY draftChanged)
    Q_PROPERTY(int endHour READ endHour NOTIFY draftChanged)
    Q_PROPERTY(int endMinute READ endMinute NOTIFY draftChanged)

    // The sections with models of their own.
    Q_PROPERTY(AdvancedFieldsModel *advanced READ advanced CONSTANT)
    Q_PROPERTY(LocationFieldModel *location READ location NOTIFY locationChanged)

    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY draftChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY draftChanged)

    // Previous-event suggestions under the title.
    Q_PROPERTY(bool showsSuggestionMenu READ showsSuggestionMenu NOTIFY suggestionsChanged)
    Q_PROPERTY(QVariantList suggestionRows READ suggestionRows NOTIFY suggestionsChanged)
    Q_PROPERTY(int highlightedSuggestion READ highlightedSuggestion NOTIFY suggestionsChanged)
    Q_PROPERTY(bool hasSuggestionError READ hasSuggestionError NOTIFY suggestionsChanged)
    Q_PROPERTY(QString suggestionError READ suggestionError NOTIFY suggestionsChanged)

    // The bottom bar and the delete question.
    Q_PROPERTY(QString dismissLabel READ dismissLabel NOTIFY draftChanged)
    Q_PROPERTY(bool showsDelete READ showsDelete NOTIFY draftChanged)
    Q_PROPERTY(bool showsSave READ showsSave NOTIFY draftChanged)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY draftChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY draftChanged)
    Q_PROPERTY(bool confirmingDelete READ confirmingDelete WRITE setConfirmingDelete NOTIFY confirmingDeleteChanged)
    Q_PROPERTY(QStringList deleteChoices READ deleteChoices NOTIFY draftChanged)
    Q_PROPERTY(QString deleteMessage READ deleteMessage NOTIFY draftChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    enum class Field { None, Title, Time, Notes };
    Q_ENUM(Field)

    using Suggestions = brisvane::Result<std::vector<brisvane::EventSearchResult>, QString>;
    using FindSuggestions = std::function<QCoro::Task<Suggestions>(QString query, std::stop_token stop)>;
    using UseSuggestion = std::function<brisvane::Result<brisvane::EventDraft, QString>(const brisvane::EventSearchResult &result,
                                                                                        const brisvane::EventDraft &draft)>;

    explicit EventEditorModel(QObject *parent = nullptr);
    ~EventEditorModel() override;

    // What the host gives the card. A draft of another event starts the card's own state
    // over, as a card shown anew does.
    void setDraft(const brisvane::EventDraft &draft);
    const brisvane::EventDraft &draft() const { return m_draft; }
    // Every event calendar, in display order; the picker offers the writable ones.
    void setCalendars(std::vector<brisvane::StoreCalendar> calendars);
    void setErrorMessage(std::optional<QString> message);
    void setExpanded(bool expanded);
    void setSuggestionSource(FindSuggestions find, UseSuggestion use);
    // Tests fire the suggestions' wait by hand.
    void setSuggestionTimer(std::unique_ptr<brisvane::DebounceTimer> timer);
    // The zone that stands for "the system's", read when called unless tests pin it.
    void setSystemZoneForTesting(const QTimeZone &zone) { m_systemZone = zone; }

    QString title() const { return m_draft.title; }
    void setTitle(const QString &title);
    bool isReadOnly() const { return m_draft.isReadOnly; }
    bool isExistingEvent() const { return m_draft.sourceEventID.has_value(); }
    bool isExpanded() const { return m_expanded; }
    Field focusedField() const { return m_focusedField; }
    void setFocusedField(Field field);
    CalendarPickerModel *calendarPicker() { return &m_picker; }
    QString sourceName() const { return m_draft.sourceName; }
    bool hasCalendarSwatch() const { return selectedCalendar().has_value(); }
    QColor calendarSwatch() const;

    QTimeZone editorTimeZone() const;
    QString timeZoneId() const { return QString::fromUtf8(editorTimeZone().id()); }
    QString dateTitle() const;
    QString timeRange() const;
    QString detailSummary() const;
    bool allDay() const { return m_draft.isAllDay; }
    void setAllDay(bool on);
    QString startDay() const;
    int startHour() const;
    int startMinute() const;
    QString endDay() const;
    int endHour() const;
    int endMinute() const;
    // A picked day keeps the shown time; a picked time keeps the shown day.
    Q_INVOKABLE void pickStartDay(const QString &day);
    Q_INVOKABLE void pickStartTime(int hour, int minute);
    Q_INVOKABLE void pickEndDay(const QString &day);
    Q_INVOKABLE void pickEndTime(int hour, int minute);

    AdvancedFieldsModel *advanced() { return &m_advanced; }
    LocationFieldModel *location() { return m_location.get(); }
    // The location field's own place search; `timer` is its wait, for tests.
    void setPlaceSearch(std::shared_ptr<brisvane::PlaceSearch> search,
                        std::unique_ptr<brisvane::DebounceTimer> timer = std::make_unique<brisvane::QtDebounceTimer>());

    QString notes() const { return m_draft.notes; }
    void setNotes(const QString &notes);
    QString url() const { return m_draft.url; }
    void setUrl(const QString &url);

    QString suggestionQuery() const;
    bool showsSuggestionMenu() const { return m_menu.isShown(suggestionQuery()); }
    QVariantList suggestionRows() const;
    int highlightedSuggestion() const { return m_menu.highlighted(); }
    bool hasSuggestionError() const { return m_menu.error().has_value(); }
    QString suggestionError() const { return m_menu.error().value_or(QString()); }
    // Down, Up and Return in the title field; true when the suggestions took the key.
    Q_INVOKABLE bool handleSuggestionKey(int key, int modifiers);
    Q_INVOKABLE void useSuggestion(int row);

    QString dismissLabel() const;
    bool showsDelete() const;
    bool showsSave() const;
    QString saveLabel() const;
    bool canSave() const;
    bool confirmingDelete() const { return m_confirmingDelete; }
    void setConfirmingDelete(bool on);
    QStringList deleteChoices() const;
    QString deleteMessage() const;
    bool hasError() const { return m_errorMessage.has_value(); }
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }

    // Opens the rest of the card, then puts the focus on `field`.
    Q_INVOKABLE void expand(Field field);
    Q_INVOKABLE void cancel() { Q_EMIT cancelRequested(); }
    // Asks the host to save, only while the save button is there and enabled.
    Q_INVOKABLE void save();
    // A button of the delete question, by its position in `deleteChoices`.
    Q_INVOKABLE void confirmDelete(int choice);

Q_SIGNALS:
    void draftChanged();
    void expandedChanged();
    // Another event came in, and the draft is already its: the view drops its focus and scroll
    // as a card shown anew.
    void viewStateReset();
    void locationChanged();
    void focusedFieldChanged();
    void suggestionsChanged();
    void confirmingDeleteChanged();
    void errorMessageChanged();
    void cancelRequested();
    void saveRequested();
    void deleteRequested(brisvane::OccurrenceScope scope);

private:
    using Menu = brisvane::PreviousEventMenu<brisvane::EventSearchResult>;
    using Lookup = brisvane::DebouncedLookup<Suggestions>;

    void edit(const std::function<void(brisvane::EventDraft &)> &change);
    std::optional<brisvane::StoreCalendar> selectedCalendar() const;
    brisvane::editoractions::BarState bar() const;
    brisvane::EditorDates dates() const;
    void setDates(const brisvane::EditorDates &dates);
    void resetViewState();
    // The lookup follows the query: a changed query starts a new run.
    void queryMayHaveChanged();
    void makeLookup(std::unique_ptr<brisvane::DebounceTimer> timer);
    QTimeZone systemZone() const;
    // The draft's values pushed to the sections, and their edits taken back.
    void pushSections();
    void advancedEdited();
    void locationEdited();
    static std::shared_ptr<brisvane::PlaceSearch> noPlaceSearch();

    brisvane::EventDraft m_draft;
    std::vector<brisvane::StoreCalendar> m_calendars;
    CalendarPickerModel m_picker;
    std::optional<QString> m_errorMessage;
    bool m_expanded = false;
    Field m_focusedField = Field::None;
    bool m_confirmingDelete = false;
    Menu m_menu;
    QString m_lastQuery;
    FindSuggestions m_find;
    UseSuggestion m_use;
    std::unique_ptr<Lookup> m_lookup;
    std::optional<QTimeZone> m_systemZone;
    AdvancedFieldsModel m_advanced;
    std::unique_ptr<LocationFieldModel> m_location;
    bool m_pushingSections = false;
};
