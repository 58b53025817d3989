#pragma once

#include "platform/scene/SceneValues.h"

#include <vector>

namespace brisvane {

// An outline in a node's own coordinates: open or closed polylines and whole circles.
class ScenePath
{
public:
    enum class Step { MoveTo, LineTo, Close, Circle };

    struct Element
    {
        Step step = Step::MoveTo;
        ScenePoint point; // the centre for a circle
        double radius = 0;

        friend bool operator==(const Element &, const Element &) = default;
    };

    static ScenePath circle(double radius, ScenePoint centre = {});
    static ScenePath polygon(const std::vector<ScenePoint> &points); // closed
    static ScenePath polyline(const std::vector<ScenePoint> &points); // open

    void moveTo(ScenePoint point);
    void lineTo(ScenePoint point);
    void close();
    void addCircle(ScenePoint centre, double radius);

    const std::vector<Element> &elements() const { return m_elements; }
    bool isEmpty() const { return m_elements.empty(); }
    // The smallest rectangle around every point and circle, without any stroke.
    SceneRect bounds() const;

    friend bool operator==(const ScenePath &, const ScenePath &) = default;

private:
    std::vector<Element> m_elements;
};

} // namespace brisvane
