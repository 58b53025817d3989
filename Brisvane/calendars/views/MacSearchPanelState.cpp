/*
 * Connects a search panel to the calendar model's search. The query and days are written to the
 * model, a search is requested, and the model's many signals come back grouped into a few that the
 * view follows. Results are put in a list together with a date title for each, so whatever a title
 * depends on also rebuilds the list. When a search ends with results, a row to scroll to is worked
 * out and announced. Without a model the texts are empty and edits do nothing.
 */
#include "calendars/views/MacSearchPanelState.h"
#include "calendars/views/MacModelBinding.h"

#include "app/style/MacGlassStyle.h"
#include "calendars/views/MacDateFieldText.h"
#include "calendars/views/MacSearchPanelTexts.h"

using namespace brisvane;

MacSearchPanelState::MacSearchPanelState(QObject *parent)
    : QObject(parent)
{
}

void MacSearchPanelState::setModel(QObject *model)
{
    if (!rebindCalendarModel(m_model, model, this))
        return;
    // The model can be null here; the connections are then skipped, but the refresh below still
    // runs and empties the list.
    if (m_model) {
        // These changes alter no row of the list, so they go straight to searchChanged without a
        // rebuild.
        for (auto signal : {&BrisvaneMacModel::searchQueryChanged, &BrisvaneMacModel::searchErrorChanged,
                            &BrisvaneMacModel::searchedPagesChanged, &BrisvaneMacModel::searchPageCountChanged,
                            &BrisvaneMacModel::eventAuthorizationChanged})
            connect(m_model, signal, this, &MacSearchPanelState::searchChanged);
        connect(m_model, &BrisvaneMacModel::isSearchingChanged, this, &MacSearchPanelState::searchingChanged);
        connect(m_model, &BrisvaneMacModel::searchStartChanged, this, &MacSearchPanelState::rangeChanged);
        connect(m_model, &BrisvaneMacModel::searchEndChanged, this, &MacSearchPanelState::rangeChanged);
        connect(m_model, &BrisvaneMacModel::searchResultsChanged, this, &MacSearchPanelState::updateResults);
        // Date titles are computed from the projection and would go stale if only new results
        // rebuilt the list.
        connect(m_model, &BrisvaneMacModel::projectionChanged, this, &MacSearchPanelState::updateResults);
    }
    // Filled before modelChanged goes out, so listeners already find the new model's results.
    updateResults();
    Q_EMIT modelChanged();
    Q_EMIT rangeChanged();
}

void MacSearchPanelState::setShowGregorianDates(bool show)
{
    if (show == m_showGregorianDates)
        return;
    m_showGregorianDates = show;
    // The titles read the stored setting, so the rebuild must follow the assignment and come
    // before the signal.
    updateResults();
    Q_EMIT presentationChanged();
}

QString MacSearchPanelState::weekStart() const
{
    return lunarWeekStart::rawValue(m_weekStart);
}

void MacSearchPanelState::setWeekStart(const QString &raw)
{
    // The fallback is applied before the comparison, so an unknown string changes nothing while
    // monday is already set.
    const LunarWeekStart start = lunarWeekStart::fromRawValue(raw).value_or(LunarWeekStart::monday);
    if (start == m_weekStart)
        return;
    m_weekStart = start;
    updateResults();
    Q_EMIT presentationChanged();
}

void MacSearchPanelState::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    // Dark mode affects the glass fill but no result title, so the list is not rebuilt.
    m_dark = dark;
    Q_EMIT presentationChanged();
}

QColor MacSearchPanelState::glassFill() const
{
    const MacLiquidGlassStyle style{MacGlassShape{24, false}, std::nullopt, true, MacGlassVariant::regular};
    return macLiquidGlass(style, m_dark ? BrisvaneColorScheme::dark : BrisvaneColorScheme::light).fill;
}

// Uses the model without a test, so callers must have checked that there is one.
void MacSearchPanelState::restartSearch()
{
    // Each change reaches the model's search, whose short wait gathers a burst into one.
    m_model->searchEvents();
}

void MacSearchPanelState::setQuery(const QString &query)
{
    if (!m_model || query == m_model->searchQuery())
        return;
    // Stored first, because searchEvents() takes no arguments and has to find the query in the
    // model.
    m_model->setSearchQuery(query);
    restartSearch();
}

QString MacSearchPanelState::fromText() const
{
    return m_model ? dayFieldText(m_model->searchStart(), m_model->calendar()) : QString();
}

QString MacSearchPanelState::throughText() const
{
    return m_model ? dayFieldText(m_model->searchEnd(), m_model->calendar()) : QString();
}

