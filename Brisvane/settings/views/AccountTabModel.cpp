/*
 * Presents an account store to QML: session state, feed addresses, sign-in and sign-out, and
 * copying an address. Most values are read from the store on demand; the model itself keeps only
 * the last seen account subject and the mark of the last copy. Setting a store or changing account
 * starts a synchronisation when signed in. A change of account or of the feeds also drops the copy
 * mark.
 */
#include "settings/views/AccountTabModel.h"

#include "settings/AccountTabRules.h"

#include <QClipboard>
#include <QGuiApplication>

namespace brisvane {

namespace {

// Addresses are worked out anew on each call from the feeds document and the client's service; no
// document means no rows.
QList<accountTab::FeedRow> rowsOf(const CalendarIdentityStore &store)
{
    const std::optional<CalendarPersonalFeeds> &feeds = store.personalFeeds();
    if (!feeds)
        return {};
    const CalendarAccountService &service = store.client().service();
    return accountTab::feedRows(feeds->eventsURL(service), feeds->weatherURL(service), feeds->combinedURL(service));
}

} // namespace

AccountTabModel::AccountTabModel(QObject *parent)
    : QObject(parent)
{
}

AccountTabModel::~AccountTabModel() = default;

void AccountTabModel::setStore(CalendarIdentityStore *identity)
{
    if (identity == m_store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = identity;
    // Taken before the signals are connected, so that sessionChanged has the current account to
    // compare with.
    m_subject = m_store ? m_store->accountSubject() : QString();
    if (m_store) {
        for (auto signal :
             {&CalendarIdentityStore::busyChanged, &CalendarIdentityStore::errorChanged, &CalendarIdentityStore::journalChanged})
            connect(m_store, signal, this, &AccountTabModel::changed);
        connect(m_store, &CalendarIdentityStore::sessionChanged, this, &AccountTabModel::sessionChanged);
        // The mark goes first, so rows read again on the signals below no longer read "Copied".
        connect(m_store, &CalendarIdentityStore::personalFeedsChanged, this, [this] {
            forgetCopy();
            emit changed();
            emit feedRowsChanged();
        });
    }
    emit storeChanged();
    emit changed();
    emit feedRowsChanged();
    // The tab came on screen.
    synchronize();
}

void AccountTabModel::setCopiedFeedKey(const QString &mark)
{
    if (mark == m_copied)
        return;
    m_copied = mark;
    emit copiedFeedKeyChanged();
    // Each row carries its copied flag and button text, so a new mark changes the rows as well.
    emit feedRowsChanged();
}

void AccountTabModel::sessionChanged()
{
    emit changed();
    emit feedRowsChanged();
    const QString subject = m_store ? m_store->accountSubject() : QString();
    // A session change within the same account keeps the copy mark and starts no synchronisation.
    if (subject == m_subject)
        return;
    // Stored before forgetCopy, whose signals may make QML read the rows again with this subject.
    m_subject = subject;
    forgetCopy();
    synchronize();
}

void AccountTabModel::synchronize()
{
    // The store returns at once when nobody is signed in or a synchronisation runs.
    if (!m_store || !m_store->signedIn())
        return;
    // The QPointer lets the task find out that the store was destroyed before it ran.
    QPointer<CalendarIdentityStore> store = m_store;
    m_tasks.start([store]() -> QCoro::Task<> {
        if (store)
            co_await store->synchronize();
    });
}

void AccountTabModel::forgetCopy() { setCopiedFeedKey(QString()); }

bool AccountTabModel::signedIn() const { return m_store && m_store->signedIn(); }

QString AccountTabModel::accountLabel() const { return m_store ? m_store->accountLabel() : QString(); }

bool AccountTabModel::showsProgress() const
{
    // accountRows allows progress only while signed out, so a busy store with a signed-in user
    // shows none here.
    return m_store && accountTab::accountRows(m_store->signedIn(), m_store->busy(), m_store->errorText()).progress;
}

QString AccountTabModel::errorText() const
{
    return m_store ? accountTab::accountRows(m_store->signedIn(), m_store->busy(), m_store->errorText()).error : QString();
}

QString AccountTabModel::lastSyncedText() const
{
    return m_store && m_store->signedIn() ? accountTab::lastSyncedText(m_store->lastSuccessfulSyncTime()) : QString();
}

bool AccountTabModel::hasFeeds() const { return m_store && m_store->personalFeeds().has_value(); }

QVariantList AccountTabModel::feedRows() const
{
    QVariantList out;
    if (!m_store)
        return out;
    for (const accountTab::FeedRow &row : rowsOf(*m_store)) {
        // The mark is compared with the row's present address and account, so at most the one
        // matching row reads "Copied".
        const bool copied = accountTab::readsCopied(m_copied, row, m_subject);
        out.append(QVariantMap{
            {QStringLiteral("key"), row.key},
            {QStringLiteral("title"), row.title},
            {QStringLiteral("address"), row.address},
            {QStringLiteral("copied"), copied},
            {QStringLiteral("buttonText"), accountTab::copyButtonText(copied)},
        });
    }
    return out;
}

QUrl AccountTabModel::profilePage() const { return m_store ? m_store->client().service().manageURL : QUrl(); }

void AccountTabModel::signIn()
{
    if (m_store)
        m_store->startSignIn(false);
}

void AccountTabModel::cancelSignIn()
{
    if (m_store)
        m_store->cancelSignIn();
}

void AccountTabModel::signOut()
{
    if (m_store)
        m_store->startSignOut();
}

void AccountTabModel::copy(const QString &key)
{
    if (!m_store)
        return;
    // The row is looked up afresh by key, so the address copied is the current one; an unknown key
    // leaves the clipboard and the mark alone.
    for (const accountTab::FeedRow &row : rowsOf(*m_store)) {
        if (row.key != key)
            continue;
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(row.address);
        // Built from the same three parts readsCopied compares, so this row reads "Copied" until
        // one of them changes or the mark is dropped.
        setCopiedFeedKey(accountTab::copiedMark(row.key, m_subject, row.address));
        return;
    }
}

} // namespace brisvane
