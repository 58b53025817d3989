#pragma once

#include "account/CalendarAccountSettings.h"
#include "account/CalendarPortablePreferences.h"
#include "core/Instant.h"
#include "core/Result.h"
#include "core/StrictJson.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace brisvane {

class UserDefaults;

// Where one account's portable settings stand against its settings document: what both last
// agreed on, what the device holds, and what the account held at the last synchronisation.
// One per account subject, kept in the user defaults.
struct CalendarSettingsJournal
{
    CalendarPortablePreferences accepted;
    CalendarPortablePreferences pending;
    std::optional<CalendarPortablePreferences> remote;
    std::optional<Instant> lastSuccessfulSync;
    std::optional<bool> mayUpload; // false: the device's settings must not be written to the account
    std::optional<bool> adoptAccount; // true: the next reconcile takes the account's settings as they are

    static inline const QString localSubjectKey = QStringLiteral("calendar.account.local-subject");
    // "calendar.account.journal." and the subject in unpadded base64url.
    static QString key(const QString &subject);

    // The subject's stored journal; none when nothing (or no data) is stored under its key.
    // Undecodable text and invalid settings are refused; the stored value stays as it is.
    static Result<std::optional<CalendarSettingsJournal>, CalendarSettingsError> load(const QString &subject,
                                                                                      const UserDefaults &defaults);
    // Replaces the subject's stored journal; none on success. Nothing is written when a
    // setting has no JSON form.
    std::optional<json::JsonError> save(const QString &subject, UserDefaults &defaults) const;

    // The settings the device should hold after reading `document`: the document's settings
    // merged three ways with this journal's (an adopting journal takes the document's).
    // The journal itself is not changed.
    Result<CalendarPortablePreferences, CalendarSettingsError> reconcile(const CalendarAccountSettings &document) const;

    std::optional<QJsonObject> toJson() const;
    static Result<CalendarSettingsJournal, json::JsonError> fromJson(const QJsonValue &value);

    bool operator==(const CalendarSettingsJournal &) const = default;
};

// The journal a signed-in account starts from on this device.
struct CalendarJournalActivation
{
    CalendarSettingsJournal journal;
    // The device held another account's settings: it takes this account's pending ones.
    bool applyPending = false;
};

// Loads the subject's journal, or starts one from the device's settings (adopting the
// account's settings when the device last held another account's). A stored journal that
// cannot be read or holds invalid settings is replaced by a fresh one, so synchronisation
// never stays broken. Settings the device changed while signed out are marked for upload.
// Fails only when the device's own settings are invalid; writes nothing: the caller applies,
// records the subject under localSubjectKey and saves.
Result<CalendarJournalActivation, CalendarSettingsError>
activateJournal(const QString &subject, const CalendarPortablePreferences &device, const UserDefaults &defaults);

} // namespace brisvane
