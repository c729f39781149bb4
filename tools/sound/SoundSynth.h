#pragma once
/**
 * Makes small sounds for the demo data and the sound tests: sine tones with
 * attack and release envelopes, syllable-like speech stand-ins, and writers
 * for PCM WAV (8 or 16 bit) and Ogg Vorbis (through libvorbisenc).
 */
#include <cstdint>
#include <string>
#include <vector>

namespace SoundSynth
{
/** Interleaved 16-bit samples with their layout. */
struct st_Pcm
{
    std::vector<int16_t> samples;
    int channels = 1;
    int rate = 44100;

    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

/** A sine of the frequency at the amplitude (0 to 1), the same on every channel; attack and release ramp linearly. */
st_Pcm Tone(double frequency, double seconds, double amplitude, int channels = 1, int rate = 44100,
            double attack = 0.005, double release = 0.005);
/** Silence of the length. */
st_Pcm Silence(double seconds, int channels = 1, int rate = 44100);
/** A voice stand-in: bursts of a gliding tone shaped like syllables, then a short pause. */
st_Pcm Syllables(int count, double baseFrequency, int rate = 22050);
/** Appends b to a (same layout). */
void Append(st_Pcm& a, const st_Pcm& b);

/** The bytes of a PCM WAV file; bits 8 (unsigned) or 16 (signed). */
std::string WavBytes(const st_Pcm& pcm, int bits = 16);
/** The bytes of an Ogg Vorbis file at the quality (-0.1 to 1); empty when the encoder fails. */
std::string OggBytes(const st_Pcm& pcm, float quality = 0.3f);
/** Writes the bytes; false when the file cannot be written. */
bool WriteFile(const std::string& path, const std::string& bytes);
} // namespace SoundSynth
