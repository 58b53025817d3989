/*
 * Presents the advanced part of an event edit as labels, indexes and flags, and turns control
 * input back into changes to it. The getters compute from the single value m_inputs; the alert
 * rows are kept in a model of their own and refilled when needed. Outside values enter through
 * setInputs() and user changes through write(). Both swap in the new inputs, then publish()
 * compares old with new and signals the groups that differ. Only write() also emits edited(), so
 * values handed in are not reported back as user edits.
 */
#include "AdvancedFieldsModel.h"

#include "editor/AdvancedSectionRules.h"
#include "editor/AlertControls.h"
#include "editor/EditorDateTime.h"
#include "editor/RepeatControls.h"
#include "editor/TimeZoneControls.h"

#include <algorithm>

using namespace brisvane;

namespace {

// Keeps the array's order, so a label's position is the index that indexOf() returns and at()
// accepts.
template <typename Choice, std::size_t N>
QStringList labels(const std::array<Choice, N> &all)
{
    QStringList out;
    for (Choice choice : all)
        out.append(label(choice));
    return out;
}

// A choice missing from the array gives N, one past the last index.
template <typename Choice, std::size_t N>
int indexOf(const std::array<Choice, N> &all, Choice choice)
{
    return static_cast<int>(std::find(all.begin(), all.end(), choice) - all.begin());
}

// None for an index outside the array, such as the -1 of a picker without selection; the setters
// then change nothing.
template <typename Choice, std::size_t N>
std::optional<Choice> at(const std::array<Choice, N> &all, int index)
{
    if (index < 0 || index >= static_cast<int>(N))
        return std::nullopt;
    return all[static_cast<std::size_t>(index)];
}

// Text that is not an ISO date gives a null QDate. The setters pass it on to withWallClock() and
// keep the old date if that returns none.
QDate dayFromText(const QString &text) { return QDate::fromString(text, Qt::ISODate); }

// Takes the inputs as an argument so that publish() can work out the zone both before and after a
// change.
QTimeZone sectionZone(const AdvancedFieldsModel::Inputs &inputs)
{
    return zonecontrols::effectiveTimeZone(inputs.edit, inputs.metadata);
}

repeatcontrols::RepeatRows repeatRows(const AdvancedEventEdit &edit)
{
    return repeatcontrols::repeatRows(edit.repeatChoice, edit.repeatEnd);
}

// Compares just the repeat fields, so an alert edit does not signal the repeat controls. A repeat
// field added to the edit must be added here too, or a change to it alone goes unannounced.
bool sameRepeat(const AdvancedEventEdit &a, const AdvancedEventEdit &b)
{
    return a.repeatChoice == b.repeatChoice && a.repeatInterval == b.repeatInterval && a.repeatWeekdays == b.repeatWeekdays &&
        a.repeatEnd == b.repeatEnd && a.repeatEndDate == b.repeatEndDate && a.repeatCount == b.repeatCount;
}

} // namespace

// The role names stand in the same order as the cells that fillAlertRows() writes; the two lists
// must be changed together.
AdvancedFieldsModel::AdvancedFieldsModel(QObject *parent)
    : QObject(parent)
    , m_alertRows({"alertId", "timingIndex", "editsDate", "minutesText", "minutesCaption", "day", "hour", "minute"})
{
    fillAlertRows();
}

void AdvancedFieldsModel::setInputs(const Inputs &inputs)
{
    // Handing back the values the model already holds ends here, so a listener that returns them
    // after edited() starts no second round of signals.
    if (inputs == m_inputs)
        return;
    // The new inputs must be in place before publishing, because the slots that run on the signals
    // call getters that read m_inputs.
    const Inputs before = std::exchange(m_inputs, inputs);
    publish(before);
}

QTimeZone AdvancedFieldsModel::effectiveTimeZone() const { return sectionZone(m_inputs); }

// Path of each user change. The change is made on a copy, so one that alters nothing is noticed
// and emits nothing. edited() comes last, when the group signals are out and the alert rows are up
// to date.
template <typename Change>
void AdvancedFieldsModel::write(Change change)
{
    Inputs after = m_inputs;
    change(after);
    if (after == m_inputs)
        return;
    const Inputs before = std::exchange(m_inputs, std::move(after));
    publish(before);
    Q_EMIT edited();
}

