/*
 * Presents the calendar model's event search to a QML panel. Edits travel down as a write to the
 * model followed by a search request; changes travel back as searchChanged, rangeChanged or a
 * rebuild of the result list. The panel itself keeps only display settings, the titled rows and
 * the last scroll target. Setting a model connects its signals and refreshes everything at once,
 * and the panel stays usable, though empty, when the model is null or has been destroyed.
 */
#include "calendars/views/SearchPanelModel.h"
#include "calendars/ModelBinding.h"

#include "calendars/views/DateFieldText.h"
#include "calendars/views/SearchPanelTexts.h"
#include "core/views/GlassStyle.h"

using namespace brisvane;

SearchPanelModel::SearchPanelModel(QObject *parent)
    : QObject(parent)
{
}

void SearchPanelModel::setModel(brisvane::BrisvaneModel *model)
{
    if (!rebindCalendarModel(m_model, model, this))
        return;
    // A null model has no signals to connect, but the steps after this block must still run to
    // clear what the panel showed.
    if (m_model) {
        // One loop can connect these because the signals share a single member pointer type.
        for (auto signal :
             {&BrisvaneModel::searchQueryChanged, &BrisvaneModel::searchErrorChanged, &BrisvaneModel::searchedPagesChanged,
              &BrisvaneModel::searchPageCountChanged, &BrisvaneModel::eventAuthorizationChanged})
            connect(m_model, signal, this, &SearchPanelModel::searchChanged);
        connect(m_model, &BrisvaneModel::isSearchingChanged, this, &SearchPanelModel::searchingChanged);
        connect(m_model, &BrisvaneModel::searchStartChanged, this, &SearchPanelModel::rangeChanged);
        connect(m_model, &BrisvaneModel::searchEndChanged, this, &SearchPanelModel::rangeChanged);
        connect(m_model, &BrisvaneModel::searchResultsChanged, this, &SearchPanelModel::updateResults);
        // A new projection can change the date title of a result that is itself unchanged, so the
        // rows are built again.
        connect(m_model, &BrisvaneModel::projectionChanged, this, &SearchPanelModel::updateResults);
    }
    updateResults();
    Q_EMIT modelChanged();
    Q_EMIT rangeChanged();
}

void SearchPanelModel::setShowGregorianDates(bool show)
{
    if (show == m_showGregorianDates)
        return;
    m_showGregorianDates = show;
    // Runs after the setting is stored, since resultDateTitle() is given the member's current
    // value.
    updateResults();
    Q_EMIT presentationChanged();
}

QString SearchPanelModel::weekStart() const { return lunarWeekStart::toString(m_weekStart); }

void SearchPanelModel::setWeekStart(const QString &raw)
{
    // Unknown text becomes monday before the comparison, so it resets a sunday setting but is
    // silent when monday is already set.
    const LunarWeekStart start = lunarWeekStart::fromString(raw).value_or(LunarWeekStart::monday);
    if (start == m_weekStart)
        return;
    m_weekStart = start;
    updateResults();
    Q_EMIT presentationChanged();
}

void SearchPanelModel::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    // No title depends on this, so signalling presentationChanged is enough to refresh glassFill.
    m_dark = dark;
    Q_EMIT presentationChanged();
}

QColor SearchPanelModel::glassFill() const
{
    const GlassStyle style{GlassShape{24, false}, std::nullopt, true, GlassVariant::regular};
    return liquidGlass(style, m_dark ? BrisvaneColorScheme::dark : BrisvaneColorScheme::light).fill;
}

// Requires a model, which each caller has to test for beforehand.
void SearchPanelModel::restartSearch()
{
    // Each change reaches the model's search, whose short wait gathers a burst into one.
    m_model->searchEvents();
}

void SearchPanelModel::setQuery(const QString &query)
{
    if (!m_model || query == m_model->searchQuery())
        return;
    // Must precede the restart, as the search request itself carries no query.
    m_model->setSearchQuery(query);
    restartSearch();
}

QString SearchPanelModel::fromText() const
{
    return m_model ? dayFieldText(m_model->searchStart(), m_model->calendar()) : QString();
}

QString SearchPanelModel::throughText() const
{
    return m_model ? dayFieldText(m_model->searchEnd(), m_model->calendar()) : QString();
}

