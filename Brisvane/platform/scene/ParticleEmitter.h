#pragma once

#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneRandom.h"

#include <memory>
#include <string>
#include <vector>

namespace brisvane {

struct SceneParticle
{
    ScenePoint position; // in the emitter's particle space
    ScenePoint velocity;
    double age = 0;
    double lifetime = 0;
    double alpha = 1;
    double scale = 1;
    double rotation = 0;
};

// A CPU particle emitter. Ranges are full widths around their value, as the sprite engine
// reads them: lifetime 2.6 with range 1 gives lifetimes from 2.1 to 3.1. Particles are born
// at the emitter's origin (spread by the position range) at steady times 1 / birth rate
// apart, and move in a straight line under the acceleration.
class ParticleEmitter : public SceneNode
{
public:
    static constexpr Kind nodeKind = Kind::Emitter;
    ParticleEmitter()
        : SceneNode(nodeKind)
    {
    }

    std::string particleTexture;
    double particleBirthRate = 0; // per second
    int numParticlesToEmit = 0; // 0: without end
    double particleLifetime = 0;
    double particleLifetimeRange = 0;
    SceneSize particlePositionRange;
    double emissionAngle = 0; // radians, in the emitter's space
    double emissionAngleRange = 0;
    double particleSpeed = 0;
    double particleSpeedRange = 0;
    ScenePoint acceleration; // in particle space
    double particleAlpha = 1;
    double particleAlphaRange = 0;
    double particleAlphaSpeed = 0;
    double particleScale = 1;
    double particleScaleRange = 0;
    double particleScaleSpeed = 0;
    double particleRotation = 0;
    double particleRotationRange = 0;
    SceneColour particleColour = SceneColour::white();
    double particleColourBlendFactor = 0;
    SceneBlendMode particleBlendMode = SceneBlendMode::Alpha;
    // When set, particles are born into this node's space and stay there when the emitter
    // moves; else they live in the emitter's own space and move with it.
    std::weak_ptr<SceneNode> targetNode;

    // Steps the simulation by dt seconds, drawing every random value from random.
    void advance(double dt, SceneRandom &random);
    // Runs the simulation ahead, as if it had been running for that long already.
    void advanceSimulationTime(double seconds, SceneRandom &random) { advance(seconds, random); }
    void resetSimulation();

    const std::vector<SceneParticle> &particles() const { return m_particles; }
    // The node the particles' positions are in: the target, or the emitter itself.
    const SceneNode &particleSpace() const;
    int emittedCount() const { return m_emitted; }

private:
    SceneParticle born(double sinceBirth, SceneRandom &random, const SceneTransform &toParticleSpace) const;
    static void age(SceneParticle &particle, double dt, ScenePoint acceleration, double alphaSpeed, double scaleSpeed);

    std::vector<SceneParticle> m_particles;
    int m_emitted = 0;
    // The target the live particles were born into; they are dropped when it changes.
    std::weak_ptr<SceneNode> m_bornInto;
    bool m_bornIntoTarget = false;
    double m_owed = 0; // births due but not yet made, as a fraction
};

} // namespace brisvane
