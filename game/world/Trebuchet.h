#pragma once
// The siege engine at the left end of the world.
namespace Gravelkeep
{

class Trebuchet
{
public:
    enum State
    {
        TREBUCHET_INACTIVE = 0,
        TREBUCHET_READY = 1,
        TREBUCHET_SWINGING = 2,
        TREBUCHET_RELEASED = 3,
    };

    Trebuchet();
    virtual ~Trebuchet();

    void initialize(float x, float y);
    void prepareForLevel();
    bool isInitialized() const { return m_isInitialized; }

    State m_state = TREBUCHET_INACTIVE;
    bool m_isInitialized = false;
    unsigned m_nShotsThisLevel = 0;
    unsigned m_usedStoneTypesMask = 0;
};

} // namespace Gravelkeep