void MacSearchPanelState::setFromText(const QString &text)
{
    if (!m_model)
        return;
    // The typed text is applied to the current start in the model's own calendar; an empty result
    // means it was refused.
    const auto start = withDayFieldText(m_model->searchStart(), text, m_model->calendar());
    if (!start || *start == m_model->searchStart()) {
        Q_EMIT rangeChanged(); // puts the field back to the kept day
        return;
    }
    m_model->setSearchStart(*start);
    restartSearch();
}

void MacSearchPanelState::setThroughText(const QString &text)
{
    if (!m_model)
        return;
    const auto end = withDayFieldText(m_model->searchEnd(), text, m_model->calendar());
    if (!end || *end == m_model->searchEnd()) {
        Q_EMIT rangeChanged();
        return;
    }
    m_model->setSearchEnd(*end);
    restartSearch();
}

QString MacSearchPanelState::area() const
{
    // There is no default case, which lets the compiler warn when an area has no name here.
    switch (searchPanelArea(hasCalendarAccess(), m_model ? m_model->searchError() : std::nullopt, query())) {
    case MacSearchPanelArea::accessPrompt: return QStringLiteral("accessPrompt");
    case MacSearchPanelArea::error: return QStringLiteral("error");
    case MacSearchPanelArea::hint: return QStringLiteral("hint");
    case MacSearchPanelArea::results: return QStringLiteral("results");
    }
    return QString();
}

QString MacSearchPanelState::countText() const
{
    return searchCountText(m_results.count());
}

QString MacSearchPanelState::progressText() const
{
    return m_model ? searchProgressText(m_model->searchedPages(), m_model->searchPageCount()) : QString();
}

QString MacSearchPanelState::progressAccessibleName() const
{
    return m_model ? searchProgressAccessibleName(m_model->searchedPages(), m_model->searchPageCount()) : QString();
}

void MacSearchPanelState::updateResults()
{
    if (!m_model) {
        // Clears rows left by an earlier model, so none of them can still be selected.
        m_results.setResults({}, {});
        Q_EMIT searchChanged();
        return;
    }
    const BrisvaneMacModel &model = *m_model;
    const CivilCalendar calendar = model.calendar();
    // The title function refers to locals of this method, so it is valid only until the method
    // returns.
    m_results.setResults(model.searchResults(), [&](const MacEventSearchResult &result) {
        return resultDateTitle(result, model.projection(), m_weekStart, calendar, m_showGregorianDates);
    });
    Q_EMIT searchChanged();
}

void MacSearchPanelState::searchingChanged()
{
    Q_EMIT searchChanged();
    // The start of a search is only announced. Scrolling waits for its end and needs at least one
    // row.
    if (isSearching() || m_results.count() == 0)
        return;
    // Stored before the signal, so a handler that reads the target meets the new row.
    m_scrollTarget = searchScrollTarget(m_results.results(), m_now());
    Q_EMIT scrollRequested(m_scrollTarget);
}

void MacSearchPanelState::begin()
{
    if (m_model)
        m_model->beginSearching();
}

void MacSearchPanelState::searchNow()
{
    if (m_model)
        restartSearch();
}

void MacSearchPanelState::connectCalendars()
{
    // The model may be destroyed while the access request is pending. The QPointer then turns
    // null, which is why it is tested again after the wait.
    QPointer<BrisvaneMacModel> model = m_model;
    m_tasks.start([model]() -> QCoro::Task<> {
        if (!model)
            co_return;
        co_await model->requestCalendarAccess();
        if (model)
            model->searchEvents();
    });
}

void MacSearchPanelState::expand(int years)
{
    if (!m_model || years == 0)
        return;
    const CivilCalendar calendar = m_model->calendar();
    // A date the calendar cannot form leaves the range as it was.
    if (years < 0) {
        // Only one end moves: -1 takes a start in 2024 back to 2023 and leaves the end alone,
        // while 1 moves only the end.
        if (const auto start = calendar.addingYears(m_model->searchStart(), years)) {
            m_model->setSearchStart(*start);
            restartSearch();
        }
    } else if (const auto end = calendar.addingYears(m_model->searchEnd(), years)) {
        m_model->setSearchEnd(*end);
        restartSearch();
    }
}

void MacSearchPanelState::select(int row)
{
    // With three results, rows 0 to 2 pass, while -1 and 3 are ignored.
    if (row < 0 || row >= m_results.count())
        return;
    Q_EMIT resultSelected(m_results.results().at(row));
}
