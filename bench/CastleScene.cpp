/*
 * Builds a complete running game around an off-screen frame buffer and steps it to a repeatable
 * moment of a castle's collapse, ready to be measured. Set-up goes from GL target to renderer,
 * assets, game data and stage, then plays the level, lets it settle and fires the volley; the
 * destructor takes this down with the stage first. Ordinary frames and frames without the physics
 * step share one drawing routine. The counting methods only read the scene, to tell how much it
 * draws and how much of it moves. Much of the state lives in engine and game singletons, so a
 * successful set-up has to come before the other scene methods.
 */
#include "CastleScene.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetManager.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Platform.h"
#include "engine/display/ParticleEmitter.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/data/Achievements.h"
#include "game/data/ConfigGVK.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StoneType.h"
#include "game/data/Universe.h"
#include "game/flow/Preloader.h"
#include "game/flow/StageGVK.h"
#include "game/world/LevelText.h"
#include "game/world/Physics.h"
#include "game/world/PieceSet.h"
#include "game/world/Stone.h"
#include "game/world/Trebuchet.h"
#include "game/world/World.h"
#include "support/HeadlessGL.h"

#include <GLES2/gl2.h>

#include <cctype>
#include <cmath>
#include <set>
#include <vector>

namespace WeftBench
{

namespace
{
// The one surface of the process, the size every GL benchmark asks for; the scene draws into a
// frame buffer of its own.
const int kSurface = 256;

// Speed of the volley, stage units per second: a large stone's speed at the end of a good throw.
const float kVolleySpeed = 1400.0f;
// Must be at least 2, because the volley divides by this number less one to spread the stones.
const int kVolleyStones = 5;
// Below this speed (units per second) a body counts as at rest.
const float kRestingSpeed = 5.0f;

// The images drawn and the GL textures they are drawn from (regions of one atlas sheet share one).
struct Sources
{
    // Sets, so that an image drawn by many objects counts once. The pointers are not owned and
    // serve only for the length of one count.
    std::set<const Weft::Texture*> images;
    std::set<uint32_t> textures;

