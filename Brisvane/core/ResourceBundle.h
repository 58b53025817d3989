#pragma once

#include <QString>

namespace brisvane {

// A folder of application resources, in place of an application bundle's resource folder.
class ResourceBundle
{
public:
    explicit ResourceBundle(QString folder)
        : m_folder(std::move(folder))
    {
    }

    // The resources compiled into the application (":/Resources").
    static ResourceBundle main();

    const QString &folder() const { return m_folder; }
    // The path of "name.extension" in the folder, or empty when there is no such file.
    QString pathForResource(const QString &name, const QString &extension) const;

private:
    QString m_folder;
};

} // namespace brisvane
