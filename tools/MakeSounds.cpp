// Writes the demo game's sounds: the menu, credits and dance music (Ogg Vorbis), the interface
// click, the dance's crash and clicks, the lamp's sound, the market's fountain and bird, the
// trader's wind chimes, the footsteps on stone and on wood, the cooking pot's sounds, the
// trader's lines and the pot's seven instructions (WAV).
//
//   vrel_makesounds <data folder>
#include "sound/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>
#include <string>

using namespace SoundSynth;

namespace
{
/**
 * A calm stereo melody at an even level, 24 seconds that loop without a seam
 * (the menu plays it once, then again after two minutes of silence).
 */
st_Pcm MenuTheme()
{
    const double notes[] = {220.0,  277.18, 329.63, 277.18, 246.94, 293.66, 369.99, 293.66,
                            196.0,  246.94, 293.66, 246.94, 220.0,  261.63, 329.63, 261.63};
    st_Pcm theme = Silence(0.0, 2, 44100);
    for (double note : notes)
        Append(theme, Tone(note, 1.5, 0.5, 2, 44100, 0.02, 0.02));
    return theme;
}

/** The credits' music: a slow falling line over 12 seconds, played once. */
st_Pcm CreditsTheme()
{
    const double notes[] = {329.63, 293.66, 261.63, 246.94, 220.0, 246.94, 261.63, 220.0};
    st_Pcm theme = Silence(0.0, 2, 44100);
    for (double note : notes)
        Append(theme, Tone(note, 1.5, 0.45, 2, 44100, 0.05, 0.3));
    return theme;
}

/** The dance's polka: an oom-pah bass under a hopping tune, 8 seconds that loop. */
st_Pcm Polka()
{
    const double tune[] = {392.0, 493.88, 587.33, 493.88, 440.0, 523.25, 659.25, 523.25,
                           392.0, 493.88, 587.33, 783.99, 739.99, 587.33, 440.0, 392.0};
    st_Pcm polka = Silence(0.0, 2, 44100);
    for (size_t i = 0; i < sizeof(tune) / sizeof(tune[0]); ++i)
    {
        Append(polka, Tone(i % 2 ? 146.83 : 98.0, 0.12, 0.35, 2, 44100, 0.005, 0.06));
        Append(polka, Tone(tune[i], 0.38, 0.4, 2, 44100, 0.01, 0.1));
    }
    return polka;
}

/** The polka falling apart: a sliding chord down to a thump. */
st_Pcm PolkaCrash()
{
    st_Pcm crash = Tone(392.0, 0.2, 0.45, 1, 22050, 0.005, 0.05);
    Append(crash, Tone(311.13, 0.2, 0.45, 1, 22050, 0.005, 0.05));
    Append(crash, Tone(233.08, 0.3, 0.45, 1, 22050, 0.005, 0.1));
    Append(crash, Tone(82.41, 0.6, 0.5, 1, 22050, 0.002, 0.5));
    return crash;
}

/** A rising hiss-free swell, as of a wick catching. */
st_Pcm LampLight()
{
    st_Pcm lamp = Tone(180.0, 0.12, 0.35, 1, 22050, 0.03, 0.02);
    Append(lamp, Tone(260.0, 0.18, 0.45, 1, 22050, 0.02, 0.12));
    return lamp;
}

/**
 * Running water: noise through two gentle low-passes, 2 seconds at 22050 Hz.
 * The filters start in the state they end in, so the loop has no seam.
 */
st_Pcm Fountain()
{
    const int rate = 22050;
    const size_t frames = 2 * rate;
    std::vector<double> noise(frames);
    uint32_t state = 12345;
    for (double& value : noise)
    {
        state = state * 1664525u + 1013904223u;
        value = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }
    double a = 0.0, b = 0.0;
    std::vector<double> water(frames);
    for (int pass = 0; pass < 2; ++pass) // the first pass only settles the filters
        for (size_t i = 0; i < frames; ++i)
        {
            a += 0.25 * (noise[i] - a);
            b += 0.35 * (a - b);
            water[i] = b;
        }
    st_Pcm pcm = Silence(0.0, 1, rate);
    for (double value : water)
        pcm.samples.push_back(static_cast<int16_t>(value * 0.9 * 32767.0));
    return pcm;
}

/** A bird's chirp: four quick rising notes, 0.4 seconds. */
st_Pcm Bird()
{
    st_Pcm bird = Silence(0.0, 1, 22050);
    const double notes[] = {2400.0, 2900.0, 3300.0, 3700.0};
    for (double note : notes)
    {
        Append(bird, Tone(note, 0.07, 0.35, 1, 22050, 0.01, 0.03));
        Append(bird, Silence(0.03, 1, 22050));
    }
    return bird;
}

/**
 * Wind chimes stirring in a breeze: bell notes of a pentatonic scale that
 * ring out, 4 seconds at 22050 Hz. What rings past the end carries over to
 * the start, so the loop has no seam.
 */
st_Pcm Chimes()
{
    const int rate = 22050;
    const size_t frames = 4 * static_cast<size_t>(rate);
    const double notes[] = {1046.5, 1174.66, 1318.51, 1567.98, 1760.0, 2093.0};
    const struct
    {
        double time;
        int note;
    } strikes[] = {{0.1, 0}, {0.5, 3}, {0.8, 5}, {1.4, 2}, {1.9, 4}, {2.2, 1}, {2.8, 3}, {3.3, 0}, {3.6, 5}};
    std::vector<double> ring(frames, 0.0);
    for (const auto& strike : strikes)
    {
        const double frequency = notes[strike.note];
        const size_t begin = static_cast<size_t>(strike.time * rate);
        for (size_t i = 0; i < frames; ++i)
        {
            const double t = static_cast<double>(i) / rate;
            const double attack = std::min(1.0, t / 0.002);
            // The bell's tone and a quicker, inharmonic overtone.
            const double value = std::sin(2.0 * M_PI * frequency * t) * std::exp(-2.5 * t) +
                                 0.3 * std::sin(2.0 * M_PI * 2.76 * frequency * t) * std::exp(-6.0 * t);
            ring[(begin + i) % frames] += attack * value;
        }
    }
    double peak = 0.0;
    for (double value : ring)
        peak = std::max(peak, std::fabs(value));
    st_Pcm pcm = Silence(0.0, 1, rate);
    for (double value : ring)
        pcm.samples.push_back(static_cast<int16_t>(value / peak * 0.5 * 32767.0));
    return pcm;
}

/**
 * Filtered noise for the cooking pot, mono at 22050 Hz: a low-pass of the
 * given strength (smaller is duller), faded in and out over the edges (no
 * fades for a loop, whose filter starts settled as the fountain's does).
 */
st_Pcm PotNoise(double seconds, double smoothing, double level, double fade, uint32_t seed)
{
    const int rate = 22050;
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<double> noise(frames);
    uint32_t state = seed;
    for (double& value : noise)
    {
        state = state * 1664525u + 1013904223u;
        value = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }
    double a = 0.0;
    std::vector<double> out(frames);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < frames; ++i)
        {
            a += smoothing * (noise[i] - a);
            out[i] = a;
        }
    st_Pcm pcm = Silence(0.0, 1, rate);
    for (size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        const double edge = fade > 0.0 ? std::min(1.0, std::min(t, seconds - t) / fade) : 1.0;
        pcm.samples.push_back(static_cast<int16_t>(out[i] * edge * level * 32767.0));
    }
    return pcm;
}

