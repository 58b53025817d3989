/*
 * Defines the small comparable values that the scene code passes around, with little behaviour
 * beyond a few helpers. Default points, sizes and rectangles are zero, while a default colour is
 * opaque white.
 */
#pragma once

namespace brisvane {

// Plain values of the scene; a renderer turns them into its own types.
struct ScenePoint
{
    double x = 0;
    double y = 0;

    friend bool operator==(const ScenePoint &, const ScenePoint &) = default;
};

struct SceneSize
{
    double width = 0;
    double height = 0;

    friend bool operator==(const SceneSize &, const SceneSize &) = default;
};

struct SceneRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // One side of zero or less is enough, so a flat line's bounds count as empty.
    bool isEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const SceneRect &, const SceneRect &) = default;
};

// Components 0..1, not premultiplied.
struct SceneColour
{
    double red = 1;
    double green = 1;
    double blue = 1;
    double alpha = 1;

    static constexpr SceneColour white(double alpha = 1) { return {1, 1, 1, alpha}; }
    // Transparent black, unlike a default SceneColour.
    static constexpr SceneColour clear() { return {0, 0, 0, 0}; }
    friend bool operator==(const SceneColour &, const SceneColour &) = default;
};

enum class SceneBlendMode { Alpha, Add };

} // namespace brisvane
