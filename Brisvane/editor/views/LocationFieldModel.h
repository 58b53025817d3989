#pragma once

#include "editor/DebounceTimer.h"
#include "editor/EventPlace.h"
#include "editor/LocationFieldRules.h"
#include "editor/PlaceLookup.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

// The location row of the event editor card: the location text, with suggestions of the
// place search under it while the user types, and the place of a chosen suggestion. The card
// mirrors `text` and `selectedPlace` into its draft; the field writes nothing else.
class LocationFieldModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the editor card")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly NOTIFY readOnlyChanged)
    Q_PROPERTY(bool focused READ isFocused WRITE setFocused NOTIFY focusedChanged)
    // {title, subtitle} per row, in the search's order.
    Q_PROPERTY(QVariantList suggestions READ suggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(int highlighted READ highlighted NOTIFY highlightedChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY messageChanged)
    Q_PROPERTY(bool resolving READ isResolving NOTIFY resolvingChanged)
    Q_PROPERTY(bool showsList READ showsList NOTIFY showsListChanged)

public:
    static constexpr std::chrono::milliseconds restDelay{200};

    explicit LocationFieldModel(std::shared_ptr<brisvane::PlaceSearch> search,
                                std::unique_ptr<brisvane::DebounceTimer> timer = std::make_unique<brisvane::QtDebounceTimer>(),
                                QObject *parent = nullptr);
    ~LocationFieldModel() override;

    QString text() const { return m_state.text; }
    void setText(const QString &text);
    std::optional<brisvane::EventPlace> selectedPlace() const { return m_state.selectedPlace; }
    void setSelectedPlace(const std::optional<brisvane::EventPlace> &place);
    bool isReadOnly() const { return m_state.readOnly; }
    void setReadOnly(bool readOnly);
    bool isFocused() const { return m_state.focused; }
    void setFocused(bool focused);

    QVariantList suggestions() const;
    int highlighted() const { return m_state.highlighted; }
    QString message() const { return m_lookup.message(); }
    bool hasMessage() const { return !m_lookup.message().isEmpty(); }
    bool isResolving() const { return m_lookup.resolving(); }
    bool showsList() const { return m_state.focused && !m_lookup.suggestions().isEmpty(); }

    // All the field holds, for tests.
    const brisvane::LocationFieldState &state() const { return m_state; }
    const QList<brisvane::LocationSuggestion> &suggestionValues() const { return m_lookup.suggestions(); }

    // Down, Up, Return and Escape, before the text field sees them; true when handled.
    Q_INVOKABLE bool handleKey(int key, int modifiers);
    // Whether handleKey() would take the key, so that a window shortcut on it (the card's
    // Escape) waits its turn.
    Q_INVOKABLE bool takesKey(int key, int modifiers) const;
    Q_INVOKABLE void choose(int row);
    // The card closes.
    void disappear();

Q_SIGNALS:
    void textChanged();
    void readOnlyChanged();
    void focusedChanged();
    void suggestionsChanged();
    void highlightedChanged();
    void messageChanged();
    void resolvingChanged();
    void showsListChanged();
    // The text or the selected place changed, by anyone.
    void valueChanged();

private:
    brisvane::LocationKeyDecision decideKey(int key, int modifiers) const;
    void commit(const brisvane::LocationFieldState &next);
    void setHighlighted(int row);
    void noteShowsList();
    void startRunIfRequestChanged();
    void startRun();
    static QCoro::Task<> resolveChosen(QPointer<LocationFieldModel> self, quint64 run, brisvane::LocationSuggestion chosen);

    brisvane::LocationFieldState m_state;
    brisvane::LocationRequest m_request;
    quint64 m_run = 0; // the lookup run that may still write; a newer one makes the older stale
    bool m_showsList = false;
    std::unique_ptr<brisvane::DebounceTimer> m_timer;
    brisvane::PlaceLookup m_lookup; // last: gone first, while the rest still stands
};