/** Boiling water: dull noise with a bubble's low plop every 0.25 s, 2 seconds that loop. */
st_Pcm Boiling()
{
    st_Pcm water = PotNoise(2.0, 0.08, 1.6, 0.0, 777);
    for (int bubble = 0; bubble < 8; ++bubble)
    {
        const st_Pcm plop = Tone(140.0 + 25.0 * (bubble % 3), 0.06, 0.25, 1, 22050, 0.005, 0.04);
        const size_t begin = static_cast<size_t>((0.25 * bubble + 0.05) * 22050);
        for (size_t i = 0; i < plop.samples.size() && begin + i < water.samples.size(); ++i)
            water.samples[begin + i] = static_cast<int16_t>(
                std::max(-32767, std::min(32767, water.samples[begin + i] + plop.samples[i])));
    }
    return water;
}

/**
 * One footstep, 0.12 seconds: a short knock that dies away, low and dull on
 * stone, higher and hollow on the market's wooden boards.
 */
st_Pcm Step(double frequency)
{
    st_Pcm step = Tone(frequency, 0.12, 0.45, 1, 22050, 0.003, 0.1);
    const size_t count = step.samples.size();
    for (size_t i = 0; i < count; ++i)
        step.samples[i] = static_cast<int16_t>(step.samples[i] * std::exp(-30.0 * i / 22050.0));
    return step;
}

