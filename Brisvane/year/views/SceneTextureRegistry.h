#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>

namespace brisvane {

// The pictures sprites and particles name by texture key, and their tinted copies.
class SceneTextureRegistry
{
public:
    // The shared textures under their keys: "spark", "meteor-streak" and "soft-flare".
    static SceneTextureRegistry withSharedTextures();

    void insert(const QString &key, const QImage &image);
    void clear();
    // A null image for an unknown key.
    QImage image(const QString &key) const;
    // The texture's colours mixed toward colour by factor (0 keeps them), made once per
    // key, colour and factor.
    QImage tinted(const QString &key, const QColor &colour, double factor);

private:
    QHash<QString, QImage> m_images;
    QHash<QString, QImage> m_tinted;
};

} // namespace brisvane
