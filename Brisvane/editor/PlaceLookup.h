#pragma once

#include "editor/EventPlace.h"
#include "editor/LocationSuggestion.h"
#include "platform/placesearch/PlaceSearch.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

namespace brisvane {

// The title of a resolved place: the address alone when it already names the suggestion,
// else the suggestion's title before the address; without an address, title and subtitle.
QString placeTitle(const QString &title, const QString &subtitle, const QString &address);

// The place search behind one location field: completions of the typed fragment, then the
// place of the one chosen. Every call first abandons the work before it, and answers that
// arrive for abandoned work are dropped. Failures end in a message, never in an error.
// Main thread only.
class PlaceLookup : public QObject
{
    Q_OBJECT

public:
    explicit PlaceLookup(std::shared_ptr<PlaceSearch> search, QObject *parent = nullptr);
    ~PlaceLookup() override;

    const QList<LocationSuggestion> &suggestions() const { return m_suggestions; }
    // Empty for none.
    const QString &message() const { return m_message; }
    bool resolving() const { return m_resolving; }

    void cancel();
    // Completions for an already trimmed fragment; an empty one leaves the lookup idle.
    void update(const QString &fragment);
    // The suggestion's place; none when nothing was found, the search failed or the answer is
    // stale. A stale answer touches nothing, so `resolving` stays until the next cancel().
    QCoro::Task<std::optional<EventPlace>> resolve(LocationSuggestion suggestion);

Q_SIGNALS:
    void suggestionsChanged();
    void messageChanged();
    void resolvingChanged();

private:
    static QCoro::Task<> complete(QPointer<PlaceLookup> self, std::shared_ptr<PlaceSearch> search, quint64 generation,
                                  QString fragment);
    void setSuggestions(QList<LocationSuggestion> suggestions);
    void setMessage(const QString &message);
    void setResolving(bool resolving);

    std::shared_ptr<PlaceSearch> m_search;
    quint64 m_generation = 0;
    QList<LocationSuggestion> m_suggestions;
    QString m_message;
    bool m_resolving = false;
};

} // namespace brisvane
