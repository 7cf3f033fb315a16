// The sound player's parts: reading WAVE images, the device format, the built-in waves, and playing with and
// without an audio device (SDL's dummy driver and a driver that does not exist; neither makes a noise).
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/SoundPlayer.h"
#include "res/ResourceIds.h"

namespace {

using platform::DecodeWave;
using platform::Wave;

void PutU16(std::string& s, unsigned v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

void PutU32(std::string& s, std::uint32_t v)
{
    PutU16(s, v & 0xFFFF);
    PutU16(s, v >> 16);
}

std::string Chunk(const char* id, const std::string& body, std::uint32_t claimed)
{
    std::string s(id, 4);
    PutU32(s, claimed);
    return s + body;
}

std::string Chunk(const char* id, const std::string& body) { return Chunk(id, body, std::uint32_t(body.size())); }

std::string Fmt(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits, unsigned blockAlign)
{
    std::string f;
    PutU16(f, tag);
    PutU16(f, channels);
    PutU32(f, rate);
    PutU32(f, rate * blockAlign);
    PutU16(f, blockAlign);
    PutU16(f, bits);
    return Chunk("fmt ", f);
}

std::string Samples(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        PutU16(s, unsigned(v) & 0xFFFF);
    return s;
}

std::string Riff(const std::string& chunks)
{
    std::string s("RIFF");
    PutU32(s, std::uint32_t(chunks.size() + 4));
    return s + "WAVE" + chunks;
}

std::optional<Wave> Decode(const std::string& bytes)
{
    return DecodeWave(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

struct WaveCase {
    const char* name;
    std::string bytes;
    unsigned channels; // 0: refused
    unsigned rate;
    std::vector<std::int16_t> samples;
};

TEST(WaveTest, ReadsSixteenBitPcmAndRefusesAnythingElse)
{
    const std::string stereo = Fmt(1, 2, 22050, 16, 4);
    const std::string data = Chunk("data", Samples({1, -1, 300, -32768}));
    const WaveCase cases[] = {
        {"stereo", Riff(stereo + data), 2, 22050, {1, -1, 300, -32768}},
        {"mono", Riff(Fmt(1, 1, 44100, 16, 2) + Chunk("data", Samples({5, 6, 7}))), 1, 44100, {5, 6, 7}},
        {"an odd chunk before the data is padded", Riff(stereo + Chunk("LIST", "abc") + std::string(1, '\0') + data),
         2, 22050, {1, -1, 300, -32768}},
        {"data longer than claimed keeps the claim", Riff(stereo + Chunk("data", Samples({1, 2, 3, 4}), 4)), 2, 22050,
         {1, 2}},
        {"data cut short keeps the whole frames", Riff(stereo + Chunk("data", Samples({1, 2, 3}), 400)), 2, 22050,
         {1, 2}},
        {"empty image", "", 0, 0, {}},
        {"not RIFF", "RIFX" + Riff(stereo + data).substr(4), 0, 0, {}},
        {"not WAVE", Riff(stereo + data).replace(8, 4, "AVI "), 0, 0, {}},
        {"no data chunk", Riff(stereo), 0, 0, {}},
        {"data before fmt", Riff(data + stereo), 0, 0, {}},
        {"float samples", Riff(Fmt(3, 2, 22050, 32, 8) + data), 0, 0, {}},
        {"8-bit samples", Riff(Fmt(1, 2, 22050, 8, 2) + data), 0, 0, {}},
        {"three channels", Riff(Fmt(1, 3, 22050, 16, 6) + data), 0, 0, {}},
        {"block size that disagrees", Riff(Fmt(1, 2, 22050, 16, 2) + data), 0, 0, {}},
        {"rate of zero", Riff(Fmt(1, 2, 0, 16, 4) + data), 0, 0, {}},
        {"fmt chunk too short", Riff(Chunk("fmt ", std::string(14, '\0')) + data), 0, 0, {}},
        {"fmt chunk past the end", Riff(Chunk("fmt ", stereo.substr(8), 4000)), 0, 0, {}},
        {"other chunk past the end", Riff(stereo + Chunk("LIST", "ab", 0xFFFFFFFFu)), 0, 0, {}},
        {"less than one frame", Riff(stereo + Chunk("data", Samples({1}))), 0, 0, {}},
        {"image cut inside the fmt chunk", Riff(stereo).substr(0, 30), 0, 0, {}},
    };
    for (const WaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Wave> wave = Decode(c.bytes);
        if (c.channels == 0) {
            EXPECT_FALSE(wave.has_value());
            continue;
        }
        ASSERT_TRUE(wave.has_value());
        EXPECT_EQ(wave->channels, c.channels);
        EXPECT_EQ(wave->rate, c.rate);
        EXPECT_EQ(wave->samples, c.samples);
    }
    EXPECT_FALSE(DecodeWave(nullptr, 100).has_value());
}

TEST(WaveTest, DeviceFormatIsStereoAtTheDeviceRate)
{
    Wave stereoHalfRate{2, 22050, {0, 100, 1000, -100}};
    Wave converted = platform::ToDeviceFormat(stereoHalfRate, 44100);
    EXPECT_EQ(converted.channels, 2u);
    EXPECT_EQ(converted.rate, 44100u);
    // Twice the frames; the new frames lie halfway, and the last one holds the final value.
    EXPECT_EQ(converted.samples, (std::vector<std::int16_t>{0, 100, 500, 0, 1000, -100, 1000, -100}));

    Wave mono{1, 44100, {7, -7, 9}};
    EXPECT_EQ(platform::ToDeviceFormat(mono, 44100).samples, (std::vector<std::int16_t>{7, 7, -7, -7, 9, 9}));

    Wave empty{2, 22050, {}};
    EXPECT_TRUE(platform::ToDeviceFormat(empty, 44100).samples.empty());
}

TEST(WaveTest, BuiltInWavesDecode)
{
    // 16-bit stereo: 11,520 data bytes at 22,050 Hz and 66,432 at 44,100 Hz.
    const struct {
        unsigned id;
        unsigned rate;
        std::size_t samples;
    } waves[] = {{IDR_WAVE_STEP, 22050, 11520 / 2}, {IDR_WAVE_CLEAR, 44100, 66432 / 2}};
    for (const auto& w : waves) {
        SCOPED_TRACE(w.id);
        const std::optional<Wave> wave = platform::LoadWaveResource(w.id);
        ASSERT_TRUE(wave.has_value());
        EXPECT_EQ(wave->channels, 2u);
        EXPECT_EQ(wave->rate, w.rate);
        EXPECT_EQ(wave->samples.size(), w.samples);
    }
    EXPECT_FALSE(platform::LoadWaveResource(IDR_WAVE_STEP + 1).has_value());
}

// Each test picks SDL's driver before the player loads SDL; no test makes a sound.
class SoundPlayerTest : public ::testing::Test {
protected:
    static void UseDriver(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }
    void TearDown() override { ::unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SoundPlayerTest, PlaysOnAnOpenDevice)
{
    UseDriver("dummy");
    platform::SoundPlayer player;
    EXPECT_FALSE(player.WaitReady(0)) << "nothing opens before Open or Play";
    player.Open();
    ASSERT_TRUE(player.WaitReady(10000));
    player.Play(IDR_WAVE_STEP);
    player.Play(IDR_WAVE_CLEAR);
    player.Play(12345); // no such wave: nothing changes
    player.Open();      // already open: nothing happens
    EXPECT_TRUE(player.WaitReady(0));
}

TEST_F(SoundPlayerTest, StaysSilentWithoutADevice)
{
    UseDriver("no-such-driver");
    platform::SoundPlayer player;
    player.Play(IDR_WAVE_STEP); // opens in the background; the sound is dropped
    EXPECT_FALSE(player.WaitReady(10000));
    player.Play(IDR_WAVE_STEP);
    player.Play(IDR_WAVE_CLEAR);
}

TEST_F(SoundPlayerTest, CanBeDroppedWhileTheDeviceOpens)
{
    UseDriver("dummy");
    for (int i = 0; i < 3; ++i) {
        platform::SoundPlayer player;
        player.Play(IDR_WAVE_STEP);
    }
    // SDL's dummy driver has one device. Each dropped player closes its own once its opening ends, so a new
    // player soon gets it; one that never let go would keep every later player silent.
    bool opened = false;
    for (int attempt = 0; attempt < 100 && !opened; ++attempt) {
        platform::SoundPlayer player;
        player.Open();
        opened = player.WaitReady(10000);
        if (!opened)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(opened);
}

} // namespace