bool Write(const std::string& path, const std::string& bytes)
{
    if (bytes.empty() || !WriteFile(path, bytes))
    {
        std::fprintf(stderr, "Could not write %s\n", path.c_str());
        return false;
    }
    std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    const std::string data = std::string(argv[1]) + "/";
    const std::string speech = data + "lang/de/speech/ch01/";
    bool ok = true;
    ok &= Write(data + "sound/artefaktthema.ogg", OggBytes(MenuTheme(), -0.1f));
    ok &= Write(data + "sound/credits_music.ogg", OggBytes(CreditsTheme(), -0.1f));
    ok &= Write(data + "sound/click.wav", WavBytes(Tone(1200.0, 0.04, 0.4, 1, 22050, 0.002, 0.02)));
    // The main menu: a click on an entry, a click on nothing, a page turning.
    ok &= Write(data + "sound/menue_klick_ok.wav", WavBytes(Tone(900.0, 0.05, 0.4, 1, 22050, 0.002, 0.03)));
    ok &= Write(data + "sound/menue_klick_fail.wav", WavBytes(Tone(180.0, 0.15, 0.4, 1, 22050, 0.005, 0.08)));
    ok &= Write(data + "sound/blaettern_01.wav", WavBytes(Tone(320.0, 0.35, 0.25, 1, 22050, 0.05, 0.25)));
    ok &= Write(data + "sound/lamp_light.wav", WavBytes(LampLight()));
    ok &= Write(data + "sound/fountain.wav", WavBytes(Fountain()));
    ok &= Write(data + "sound/bird.wav", WavBytes(Bird()));
    ok &= Write(data + "sound/chimes.wav", WavBytes(Chimes()));
    ok &= Write(data + "sound/step_stone.wav", WavBytes(Step(160.0)));
    ok &= Write(data + "sound/step_wood.wav", WavBytes(Step(440.0)));
    // The dance: its polka, the crash when it is lost, the clicks of a right and a wrong pair.
    ok &= Write(data + "sound/polka.ogg", OggBytes(Polka(), -0.1f));
    ok &= Write(data + "sound/polka_crash.wav", WavBytes(PolkaCrash()));
    ok &= Write(data + "sound/tanz_ok_click.wav", WavBytes(Tone(1500.0, 0.05, 0.4, 1, 22050, 0.002, 0.03)));
    ok &= Write(data + "sound/tanz_fail_click.wav", WavBytes(Tone(140.0, 0.12, 0.45, 1, 22050, 0.004, 0.06)));
    // The cooking pot: boiling water (looped), an ingredient falling in, its hiss, the stirring.
    ok &= Write(data + "sound/kochen_wasser.wav", WavBytes(Boiling()));
    ok &= Write(data + "sound/kochen_zutat.wav", WavBytes(Tone(220.0, 0.18, 0.5, 1, 22050, 0.004, 0.14)));
    ok &= Write(data + "sound/kochen_zischen.wav", WavBytes(PotNoise(0.8, 0.9, 0.35, 0.2, 4242)));
    ok &= Write(data + "sound/kochen_umruehren.wav", WavBytes(PotNoise(1.5, 0.3, 0.6, 0.4, 9001)));
    for (int step = 1; step <= 7; ++step)
        ok &= Write(speech + "ch01_kochtopf_schritt" + std::to_string(step) + "_001.wav",
                    WavBytes(Syllables(3 + step % 4, 180.0 + 5.0 * step)));
    ok &= Write(speech + "ch01_hello_001.wav", WavBytes(Syllables(5, 190.0)));
    ok &= Write(speech + "ch01_bye_001.wav", WavBytes(Syllables(3, 170.0)));
    ok &= Write(speech + "ch01_weather_001.wav", WavBytes(Syllables(4, 200.0)));
    return ok ? 0 : 1;
}
