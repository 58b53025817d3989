/*
 * Serves search results to QML as a flat list with named roles. setResults replaces all rows at
 * once and writes every date line up front, while data reads the stored rows and builds the
 * calendar line and bar colour on request.
 */
#include "calendars/views/SearchResultListModel.h"

#include "calendars/views/SearchPanelTexts.h"

#include <QColor>

using namespace brisvane;

void SearchResultListModel::setResults(const QList<EventSearchResult> &results, const DateLine &dateLine)
{
    // Both lists change inside the reset because data uses one row number for both; a missing date
    // line would make it read past the end of m_dateLines.
    beginResetModel();
    m_results = results;
    m_dateLines.clear();
    for (const EventSearchResult &result : results)
        m_dateLines.append(dateLine(result));
    endResetModel();
    Q_EMIT countChanged();
}

// A valid parent is itself a row, and rows of a flat list have no children.
int SearchResultListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant SearchResultListModel::data(const QModelIndex &index, int role) const
{
    // isValid already rules out negative rows, so only the upper bound is left to test.
    if (!index.isValid() || index.row() >= count())
        return {};
    const EventSearchResult &result = m_results.at(index.row());
    switch (role) {
    case OccurrenceIdRole: return result.id();
    case TitleRole: return result.title;
    case DateLineRole: return m_dateLines.at(index.row());
    case CalendarLineRole: return searchCalendarLine(result);
    case BarColorRole:
        return QColor::fromRgbF(static_cast<float>(result.red), static_cast<float>(result.green),
                                static_cast<float>(result.blue));
    case IsEditableRole: return result.isEditable;
    }
    return {};
}

QHash<int, QByteArray> SearchResultListModel::roleNames() const
{
    // QML delegates bind to these names, so a renamed entry must be renamed there too.
    return {{OccurrenceIdRole, "occurrenceId"}, {TitleRole, "title"},       {DateLineRole, "dateLine"},
            {CalendarLineRole, "calendarLine"}, {BarColorRole, "barColor"}, {IsEditableRole, "isEditable"}};
}
