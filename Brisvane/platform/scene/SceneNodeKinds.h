#pragma once

#include "platform/scene/SceneNode.h"
#include "platform/scene/ScenePath.h"

#include <string>

namespace brisvane {

// An outline filled and stroked; the defaults are the sprite engine's (white stroke, no fill).
class SceneShapeNode : public SceneNode
{
public:
    static constexpr Kind nodeKind = Kind::Shape;
    SceneShapeNode()
        : SceneNode(nodeKind)
    {
    }
    explicit SceneShapeNode(ScenePath outline)
        : SceneNode(nodeKind)
        , path(std::move(outline))
    {
    }

    ScenePath path;
    SceneColour fillColour = SceneColour::clear();
    SceneColour strokeColour = SceneColour::white();
    double lineWidth = 1;
    double glowWidth = 0;
    bool antialiased = true;
};

// A texture, named by key, stretched over a rectangle around the anchor.
class SceneSpriteNode : public SceneNode
{
public:
    static constexpr Kind nodeKind = Kind::Sprite;
    SceneSpriteNode()
        : SceneNode(nodeKind)
    {
    }
    SceneSpriteNode(std::string texture, SceneSize spriteSize)
        : SceneNode(nodeKind)
        , textureKey(std::move(texture))
        , size(spriteSize)
    {
    }

    std::string textureKey;
    SceneSize size;
    ScenePoint anchor{0.5, 0.5}; // fraction of the size that sits on the position
    // The texture's colours are mixed toward colour by colourBlendFactor (0 keeps them).
    SceneColour colour = SceneColour::white();
    double colourBlendFactor = 0;
    SceneBlendMode blendMode = SceneBlendMode::Alpha;
};

// One line of text; the defaults are the sprite engine's (centred on the baseline, 32 points).
class SceneLabelNode : public SceneNode
{
public:
    static constexpr Kind nodeKind = Kind::Label;
    enum class HorizontalAlignment { Left, Centre, Right };
    enum class VerticalAlignment { Baseline, Centre, Top, Bottom };

    SceneLabelNode()
        : SceneNode(nodeKind)
    {
    }
    explicit SceneLabelNode(std::string labelText)
        : SceneNode(nodeKind)
        , text(std::move(labelText))
    {
    }

    std::string text; // UTF-8
    std::string fontName; // empty: the default font
    double fontSize = 32;
    SceneColour fontColour = SceneColour::white();
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Centre;
    VerticalAlignment verticalAlignment = VerticalAlignment::Baseline;
};

} // namespace brisvane
