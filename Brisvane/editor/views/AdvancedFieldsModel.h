#pragma once

#include "core/Instant.h"
#include "core/views/RowsModel.h"
#include "editor/AdvancedEventEdit.h"
#include "editor/EventAdvancedMetadata.h"
#include "editor/EventEditChoices.h"

#include <QObject>
#include <QStringList>
#include <QTimeZone>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The advanced section of the event editor card: repeat, alerts, time zone, "Show as", the
// scope of a change, organizer and invitees. It holds the card's values and nothing of its
// own; a control writes the edit or the scope here and says so with `edited`, and the card
// copies them into its draft. Nothing is checked here: the save refuses what is wrong.
class AdvancedFieldsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the editor card")

    Q_PROPERTY(bool showsSummaries READ showsSummaries NOTIFY sectionChanged)
    Q_PROPERTY(bool showsControls READ showsControls NOTIFY sectionChanged)
    // Read-only: {label, value} for "Repeat", "Alerts", "Time zone", "Show as".
    Q_PROPERTY(QVariantList summaryRows READ summaryRows NOTIFY sectionChanged)
    Q_PROPERTY(bool showsOrganizer READ showsOrganizer NOTIFY sectionChanged)
    Q_PROPERTY(QString organizer READ organizer NOTIFY sectionChanged)
    Q_PROPERTY(bool showsInvitees READ showsInvitees NOTIFY sectionChanged)
    Q_PROPERTY(QStringList attendees READ attendees NOTIFY sectionChanged)

    Q_PROPERTY(QStringList repeatLabels READ repeatLabels CONSTANT)
    Q_PROPERTY(int repeatIndex READ repeatIndex NOTIFY repeatChanged)
    Q_PROPERTY(QString repeatSummary READ repeatSummary NOTIFY repeatChanged)
    Q_PROPERTY(bool showsRepeatSummary READ showsRepeatSummary NOTIFY repeatChanged)
    Q_PROPERTY(bool showsStepper READ showsStepper NOTIFY repeatChanged)
    Q_PROPERTY(bool showsWeekdays READ showsWeekdays NOTIFY repeatChanged)
    Q_PROPERTY(bool showsEndPicker READ showsEndPicker NOTIFY repeatChanged)
    Q_PROPERTY(bool showsEndDate READ showsEndDate NOTIFY repeatChanged)
    Q_PROPERTY(bool showsCount READ showsCount NOTIFY repeatChanged)
    Q_PROPERTY(int interval READ interval NOTIFY repeatChanged)
    Q_PROPERTY(int minimumInterval READ minimumInterval CONSTANT)
    Q_PROPERTY(int maximumInterval READ maximumInterval CONSTANT)
    Q_PROPERTY(QString stepperLabel READ stepperLabel NOTIFY repeatChanged)
    // Mon ... Sun, and whether each is in the edit's weekdays.
    Q_PROPERTY(QStringList weekdayLabels READ weekdayLabels CONSTANT)
    Q_PROPERTY(QVariantList weekdayChecked READ weekdayChecked NOTIFY repeatChanged)
    Q_PROPERTY(QStringList endLabels READ endLabels CONSTANT)
    Q_PROPERTY(int endIndex READ endIndex NOTIFY repeatChanged)
    // The repeat end's day (ISO) in the section's zone.
    Q_PROPERTY(QString endDay READ endDay NOTIFY repeatChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY repeatChanged)

    Q_PROPERTY(QStringList alertChoiceLabels READ alertChoiceLabels CONSTANT)
    Q_PROPERTY(int alertChoiceIndex READ alertChoiceIndex NOTIFY alertsChanged)
    Q_PROPERTY(bool showsKeptAlerts READ showsKeptAlerts NOTIFY alertsChanged)
    Q_PROPERTY(QStringList keptAlertLines READ keptAlertLines NOTIFY alertsChanged)
    Q_PROPERTY(bool showsAlertRows READ showsAlertRows NOTIFY alertsChanged)
    Q_PROPERTY(QStringList alertTimingLabels READ alertTimingLabels CONSTANT)
    // Keyed by the alert's id. Roles: alertId, timingIndex, editsDate, minutesText, minutesCaption,
    // day (ISO), hour, minute (the date in the section's zone).
    Q_PROPERTY(RowsModel *alertRows READ alertRows CONSTANT)

    Q_PROPERTY(QStringList zoneChoiceLabels READ zoneChoiceLabels CONSTANT)
    Q_PROPERTY(int zoneChoiceIndex READ zoneChoiceIndex NOTIFY zoneChanged)
    Q_PROPERTY(bool showsKeptZone READ showsKeptZone NOTIFY zoneChanged)
    Q_PROPERTY(QString keptZoneLine READ keptZoneLine NOTIFY zoneChanged)
    Q_PROPERTY(bool showsZoneField READ showsZoneField NOTIFY zoneChanged)
    Q_PROPERTY(QString zoneIdentifier READ zoneIdentifier NOTIFY zoneChanged)
    Q_PROPERTY(QStringList matchingZones READ matchingZones NOTIFY zoneChanged)
    Q_PROPERTY(QString currentZoneItem READ currentZoneItem NOTIFY zoneChanged)
    // The section's zone, for its date pickers.
    Q_PROPERTY(QString effectiveZoneId READ effectiveZoneId NOTIFY zoneChanged)

    Q_PROPERTY(bool showsAvailabilityPicker READ showsAvailabilityPicker NOTIFY availabilityChanged)
    Q_PROPERTY(QStringList availabilityLabels READ availabilityLabels NOTIFY availabilityChanged)
    // -1 for a choice the calendar does not offer.
    Q_PROPERTY(int availabilityIndex READ availabilityIndex NOTIFY availabilityChanged)
    Q_PROPERTY(QString availabilitySummary READ availabilitySummary NOTIFY availabilityChanged)

    Q_PROPERTY(bool showsScopePicker READ showsScopePicker NOTIFY scopeChanged)
    Q_PROPERTY(QStringList scopeLabels READ scopeLabels CONSTANT)
    // 0 while no scope is chosen.
    Q_PROPERTY(int scopeIndex READ scopeIndex NOTIFY scopeChanged)