    void add(const Weft::Texture* texture)
    {
        // Two regions of the same atlas sheet add two images but only one texture name.
        images.insert(texture);
        textures.insert(texture->m_textureName);
    }
};

// Walks the display tree depth first and adds up what would be drawn. An object that is not
// renderable ends its branch, so its children are not counted even when they are visible
// themselves.
void countVisible(Weft::DisplayObject* object, double now, CastleScene::Visible& visible, Sources& sources)
{
    if (!object || !object->isRenderable())
        return;
    if (auto* sprite = dynamic_cast<Weft::Sprite*>(object))
    {
        if (sprite->getTexture())
        {
            ++visible.objects;
            ++visible.quads;
            sources.add(sprite->getTexture());
        }
    }
    else if (auto* text = dynamic_cast<Weft::TextField*>(object))
    {
        int characters = 0;
        // Only characters with a visible shape count: "Level 3" gives 6, as the space draws
        // nothing. The cast is needed because isgraph is undefined for negative values, which a
        // plain char can hold.
        for (char c : text->m_text)
            characters += std::isgraph(static_cast<unsigned char>(c)) ? 1 : 0;
        if (text->m_pFont && text->m_pFont->getTexture() && characters > 0)
        {
            ++visible.objects;
            visible.quads += characters;
            sources.add(text->m_pFont->getTexture());
        }
    }
    else if (auto* emitter = dynamic_cast<Weft::ParticleEmitter*>(object))
    {
        int live = 0;
        const size_t capacity = emitter->m_vecParticles.size();
        // The particles form a ring: the two indices keep growing and the remainder gives the
        // slot. With a capacity of 8, a first index of 6 and an end of 10, slots 6, 7, 0 and 1 are
        // visited. Testing the capacity first avoids a remainder by zero.
        for (uint64_t i = emitter->m_nFirstParticle; capacity > 0 && i < emitter->m_nEndParticle; ++i)
        {
            const auto& particle = emitter->m_vecParticles[static_cast<size_t>(i % capacity)];
            // Particles past their lifetime can still lie in the range, so age decides; one whose
            // age equals the duration still counts.
            if ((now - particle.birthTime) <= emitter->m_cycleDuration)
                ++live;
        }
        if (emitter->m_pParticleTexture && live > 0)
        {
            ++visible.objects;
            visible.quads += live;
            sources.add(emitter->m_pParticleTexture.get());
        }
    }
    // Tested apart from the chain above, because an object counted there may also be a container
    // with children to visit.
    if (auto* container = dynamic_cast<Weft::DisplayObjectContainer*>(object))
    {
        for (int i = 0; i < container->getNumChildren(); ++i)
            countVisible(container->getChildAt(i), now, visible, sources);
    }
}
} // namespace

CastleScene::CastleScene() = default;

CastleScene::~CastleScene()
{
    // The stage goes first, while the data, assets and renderer it was working with still exist.
    // For each singleton the scene's own reference is dropped before the instance is released.
    m_pStage = nullptr;
    m_pAudio = nullptr;
    m_pPlayerInfo = nullptr;
    Gravelkeep::PlayerInfo::releaseInstance();
    m_pUniverse = nullptr;
    Gravelkeep::Universe::releaseInstance();
    m_pConfig = nullptr;
    Gravelkeep::ConfigGVK::releaseInstance();
    // This flag and the renderer pointer record how far set-up came, so that a scene abandoned
    // halfway releases only what it had created.
    if (m_hasAssetManager)
        Weft::AssetManager::releaseInstance();
    if (m_pRenderer)
        Weft::Renderer::releaseInstance();
    // Both GL names are generated without a return between them, so one test covers both. It stays
    // 0 when no context could be made, and then no GL call happens here. Otherwise the context
    // must still be current.
    if (m_frameBuffer)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_frameBuffer);
        glDeleteTextures(1, &m_colorBuffer);
    }
    Gravelkeep::Achievements::reset(false);
}

