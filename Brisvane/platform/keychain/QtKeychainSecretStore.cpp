#include "platform/keychain/QtKeychainSecretStore.h"

#include <QCoro/QCoroSignal>
#include <memory>
#include <qt6keychain/keychain.h>

namespace brisvane {

namespace {

template <typename JobType>
std::unique_ptr<JobType> makeJob(const SecretAddress &address)
{
    auto job = std::make_unique<JobType>(address.service);
    // Owned here: an auto-deleted job could go before the task reads its result.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(address.account);
    return job;
}

template <typename JobType>
QCoro::Task<QKeychain::Error> run(JobType &job)
{
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    co_return job.error();
}

std::optional<SecretError> outcome(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError: return std::nullopt;
    case QKeychain::EntryNotFound: return SecretError::notFound;
    default: return SecretError::failure;
    }
}

} // namespace

QCoro::Task<Result<QByteArray, SecretError>> QtKeychainSecretStore::read(SecretAddress address)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(address);
    // Awaited into locals: GCC 12 leaks the frame of a task awaited inside a condition.
    const QKeychain::Error status = co_await run(*job);
    if (const auto error = outcome(status))
        co_return Result<QByteArray, SecretError>::failure(*error);
    co_return job->binaryData();
}

QCoro::Task<std::optional<SecretError>> QtKeychainSecretStore::write(SecretAddress address, QByteArray secret)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(address);
    job->setBinaryData(secret);
    const QKeychain::Error status = co_await run(*job);
    const auto error = outcome(status);
    // A write never "misses": any refusal is a failure.
    co_return error ? std::optional(SecretError::failure) : std::nullopt;
}

QCoro::Task<std::optional<SecretError>> QtKeychainSecretStore::remove(SecretAddress address)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(address);
    const QKeychain::Error status = co_await run(*job);
    const auto error = outcome(status);
    co_return error == SecretError::notFound ? std::nullopt : error;
}

} // namespace brisvane