// An id that matches no alert leaves the copy equal to the inputs, so write() emits nothing, for
// instance when a control still refers to a removed alert.
template <typename Change>
void AdvancedFieldsModel::writeAlert(const QString &id, Change change)
{
    const QUuid uuid(id);
    write([&](Inputs &in) {
        for (AlertEdit &alert : in.edit.alerts)
            if (alert.id == uuid)
                change(alert);
    });
}

// One difference can signal several groups: metadata.isRecurring reaches the section, the repeat
// and the scope. A new start date alone signals none of them, since no getter reads it and it is
// only passed on when alerts are chosen or added.
void AdvancedFieldsModel::publish(const Inputs &before)
{
    const Inputs &now = m_inputs;
    // The dates shown move with the zone.
    const bool zoneMoved = sectionZone(before) != sectionZone(now);
    if (before.isReadOnly != now.isReadOnly || before.metadata != now.metadata)
        Q_EMIT sectionChanged();
    if (zoneMoved || !sameRepeat(before.edit, now.edit) || before.metadata.repeats != now.metadata.repeats ||
        before.metadata.isRecurring != now.metadata.isRecurring)
        Q_EMIT repeatChanged();
    if (zoneMoved || before.edit.alertChoice != now.edit.alertChoice || before.edit.alerts != now.edit.alerts ||
        before.metadata.alerts != now.metadata.alerts) {
        // The rows are refilled before the signal, so that its listeners find the new ones.
        fillAlertRows();
        Q_EMIT alertsChanged();
    }
    // The identifier is compared as well as the zone: while a name is half typed the dates stay in
    // the system zone, yet the field's text and its matches change.
    if (zoneMoved || before.edit.timeZoneChoice != now.edit.timeZoneChoice ||
        before.edit.timeZoneIdentifier != now.edit.timeZoneIdentifier ||
        before.metadata.timeZoneIdentifier != now.metadata.timeZoneIdentifier)
        Q_EMIT zoneChanged();
    if (before.edit.availabilityChoice != now.edit.availabilityChoice ||
        before.supportedAvailabilities != now.supportedAvailabilities ||
        before.metadata.availability != now.metadata.availability)
        Q_EMIT availabilityChanged();
    if (before.occurrenceScope != now.occurrenceScope || before.isExistingEvent != now.isExistingEvent ||
        before.metadata.isRecurring != now.metadata.isRecurring)
        Q_EMIT scopeChanged();
}

// Rebuilds the rows from the edit, with days and times as read in the effective zone. Each row's
// key is its alert's id, which the alert setters take back to find the alert again.
void AdvancedFieldsModel::fillAlertRows()
{
    const QTimeZone zone = effectiveTimeZone();
    QStringList keys;
    QList<RowsModel::Row> rows;
    for (const AlertEdit &alert : m_inputs.edit.alerts) {
        const WallClock clock = editortime::wallClock(alert.date, zone);
        keys.append(alert.id.toString(QUuid::WithoutBraces));
        // The clock cells are filled whatever the timing, and editsDate tells which kind of field
        // applies.
        rows.append({keys.last(), indexOf(allAlertTimings, alert.timing), alertcontrols::editsDate(alert),
                     alertcontrols::minutesFieldText(alert.minutes), alertcontrols::minutesText(alert),
                     clock.date.toString(Qt::ISODate), clock.hour, clock.minute});
    }
    m_alertRows.setRows(std::move(keys), std::move(rows));
}

bool AdvancedFieldsModel::showsSummaries() const
{
    return advancedfields::sectionRows(m_inputs.isReadOnly, m_inputs.metadata).summaries;
}
bool AdvancedFieldsModel::showsControls() const
{
    return advancedfields::sectionRows(m_inputs.isReadOnly, m_inputs.metadata).controls;
}

QVariantList AdvancedFieldsModel::summaryRows() const
{
    QVariantList rows;
    if (!showsSummaries())
        return rows;
    for (const advancedfields::SummaryRow &row : advancedfields::readOnlySummaries(m_inputs.metadata))
        rows.append(QVariantMap{{QStringLiteral("label"), row.label}, {QStringLiteral("value"), row.value}});
    return rows;
}

bool AdvancedFieldsModel::showsOrganizer() const
{
    return advancedfields::sectionRows(m_inputs.isReadOnly, m_inputs.metadata).organizer;
}
bool AdvancedFieldsModel::showsInvitees() const
{
    return advancedfields::sectionRows(m_inputs.isReadOnly, m_inputs.metadata).invitees;
}

