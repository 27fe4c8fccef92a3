#pragma once
// Encodes samples as a 16-bit mono PCM WAV file in the canonical layout every
// reader understands: RIFF, a 16-byte format chunk, then the data.
#include <string>
#include <vector>

// samples in -1..1.
std::string encodeWav(const std::vector<float>& samples, int rate);

// Replaces the file with the encoded samples (asset_file.h); false after one line.
bool writeWav(const std::string& path, const std::vector<float>& samples, int rate);
