/*
 * Runs a location field: its text, its chosen place and the suggestions looked up for it. Setters,
 * keys and choices edit a copy of the state and hand it to commit(), which swaps it in, signals
 * what changed and starts a run when the request derived from the state differs. A run either
 * resolves the chosen suggestion or, after a rest delay, looks up the typed query. Each run takes
 * a new number, and delayed work compares its own with the current one before it acts.
 */
#include "editor/views/LocationFieldModel.h"

#include <QVariantMap>

using namespace brisvane;

LocationFieldModel::LocationFieldModel(std::shared_ptr<PlaceSearch> search, std::unique_ptr<DebounceTimer> timer, QObject *parent)
    : QObject(parent)
    , m_timer(std::move(timer))
    , m_lookup(std::move(search))
{
    connect(&m_lookup, &PlaceLookup::suggestionsChanged, this, [this] {
        emit suggestionsChanged();
        noteShowsList();
    });
    connect(&m_lookup, &PlaceLookup::messageChanged, this, &LocationFieldModel::messageChanged);
    connect(&m_lookup, &PlaceLookup::resolvingChanged, this, &LocationFieldModel::resolvingChanged);
    m_request = locationRequest(m_state);
    startRun();
}

LocationFieldModel::~LocationFieldModel()
{
    // Runs that outlive this object find themselves stale; the lookup cancels its search.
    ++m_run;
    m_timer->stop();
    // The lookup is destroyed after this body but before QObject drops its connections, so a
    // signal sent while it winds down would otherwise reach a half-destroyed model.
    m_lookup.disconnect(this);
}

void LocationFieldModel::setText(const QString &text)
{
    if (text == m_state.text)
        return;
    LocationFieldState next = m_state;
    changeLocationText(next, text);
    commit(next);
}

void LocationFieldModel::setSelectedPlace(const std::optional<EventPlace> &place)
{
    if (place == m_state.selectedPlace)
        return;
    LocationFieldState next = m_state;
    next.selectedPlace = place;
    commit(next);
}

void LocationFieldModel::setReadOnly(bool readOnly)
{
    LocationFieldState next = m_state;
    next.readOnly = readOnly;
    commit(next);
}

void LocationFieldModel::setFocused(bool focused)
{
    LocationFieldState next = m_state;
    next.focused = focused;
    commit(next);
}

QVariantList LocationFieldModel::suggestions() const
{
    QVariantList rows;
    for (const LocationSuggestion &s : m_lookup.suggestions())
        rows.append(QVariantMap{{QStringLiteral("title"), s.title}, {QStringLiteral("subtitle"), s.subtitle}});
    return rows;
}

// Changes nothing, so takesKey() can ask ahead and get the answer handleKey() will act on if
// nothing changes in between.
LocationKeyDecision LocationFieldModel::decideKey(int key, int modifiers) const
{
    const auto count = int(m_lookup.suggestions().size());
    return decideLocationKey(m_state, key, Qt::KeyboardModifiers(modifiers), count, m_lookup.resolving());
}

bool LocationFieldModel::takesKey(int key, int modifiers) const
{
    return decideKey(key, modifiers).action != LocationKeyDecision::Action::pass;
}

bool LocationFieldModel::handleKey(int key, int modifiers)
{
    const LocationKeyDecision decision = decideKey(key, modifiers);
    switch (decision.action) {
    case LocationKeyDecision::Action::pass: return false;
    case LocationKeyDecision::Action::highlight: setHighlighted(decision.row); return true;
    case LocationKeyDecision::Action::choose: choose(decision.row); return true;
    case LocationKeyDecision::Action::dismiss: {
        LocationFieldState next = m_state;
        dismissLocationList(next);
        // Cancelled explicitly, because commit() stops a lookup only when the request changes.
        m_lookup.cancel();
        commit(next);
        return true;
    }
    }
    return false;
}

void LocationFieldModel::choose(int row)
{
    const QList<LocationSuggestion> &suggestions = m_lookup.suggestions();
    // The view may name a row of a list that has since shrunk; such a row is ignored.
    if (row < 0 || row >= suggestions.size())
        return;
    LocationFieldState next = m_state;
    chooseLocation(next, suggestions.at(row));
    commit(next);
}

void LocationFieldModel::disappear()
{
    // The new number also stops a place still being resolved from being written after the card has
    // closed.
    ++m_run;
    m_timer->stop();
    m_lookup.cancel();
}

void LocationFieldModel::commit(const LocationFieldState &next)
{
    if (next == m_state)
        return;
    const LocationFieldState before = std::exchange(m_state, next);
    // Signals go out with the whole state in place, so a handler that writes back sees it.
    if (before.text != m_state.text)
        emit textChanged();
    if (before.readOnly != m_state.readOnly)
        emit readOnlyChanged();
    if (before.focused != m_state.focused)
        emit focusedChanged();
    if (before.highlighted != m_state.highlighted)
        emit highlightedChanged();
    if (before.text != m_state.text || before.selectedPlace != m_state.selectedPlace)
        emit valueChanged();
    noteShowsList();
    startRunIfRequestChanged();
}

void LocationFieldModel::setHighlighted(int row)
{
    LocationFieldState next = m_state;
    next.highlighted = row;
    commit(next);
}

void LocationFieldModel::noteShowsList()
{
    // Visibility depends on both focus and suggestions, so each source of change calls this and
    // the cached value filters out repeats: gaining focus with no suggestions signals nothing.
    if (showsList() == m_showsList)
        return;
    m_showsList = showsList();
    emit showsListChanged();
}

void LocationFieldModel::startRunIfRequestChanged()
{
    LocationRequest request = locationRequest(m_state);
    if (request == m_request)
        return;
    // Stored before the run starts, since startRun() resets the highlight through commit(), which
    // comes back here and would start a second run on seeing the old request.
    m_request = std::move(request);
    startRun();
}

void LocationFieldModel::startRun()
{
    const quint64 run = ++m_run;
    m_timer->stop();
    m_lookup.cancel();
    setHighlighted(-1);
    if (m_state.chosen) {
        [[maybe_unused]] auto detached = resolveChosen(this, run, *m_state.chosen);
        return;
    }
    const QString query = locationQuery(m_state);
    if (query.isEmpty())
        return;
    // With two keystrokes 150 ms apart, the second run stops the first wait, and only the later
    // query is looked up, 200 ms after it.
    m_timer->start(restDelay, [this, run, query] {
        if (run == m_run)
            m_lookup.update(query);
    });
}

QCoro::Task<> LocationFieldModel::resolveChosen(QPointer<LocationFieldModel> self, quint64 run, LocationSuggestion chosen)
{
    const QString noted = self->m_state.text;
    auto resolution = self->m_lookup.resolve(std::move(chosen));
    const std::optional<EventPlace> place = co_await resolution;
    // The model may be gone after the wait, so `self` is tested first. The text is compared too,
    // as an edit that leaves the request unchanged starts no new run.
    if (!self || self->m_run != run || self->m_state.text != noted || !place)
        co_return;
    // Copied only now, so that changes made during the wait, such as lost focus, are kept.
    LocationFieldState next = self->m_state;
    applyResolvedPlace(next, *place);
    self->commit(next);
}