void SearchPanelModel::setFromText(const QString &text)
{
    if (!m_model)
        return;
    const auto start = withDayFieldText(m_model->searchStart(), text, m_model->calendar());
    // An unchanged day starts no search, but the field may hold the same day written differently
    // and still needs its text restored.
    if (!start || *start == m_model->searchStart()) {
        Q_EMIT rangeChanged(); // puts the field back to the kept day
        return;
    }
    m_model->setSearchStart(*start);
    restartSearch();
}

void SearchPanelModel::setThroughText(const QString &text)
{
    if (!m_model)
        return;
    // Works from the current last day, in the model's calendar, so the text is read the same way
    // as throughText() writes it.
    const auto end = withDayFieldText(m_model->searchEnd(), text, m_model->calendar());
    if (!end || *end == m_model->searchEnd()) {
        Q_EMIT rangeChanged();
        return;
    }
    m_model->setSearchEnd(*end);
    restartSearch();
}

SearchPanelModel::Area SearchPanelModel::area() const
{
    // The cast relies on both enums having the same order. This stops the build if the last value
    // shifts; the order of the earlier ones has to be kept by hand.
    static_assert(Results == static_cast<int>(brisvane::SearchPanelArea::results));
    return static_cast<Area>(searchPanelArea(hasCalendarAccess(), m_model ? m_model->searchError() : std::nullopt, query()));
}

QString SearchPanelModel::countText() const { return searchCountText(m_results.count()); }

QString SearchPanelModel::progressText() const
{
    return m_model ? searchProgressText(m_model->searchedPages(), m_model->searchPageCount()) : QString();
}

QString SearchPanelModel::progressAccessibleName() const
{
    return m_model ? searchProgressAccessibleName(m_model->searchedPages(), m_model->searchPageCount()) : QString();
}

void SearchPanelModel::updateResults()
{
    if (!m_model) {
        // Without a model there is nothing to title, so the rows are emptied and no title function
        // is needed.
        m_results.setResults({}, {});
        Q_EMIT searchChanged();
        return;
    }
    const BrisvaneModel &model = *m_model;
    const CivilCalendar calendar = model.calendar();
    // Captures locals by reference, so the function must not be kept beyond this call.
    m_results.setResults(model.searchResults(), [&](const EventSearchResult &result) {
        return resultDateTitle(result, model.projection(), m_weekStart, calendar, m_showGregorianDates);
    });
    Q_EMIT searchChanged();
}

void SearchPanelModel::searchingChanged()
{
    Q_EMIT searchChanged();
    // The signal comes at both the start and the end of a search; only an end with rows goes on to
    // scroll.
    if (isSearching() || m_results.count() == 0)
        return;
    // Set before the emit because scrollRequested is also the notifier of scrollTarget, which QML
    // may read at once.
    m_scrollTarget = searchScrollTarget(m_results.results(), m_now());
    Q_EMIT scrollRequested(m_scrollTarget);
}

void SearchPanelModel::begin()
{
    if (m_model)
        m_model->beginSearching();
}

void SearchPanelModel::searchNow()
{
    if (m_model)
        restartSearch();
}

void SearchPanelModel::connectCalendars()
{
    // A guarded copy is captured instead of the panel. It turns null if the model goes away during
    // the wait, and the search is then skipped.
    QPointer<BrisvaneModel> model = m_model;
    m_tasks.start([model]() -> QCoro::Task<> {
        if (!model)
            co_return;
        co_await model->requestCalendarAccess();
        if (model)
            model->searchEvents();
    });
}

void SearchPanelModel::expand(int years)
{
    if (!m_model || years == 0)
        return;
    const CivilCalendar calendar = m_model->calendar();
    // A date the calendar cannot form leaves the range as it was.
    if (years < 0) {
        // A negative count touches only the first day: -2 takes a start in 2024 to 2022. Positive
        // counts go to the other branch and touch only the last day.
        if (const auto start = calendar.addingYears(m_model->searchStart(), years)) {
            m_model->setSearchStart(*start);
            restartSearch();
        }
    } else if (const auto end = calendar.addingYears(m_model->searchEnd(), years)) {
        m_model->setSearchEnd(*end);
        restartSearch();
    }
}

void SearchPanelModel::select(int row)
{
    // Checked before at(), which needs a valid index; an empty list therefore rejects row 0 as
    // well.
    if (row < 0 || row >= m_results.count())
        return;
    Q_EMIT resultSelected(m_results.results().at(row));
}
