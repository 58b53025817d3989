#pragma once

#include "preferences/YearCountModel.h"
#include "settings/YearStartDraft.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace brisvane {

// The add-start-point sheet's fields. The sheet resets them each time it opens, so a
// cancelled draft never comes back.
class YearStartForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brisvane::YearCountModel *yearCountModel READ yearCountModel WRITE setYearCountModel NOTIFY yearCountModelChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY changed)
    Q_PROPERTY(int year READ year WRITE setYear NOTIFY changed)
    Q_PROPERTY(int month READ month WRITE setMonth NOTIFY changed)
    Q_PROPERTY(int day READ day WRITE setDay NOTIFY changed)
    Q_PROPERTY(int rolloverIndex READ rolloverIndex WRITE setRolloverIndex NOTIFY changed)
    Q_PROPERTY(bool startsAtOne READ startsAtOne WRITE setStartsAtOne NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation WRITE setExplanation NOTIFY changed)
    Q_PROPERTY(QStringList rolloverTitles READ rolloverTitles CONSTANT)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)

public:
    explicit YearStartForm(QObject *parent = nullptr);

    YearCountModel *yearCountModel() const { return m_model; }
    void setYearCountModel(YearCountModel *model);
    const QString &label() const { return m_draft.label; }
    void setLabel(const QString &label);
    int year() const { return static_cast<int>(m_draft.year); }
    void setYear(int year);
    int month() const { return static_cast<int>(m_draft.month); }
    void setMonth(int month);
    int day() const { return static_cast<int>(m_draft.day); }
    void setDay(int day);
    int rolloverIndex() const { return static_cast<int>(m_draft.rollover); }
    void setRolloverIndex(int index);
    bool startsAtOne() const { return m_draft.startsAtOne; }
    void setStartsAtOne(bool on);
    const QString &explanation() const { return m_draft.explanation; }
    void setExplanation(const QString &text);

    static QStringList rolloverTitles();
    bool canAdd() const { return m_model && yearStartProblem(m_draft) == YearStartProblem::none; }
    QString hint() const { return yearStartHint(yearStartProblem(m_draft)); }

    // Back to 1 January 2000, "Anniversary", Year 1 and no texts.
    Q_INVOKABLE void reset();
    // Hands the draft to the model, which trims it, appends the era and selects it. False
    // when the form is held back and nothing was added.
    Q_INVOKABLE bool add();

signals:
    void yearCountModelChanged();
    void changed();

private:
    template <typename T>
    void assign(T &member, const T &value);

    QPointer<YearCountModel> m_model;
    YearStartDraft m_draft;
};

} // namespace brisvane
