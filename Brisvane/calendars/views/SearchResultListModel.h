/*
 * Declares the list model that holds the current search results together with their ready-made
 * date lines, replaced as a whole through setResults.
 */
#pragma once

#include "calendars/EventSearchResult.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The rows of the search panel's result list, keyed by occurrence id.
class SearchResultListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows come from the search panel.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // Starting above Qt::UserRole keeps these values clear of Qt's built-in roles.
    enum Role { OccurrenceIdRole = Qt::UserRole + 1, TitleRole, DateLineRole, CalendarLineRole, BarColorRole, IsEditableRole };
    // Writes the date line of a result.
    using DateLine = std::function<QString(const brisvane::EventSearchResult &)>;

    using QAbstractListModel::QAbstractListModel;

    // Calls dateLine once per result before returning and does not keep it. countChanged follows
    // even when the number of rows stays the same.
    void setResults(const QList<brisvane::EventSearchResult> &results, const DateLine &dateLine);
    const QList<brisvane::EventSearchResult> &results() const { return m_results; }
    int count() const { return static_cast<int>(m_results.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<brisvane::EventSearchResult> m_results;
    // Runs parallel to m_results, one line per row. The texts are fixed when set, so a change in
    // how dates are written shows only after another setResults.
    QStringList m_dateLines;
};