// Stops at the first thing that is missing and leaves the part already built to the destructor.
// After a false return the scene should only be destroyed.
bool CastleScene::make(std::string& error)
{
    if (!WeftTest::HeadlessGL::ensure(2, kSurface, kSurface))
    {
        error = "no headless OpenGL ES 2 context";
        return false;
    }
    // A tablet-sized colour buffer: what is drawn costs what it costs on the tablet's screen.
    glGenTextures(1, &m_colorBuffer);
    glBindTexture(GL_TEXTURE_2D, m_colorBuffer);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The height of 768 is not a power of two, and core ES 2 treats such a texture as complete
    // only without mipmaps and with clamped edges; the defaults ask for mipmaps and repetition.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &m_frameBuffer);
    // Left bound after set-up, so that the stage's later drawing goes to this target and not to
    // the small surface.
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colorBuffer, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        error = "the tablet-sized frame buffer is incomplete";
        return false;
    }

    Weft::ObjectRegistry* registry = Weft::ObjectRegistry::s_pInstance;
    m_pRenderer = dynamic_cast<Weft::Renderer*>(registry->createObject("RendererGLES2", "renderer", nullptr, false));
    if (!m_pRenderer)
    {
        error = "no RendererGLES2";
        return false;
    }
    // The pointer is not kept: the instance is reached through its class, and the flag below tells
    // the destructor to release it.
    new Weft::AssetManager("");
    m_hasAssetManager = true;
    Gravelkeep::Achievements::setGameServicesSource(nullptr);
    Gravelkeep::Achievements::reset(false);

    m_pConfig = new Gravelkeep::ConfigGVK("config");
    m_pConfig->loadFromFile(Weft::Platform::getResourcePath("config.xml"));
    m_pUniverse = new Gravelkeep::Universe("universe");
    const std::string universe = Weft::Platform::getResourcePath("universe.xml");
    if (universe.empty())
    {
        error = "no universe.xml in the bundle";
        return false;
    }
    m_pUniverse->loadFromFile(universe);
    m_pPlayerInfo = new Gravelkeep::PlayerInfo("playerInfo");
    m_pAudio = dynamic_cast<Weft::AudioSystem*>(registry->createObject("AudioSystemNull", "audioSystem", nullptr,
                                                                       false));

    // What the boot preloader loads stays loaded for the game, as in the application.
    {
        Gravelkeep::Preloader preloader("Default.png");
        preloader.loadManifest(Weft::Platform::getResourcePath("manifest_preloader.xml"));
        preloader.m_loadBudget = 0.0;
        while (!preloader.isDone())
            preloader.update();
    }

    Gravelkeep::LevelInfo* castle = largestCastle(*m_pUniverse, m_pieceCount);
    if (!castle)
    {
        error = "the campaign has no castle";
        return false;
    }
    m_castleName = castle->getName();

    m_pStage = new Gravelkeep::StageGVK(Weft::Vector2f(float(kWidth), float(kHeight)), "",
                                        Gravelkeep::StageGVK::s_framesPerSecond);
    // The front end's first frames, as after the preloader; then the castle.
    frame();
    m_pStage->playLevel(castle);
    // The volley uses the World and its piece set without further tests, so both are checked here,
    // along with the castle having pieces.
    if (!Gravelkeep::World::getInstance() || !Gravelkeep::World::getInstance()->getPieceSet() ||
        Gravelkeep::World::getInstance()->getPieceSet()->getPieceCount() == 0)
    {
        error = "the castle did not load into a World";
        return false;
    }
    // The castle settles on the ground before it is struck.
    for (int i = 0; i < 30; ++i)
        frame();
    fireVolley();
    for (int i = 0; i < kFramesToCollapse; ++i)
        frame();
    // Drains the drawing queued by the set-up frames, which would otherwise be paid for by the
    // first measured one.
    finishGL();
    return true;
}

void CastleScene::fireVolley()
{
    Gravelkeep::World* world = Gravelkeep::World::getInstance();
    Gravelkeep::Trebuchet* trebuchet = world->getTrebuchet();
    const Weft::Rectanglef bounds = world->getPieceSet()->getBounds();
    const Gravelkeep::StoneInfo& row = Gravelkeep::Trebuchet::getStoneInfo(Gravelkeep::STONE_LARGE);
    // Stones just short of the castle's face, from its foot to its top, flying into it.
    for (int i = 0; i < kVolleyStones; ++i)
    {
        // The stones sit at 10, 30, 50, 70 and 90 percent of the height, measured from the foot,
        // where y is largest. For bounds from 100 to 500 that gives y = 460, 380, 300, 220 and
        // 140.
        const float y = bounds.maxY - (bounds.maxY - bounds.minY) * (0.1f + 0.8f * float(i) / float(kVolleyStones - 1));
        // The centre is two radii left of the castle, which leaves a gap of one radius, so no
        // stone starts inside a piece.
        const Weft::Vector2f position(bounds.minX - 2.0f * row.m_radius, y);
        // Each stone takes a fresh collision group number and moves the trebuchet's counter on. A
        // stone that could not be created is passed over.
        if (Gravelkeep::Stone* stone = trebuchet->createStone(false, row, position,
                                                              Weft::Vector2f(kVolleySpeed, 0.0f),
                                                              trebuchet->m_nextCollisionGroup++, 0.0f))
            stone->onLaunched();
    }
}

void CastleScene::frame()
{
    drawFrame(true);
}

void CastleScene::frameWithoutWorldStep()
{
    drawFrame(false);
}

