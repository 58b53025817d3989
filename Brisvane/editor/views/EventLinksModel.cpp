/*
 * Finds the links in an event's text, offers them as rows, notes HTML and a single URL link, and
 * follows them on request. setText rebuilds all of these together, and the follow methods then
 * pick a link and pass it to followLink. A link that needs consent is parked in m_pending until
 * confirm follows it or declineConfirmation or a new text drops it.
 */
#include "editor/views/EventLinksModel.h"

#include "platform/desktop/DesktopLinkOpener.h"

#include <QVariantMap>

using namespace brisvane;

// The HTML is built even for no text, because setText returns early when the first text is empty.
EventLinksModel::EventLinksModel(QObject *parent)
    : QObject(parent)
    , m_notesHtml(linkedNotesHtml({}))
    , m_open(openWithDesktop)
{
}

void EventLinksModel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // Found once: on a long hostile text, detection is the costly part.
    m_links = eventLinks(m_text);
    m_runs = linkRuns(m_text, m_links);
    m_notesHtml = linkedNotesHtml(m_runs);
    // Runs, HTML and URL link all derive from m_links, so they must be rebuilt after it and before
    // any signal goes out.
    m_urlLink = urlFieldLink(m_text, m_links);
    // A question or an error about a link the text no longer holds would mislead.
    const bool wasConfirming = confirming();
    m_pending.reset();
    setErrorText({});
    Q_EMIT textChanged();
    if (wasConfirming)
        Q_EMIT confirmationChanged();
}

QString EventLinksModel::shownDestination(const QString &label, const QUrl &url) { return shownLinkDestination(label, url); }

// The index in each row is its position in m_links, to be handed back to follow. It is only
// meaningful until the text next changes.
QVariantList EventLinksModel::links() const
{
    QVariantList rows;
    for (qsizetype i = 0; i < m_links.size(); ++i) {
        const EventLink &link = m_links[i];
        rows.append(QVariantMap{
            {QStringLiteral("label"), link.text},
            {QStringLiteral("destination"), linkDestination(link.url)},
            {QStringLiteral("shownDestination"), shownDestination(link.text, link.url)},
            {QStringLiteral("followable"), link.action != LinkAction::refuse},
            {QStringLiteral("index"), int(i)},
        });
    }
    return rows;
}

QString EventLinksModel::urlTitle() const { return m_urlLink ? m_urlLink->title : QString(); }

QString EventLinksModel::urlDestination() const { return m_urlLink ? linkDestination(m_urlLink->link.url) : QString(); }

QString EventLinksModel::urlShownDestination() const
{
    return m_urlLink ? shownDestination(m_urlLink->title, m_urlLink->link.url) : QString();
}

QString EventLinksModel::confirmationAddress() const { return m_pending ? linkAddress(m_pending->url) : QString(); }

QString EventLinksModel::confirmationQuestion()
{
    return tr("This is not a web or mail link. Brisvane will hand the address below to another program on this "
              "computer. Open it only if you trust the event it came from.");
}

void EventLinksModel::follow(int index)
{
    if (index >= 0 && index < m_links.size())
        followLink(m_links[index], false);
}

// The href is a position in m_runs, not in m_links: if run 0 is plain text and run 1 holds the
// first link, the anchor is 1 where follow takes 0. Gives null for a non-number, an index out of
// range or a plain run. The pointer leads into m_runs, so setText invalidates it.
const EventLink *EventLinksModel::anchorLink(const QString &href) const
{
    bool ok = false;
    const int index = href.toInt(&ok);
    if (!ok || index < 0 || index >= m_runs.size() || !m_runs[index].link)
        return nullptr;
    return &*m_runs[index].link;
}

void EventLinksModel::followAnchor(const QString &href)
{
    if (const EventLink *link = anchorLink(href))
        followLink(*link, false);
}

QString EventLinksModel::anchorDestination(const QString &href) const
{
    const EventLink *link = anchorLink(href);
    return link ? linkDestination(link->url) : QString();
}

void EventLinksModel::followUrlLink()
{
    if (m_urlLink)
        followLink(m_urlLink->link, false);
}

void EventLinksModel::confirm()
{
    if (!m_pending)
        return;
    // Copied because the reset destroys the stored link. The question is closed before the link is
    // followed, this time marked as confirmed.
    const EventLink link = *m_pending;
    m_pending.reset();
    Q_EMIT confirmationChanged();
    followLink(link, true);
}

void EventLinksModel::declineConfirmation()
{
    if (!m_pending)
        return;
    m_pending.reset();
    Q_EMIT confirmationChanged();
}

void EventLinksModel::followLink(const EventLink &link, bool confirmed)
{
    // The namespace is needed, since the bare name would find this method instead of the free
    // function that decides.
    switch (brisvane::followLink(link, confirmed, m_open)) {
    case LinkFollowResult::opened: setErrorText({}); break;
    case LinkFollowResult::needsConfirmation:
        setErrorText({});
        // Stored before the signals, so listeners can already read the address in question.
        m_pending = link;
        Q_EMIT confirmationChanged();
        Q_EMIT confirmationRequested(linkAddress(link.url), confirmationQuestion());
        break;
    case LinkFollowResult::refused: setErrorText(tr("Links to files and scripts are not opened from events.")); break;
    case LinkFollowResult::failed: setErrorText(tr("No program could open this link.")); break;
    }
}

void EventLinksModel::setErrorText(const QString &text)
{
    if (text == m_errorText)
        return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}