public:
    struct Inputs
    {
        brisvane::AdvancedEventEdit edit;
        brisvane::EventAdvancedMetadata metadata;
        std::optional<brisvane::OccurrenceScope> occurrenceScope;
        bool isExistingEvent = false;
        bool isReadOnly = false;
        // The selected calendar's mask; none without a selected calendar.
        std::optional<int> supportedAvailabilities;
        brisvane::Instant startDate{};

        bool operator==(const Inputs &) const = default;
    };

    explicit AdvancedFieldsModel(QObject *parent = nullptr);

    // The card's draft values; only what changed is announced.
    void setInputs(const Inputs &inputs);
    const Inputs &inputs() const { return m_inputs; }
    const brisvane::AdvancedEventEdit &edit() const { return m_inputs.edit; }
    const std::optional<brisvane::OccurrenceScope> &occurrenceScope() const { return m_inputs.occurrenceScope; }
    QTimeZone effectiveTimeZone() const;

    bool showsSummaries() const;
    bool showsControls() const;
    QVariantList summaryRows() const;
    bool showsOrganizer() const;
    QString organizer() const { return m_inputs.metadata.organizer; }
    bool showsInvitees() const;
    QStringList attendees() const { return m_inputs.metadata.attendees; }

    QStringList repeatLabels() const;
    int repeatIndex() const;
    QString repeatSummary() const { return m_inputs.metadata.repeatSummary(); }
    bool showsRepeatSummary() const;
    bool showsStepper() const;
    bool showsWeekdays() const;
    bool showsEndPicker() const;
    bool showsEndDate() const;
    bool showsCount() const;
    int interval() const { return m_inputs.edit.repeatInterval; }
    int minimumInterval() const;
    int maximumInterval() const;
    QString stepperLabel() const;
    QStringList weekdayLabels() const;
    QVariantList weekdayChecked() const;
    QStringList endLabels() const;
    int endIndex() const;
    QString endDay() const;
    QString countText() const;

    QStringList alertChoiceLabels() const;
    int alertChoiceIndex() const;
    bool showsKeptAlerts() const;
    QStringList keptAlertLines() const;
    bool showsAlertRows() const;
    QStringList alertTimingLabels() const;
    RowsModel *alertRows() { return &m_alertRows; }

    QStringList zoneChoiceLabels() const;
    int zoneChoiceIndex() const;
    bool showsKeptZone() const;
    QString keptZoneLine() const;
    bool showsZoneField() const;
    QString zoneIdentifier() const { return m_inputs.edit.timeZoneIdentifier; }
    QStringList matchingZones() const;
    QString currentZoneItem() const;
    QString effectiveZoneId() const;

    bool showsAvailabilityPicker() const;
    QStringList availabilityLabels() const;
    int availabilityIndex() const;
    QString availabilitySummary() const { return m_inputs.metadata.availability; }

    bool showsScopePicker() const;
    QStringList scopeLabels() const;
    int scopeIndex() const;

    // Indexes are positions in the matching label lists.
    Q_INVOKABLE void setRepeatChoice(int index);
    // Kept within the stepper's range.
    Q_INVOKABLE void setRepeatInterval(int interval);
    // `position` in the row, Monday first.
    Q_INVOKABLE void setWeekday(int position, bool on);
    Q_INVOKABLE void setRepeatEnd(int index);
    // The time of day of the end stays.
    Q_INVOKABLE void setEndDay(const QString &isoDay);
    // False, changing nothing, for text that is not an integer.
    Q_INVOKABLE bool setCountText(const QString &text);

    Q_INVOKABLE void setAlertChoice(int index);
    Q_INVOKABLE void addAlert();
    Q_INVOKABLE void removeAlert(const QString &id);
    Q_INVOKABLE void setAlertTiming(const QString &id, int index);
    // False, changing nothing, for text that is not a number.
    Q_INVOKABLE bool setAlertMinutes(const QString &id, const QString &text);
    Q_INVOKABLE void setAlertDay(const QString &id, const QString &isoDay);
    Q_INVOKABLE void setAlertTime(const QString &id, int hour, int minute);

    Q_INVOKABLE void setZoneChoice(int index);
    Q_INVOKABLE void setZoneIdentifier(const QString &identifier);
    Q_INVOKABLE void chooseCurrentZone();

    Q_INVOKABLE void setAvailability(int index);
    Q_INVOKABLE void setScope(int index);

Q_SIGNALS:
    // A control wrote the edit or the scope.
    void edited();
    void sectionChanged();
    void repeatChanged();
    void alertsChanged();
    void zoneChanged();
    void availabilityChanged();
    void scopeChanged();

private:
    template <typename Change>
    void write(Change change);
    template <typename Change>
    void writeAlert(const QString &id, Change change);
    void publish(const Inputs &before);
    void fillAlertRows();

    Inputs m_inputs;
    RowsModel m_alertRows;
};
