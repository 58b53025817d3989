#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace brisvane {

namespace defaults {
class DefaultsFile;
}

// A store of user preferences: one settings file in the XDG config folder, typed values
// under text keys. Every UserDefaults on the same file shares one backend, so a write
// through one is seen at once by all, and each announces it with valueChanged. The file
// itself is written when control returns to the event loop (so a slider's every step does
// not wait for the disk) and when the last instance on it goes away.
// Main thread only. Changes made by another process are picked up at the next write,
// without a signal.
class UserDefaults : public QObject
{
    Q_OBJECT

public:
    explicit UserDefaults(const QString &filePath, QObject *parent = nullptr);
    ~UserDefaults() override;

    // The application's own store: <config>/Brisvane/standard.json.
    static UserDefaults &standard();
    // A named store shared with other programs: <config>/Brisvane/<name>.json. None when the
    // name cannot name a file of its own there (empty, a path, or "standard").
    static UserDefaults *suite(const QString &name);
    static QString standardFilePath();
    static std::optional<QString> suiteFilePath(const QString &name);

    QString filePath() const;
    // Where this file's earlier contents were moved this run because they could not be read
    // (not a settings object, or too large); the store started empty. None when it read well.
    std::optional<QString> brokenFileKeptAside() const;

    bool contains(const QString &key) const;
    // Any stored value (a string, bool, byte array or string list); invalid when absent.
    QVariant value(const QString &key) const;
    // Stores a value of one of the four kinds unchanged; false (and nothing written) for
    // any other kind, or when the file would grow too large to be read back. The typed
    // setters below refuse such a value in the same way, without saying so.
    bool setValue(const QString &key, const QVariant &value);

    // Each typed read gives none when the key is absent or holds another kind of value.
    std::optional<QString> string(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;
    std::optional<QByteArray> data(const QString &key) const;
    std::optional<QStringList> stringList(const QString &key) const;

    void setString(const QString &key, const QString &value);
    void setBool(const QString &key, bool value);
    void setData(const QString &key, const QByteArray &value);
    void setStringList(const QString &key, const QStringList &value);
    void remove(const QString &key);

signals:
    // A key's value changed (set to something else, or removed), through any UserDefaults
    // on this file.
    void valueChanged(const QString &key);

private:
    std::shared_ptr<defaults::DefaultsFile> m_file;
};

} // namespace brisvane
