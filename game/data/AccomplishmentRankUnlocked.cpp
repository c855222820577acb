/*
 * Composes the letter for a reached rank and looks up the rank's name and picture. The rank number
 * indexes parallel tables of formats, names and textures, and the same number picks the rank's row
 * in Achievements, which gives the skin named in the letter. The static lookups check the range
 * themselves, so they can be called with any number and without an object.
 */
#include "game/data/AccomplishmentRankUnlocked.h"

#include "engine/core/Property.h"
#include "game/data/Achievements.h"
#include "game/data/StoneType.h"

#include <cstdio>
#include <vector>

namespace Gravelkeep
{

namespace
{
// The rank's name fills the first placeholder, the skin's name the second.
const char* const s_promotionLetter = "Siege Master,\n"
                                      "\n"
                                      "Your prowess with the implements\n"
                                      "and stratagem of war have pleased\n"
                                      "your King!\n"
                                      "\n"
                                      "You have been forthwith\n"
                                      "granted immediate promotion to the\n"
                                      "rank of \"%s.\"\n"
                                      "\n"
                                      "You are now free to equip\n"
                                      "the \"%s\" skin from the\n"
                                      "\"Ranks\" screen.\n"
                                      "\n"
                                      "- King";

// This format has no placeholders. composeLetter still passes both names, which is allowed: printf
// functions ignore surplus arguments.
const char* const s_kingLetter = "Siege Master,\n"
                                 "\n"
                                 "Your skills have inspired an uprising\n"
                                 "among my once-loyal subjects!\n"
                                 "They are gathered outside my castle\n"
                                 "fortress with pitchforks and torches.\n"
                                 "\n"
                                 "They demand I appoint you as ruler\n"
                                 "of our nation. Therefore my last act\n"
                                 "as your noble leader is to appoint you...\n"
                                 "as KING!\n"
                                 "\n"
                                 "- (Former) King";

// Ranks 0 to 4 share the promotion letter; rank 5 gets the other. A new format may use at most two
// placeholders, both %s, because composeLetter passes exactly two strings.
const char* const s_letterFormats[AccomplishmentRankUnlocked::kRankCount] = {
    s_promotionLetter, s_promotionLetter, s_promotionLetter,
    s_promotionLetter, s_promotionLetter, s_kingLetter};

const char* const s_rankNames[AccomplishmentRankUnlocked::kRankCount] = {"Peasant", "Farmer", "Merchant",
                                                                         "Knight",  "Noble",  "King"};

const char* const s_decorationTextures[AccomplishmentRankUnlocked::kRankCount] = {
    "rankimage0.png", "rankimage1.png", "rankimage2.png",
    "rankimage3.png", "rankimage4.png", "rankimage5.png"};
} // namespace

WEFT_CLASS(AccomplishmentRankUnlocked, Accomplishment)
void AccomplishmentRankUnlocked::bindClass(Weft::ClassInfo&) {}

AccomplishmentRankUnlocked::AccomplishmentRankUnlocked(const std::string& name)
    : Accomplishment(name), m_pCallbackContinentRewardScreenDismissed(new TappedCallback(
                                "onContinentRewardScreenDismissed", this,
                                &AccomplishmentRankUnlocked::onContinentRewardScreenDismissed))
{}

AccomplishmentRankUnlocked::~AccomplishmentRankUnlocked() = default;

const char* AccomplishmentRankUnlocked::getRankName(uint32_t rank)
{
    // The rank is unsigned, so this one comparison also turns away a negative number converted by
    // the caller.
    return rank < kRankCount ? s_rankNames[rank] : nullptr;
}

const char* AccomplishmentRankUnlocked::getDecorationTexture(uint32_t rank)
{
    return rank < kRankCount ? s_decorationTextures[rank] : nullptr;
}

std::string AccomplishmentRankUnlocked::composeLetter(uint32_t rank)
{
    // This must come before the table reads below, which have no check of their own.
    if (rank >= kRankCount)
        return std::string();
    // The skin number is not the rank number: rank 0 unlocks skin 1, rank 5 skin 6.
    const TrebuchetSkin* skin = getTrebuchetSkin(Achievements::getRank(static_cast<int>(rank)).m_skin);
    // Covers both a missing row and a row without a name, since a null pointer must not reach %s.
    const char* skinName = skin && skin->m_name ? skin->m_name : "Unknown";
    // The formats are our own constants; the text is measured first and written into a buffer of
    // that size.
    const char* format = s_letterFormats[rank];
    // With a null buffer and size 0, snprintf writes nothing and returns the length needed,
    // without the terminator.
    const int length = std::snprintf(nullptr, 0, format, s_rankNames[rank], skinName);
    // A negative length means a formatting error; converted to size_t below it would become a huge
    // size.
    if (length <= 0)
        return std::string();
    // One more character for the terminator that snprintf writes.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), format, s_rankNames[rank], skinName);
    // The explicit length leaves the terminator out of the string.
    return std::string(buffer.data(), static_cast<size_t>(length));
}

} // namespace Gravelkeep
