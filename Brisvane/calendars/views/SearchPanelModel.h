#pragma once

#include "calendars/BrisvaneModel.h"
#include "calendars/views/SearchResultListModel.h"
#include "core/ViewTasks.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The event search panel over the calendar model's search state: it owns none of it. The
// query and the two days write through to the model and restart the search; closing and
// choosing a result are announced to the window.
class SearchPanelModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brisvane::BrisvaneModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(bool showGregorianDates READ showGregorianDates WRITE setShowGregorianDates NOTIFY presentationChanged)
    // "monday" or "sunday"; anything else reads as "monday".
    Q_PROPERTY(QString weekStart READ weekStart WRITE setWeekStart NOTIFY presentationChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY presentationChanged)
    Q_PROPERTY(QColor glassFill READ glassFill NOTIFY presentationChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY searchChanged)
    Q_PROPERTY(QString fromText READ fromText WRITE setFromText NOTIFY rangeChanged)
    Q_PROPERTY(QString throughText READ throughText WRITE setThroughText NOTIFY rangeChanged)
    Q_PROPERTY(bool hasCalendarAccess READ hasCalendarAccess NOTIFY searchChanged)
    Q_PROPERTY(QString authorizationLabel READ authorizationLabel NOTIFY searchChanged)
    Q_PROPERTY(Area area READ area NOTIFY searchChanged)
    Q_PROPERTY(QString searchError READ searchError NOTIFY searchChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY searchChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY searchChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY searchChanged)
    Q_PROPERTY(QString progressAccessibleName READ progressAccessibleName NOTIFY searchChanged)
    Q_PROPERTY(bool showsNoMatches READ showsNoMatches NOTIFY searchChanged)
    Q_PROPERTY(SearchResultListModel *results READ results CONSTANT)
    Q_PROPERTY(int scrollTarget READ scrollTarget NOTIFY scrollRequested)

public:
    // What the state area shows, in the order of brisvane::SearchPanelArea.
    enum Area { AccessPrompt, Error, Hint, Results };
    Q_ENUM(Area)

    explicit SearchPanelModel(QObject *parent = nullptr);

    brisvane::BrisvaneModel *model() const { return m_model; }
    void setModel(brisvane::BrisvaneModel *model);
    bool showGregorianDates() const { return m_showGregorianDates; }
    void setShowGregorianDates(bool show);
    QString weekStart() const;
    void setWeekStart(const QString &raw);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QColor glassFill() const;
    // The clock that decides which result has not ended yet.
    void setClock(std::function<brisvane::Instant()> now) { m_now = std::move(now); }

    QString query() const { return m_model ? m_model->searchQuery() : QString(); }
    void setQuery(const QString &query);
    QString fromText() const;
    void setFromText(const QString &text);
    QString throughText() const;
    void setThroughText(const QString &text);
    bool hasCalendarAccess() const { return m_model && m_model->hasCalendarAccess(); }
    QString authorizationLabel() const { return m_model ? m_model->authorizationLabel() : QString(); }
    Area area() const;
    QString searchError() const { return m_model ? m_model->searchErrorText() : QString(); }
    bool isSearching() const { return m_model && m_model->isSearching(); }
    QString countText() const;
    QString progressText() const;
    QString progressAccessibleName() const;
    bool showsNoMatches() const { return !isSearching() && m_results.count() == 0; }
    SearchResultListModel *results() { return &m_results; }
    int scrollTarget() const { return m_scrollTarget; }

    // The panel was shown: the kept query and days are searched again.
    Q_INVOKABLE void begin();
    // Return in the query field.
    Q_INVOKABLE void searchNow();
    // "Connect calendars on this computer": asks for access, then searches.
    Q_INVOKABLE void connectCalendars();
    // Widens the range: a negative count moves the first day back, a positive one the last
    // day forward, by whole calendar years.
    Q_INVOKABLE void expand(int years);
    Q_INVOKABLE void close() { Q_EMIT closeRequested(); }
    Q_INVOKABLE void select(int row);

Q_SIGNALS:
    void modelChanged();
    void presentationChanged();
    void searchChanged();
    void rangeChanged();
    void scrollRequested(int row);
    void closeRequested();
    void resultSelected(const brisvane::EventSearchResult &result);

private:
    void updateResults();
    void searchingChanged();
    void restartSearch();

    QPointer<brisvane::BrisvaneModel> m_model;
    bool m_showGregorianDates = false;
    brisvane::LunarWeekStart m_weekStart = brisvane::LunarWeekStart::monday;
    bool m_dark = false;
    std::function<brisvane::Instant()> m_now = brisvane::currentInstant;
    SearchResultListModel m_results;
    int m_scrollTarget = -1;
    brisvane::ViewTasks m_tasks;
};
