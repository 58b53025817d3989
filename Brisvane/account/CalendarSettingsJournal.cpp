/*
 * Keeps one journal per account subject in the user defaults, works out which settings the device
 * should hold after reading an account document, and picks the journal a sign-in begins with. load
 * decodes the stored bytes through fromJson and validates the settings in them; save goes back
 * through toJson. reconcile merges pending with the document, using accepted as the common base
 * and remote as the account's earlier state. activateJournal builds on load and only returns its
 * result, so the journal must be saved before a later load can find it.
 */
#include "account/CalendarSettingsJournal.h"

#include "account/CalendarOIDC.h"
#include "account/CalendarSettingsMerge.h"
#include "platform/defaults/UserDefaults.h"

#include <QJsonDocument>

namespace brisvane {

namespace {

using Settings = CalendarPortablePreferences;

template <typename T>
Result<T, CalendarSettingsError> refused(CalendarSettingsError error)
{
    return Result<T, CalendarSettingsError>::failure(std::move(error));
}

const json::JsonError kNoJsonForm{QStringLiteral("a setting has no JSON form")};

} // namespace

QString CalendarSettingsJournal::key(const QString &subject)
{
    // Base64url keeps any subject within letters, digits, '-' and '_': the subject "ab" is stored
    // under "calendar.account.journal.YWI".
    return QStringLiteral("calendar.account.journal.") + CalendarOIDC::base64URL(subject.toUtf8());
}

std::optional<QJsonObject> CalendarSettingsJournal::toJson() const
{
    const auto acceptedJson = accepted.toJson();
    const auto pendingJson = pending.toJson();
    if (!acceptedJson || !pendingJson)
        return std::nullopt;
    QJsonObject out{{QStringLiteral("accepted"), *acceptedJson}, {QStringLiteral("pending"), *pendingJson}};
    if (remote) {
        const auto remoteJson = remote->toJson();
        if (!remoteJson)
            return std::nullopt;
        out.insert(QStringLiteral("remote"), *remoteJson);
    }
    if (lastSuccessfulSync)
        out.insert(QStringLiteral("lastSuccessfulSync"), referenceSeconds(*lastSuccessfulSync));
    // Left out when unset, so that "not decided" stays distinct from a stored false.
    if (mayUpload)
        out.insert(QStringLiteral("mayUpload"), *mayUpload);
    if (adoptAccount)
        out.insert(QStringLiteral("adoptAccount"), *adoptAccount);
    return out;
}

Result<CalendarSettingsJournal, json::JsonError> CalendarSettingsJournal::fromJson(const QJsonValue &value)
{
    json::ObjectReader reader(value);
    CalendarSettingsJournal out{
        .accepted = reader.nested<Settings>(QLatin1StringView("accepted"), &Settings::fromJson),
        .pending = reader.nested<Settings>(QLatin1StringView("pending"), &Settings::fromJson),
        .remote = reader.optionalNested<Settings>(QLatin1StringView("remote"), &Settings::fromJson),
        .lastSuccessfulSync = std::nullopt,
        .mayUpload = reader.optionalBoolean(QLatin1StringView("mayUpload")),
        .adoptAccount = reader.optionalBoolean(QLatin1StringView("adoptAccount")),
    };
    if (const auto seconds = reader.optionalNumber(QLatin1StringView("lastSuccessfulSync")))
        out.lastSuccessfulSync = instantFromReferenceSeconds(*seconds);
    // One check after the last read covers all the fields, so out must not be handed on before it.
    if (!reader.ok())
        return Result<CalendarSettingsJournal, json::JsonError>::failure(reader.error());
    return out;
}

Result<std::optional<CalendarSettingsJournal>, CalendarSettingsError> CalendarSettingsJournal::load(const QString &subject,
                                                                                                    const UserDefaults &defaults)
{
    using Loaded = std::optional<CalendarSettingsJournal>;
    const auto bytes = defaults.data(key(subject));
    if (!bytes)
        return Loaded();
    const auto parsed = json::parse(*bytes);
    if (!parsed.ok())
        return refused<Loaded>(parsed.error());
    auto journal = fromJson(parsed.value());
    if (!journal.ok())
        return refused<Loaded>(journal.error());
    const CalendarSettingsJournal &read = journal.value();
    // Text that decodes can still hold invalid settings, and activateJournal passes a stored
    // pending on without checking it again, so the values are validated here. A missing remote
    // becomes a null pointer and is skipped.
    for (const Settings *settings : {&read.accepted, &read.pending, read.remote ? &*read.remote : nullptr}) {
        if (!settings)
            continue;
        if (const auto error = settings->validate())
            return refused<Loaded>(settingsError(*error));
    }
    // read refers into journal and must not be used after this move.
    return Loaded(std::move(journal).value());
}

std::optional<json::JsonError> CalendarSettingsJournal::save(const QString &subject, UserDefaults &defaults) const
{
    // The whole journal is encoded before the defaults are touched, so a failure leaves the
    // earlier stored value in place.
    const auto written = toJson();
    if (!written)
        return kNoJsonForm;
    defaults.setData(key(subject), QJsonDocument(*written).toJson(QJsonDocument::Compact));
    return std::nullopt;
}

Result<CalendarPortablePreferences, CalendarSettingsError>
CalendarSettingsJournal::reconcile(const CalendarAccountSettings &document) const
{
    auto read = Settings::from(document.values);
    if (!read.ok())
        return refused<Settings>(read.error());
    // A document without settings gives nothing to merge, so pending comes back unchanged, even
    // for an adopting journal.
    const std::optional<Settings> &incoming = read.value();
    if (!incoming)
        return pending;

    if (adoptAccount.value_or(false)) {
        Settings adopted = *incoming;
        // The document may lack year or sky; only these two are filled in from the device's
        // pending settings.
        if (!adopted.year)
            adopted.year = pending.year;
        if (!adopted.sky)
            adopted.sky = pending.sky;
        if (const auto error = adopted.validate())
            return refused<Settings>(settingsError(*error));
        return adopted;
    }

    // After a completed synchronisation the three journal values are mostly equal: encode once.
    const auto base = accepted.toAccountJson();
    const auto local = pending == accepted ? base : pending.toAccountJson();
    const auto theirs = incoming->toAccountJson();
    // An empty previous has two causes: there is no remote, or remote could not be encoded. The
    // check below looks at remote as well to refuse only the second.
    const auto previous = !remote ? std::nullopt : *remote == accepted ? base : remote->toAccountJson();
    if (!local || !base || !theirs || (remote && !previous))
        return refused<Settings>(kNoJsonForm);

    // For a plain value with accepted 1, pending 1 and 3 in the document, the result is 3. With
    // pending 2 it is 2, because a local change wins.
    const CalendarAccountJSON merged = threeWayMerge(*local, &*base, &*theirs, previous ? &*previous : nullptr);
    auto decoded = Settings::fromAccountJson(merged);
    if (!decoded.ok())
        return refused<Settings>(decoded.error());
    // The merge chooses member by member, so two valid sets of settings can still combine into an
    // invalid one.
    if (const auto error = decoded.value().validate())
        return refused<Settings>(settingsError(*error));
    return std::move(decoded).value();
}

Result<CalendarJournalActivation, CalendarSettingsError>
activateJournal(const QString &subject, const CalendarPortablePreferences &device, const UserDefaults &defaults)
{
    if (const auto error = device.validate())
        return refused<CalendarJournalActivation>(settingsError(*error));

    const auto localSubject = defaults.string(CalendarSettingsJournal::localSubjectKey);
    const bool otherAccountsSettings = localSubject && *localSubject != subject;

    auto loaded = CalendarSettingsJournal::load(subject, defaults);
    if (loaded.ok() && loaded.value()) {
        CalendarSettingsJournal journal = *loaded.value();
        // The device's values belong to another account here, so they are neither compared with
        // this journal nor copied into it.
        if (otherAccountsSettings)
            return CalendarJournalActivation{.journal = std::move(journal), .applyPending = true};
        if (journal.pending != device) {
            // Changed while signed out: that is a local change like any other.
            journal.mayUpload = true;
            // An adopting reconcile would put the document's values over the change just found.
            journal.adoptAccount = false;
        }
        journal.pending = device;
        return CalendarJournalActivation{.journal = std::move(journal), .applyPending = false};
    }

    // Nothing stored, or nothing usable: start afresh.
    CalendarSettingsJournal fresh{.accepted = device,
                                  .pending = device,
                                  .remote = std::nullopt,
                                  .lastSuccessfulSync = std::nullopt,
                                  .mayUpload = std::nullopt,
                                  .adoptAccount = std::nullopt};
    // pending holds another account's values here, so they are marked as not for upload, and the
    // next reconcile takes the document's settings instead of merging.
    if (otherAccountsSettings) {
        fresh.mayUpload = false;
        fresh.adoptAccount = true;
    }
    return CalendarJournalActivation{.journal = std::move(fresh), .applyPending = false};
}

} // namespace brisvane
