#pragma once

#include "editor/EventLinks.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The links of one text of an event (its notes or its link field) for the card's link views:
// the notes as escaped text with anchors of our own, the links found in it, the link field's
// row, and following a link with the user's yes where its scheme asks for one.
class EventLinksModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString notesHtml READ notesHtml NOTIFY textChanged)
    // One map per link found: label (the matched text), destination (where it leads), shownDestination
    // (the destination when the label does not already show it), followable, index.
    Q_PROPERTY(QVariantList links READ links NOTIFY textChanged)
    Q_PROPERTY(bool hasUrlLink READ hasUrlLink NOTIFY textChanged)
    Q_PROPERTY(QString urlTitle READ urlTitle NOTIFY textChanged)
    Q_PROPERTY(QString urlDestination READ urlDestination NOTIFY textChanged)
    Q_PROPERTY(QString urlShownDestination READ urlShownDestination NOTIFY textChanged)
    Q_PROPERTY(bool confirming READ confirming NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmationAddress READ confirmationAddress NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmationQuestion READ confirmationQuestion CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    explicit EventLinksModel(QObject *parent = nullptr);

    // Tests record what would be opened; the application hands it to the desktop.
    void setOpener(brisvane::LinkOpener opener) { m_open = std::move(opener); }

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString notesHtml() const { return m_notesHtml; }
    QVariantList links() const;
    bool hasUrlLink() const { return m_urlLink.has_value(); }
    QString urlTitle() const;
    QString urlDestination() const;
    QString urlShownDestination() const;
    bool confirming() const { return m_pending.has_value(); }
    QString confirmationAddress() const;
    static QString confirmationQuestion();
    QString errorText() const { return m_errorText; }

    // The index-th link found in the text.
    Q_INVOKABLE void follow(int index);
    // An anchor of `notesHtml`: its href is the index of a run.
    Q_INVOKABLE void followAnchor(const QString &href);
    Q_INVOKABLE void followUrlLink();
    // Where the anchor leads, for its tooltip; empty for no anchor.
    Q_INVOKABLE QString anchorDestination(const QString &href) const;
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void declineConfirmation();

    // What a label should add so that it shows where the link leads: nothing when the label is
    // the address itself (see shownLinkDestination).
    static QString shownDestination(const QString &label, const QUrl &url);

Q_SIGNALS:
    void textChanged();
    void confirmationChanged();
    void confirmationRequested(const QString &address, const QString &question);
    void errorTextChanged();

private:
    const brisvane::EventLink *anchorLink(const QString &href) const;
    void followLink(const brisvane::EventLink &link, bool confirmed);
    void setErrorText(const QString &text);

    QString m_text;
    QString m_notesHtml;
    QList<brisvane::LinkRun> m_runs;
    QList<brisvane::EventLink> m_links;
    std::optional<brisvane::UrlFieldLink> m_urlLink;
    std::optional<brisvane::EventLink> m_pending;
    QString m_errorText;
    brisvane::LinkOpener m_open;
};
