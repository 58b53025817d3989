#include "platform/defaults/UserDefaults.h"

#include "platform/defaults/DefaultsFileFormat.h"
#include "platform/defaults/KeptAsideFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <map>

namespace brisvane {

namespace defaults {

namespace {

QString canonicalKey(const QString &filePath) { return QDir::cleanPath(QFileInfo(filePath).absoluteFilePath()); }

// Each file's entries as it held them when last read: a write keeps those it leaves alone
// as they were written. Kept for the whole run, as QSettings keeps what it read.
QHash<QString, FileEntries> &entriesAsRead()
{
    static QHash<QString, FileEntries> entries;
    return entries;
}

bool readDefaults(QIODevice &device, QSettings::SettingsMap &map)
{
    const auto *file = qobject_cast<QFileDevice *>(&device);
    if (!file)
        return false;
    const QString path = canonicalKey(file->fileName());
    entriesAsRead().remove(path);
    // The size first: a runaway file is never read whole.
    if (device.size() > maxFileSize)
        return keepAside(file->fileName(), "is too large to be settings");
    const QByteArray bytes = device.readAll();
    auto values = decodeDefaults(bytes);
    if (!values)
        return keepAside(file->fileName(), "could not be read");
    entriesAsRead().insert(path, fileEntries(*values, bytes));
    map = *values;
    return true;
}

bool writeDefaults(QIODevice &device, const QSettings::SettingsMap &map)
{
    const auto *file = qobject_cast<QFileDevice *>(&device);
    if (!file || isStuck(file->fileName()))
        return false;
    const QByteArray bytes = encodeDefaults(map, entriesAsRead().value(canonicalKey(file->fileName())));
    // Whatever led here (another process's entries merged in), a file the next start would
    // put aside is never written; the one there stays.
    if (bytes.size() > maxFileSize) {
        qWarning("Settings file %s would be larger than %lld bytes; left as it was",
                 qUtf8Printable(QDir::toNativeSeparators(file->fileName())), static_cast<long long>(maxFileSize));
        return false;
    }
    return device.write(bytes) == bytes.size();
}

QSettings::Format defaultsFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("json"), readDefaults, writeDefaults);
    return format;
}

} // namespace

// One open file, shared by every UserDefaults on it.
class DefaultsFile
{
public:
    explicit DefaultsFile(const QString &path)
        : m_path(path)
        , m_settings(path, defaultsFormat())
    {
    }

    static std::shared_ptr<DefaultsFile> open(const QString &filePath)
    {
        static QHash<QString, std::weak_ptr<DefaultsFile>> openFiles;
        const QString key = canonicalKey(filePath);
        openFiles.removeIf([](auto entry) { return entry.value().expired(); });
        if (auto existing = openFiles.value(key).lock())
            return existing;
        QDir().mkpath(QFileInfo(key).absolutePath());
        auto file = std::make_shared<DefaultsFile>(key);
        openFiles.insert(key, file);
        return file;
    }

    const QString &path() const { return m_path; }

    QVariant value(const QString &key) const
    {
        const QVariant v = m_settings.value(key);
        return kindOf(v) ? v : QVariant();
    }

    // False, and nothing changed, when the value would make the file too large to be read
    // back: one oversized value must not cost every other setting at the next start.
    bool write(const QString &key, const QVariant &value)
    {
        if (!fitsInFile(values(), key, value, entriesAsRead().value(m_path))) {
            qWarning("Settings file %s would grow past %lld bytes; the new value is not stored",
                     qUtf8Printable(QDir::toNativeSeparators(m_path)), static_cast<long long>(maxWrittenSize));
            return false;
        }
        const bool changed = !sameValue(this->value(key), value);
        m_settings.setValue(key, value);
        if (changed)
            announce(key);
        return true;
    }

    void remove(const QString &key)
    {
        const bool changed = m_settings.contains(key);
        m_settings.remove(key);
        if (changed)
            announce(key);
    }

    // Every entry, those of kinds the app does not read included: what the file holds.
    QMap<QString, QVariant> values() const
    {
        QMap<QString, QVariant> all;
        for (const QString &key : m_settings.allKeys())
            all.insert(key, m_settings.value(key));
        return all;
    }

    void attach(UserDefaults *view) { m_views.append(view); }
    void detach(UserDefaults *view) { m_views.removeAll(view); }

private:
    void announce(const QString &key)
    {
        // A slot may create or destroy views; walk a copy and skip those already gone.
        const QList<UserDefaults *> views = m_views;
        for (UserDefaults *view : views)
            if (m_views.contains(view))
                emit view->valueChanged(key);
    }

    QString m_path;
    QSettings m_settings;
    QList<UserDefaults *> m_views;
};

} // namespace defaults

UserDefaults::UserDefaults(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_file(defaults::DefaultsFile::open(filePath))
{
    m_file->attach(this);
}

UserDefaults::~UserDefaults() { m_file->detach(this); }

QString UserDefaults::standardFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Brisvane/standard.json");
}

std::optional<QString> UserDefaults::suiteFilePath(const QString &name)
{
    // The name becomes a file name: keep it to one plain name inside the folder.
    static const QRegularExpression plainName(QStringLiteral("\\A[A-Za-z0-9_-][A-Za-z0-9._-]{0,199}\\z"));
    if (!plainName.match(name).hasMatch() || name == QLatin1String("standard"))
        return std::nullopt;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Brisvane/") + name +
        QStringLiteral(".json");
}

UserDefaults &UserDefaults::standard()
{
    static UserDefaults store(standardFilePath());
    return store;
}

UserDefaults *UserDefaults::suite(const QString &name)
{
    static std::map<QString, std::unique_ptr<UserDefaults>> suites;
    const auto path = suiteFilePath(name);
    if (!path)
        return nullptr;
    auto &slot = suites[name];
    if (!slot)
        slot = std::make_unique<UserDefaults>(*path);
    return slot.get();
}

QString UserDefaults::filePath() const { return m_file->path(); }

std::optional<QString> UserDefaults::brokenFileKeptAside() const { return defaults::keptAside(m_file->path()); }

bool UserDefaults::contains(const QString &key) const { return m_file->value(key).isValid(); }

QVariant UserDefaults::value(const QString &key) const { return m_file->value(key); }

bool UserDefaults::setValue(const QString &key, const QVariant &value)
{
    if (!defaults::kindOf(value))
        return false;
    return m_file->write(key, value);
}

std::optional<QString> UserDefaults::string(const QString &key) const
{
    const QVariant v = m_file->value(key);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

std::optional<bool> UserDefaults::boolean(const QString &key) const
{
    const QVariant v = m_file->value(key);
    if (v.typeId() != QMetaType::Bool)
        return std::nullopt;
    return v.toBool();
}

std::optional<QByteArray> UserDefaults::data(const QString &key) const
{
    const QVariant v = m_file->value(key);
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return v.toByteArray();
}

std::optional<QStringList> UserDefaults::stringList(const QString &key) const
{
    const QVariant v = m_file->value(key);
    if (v.typeId() != QMetaType::QStringList)
        return std::nullopt;
    return v.toStringList();
}

void UserDefaults::setString(const QString &key, const QString &value) { m_file->write(key, QVariant(value)); }

void UserDefaults::setBool(const QString &key, bool value) { m_file->write(key, QVariant(value)); }

void UserDefaults::setData(const QString &key, const QByteArray &value) { m_file->write(key, QVariant(value)); }

void UserDefaults::setStringList(const QString &key, const QStringList &value) { m_file->write(key, QVariant(value)); }

void UserDefaults::remove(const QString &key) { m_file->remove(key); }

} // namespace brisvane
