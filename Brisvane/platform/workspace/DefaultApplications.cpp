/*
 * Finds the installed application that opens a MIME type by reading the desktop's own text files.
 * The environment settles the folders, the folders give an ordered list of files, and one group of
 * each file gives the desktop ids to try until one proves installed. Precedence lies wholly in the
 * order of those lists, so reordering them changes the answer. Nothing is cached: each call reads
 * the files again.
 */
#include "platform/workspace/DefaultApplications.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

namespace brisvane {

namespace {

// One group of a desktop-style key file ("[Group]" then "key=value" lines); the first value
// of a key counts, as freedesktop.org's key-file rules ask of duplicates.
QHash<QString, QString> groupOf(const QByteArray &contents, QLatin1StringView group)
{
    QHash<QString, QString> values;
    bool inGroup = false;
    for (const QByteArray &raw : contents.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The line has both brackets, so it is at least two characters long and the slice stays in
        // range; "[MIME Cache]" gives "MIME Cache".
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inGroup = QStringView(line).sliced(1, line.size() - 2) == group;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Drops lines without "=" (-1) and lines with an empty key (0). Only the first "=" splits,
        // so a value may contain more of them.
        if (!inGroup || equals <= 0)
            continue;
        const QString key = line.first(equals).trimmed();
        if (!values.contains(key))
            values.insert(key, line.sliced(equals + 1).trimmed());
    }
    return values;
}

// A file that is missing or cannot be opened reads as empty, which groupOf() turns into no values,
// so callers need no check of their own.
QByteArray read(const QString &path)
{
    QFile file(path);
    // A desktop's lists are small; anything larger is no list of ours.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 4 * 1024 * 1024)
        return {};
    return file.readAll();
}

// Keeps the order of preference: "a.desktop; b.desktop;" gives "a.desktop", then "b.desktop", the
// trailing semicolon adding nothing.
QStringList idsIn(const QString &value)
{
    QStringList ids;
    for (const QString &id : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        ids.append(id.trimmed());
    return ids;
}

// A file name in an applications folder, nothing that leads elsewhere.
bool plainId(const QString &id)
{
    // The suffix alone is 8 characters, so a longer id has a name before it.
    return id.endsWith(QLatin1String(".desktop")) && id.size() > 8 && !id.contains(QLatin1Char('/')) &&
        !id.startsWith(QLatin1Char('.'));
}

QStringList absolute(const QStringList &folders)
{
    QStringList kept;
    for (const QString &folder : folders)
        if (QDir::isAbsolutePath(folder))
            kept.append(folder);
    return kept;
}

// Most particular first: with the desktops "one" and "two", each folder gives one-mimeapps.list,
// two-mimeapps.list, then mimeapps.list, before the next folder has its turn. The configuration
// folders come before the data folders.
QStringList mimeappsLists(const ApplicationFolders &folders)
{
    QStringList lists;
    const auto addFrom = [&](const QString &folder) {
        if (!QDir::isAbsolutePath(folder))
            return;
        for (const QString &desktop : folders.desktops)
            lists.append(folder + QLatin1Char('/') + desktop + QLatin1String("-mimeapps.list"));
        lists.append(folder + QLatin1String("/mimeapps.list"));
    };
    addFrom(folders.configHome);
    for (const QString &folder : folders.configDirs)
        addFrom(folder);
    addFrom(folders.dataHome + QLatin1String("/applications"));
    for (const QString &folder : folders.dataDirs)
        addFrom(folder + QLatin1String("/applications"));
    return lists;
}

// The user's own folder comes first, so an entry there hides a system entry with the same id.
QStringList applicationFolders(const ApplicationFolders &folders)
{
    QStringList found;
    if (QDir::isAbsolutePath(folders.dataHome))
        found.append(folders.dataHome + QLatin1String("/applications"));
    for (const QString &folder : absolute(folders.dataDirs))
        found.append(folder + QLatin1String("/applications"));
    return found;
}

// Looks an id up in folder order and judges only the first file found. A user's copy with
// Hidden=true therefore makes the application count as not installed, even when a system folder
// holds a usable entry.
std::optional<DesktopApplication> installed(const QString &id, const QStringList &applicationFolders)
{
    if (!plainId(id))
        return std::nullopt;
    for (const QString &folder : applicationFolders) {
        const QString path = folder + QLatin1Char('/') + id;
        if (!QFile::exists(path))
            continue;
        // The first entry with this id hides those after it, usable or not.
        const std::optional<QString> name = desktopEntryApplicationName(read(path));
        if (!name)
            return std::nullopt;
        return DesktopApplication{.id = id, .path = path, .name = *name};
    }
    return std::nullopt;
}

} // namespace

ApplicationFolders ApplicationFolders::fromEnvironment()
{
    const QString home = QDir::homePath();
    // A relative value is treated like an unset one, since it would depend on the working
    // directory.
    const auto folder = [](const char *variable, const QString &fallback) {
        const QString set = qEnvironmentVariable(variable);
        return QDir::isAbsolutePath(set) ? set : fallback;
    };
    // Relative entries are dropped one by one: "a:/b" gives just "/b", and "a" alone gives the
    // fallback.
    const auto list = [](const char *variable, const QString &fallback) {
        const QStringList set = absolute(qEnvironmentVariable(variable).split(QLatin1Char(':'), Qt::SkipEmptyParts));
        return set.isEmpty() ? fallback.split(QLatin1Char(':')) : set;
    };
    ApplicationFolders folders;
    folders.configHome = folder("XDG_CONFIG_HOME", home + QLatin1String("/.config"));
    folders.configDirs = list("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    folders.dataHome = folder("XDG_DATA_HOME", home + QLatin1String("/.local/share"));
    folders.dataDirs = list("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    // The order is kept, as it ranks the desktops' own lists: "One:Two" looks for
    // one-mimeapps.list before two-mimeapps.list.
    for (const QString &desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        // A desktop name names a file: only plain names are taken.
        if (!desktop.contains(QLatin1Char('/')) && !desktop.startsWith(QLatin1Char('.')))
            folders.desktops.append(desktop.toLower());
    return folders;
}

std::optional<QString> desktopEntryApplicationName(const QByteArray &entry)
{
    const QHash<QString, QString> values = groupOf(entry, QLatin1StringView("Desktop Entry"));
    // An absent key reads as an empty string, so an entry without Type is refused while one
    // without Hidden passes.
    if (values.value(QStringLiteral("Type")) != QLatin1String("Application") ||
        values.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return std::nullopt;
    // A translated name such as "Name[de]" is a different key and is not used.
    const QString name = values.value(QStringLiteral("Name"));
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<DesktopApplication> defaultApplication(const QString &mimeType, const ApplicationFolders &folders)
{
    if (mimeType.isEmpty())
        return std::nullopt;
    const QStringList lists = mimeappsLists(folders);
    const QStringList applications = applicationFolders(folders);
    // Read once and kept, because up to three passes over the same lists follow.
    QList<QByteArray> contents;
    for (const QString &list : lists)
        contents.append(read(list));

    // A default that is not installed is passed over for the next id, then for the next list.
    for (const QByteArray &list : contents)
        for (const QString &id : idsIn(groupOf(list, QLatin1StringView("Default Applications")).value(mimeType)))
            if (std::optional<DesktopApplication> found = installed(id, applications))
                return found;

    // Removals bar only the associations tried below; the defaults above were tried without regard
    // to them.
    QSet<QString> removed;
    for (const QByteArray &list : contents)
        for (const QString &id : idsIn(groupOf(list, QLatin1StringView("Removed Associations")).value(mimeType)))
            removed.insert(id);
    QStringList associated;
    for (const QByteArray &list : contents)
        associated += idsIn(groupOf(list, QLatin1StringView("Added Associations")).value(mimeType));
    // The caches come after the added associations, so an application the user added wins over one
    // that merely declares the type. An id may appear twice, which costs no more than a second
    // lookup.
    for (const QString &folder : applications)
        associated +=
            idsIn(groupOf(read(folder + QLatin1String("/mimeinfo.cache")), QLatin1StringView("MIME Cache")).value(mimeType));
    for (const QString &id : associated)
        if (!removed.contains(id))
            if (std::optional<DesktopApplication> found = installed(id, applications))
                return found;
    return std::nullopt;
}

} // namespace brisvane
