#pragma once
// RIFF WAVE files, PCM 8-bit mono.

#include <cstdint>
#include <string>
#include <vector>

// Samples from -1 to 1 become unsigned 8-bit PCM around 128; throws on a sample outside that
// range, since the synthesis must never clip.
std::vector<std::uint8_t> EncodeWav8(const std::vector<double>& samples, int rate);
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
