/*
 * Hands the sound's path to the audio file, which does the decoding itself, so one loader serves
 * every subclass of AudioFile.
 */
#include "engine/audio/AudioFileLoader.h"

#include "engine/audio/AudioFile.h"
#include "engine/core/Property.h"

namespace Weft
{

WEFT_CLASS(AudioFileLoader, AssetLoader)
void AudioFileLoader::bindClass(ClassInfo&)
{
}

AudioFileLoader::AudioFileLoader(const std::string& name) : AssetLoader(name)
{
}

void AudioFileLoader::load(Asset* asset)
{
    if (AudioFile* file = dynamic_cast<AudioFile*>(asset))
        file->loadFromFile(m_strFilePath);
}

} // namespace Weft
