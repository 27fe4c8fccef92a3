#pragma once
// Encodes PCM into an Ogg Vorbis file with libvorbisenc. The stream serial
// number is fixed, so the same samples always give the same bytes.
#include <string>
#include <vector>

// samples: interleaved by channel, each in -1..1. quality: libvorbisenc's VBR
// quality (-0.1..1). Never written in place (asset_file.h), so a failed run
// never leaves half a file under the final name. False after a one-line message.
bool writeOggVorbis(const std::string& path, const std::vector<float>& samples, int channels,
                    int rate, float quality);
