#pragma once
// Ogg Vorbis encoding (libvorbisenc), for the packer and the tests: the
// game decodes these files with stb_vorbis (platform/AudioVorbis.cpp).

#include <cstdint>
#include <span>
#include <vector>

namespace tj::pack {

// Interleaved float samples (-1..1, 1 or 2 channels at `rate`) as one Ogg
// Vorbis stream of VBR `quality` (-0.1 to 1). Empty when the encoder
// refuses the settings. The same samples always give the same bytes.
std::vector<uint8_t> encodeVorbis(std::span<const float> samples, int channels, int rate, float quality);

}  // namespace tj::pack
