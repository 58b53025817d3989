/*
 * Simulates particles on the CPU. Each step moves and expires the live ones first, then makes the
 * births that fell due, ageing each newborn by the time since its moment of birth. The fraction of
 * a birth left over waits in m_owed for the next step.
 */
#include "platform/scene/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace brisvane {

void ParticleEmitter::resetSimulation()
{
    m_particles.clear();
    m_emitted = 0;
    m_owed = 0;
}

const SceneNode &ParticleEmitter::particleSpace() const
{
    const auto target = targetNode.lock();
    if (target)
        return *target;
    return *this;
}

void ParticleEmitter::age(SceneParticle &p, double dt, ScenePoint acceleration, double alphaSpeed, double scaleSpeed)
{
    // Position moves with the velocity from before this step, so it must be updated first. From
    // rest under acceleration 10, one step of 1 s and two of 0.5 s both travel 5.
    p.position.x += p.velocity.x * dt + 0.5 * acceleration.x * dt * dt;
    p.position.y += p.velocity.y * dt + 0.5 * acceleration.y * dt * dt;
    p.velocity.x += acceleration.x * dt;
    p.velocity.y += acceleration.y * dt;
    p.alpha = std::clamp(p.alpha + alphaSpeed * dt, 0.0, 1.0);
    p.scale = std::max(0.0, p.scale + scaleSpeed * dt);
    p.age += dt;
}

SceneParticle ParticleEmitter::born(double sinceBirth, SceneRandom &random, const SceneTransform &toParticleSpace) const
{
    SceneParticle p;
    // The order of the draws matters: moving one changes every particle that a given random
    // sequence produces.
    p.lifetime = random.around(particleLifetime, particleLifetimeRange);
    const ScenePoint local{random.around(0, particlePositionRange.width), random.around(0, particlePositionRange.height)};
    const double angle = random.around(emissionAngle, emissionAngleRange);
    const double speed = random.around(particleSpeed, particleSpeedRange);
    p.position = toParticleSpace.map(local);
    p.velocity = toParticleSpace.mapVector({std::cos(angle) * speed, std::sin(angle) * speed});
    p.alpha = std::clamp(random.around(particleAlpha, particleAlphaRange), 0.0, 1.0);
    p.scale = std::max(0.0, random.around(particleScale, particleScaleRange));
    // Adds the turn of the emitter relative to the particle space, so the image turns along with
    // the velocity.
    p.rotation = random.around(particleRotation, particleRotationRange) + std::atan2(toParticleSpace.b, toParticleSpace.a);
    age(p, sinceBirth, acceleration, particleAlphaSpeed, particleScaleSpeed);
    return p;
}

void ParticleEmitter::advance(double dt, SceneRandom &random)
{
    // Written as a negation so that NaN is turned away too.
    if (!(dt > 0))
        return;
    const auto target = targetNode.lock();
    // A destroyed target locks to null, just like one never set; m_bornIntoTarget tells the two
    // apart, so particles of a lost target are dropped.
    if (target != m_bornInto.lock() || (m_bornIntoTarget && !target))
        m_particles.clear();
    m_bornInto = target;
    m_bornIntoTarget = target != nullptr;

    for (SceneParticle &p : m_particles)
        age(p, dt, acceleration, particleAlphaSpeed, particleScaleSpeed);
    std::erase_if(m_particles, [](const SceneParticle &p) { return p.age >= p.lifetime; });

    if (particleBirthRate <= 0)
        return;
    m_owed += particleBirthRate * dt;
    // The epsilon keeps 120 steps of 1/120 s at 5 per second at exactly 5 births.
    auto due = static_cast<long long>(std::floor(m_owed + 1e-9));
    if (numParticlesToEmit > 0)
        due = std::min<long long>(due, numParticlesToEmit - m_emitted);
    if (due <= 0) {
        // Once the limit is reached the debt is cleared, so raising the limit later does not
        // release a burst of saved-up births.
        if (numParticlesToEmit > 0 && m_emitted >= numParticlesToEmit)
            m_owed = 0;
        return;
    }
    // Leads from the emitter's space through the scene into the target's; without a target it
    // changes nothing.
    const SceneTransform toParticleSpace =
        target ? target->sceneTransform().inverted().after(sceneTransform()) : SceneTransform{};
    for (long long j = 1; j <= due; ++j) {
        // The j-th birth of this step fell due when the owed count crossed j.
        const double sinceBirth = std::max(0.0, (m_owed - static_cast<double>(j)) / particleBirthRate);
        // At 5 births per second with 2.5 owed, the two births happened 0.3 s and 0.1 s ago, and
        // 0.5 stays owed.
        SceneParticle p = born(sinceBirth, random, toParticleSpace);
        // After a long step a particle may have outlived its lifetime already; it is not kept but
        // still counts towards the limit.
        if (p.age < p.lifetime)
            m_particles.push_back(p);
    }
    m_owed -= static_cast<double>(due);
    m_emitted += static_cast<int>(due);
}

} // namespace brisvane