QStringList AdvancedFieldsModel::repeatLabels() const { return labels(allRepeatChoices); }
int AdvancedFieldsModel::repeatIndex() const { return indexOf(allRepeatChoices, m_inputs.edit.repeatChoice); }
bool AdvancedFieldsModel::showsRepeatSummary() const { return repeatRows(m_inputs.edit).summary; }
bool AdvancedFieldsModel::showsStepper() const { return repeatRows(m_inputs.edit).stepper; }
bool AdvancedFieldsModel::showsWeekdays() const { return repeatRows(m_inputs.edit).weekdays; }
bool AdvancedFieldsModel::showsEndPicker() const { return repeatRows(m_inputs.edit).endPicker; }
bool AdvancedFieldsModel::showsEndDate() const { return repeatRows(m_inputs.edit).endDate; }
bool AdvancedFieldsModel::showsCount() const { return repeatRows(m_inputs.edit).count; }
int AdvancedFieldsModel::minimumInterval() const { return repeatcontrols::kMinimumInterval; }
int AdvancedFieldsModel::maximumInterval() const { return repeatcontrols::kMaximumInterval; }

QString AdvancedFieldsModel::stepperLabel() const
{
    return repeatcontrols::stepperLabel(m_inputs.edit.repeatChoice, m_inputs.edit.repeatInterval);
}

// Follows kWeekdayRow, as weekdayChecked() and setWeekday() do, so one position means the same day
// in all three.
QStringList AdvancedFieldsModel::weekdayLabels() const
{
    QStringList out;
    for (int weekday : repeatcontrols::kWeekdayRow)
        out.append(repeatcontrols::weekdayLabel(weekday));
    return out;
}

// With weekdays 2 and 4 stored, the first and third flags are true, for Monday and Wednesday.
QVariantList AdvancedFieldsModel::weekdayChecked() const
{
    QVariantList out;
    for (int weekday : repeatcontrols::kWeekdayRow)
        out.append(m_inputs.edit.repeatWeekdays.contains(weekday));
    return out;
}

QStringList AdvancedFieldsModel::endLabels() const { return labels(allRepeatEndChoices); }
int AdvancedFieldsModel::endIndex() const { return indexOf(allRepeatEndChoices, m_inputs.edit.repeatEnd); }

// The same instant can fall on another day in another zone, which is why publish() signals the
// repeat group when the zone moves.
QString AdvancedFieldsModel::endDay() const
{
    return editortime::wallClock(m_inputs.edit.repeatEndDate, effectiveTimeZone()).date.toString(Qt::ISODate);
}

QString AdvancedFieldsModel::countText() const { return repeatcontrols::countText(m_inputs.edit.repeatCount); }

QStringList AdvancedFieldsModel::alertChoiceLabels() const { return labels(allAlertChoices); }
int AdvancedFieldsModel::alertChoiceIndex() const { return indexOf(allAlertChoices, m_inputs.edit.alertChoice); }
bool AdvancedFieldsModel::showsKeptAlerts() const { return m_inputs.edit.alertChoice == AlertChoice::keep; }
QStringList AdvancedFieldsModel::keptAlertLines() const { return alertcontrols::keptAlertLines(m_inputs.metadata); }
bool AdvancedFieldsModel::showsAlertRows() const { return m_inputs.edit.alertChoice == AlertChoice::replace; }
QStringList AdvancedFieldsModel::alertTimingLabels() const { return labels(allAlertTimings); }

QStringList AdvancedFieldsModel::zoneChoiceLabels() const { return labels(allTimeZoneChoices); }
int AdvancedFieldsModel::zoneChoiceIndex() const { return indexOf(allTimeZoneChoices, m_inputs.edit.timeZoneChoice); }
bool AdvancedFieldsModel::showsKeptZone() const { return m_inputs.edit.timeZoneChoice == TimeZoneChoice::keep; }
QString AdvancedFieldsModel::keptZoneLine() const { return zonecontrols::keptZoneLine(m_inputs.metadata); }
bool AdvancedFieldsModel::showsZoneField() const { return m_inputs.edit.timeZoneChoice == TimeZoneChoice::specific; }