void CastleScene::drawFrame(bool stepWorld)
{
    m_pRenderer->setViewport(Weft::Rectangle<int>(0, 0, kWidth, kHeight));
    m_pRenderer->clear(Weft::Color(0xFF000000u));
    m_pRenderer->loadIdentity(Weft::Renderer::MM_Projection);
    // Puts the origin in the middle of the frame: x runs from -512 to 512 and y from -384 to 384.
    m_pRenderer->ortho(-kWidth / 2.0f, kWidth / 2.0f, -kHeight / 2.0f, kHeight / 2.0f, -1.0f, 1.0f);
    Gravelkeep::World* world = Gravelkeep::World::getInstance();
    // Remembered so that a World that was already paused before the frame is still paused after
    // it.
    const bool wasPaused = world && world->isPaused();
    // Pausing is how the World's step is left out while the rest of the stage still updates.
    if (world && !stepWorld)
        world->setPaused(true);
    // A second reference held for the whole frame keeps the stage alive through update and
    // drawing, whatever the update does to other references.
    const Gravelkeep::StageGVK::Ptr stage = m_pStage;
    stage->update();
    // The update may have replaced or ended the World. The pause is undone only if the same
    // instance is still current, as the old pointer might otherwise no longer be valid.
    if (world && !stepWorld && Gravelkeep::World::getInstance() == world)
        world->setPaused(wasPaused);
    m_pRenderer->renderDisplayList(stage.get());
}

void CastleScene::finishGL()
{
    glFinish();
}

Gravelkeep::StageGVK* CastleScene::stage() const
{
    return m_pStage.get();
}

Gravelkeep::World* CastleScene::world() const
{
    return Gravelkeep::World::getInstance();
}

// Asks the physics space afresh on every call. Without a World the answer is 0.
int CastleScene::movingBodyCount() const
{
    Gravelkeep::World* world = Gravelkeep::World::getInstance();
    if (!world)
        return 0;
    std::vector<cpBody*> bodies;
    Gravelkeep::Physics::collectBodies(world->getSpace(), bodies);
    int moving = 0;
    for (cpBody* body : bodies)
    {
        const Weft::Vector2f v = Gravelkeep::Physics::getVelocity(body);
        // The comparison is strict: a velocity of (3, 4) has speed 5 and counts as at rest, while
        // (6, 8) has speed 10 and counts as moving.
        if (std::sqrt(v.x * v.x + v.y * v.y) > kRestingSpeed)
            ++moving;
    }
    return moving;
}

CastleScene::Visible CastleScene::countVisibleTextured() const
{
    Visible visible;
    Sources sources;
    // Particle ages are taken against the stage's own clock, so the result belongs to the last
    // updated frame. The sets are turned into numbers only after the whole tree has been walked.
    countVisible(m_pStage.get(), m_pStage->getTime(), visible, sources);
    visible.images = static_cast<int>(sources.images.size());
    visible.textures = static_cast<int>(sources.textures.size());
    return visible;
}

// Reads each level's text in full to count its records, without playing any of them. The result
// points into the universe, which keeps ownership and must outlive its use.
Gravelkeep::LevelInfo* CastleScene::largestCastle(Gravelkeep::Universe& universe, int& pieces)
{
    Gravelkeep::LevelInfo* largest = nullptr;
    pieces = 0;
    for (const auto& continent : universe.m_continents)
        for (const auto& area : continent->m_areas)
            for (const auto& level : area->m_levels)
            {
                Gravelkeep::LevelTextContent content;
                const Gravelkeep::LevelTextRead read = Gravelkeep::readLevelText(
                    level->m_levelData, Gravelkeep::BackgroundRule::Lenient, content);
                // A level whose text cannot be read is left out of the comparison and does not end
                // the search.
                if (read != Gravelkeep::LevelTextRead::Ok)
                    continue;
                // With counts of 40, 55 and 55 the second level wins, as an equal count does not
                // replace it. A level with no records is never chosen, because the best count
                // starts at 0.
                if (static_cast<int>(content.m_records.size()) > pieces)
                {
                    pieces = static_cast<int>(content.m_records.size());
                    largest = level.get();
                }
            }
    return largest;
}

} // namespace WeftBench
