// The game's sound player: the built-in waves decoded once and played through SDL2's audio, opened in the background.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/Services.h"

class QObject;

namespace platform {

// 16-bit PCM samples, interleaved when there are two channels.
struct Wave {
    unsigned channels = 0;
    unsigned rate = 0;
    std::vector<std::int16_t> samples;
};

// Reads a RIFF WAVE image. Only 16-bit PCM with one or two channels is taken; nullopt for anything else or for a
// damaged header. A data chunk that claims more than the image holds is cut to the whole frames present.
std::optional<Wave> DecodeWave(const std::uint8_t* data, std::size_t size);

// The wave as 16-bit stereo at the given rate: mono doubled, the rate changed by linear interpolation.
Wave ToDeviceFormat(const Wave& wave, unsigned rate);

// A wave resource by id, decoded; nullopt when the id is unknown or the resource does not decode.
std::optional<Wave> LoadWaveResource(unsigned resourceId);

// Plays one sound at a time: a new one cuts off the old and starts at once. Nothing is opened on construction;
// once the event loop runs (or at the first Play) a background thread loads SDL, opens the default device and
// keeps it running, so a press never waits for the audio system. Without SDL or a device every Play is silently
// dropped.
class SoundPlayer final : public ISoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer() override;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    void Play(unsigned resourceId) override;
    // Starts opening the device in the background if that has not started yet; returns at once.
    void Open();
    // Waits up to timeoutMs for the background opening to end; true when a device is open and ready to play.
    bool WaitReady(int timeoutMs);

    struct State;

private:
    std::shared_ptr<State> state_;
    std::thread opener_;
    std::unique_ptr<QObject> deferredOpen_;
};

} // namespace platform