// Blank text gives the first 30 menu zones, by the default limit of matchingIdentifiers().
QStringList AdvancedFieldsModel::matchingZones() const
{
    if (!showsZoneField())
        return {};
    return zonecontrols::matchingIdentifiers(m_inputs.edit.timeZoneIdentifier, zonecontrols::menuIdentifiers());
}

QString AdvancedFieldsModel::currentZoneItem() const { return zonecontrols::currentZoneItem(); }
QString AdvancedFieldsModel::effectiveZoneId() const { return QString::fromUtf8(effectiveTimeZone().id()); }

bool AdvancedFieldsModel::showsAvailabilityPicker() const
{
    return advancedfields::showsAvailabilityPicker(m_inputs.supportedAvailabilities);
}

QStringList AdvancedFieldsModel::availabilityLabels() const
{
    QStringList out;
    // This guard stands before the dereference of supportedAvailabilities, so the picker rule has
    // to refuse while that holds no value.
    if (!showsAvailabilityPicker())
        return out;
    for (const auto &option : advancedfields::availabilityOptions(*m_inputs.supportedAvailabilities, m_inputs.metadata))
        out.append(option.label);
    return out;
}

// The index counts positions in the offered options, which vary with the calendar, not in the
// enumeration. It is -1 when the picker is hidden and also when the current choice is not on
// offer.
int AdvancedFieldsModel::availabilityIndex() const
{
    if (!showsAvailabilityPicker())
        return -1;
    const auto options = advancedfields::availabilityOptions(*m_inputs.supportedAvailabilities, m_inputs.metadata);
    for (qsizetype i = 0; i < options.size(); ++i)
        if (options[i].choice == m_inputs.edit.availabilityChoice)
            return static_cast<int>(i);
    return -1;
}

bool AdvancedFieldsModel::showsScopePicker() const
{
    return advancedfields::showsScopePicker(m_inputs.isExistingEvent, m_inputs.metadata);
}

QStringList AdvancedFieldsModel::scopeLabels() const
{
    QStringList out;
    for (const auto &option : advancedfields::scopeOptions())
        out.append(option.label);
    return out;
}

int AdvancedFieldsModel::scopeIndex() const
{
    const auto options = advancedfields::scopeOptions();
    for (qsizetype i = 0; i < options.size(); ++i)
        if (options[i].scope == m_inputs.occurrenceScope)
            return static_cast<int>(i);
    // A scope that is not among the options selects the first one, unlike the availability, which
    // then shows no selection.
    return 0;
}

void AdvancedFieldsModel::setRepeatChoice(int index)
{
    if (const auto choice = at(allRepeatChoices, index))
        write([&](Inputs &in) { in.edit.repeatChoice = *choice; });
}

// Entering 0 stores 1; if 1 is already stored, nothing changes and no signal follows.
void AdvancedFieldsModel::setRepeatInterval(int interval)
{
    write([&](Inputs &in) { in.edit.repeatInterval = repeatcontrols::clampedInterval(interval); });
}

// Maps the position in the row to the store's number: position 0 changes weekday 2 and position 6
// changes weekday 1.
void AdvancedFieldsModel::setWeekday(int position, bool on)
{
    if (position < 0 || position >= static_cast<int>(repeatcontrols::kWeekdayRow.size()))
        return;
    const int weekday = repeatcontrols::kWeekdayRow[static_cast<std::size_t>(position)];
    write([&](Inputs &in) { in.edit.repeatWeekdays = repeatcontrols::toggledWeekday(in.edit.repeatWeekdays, weekday, on); });
}

void AdvancedFieldsModel::setRepeatEnd(int index)
{
    if (const auto end = at(allRepeatEndChoices, index))
        write([&](Inputs &in) { in.edit.repeatEnd = *end; });
}

// Only the day is replaced; the time of day is carried over from the old end. An end on 2 March at
// 09:30 moved to the 5th becomes 5 March 09:30.
void AdvancedFieldsModel::setEndDay(const QString &isoDay)
{
    const QTimeZone zone = effectiveTimeZone();
    WallClock clock = editortime::wallClock(m_inputs.edit.repeatEndDate, zone);
    clock.date = dayFromText(isoDay);
    if (const auto end = editortime::withWallClock(m_inputs.edit.repeatEndDate, clock, zone))
        write([&](Inputs &in) { in.edit.repeatEndDate = *end; });
}

