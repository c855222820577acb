/*
 * Turns a sound name into a playing voice: the name leads to a buffer, built on first use from a
 * decoded file, and the buffer hands out the voices of its pool in turn. The buffer list owns the
 * buffers while the name map only points at them, so a buffer must leave both before it is
 * deleted. Muting is a shutdown, so buffer and voice pointers kept by callers do not survive it.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioFileLoader.h"
#include "engine/core/AssetManager.h"
#include "engine/core/Property.h"

#include <algorithm>

namespace Weft
{

WEFT_CLASS_NO_FACTORY(AudioSystem, Object)
void AudioSystem::bindClass(ClassInfo&)
{
}

namespace
{
// The first byte of the frame at seconds, clamped to [0, dataSize] and rounded down to a whole
// frame. Seconds come from data: negative, NaN and huge values must not reach the conversion.
uint64_t frameByte(double sampleRate, double seconds, uint32_t bytesPerFrame, uint64_t dataSize)
{
    if (bytesPerFrame == 0)
        return 0;
    // At 44100 frames per second and 4 bytes per frame, 0.5001 seconds give 88217.64 bytes, cut to
    // 88217 and then rounded down to the frame at 88216.
    const double bytes = sampleRate * seconds * bytesPerFrame;
    // Written as a negation to catch NaN too, for which any ordered comparison is false.
    if (!(bytes > 0.0))
        return 0;
    const uint64_t offset = bytes >= static_cast<double>(dataSize) ? dataSize : static_cast<uint64_t>(bytes);
    return offset - offset % bytesPerFrame;
}

AudioSystem::Sound* startSound(AudioSystem::Sound* sound, bool loop, float volume)
{
    if (sound)
    {
        // Volume and loop flag come before play, so a reused voice does not start with those of
        // its previous turn.
        sound->setVolume(volume);
        sound->setLooping(loop);
        sound->play();
    }
    return sound;
}
} // namespace

// Buffer ------------------------------------------------------------------------------------------

AudioSystem::Buffer::Buffer(AudioFile* file, size_t capacity, uint64_t startByte, uint64_t endByte)
    : m_pAudioFile(file)
{
    const uint64_t dataSize = file ? file->getDataSize() : 0;
    // The end is clamped first because the start is clamped against it: with 100 bytes of data,
    // 150 to 120 becomes 100 to 100.
    m_endByte = std::min(endByte, dataSize);
    m_startByte = std::min(startByte, m_endByte);
    m_nextSound = 0;
    // Inside the constructor this runs Buffer's own version, even when a back end overrides it.
    setCapacity(capacity);
}

void AudioSystem::Buffer::setCapacity(size_t capacity)
{
    // The minimum of one keeps the modulo here and in nextSound from dividing by zero.
    m_capacity = std::min(std::max<size_t>(capacity, 1), kMaxCapacity);
    for (size_t index = m_capacity; index < m_sounds.size(); ++index)
        delete m_sounds[index];
    m_sounds.resize(m_capacity, nullptr);
    // A turn beyond a reduced pool wraps: index 5 in a pool cut to 4 becomes 1.
    m_nextSound %= m_capacity;
}

AudioSystem::Buffer::~Buffer()
{
    deleteSounds();
    m_pAudioFile = nullptr;
}

AudioSystem::Sound* AudioSystem::Buffer::nextSound()
{
    // A reference, so that the new voice lands in the pool itself, which owns it.
    Sound*& entry = m_sounds[m_nextSound];
    if (!entry)
        entry = createSound();
    Sound* sound = entry;
    m_nextSound = (m_nextSound + 1) % m_sounds.size();
    return sound;
}

void AudioSystem::Buffer::releaseSound(Sound* sound)
{
    if (!sound)
        return;
    const auto entry = std::find(m_sounds.begin(), m_sounds.end(), sound);
    if (entry == m_sounds.end())
        return;
    *entry = nullptr;
    delete sound;
}

void AudioSystem::Buffer::deleteSounds()
{
    for (Sound*& sound : m_sounds)
    {
        delete sound;
        sound = nullptr;
    }
}

// AudioSystem -------------------------------------------------------------------------------------

AudioSystem::AudioSystem(const std::string& name) : Object(name, true)
{
}

AudioSystem::~AudioSystem()
{
    // The back end's part is already destroyed, so only the base shutdown can run. After a back
    // end's own shutdown it finds both lists empty and does nothing.
    AudioSystem::shutdown(true);
}

void AudioSystem::shutdown(bool)
{
    // Moved out first: nothing reached from a buffer's destructor sees a half-emptied list.
    BufferList buffers;
    buffers.swap(m_buffers);
    m_buffersByName.clear();
    for (Buffer* buffer : buffers)
        delete buffer;
}

AudioFile* AudioSystem::loadAudioFile(const std::string& name)
{
    AssetManager* manager = AssetManager::getInstance();
    // An empty object name would get a generated one: the file could never be found again.
    if (!manager || name.empty())
        return nullptr;
    // Passing a loader keeps the manager from looking for one named after the back end's audio
    // file class.
    AudioFileLoader::Ptr loader = new AudioFileLoader(name);
    return dynamic_cast<AudioFile*>(manager->loadAsset(m_audioFileClassName, name, loader.get(), true));
}

AudioFile* AudioSystem::findAudioFile(const std::string& name)
{
    AssetManager* manager = AssetManager::getInstance();
    if (!manager || name.empty())
        return nullptr;
    return dynamic_cast<AudioFile*>(manager->findAsset(m_audioFileClassName, name));
}

void AudioSystem::prefetchAudioFile(const std::string&)
{
}

void AudioSystem::discardPrefetchedAudioFiles()
{
}

AudioSystem::Buffer* AudioSystem::createBuffer(const std::string& name, size_t capacity, double startSeconds,
                                               double endSeconds)
{
    // Looked up first because loadAsset runs the loader again even on an existing asset, replacing
    // data that other buffers may use.
    AudioFile* file = findAudioFile(name);
    if (!file)
        file = loadAudioFile(name);
    Buffer* buffer = createBufferFromFile(file, capacity, startSeconds, endSeconds);
    if (buffer)
        m_buffersByName[name] = buffer;
    return buffer;
}

AudioSystem::Buffer* AudioSystem::createBufferFromFile(AudioFile* file, size_t capacity, double startSeconds,
                                                       double endSeconds)
{
    // A file that did not decode has nothing to play: no buffer, so no voice either.
    if (!file || !file->isLoaded())
        return nullptr;
    const uint32_t bytesPerFrame = AudioFile::getBytesPerFrame(file->getFormat());
    const double sampleRate = file->getSampleRate();
    const uint64_t dataSize = file->getDataSize();
    const uint64_t startByte = frameByte(sampleRate, startSeconds, bytesPerFrame, dataSize);
    // An open end takes the data size as it is, without rounding to a whole frame.
    const uint64_t endByte = endSeconds < 0.0 ? dataSize : frameByte(sampleRate, endSeconds, bytesPerFrame, dataSize);
    Buffer* buffer = createBufferImpl(file, capacity, startByte, endByte);
    if (buffer)
        m_buffers.push_back(buffer);
    return buffer;
}

AudioSystem::Buffer* AudioSystem::findBuffer(const std::string& name)
{
    const auto found = m_buffersByName.find(name);
    return found != m_buffersByName.end() ? found->second : nullptr;
}

AudioSystem::Sound* AudioSystem::playBuffer(Buffer* buffer, bool loop, float volume)
{
    return startSound(getSoundFromBuffer(buffer), loop, volume);
}

AudioSystem::Sound* AudioSystem::playSound(const std::string& name, bool loop, float volume)
{
    return startSound(getSound(name), loop, volume);
}

AudioSystem::Sound* AudioSystem::getSoundFromBuffer(Buffer* buffer)
{
    return buffer ? buffer->nextSound() : nullptr;
}

AudioSystem::Sound* AudioSystem::getSound(const std::string& name)
{
    Buffer* buffer = findBuffer(name);
    // With a single voice, each further play of the name restarts it; overlapping plays need an
    // earlier createBuffer with a larger capacity.
    if (!buffer)
        buffer = createBuffer(name, 1, 0.0, -1.0);
    return getSoundFromBuffer(buffer);
}

bool AudioSystem::isMuted() const
{
    // No mute flag is kept, so a system that was never initialized also counts as muted.
    return !isInitialized();
}

void AudioSystem::setMuted(bool mute)
{
    // Asking for the present state does nothing. Unmuting does not rebuild the deleted buffers:
    // getSound makes them again on demand, with one voice each.
    if (mute && isInitialized())
        shutdown(false);
    else if (!mute && !isInitialized())
        initialize();
}

void AudioSystem::destroyBuffer(Buffer* buffer)
{
    // The search comes before any use of the pointer, so one that is not in the list is ignored.
    const auto entry = std::find(m_buffers.begin(), m_buffers.end(), buffer);
    if (entry == m_buffers.end())
        return;
    m_buffers.erase(entry);
    // A name must never lead to a deleted buffer.
    for (auto named = m_buffersByName.begin(); named != m_buffersByName.end();)
    {
        if (named->second == buffer)
            named = m_buffersByName.erase(named);
        else
            ++named;
    }
    delete buffer;
}

} // namespace Weft
