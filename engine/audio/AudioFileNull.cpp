/*
 * Makes the silent audio file creatable by class name, which loading through the asset manager
 * relies on.
 */
#include "engine/audio/AudioFileNull.h"

#include "engine/core/Property.h"

namespace Weft
{

WEFT_CLASS(AudioFileNull, AudioFile)
void AudioFileNull::bindClass(ClassInfo&)
{
}

AudioFileNull::AudioFileNull(const std::string& name) : AudioFile(name)
{
}

} // namespace Weft