// False means only that the text is not an integer, and the stored count then stays. A count of 0
// is accepted here and stored; prepare() refuses it if the repeat ends after a count.
bool AdvancedFieldsModel::setCountText(const QString &text)
{
    const auto count = repeatcontrols::parsedCount(text);
    if (!count)
        return false;
    write([&](Inputs &in) { in.edit.repeatCount = *count; });
    return true;
}

void AdvancedFieldsModel::setAlertChoice(int index)
{
    if (const auto choice = at(allAlertChoices, index))
        write([&](Inputs &in) { alertcontrols::choose(in.edit, *choice, in.startDate); });
}

void AdvancedFieldsModel::addAlert()
{
    write([](Inputs &in) { alertcontrols::addAlert(in.edit, in.startDate); });
}

void AdvancedFieldsModel::removeAlert(const QString &id)
{
    write([&](Inputs &in) { alertcontrols::removeAlert(in.edit, QUuid(id)); });
}

// The date and the minutes stay as they are, so switching the timing back brings up what was
// entered before.
void AdvancedFieldsModel::setAlertTiming(const QString &id, int index)
{
    if (const auto timing = at(allAlertTimings, index))
        writeAlert(id, [&](AlertEdit &alert) { alert.timing = *timing; });
}

// As with the count, false means unreadable text and an unchanged alert. True says nothing about
// whether an alert with this id was found.
bool AdvancedFieldsModel::setAlertMinutes(const QString &id, const QString &text)
{
    const auto minutes = alertcontrols::parsedMinutes(text);
    if (!minutes)
        return false;
    writeAlert(id, [&](AlertEdit &alert) { alert.minutes = *minutes; });
    return true;
}

// The day is read and written in the zone the rows are shown in. If withWallClock() finds no
// instant for the new day and old time, the alert keeps its date.
void AdvancedFieldsModel::setAlertDay(const QString &id, const QString &isoDay)
{
    const QTimeZone zone = effectiveTimeZone();
    writeAlert(id, [&](AlertEdit &alert) {
        WallClock clock = editortime::wallClock(alert.date, zone);
        clock.date = dayFromText(isoDay);
        alert.date = editortime::withWallClock(alert.date, clock, zone).value_or(alert.date);
    });
}

void AdvancedFieldsModel::setAlertTime(const QString &id, int hour, int minute)
{
    // The counterpart of setAlertDay(): here the day is kept and the hour and minute are replaced.
    const QTimeZone zone = effectiveTimeZone();
    writeAlert(id, [&](AlertEdit &alert) {
        const WallClock clock{editortime::wallClock(alert.date, zone).date, hour, minute};
        alert.date = editortime::withWallClock(alert.date, clock, zone).value_or(alert.date);
    });
}

// The typed identifier is left alone, so it is still there after a switch to floating and back.
void AdvancedFieldsModel::setZoneChoice(int index)
{
    if (const auto choice = at(allTimeZoneChoices, index))
        write([&](Inputs &in) { in.edit.timeZoneChoice = *choice; });
}

// Stored as typed, even when unfinished, so that matchingZones() can narrow the list with each
// change. An unknown name is refused only by prepare(), and only under the specific choice.
void AdvancedFieldsModel::setZoneIdentifier(const QString &identifier)
{
    write([&](Inputs &in) { in.edit.timeZoneIdentifier = identifier; });
}

void AdvancedFieldsModel::chooseCurrentZone() { setZoneIdentifier(currentTimeZoneIdentifier()); }

void AdvancedFieldsModel::setAvailability(int index)
{
    if (!showsAvailabilityPicker())
        return;
    // Built from the same inputs as availabilityLabels(), so the index picked there names the same
    // option here.
    const auto options = advancedfields::availabilityOptions(*m_inputs.supportedAvailabilities, m_inputs.metadata);
    if (index >= 0 && index < options.size())
        write([&](Inputs &in) { in.edit.availabilityChoice = options[index].choice; });
}

// The scope lies beside the edit in the inputs, not within it, but it goes through write() and so
// is reported by edited() as well.
void AdvancedFieldsModel::setScope(int index)
{
    const auto options = advancedfields::scopeOptions();
    if (index >= 0 && index < options.size())
        write([&](Inputs &in) { in.occurrenceScope = options[index].scope; });
}
