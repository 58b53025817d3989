/*
 * Presents an account store's AI settings to QML as read-only values and passes two requests back
 * to it. Getters read the store on each call and keep no copy, so the store's signals are simply
 * relayed as one changed signal. Without a store every getter gives a signed-out, empty or false
 * answer.
 */
#include "settings/views/AIAccessModel.h"

#include "settings/AIAccessRules.h"

namespace brisvane {

AIAccessModel::AIAccessModel(QObject *parent)
    : QObject(parent)
{
}

AIAccessModel::~AIAccessModel() = default;

void AIAccessModel::setStore(CalendarIdentityStore *identity)
{
    if (identity == m_store)
        return;
    // The old store may live on, and its signals must no longer refresh this model.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = identity;
    if (m_store) {
        for (auto signal : {&CalendarIdentityStore::sessionChanged, &CalendarIdentityStore::busyChanged,
                            &CalendarIdentityStore::aiAccessChanged, &CalendarIdentityStore::aiAccessErrorChanged,
                            &CalendarIdentityStore::aiBusyChanged})
            connect(m_store, signal, this, &AIAccessModel::changed);
    }
    // Sent once the new store is in place and connected, so bindings that read again at once see
    // its values.
    emit storeChanged();
    emit changed();
}

QString AIAccessModel::shown() const
{
    // A missing store counts as not signed in and not loaded.
    switch (aiAccess::shown(m_store && m_store->signedIn(), m_store && m_store->aiAccessLoaded())) {
    case aiAccess::Shown::signInCaption: return QStringLiteral("signIn");
    case aiAccess::Shown::loadButton: return QStringLiteral("load");
    case aiAccess::Shown::controls: return QStringLiteral("controls");
    }
    return QStringLiteral("signIn");
}

QString AIAccessModel::keyStatus() const
{
    return m_store ? aiAccess::keyStatusText(m_store->aiConfigured(), m_store->aiKeyValid()) : QString();
}

bool AIAccessModel::aiEnabled() const { return m_store && m_store->aiEnabled(); }

bool AIAccessModel::aiBusy() const { return m_store && m_store->aiBusy(); }

bool AIAccessModel::switchEnabled() const { return m_store && !m_store->aiBusy() && !m_store->busy(); }

QString AIAccessModel::errorText() const { return m_store ? m_store->aiAccessErrorText() : QString(); }

void AIAccessModel::load()
{
    // The task holds a QPointer, which turns null if the store is destroyed before the body runs;
    // the request is then skipped.
    QPointer<CalendarIdentityStore> store = m_store;
    m_tasks.start([store]() -> QCoro::Task<> {
        if (store)
            co_await store->refreshAIAccess();
    });
}

void AIAccessModel::setAIEnabled(bool enabled)
{
    QPointer<CalendarIdentityStore> store = m_store;
    m_tasks.start([store, enabled]() -> QCoro::Task<> {
        if (store)
            co_await store->setAIEnabled(enabled);
    });
}

} // namespace brisvane
