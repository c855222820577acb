#pragma once
// The audio singleton. Every sound is played by name: a name stands for one decoded audio file
// (an asset of the class the back end names) and has one buffer, a byte range of that file with a
// fixed-size cyclic pool of voices. Playing a name takes the next voice of its pool, so a pool of n
// lets n plays overlap and the next one restarts the oldest. Back ends supply the device, the
// buffers, the voices and the decoding. Main thread only.
#include "engine/audio/AudioFile.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/core/SmartPtr.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Weft
{

class AudioSystem : public Object, public Singleton<AudioSystem, AudioSystem*>
{
    WEFT_DECLARE_CLASS(AudioSystem)
public:
    class Sound;

    // One sound's byte range of a decoded file and its pool of voices. Owned by the audio system.
    class Buffer
    {
    public:
        typedef std::vector<Sound*> SoundList;

        // Capacities come from data: a pool holds at least one voice and at most this many.
        static constexpr size_t kMaxCapacity = 256;

        // Keeps file alive for as long as the buffer. The byte range is clamped to the file's data
        // (an end past it, all ones included, means the end of the data; a start past the end
        // gives an empty range).
        Buffer(AudioFile* file, size_t capacity, uint64_t startByte, uint64_t endByte);

        // Resizes the pool: new entries are empty, voices beyond a smaller size are deleted.
        virtual void setCapacity(size_t capacity);
        // Deletes every voice, then releases the file.
        virtual ~Buffer();
        // The voice the next play takes, created on its first turn; the pool is cyclic. The voice is
        // returned whatever it is doing: playing it again restarts it.
        virtual Sound* nextSound();
        // Deletes sound when it is one of this pool's voices; a later turn creates a new one.
        virtual void releaseSound(Sound* sound);
        // A new voice of the back end playing this buffer.
        virtual Sound* createSound() = 0;

        AudioFile* getAudioFile() const { return m_pAudioFile.get(); }
        size_t getCapacity() const { return m_capacity; }
        size_t getNextSoundIndex() const { return m_nextSound; }
        const SoundList& getSounds() const { return m_sounds; }
        uint64_t getStartByte() const { return m_startByte; }
        uint64_t getEndByte() const { return m_endByte; }

    protected:
        // Deletes every voice and empties their entries; for back ends whose own resources must
        // outlive the voices (their destructor runs before this base's).
        void deleteSounds();

        SoundList m_sounds;               // m_capacity entries, null until first needed; owned
        SmartPtr<AudioFile> m_pAudioFile; // the decoded data
        size_t m_capacity = 0;
        size_t m_nextSound = 0;           // always below the pool size
        uint64_t m_startByte = 0;         // byte range of the file's data, start <= end <= size
        uint64_t m_endByte = 0;

    private:
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;
    };

    // One voice of a buffer.
    class Sound
    {
    public:
        explicit Sound(Buffer* buffer) : m_pBuffer(buffer) {}

        // Playing a voice that plays restarts it.
        virtual void play() = 0;
        virtual void pause() = 0;
        virtual void stop() = 0;
        virtual bool isPlaying() const = 0;
        virtual void setLooping(bool loop) = 0;
        virtual bool isLooping() const = 0;
        // Linear gain, 1 for the file as recorded.
        virtual void setVolume(float volume) = 0;
        virtual float getVolume() const = 0;
        virtual void setPitch(float pitch) = 0;
        virtual float getPitch() const = 0;
        // Appends count more plays of buffer's data behind what the voice has queued.
        virtual void queueBuffer(Buffer* buffer, uint32_t count) = 0;
        virtual ~Sound() = default;

        Buffer* getBuffer() const { return m_pBuffer; }

    protected:
        Buffer* m_pBuffer; // the buffer that owns this voice

    private:
        Sound(const Sound&) = delete;
        Sound& operator=(const Sound&) = delete;
    };

    typedef std::vector<Buffer*> BufferList;
    typedef std::map<std::string, Buffer*> BufferMap;

    // Registered; becomes the singleton.
    explicit AudioSystem(const std::string& name = s_defaultName);
    // The base shutdown; the singleton pointer is cleared when it names this object.
    ~AudioSystem() override;

    // The back end is open.
    virtual bool isInitialized() const = 0;
    virtual void initialize() = 0;
    // Deletes every buffer (with its voices) and forgets every name; isDestroying is for back ends.
    virtual void shutdown(bool isDestroying);
    // Loads the decoded file of that name through the asset manager, which keeps it. Null when
    // there is no asset manager or it yields no audio file.
    virtual AudioFile* loadAudioFile(const std::string& name);
    // The already loaded file of that name, or null.
    virtual AudioFile* findAudioFile(const std::string& name);
    // Lets the back end start decoding the named file ahead of a loadAudioFile of it (none here).
    virtual void prefetchAudioFile(const std::string& name);
    // Frees what prefetchAudioFile decoded that no load has taken.
    virtual void discardPrefetchedAudioFiles();
    // A new buffer over the named file (found, else loaded), which becomes the buffer of that name;
    // an earlier buffer of the name stays until shutdown. endSeconds < 0 means the end of the file.
    // Null, and the name's entry unchanged, when the file could not be decoded.
    virtual Buffer* createBuffer(const std::string& name, size_t capacity, double startSeconds, double endSeconds);
    // A new buffer over the seconds given of file, rounded down to whole frames and clamped to the
    // data. Null when file is null or not loaded.
    virtual Buffer* createBufferFromFile(AudioFile* file, size_t capacity, double startSeconds, double endSeconds);
    virtual Buffer* findBuffer(const std::string& name);
    // The buffer's next voice with the volume and loop flag set, started. Null for a null buffer.
    virtual Sound* playBuffer(Buffer* buffer, bool loop, float volume);
    // The name's next voice (see getSound) with the volume and loop flag set, started. Null when the
    // sound has no buffer (no such file): callers check.
    virtual Sound* playSound(const std::string& name, bool loop, float volume);
    virtual Sound* getSoundFromBuffer(Buffer* buffer);
    // The next voice of the name's buffer; a name without one gets a buffer of one voice over the
    // whole file. Null when no buffer can be built.
    virtual Sound* getSound(const std::string& name);
    virtual bool isMuted() const;
    // Muting closes the back end and deletes every buffer; unmuting opens it again.
    virtual void setMuted(bool mute);
    // An audio interruption began; buffers and voices are kept.
    virtual void suspend() = 0;
    // The interruption ended.
    virtual void resume() = 0;
    // The back end's buffer over that byte range of file.
    virtual Buffer* createBufferImpl(AudioFile* file, size_t capacity, uint64_t startByte, uint64_t endByte) = 0;

    // Removes buffer from the list (and from the names that lead to it) and deletes it.
    void destroyBuffer(Buffer* buffer);

    const BufferList& getBuffers() const { return m_buffers; }
    const std::string& getAudioFileClassName() const { return m_audioFileClassName; }

protected:
    BufferList m_buffers;             // every buffer, owned, in creation order
    BufferMap m_buffersByName;        // the buffer of each sound name, not owning
    std::string m_audioFileClassName; // asset class of decoded files; set by each back end
};

} // namespace Weft
