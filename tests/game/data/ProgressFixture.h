/*
 * Lets a test build a campaign and its player progress as singletons that end with the test. A
 * test calls loadCampaign, then makePlayer, and reaches castles by index through continent, area
 * and castle. Those helpers follow each pointer without a null check, so an index must name
 * something the loaded text contains.
 */
#pragma once
// A fresh registry, settings folder, achievements and accomplishment queue per test, with a
// campaign read from text and the player progress over it.
#include "game/data/AccomplishmentQueue.h"
#include "game/data/Achievements.h"
#include "game/data/PlayerInfo.h"
#include "game/data/Universe.h"
#include "support/RegistryFixture.h"
#include "support/TempDataDir.h"

#include <tinyxml.h>

namespace GravelkeepTest
{

class ProgressTest : public WeftTest::RegistryTest
{
protected:
    void SetUp() override
    {
        WeftTest::RegistryTest::SetUp();
        Gravelkeep::Achievements::setGameServicesSource(nullptr);
        Gravelkeep::Achievements::reset(false);
    }
    void TearDown() override
    {
        // Progress goes before the campaign it was made over, and both go while the base fixture's
        // registry still stands.
        Gravelkeep::PlayerInfo::releaseInstance();
        Gravelkeep::Universe::releaseInstance();
        m_queue.clear();
        Gravelkeep::Achievements::reset(false);
        WeftTest::RegistryTest::TearDown();
    }

    Gravelkeep::Universe& loadCampaign(const char* text)
    {
        TiXmlDocument document;
        document.Parse(text);
        Gravelkeep::Universe* universe = new Gravelkeep::Universe("universe");
        universe->loadFromXml(document.RootElement());
        return *universe;
    }
    Gravelkeep::PlayerInfo& makePlayer()
    {
        // The pointer is dropped on purpose: the next line relies on the constructor having made
        // this object the instance.
        new Gravelkeep::PlayerInfo("playerInfo");
        return *Gravelkeep::PlayerInfo::getInstance();
    }
    Gravelkeep::Continent* continent(size_t c) { return Gravelkeep::Universe::getInstance()->getContinent(c); }
    Gravelkeep::ContinentArea* area(size_t c, size_t a) { return continent(c)->getArea(a); }
    Gravelkeep::LevelInfo* castle(size_t c, size_t a, size_t l) { return area(c, a)->getLevel(l); }

    WeftTest::TempDataDir m_data;
    Gravelkeep::AccomplishmentQueue m_queue;
};

} // namespace GravelkeepTest
