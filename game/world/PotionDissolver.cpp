/*
 * Corrodes the pieces that the inherited search finds and draws the break. The search calls
 * affectPiece() for each piece before the vial shatters or fizzles, so decorators and the skull
 * are in place before the cloud appears. Both endings show the same cloud, because shatter() goes
 * on into fizzle(). In flight, update() keeps turning the liquid child against the vial.
 */
#include "game/world/PotionDissolver.h"

#include "engine/core/Property.h"
#include "engine/display/ParticleEmitter.h"
#include "game/world/EffectSupport.h"
#include "game/world/GameRandom.h"
#include "game/world/Material.h"
#include "game/world/Physics.h"
#include "game/world/Piece.h"
#include "game/world/PieceDecoratorCorrode.h"
#include "game/world/PotionDissolverEffect.h"

namespace Gravelkeep
{

WEFT_CLASS(PotionDissolver, PotionAbstract)
void PotionDissolver::bindClass(Weft::ClassInfo&) {}

PotionDissolver::PotionDissolver(cpBody* body, cpShape* shape, const std::string& textureName,
                                 const Weft::Vector2f& pivot)
    : PotionAbstract(body, shape, textureName, pivot)
{
    m_pLiquid = new Weft::Sprite("liquid");
    m_pLiquid->setTextureByName("PotionDissolver_Liquid.png", true);
    m_pLiquid->m_scale = Weft::Vector2f(0.8f, 0.8f);
    m_pLiquid->setPosition(Weft::Vector2f(0.0f, 5.0f));
    addChild(m_pLiquid.get());
    // Replaces the inherited 100; a vial made from a name alone keeps that 100 and has no liquid.
    m_effectRadius = 35.0f;
}

PotionDissolver::PotionDissolver(const std::string& name) : PotionAbstract(name) {}

PotionDissolver::~PotionDissolver() = default;

void PotionDissolver::update()
{
    // Runs first, so that updateLiquid() cancels the rotation this update leaves behind and not
    // the one before it.
    SpriteRigidBody::update();
    updateLiquid();
}

void PotionDissolver::updateLiquid()
{
    // The child's angle is relative to the vial: at 30 degrees it is set to -30, and the two add
    // up to 0.
    if (m_pLiquid)
        m_pLiquid->setRotation(-m_rotationDegrees);
}

void PotionDissolver::affectPiece(Piece* piece)
{
    // These pieces have already been counted by the search, so a vial that reaches nothing but
    // metal still shatters, only without corrosion or skull.
    if (!piece || piece->m_material == MATERIAL_METAL || piece->m_material == MATERIAL_DIAMOND)
        return;
    if (Weft::DisplayObjectContainer* layer = gameLayer("PieceDecorators"))
    {
        const PieceDecoratorCorrode::Ptr corrode(new PieceDecoratorCorrode(piece, s_defaultName));
        layer->addChild(corrode.get());
    }
    // affectPiece() runs once for each piece in range, but the skull and its sound belong to the
    // vial: three corroding pieces still raise one skull.
    if (!m_isEffectShown)
    {
        const PotionDissolverEffect::Ptr skull(new PotionDissolverEffect("skull effect"));
        addOnTopOfGameView(skull.get(), Physics::getPosition(m_pBody));
        if (Weft::AudioSystem::Sound* sound = playSound("Magic_Spell_Appearance2", false, 1.0f))
            sound->setPitch(static_cast<float>(0.75 + 0.5 * randomFraction()));
    }
    m_isEffectShown = true;
}

void PotionDissolver::shatter()
{
    PotionAbstract::shatter();
    playSound("potion_fizzle", false, 0.4f);
    fizzle();
}

void PotionDissolver::fizzle()
{
    PotionAbstract::fizzle();
    Weft::ParticleEmitter::Ptr cloud(new Weft::ParticleEmitter(s_defaultName));
    cloud->setTextureByName("DustCloud.png");
    cloud->setBaseScale(Weft::Vector2f(32.0f, 32.0f));
    cloud->setMaxParticles(8);
    cloud->setCycleDuration(1.5);
    cloud->setGravity(Weft::Vector2f(0.0f, 0.0f));
    cloud->setSpawnVelocityAngleRange(0.0f, 360.0f);
    cloud->setSpawnSpeedRange(0.0f, 1.5f);
    cloud->setVelocityDamping(0.005f);
    cloud->addScaleKeyframe(Weft::Vector2f(1.0f, 1.0f), 0.0f);
    cloud->addScaleKeyframe(Weft::Vector2f(2.0f, 2.0f), 1.0f);
    cloud->addColorKeyframe(Weft::Color(0x00000000u), 0.0f);
    cloud->addColorKeyframe(Weft::Color(0xFFFFFFFFu), 0.25f);
    cloud->addColorKeyframe(Weft::Color(0x99003300u), 0.75f);
    cloud->addColorKeyframe(Weft::Color(0x00000000u), 1.0f);
    cloud->m_color = Weft::Color(0xAA00AA00u);
    burstOnce(*cloud);
    // The position is read from the body, so the cloud has to be made while the body exists;
    // onHit() and onMiss() mark the vial only after this.
    addOnTopOfGameView(cloud.get(), Physics::getPosition(m_pBody));
}

} // namespace Gravelkeep
