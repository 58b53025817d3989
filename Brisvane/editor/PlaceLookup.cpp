/*
 * Runs address completion and place resolution over a PlaceSearch and publishes the suggestions,
 * message and resolving flag through change signals. Both kinds of lookup start with cancel(),
 * which raises m_generation and clears the published state. A coroutine remembers the generation
 * it began with and drops its answer once that number has moved on, so only the latest lookup can
 * deliver a result.
 */
#include "editor/PlaceLookup.h"

#include <QLocale>

namespace brisvane {
namespace {

QString completionUnavailable() { return QStringLiteral("Address lookup is unavailable. You can still enter a location."); }

QString noAddressFound() { return QStringLiteral("No address was found. You can still enter a location."); }

QString addressNotLoaded() { return QStringLiteral("The address could not be loaded. You can still enter a location."); }

} // namespace

QString placeTitle(const QString &title, const QString &subtitle, const QString &address)
{
    if (!address.isEmpty()) {
        const QLocale locale;
        // An address that already contains the title, ignoring case, stands alone: "Town Hall"
        // with "town hall, High Street" isn't doubled. An empty title counts as contained, which
        // avoids a leading comma.
        if (locale.toLower(address).contains(locale.toLower(title)))
            return address;
        return title + QStringLiteral(", ") + address;
    }
    QStringList parts;
    for (const QString &part : {title, subtitle})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(", "));
}

PlaceLookup::PlaceLookup(std::shared_ptr<PlaceSearch> search, QObject *parent)
    : QObject(parent)
    , m_search(std::move(search))
{
}

PlaceLookup::~PlaceLookup()
{
    // While this object is whole: a search that answers at once finds its work stale.
    ++m_generation;
    m_search->cancel();
}

void PlaceLookup::cancel()
{
    // The generation moves first, so an answer that the search's cancel() hands back at once
    // is already stale.
    ++m_generation;
    m_search->cancel();
    setSuggestions({});
    setResolving(false);
    setMessage({});
}

void PlaceLookup::update(const QString &fragment)
{
    cancel();
    if (fragment.isEmpty())
        return;
    [[maybe_unused]] auto detached = complete(this, m_search, m_generation, fragment);
}

// Static, with its arguments taken by value, so the suspended coroutine owns the fragment and a
// share of the search, and reaches the lookup only through the QPointer, which turns null on
// destruction.
QCoro::Task<> PlaceLookup::complete(QPointer<PlaceLookup> self, std::shared_ptr<PlaceSearch> search, quint64 generation,
                                    QString fragment)
{
    auto completion = search->complete(fragment);
    const auto answer = co_await completion;
    // The pointer is tested first, because m_generation can't be read from a destroyed lookup.
    if (!self || self->m_generation != generation)
        co_return;
    if (answer.ok()) {
        QList<LocationSuggestion> suggestions;
        suggestions.reserve(qsizetype(answer->size()));
        for (const PlaceSuggestion &found : answer.value())
            suggestions.append(
                {.id = QUuid::createUuid(), .title = found.title, .subtitle = found.subtitle, .searchId = found.id});
        self->setSuggestions(std::move(suggestions));
        self->setMessage({});
    } else if (!answer.error().isCancellation()) {
        // A cancelled search stays silent; other failures empty the list and show a hint.
        self->setSuggestions({});
        self->setMessage(completionUnavailable());
    }
}

QCoro::Task<std::optional<EventPlace>> PlaceLookup::resolve(LocationSuggestion suggestion)
{
    cancel();
    const quint64 token = m_generation;
    const QPointer<PlaceLookup> self(this);
    const std::shared_ptr<PlaceSearch> search = m_search;
    setResolving(true);
    auto resolution = search->resolve(suggestion.searchId);
    const auto answer = co_await resolution;
    // Besides a destroyed object, this catches a later update(), resolve() or cancel(). That call
    // has already reset the resolving flag, and clearing it again here could hide a newer
    // resolution.
    if (!self || m_generation != token)
        co_return std::nullopt;
    setResolving(false);
    if (!answer.ok()) {
        const PlaceSearchFailure &failure = answer.error();
        if (!failure.isCancellation())
            setMessage(failure.error == PlaceSearchError::notFound ? noAddressFound() : addressNotLoaded());
        co_return std::nullopt;
    }
    const PlaceLocation &found = answer.value();
    co_return EventPlace{.title = placeTitle(suggestion.title, suggestion.subtitle, found.address),
                         .latitude = found.latitude,
                         .longitude = found.longitude,
                         .radius = 0};
}

// Completion gives every suggestion a fresh id, so non-empty lists from two answers differ and do
// signal; the check mainly silences empty over empty.
void PlaceLookup::setSuggestions(QList<LocationSuggestion> suggestions)
{
    if (suggestions == m_suggestions)
        return;
    m_suggestions = std::move(suggestions);
    emit suggestionsChanged();
}

void PlaceLookup::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    emit messageChanged();
}

void PlaceLookup::setResolving(bool resolving)
{
    if (resolving == m_resolving)
        return;
    m_resolving = resolving;
    emit resolvingChanged();
}

} // namespace brisvane
