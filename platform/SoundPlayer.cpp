// The sound player over SDL2's audio: wave decoding, the library loaded and the device opened in the background,
// and the one voice that the device's callback plays.
#include "platform/SoundPlayer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <type_traits>
#include <utility>

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QObject>
#include <QString>
#include <QTimer>

// Only the declarations: the library itself is loaded at run time (see OpenDevice).
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "res/Resources.h"
#include "res/ResourceIds.h"

namespace platform {
namespace {

// 256 frames at 44.1 kHz: the device asks for 5.8 ms at a time, so a new sound waits at most that long for its
// first block (512 frames measured 5 ms slower, over the 30 ms the game aims for); the callback is a copy.
constexpr int kDeviceRate = 44100;
constexpr Uint16 kDeviceFrames = 256;
// The device is opened this long after the event loop starts, so that its libraries load after the first paint.
constexpr int kOpenDelayMs = 200;
// A sound asked for while the device was still opening is played late only within this bound; later it is dropped,
// as a step heard long after the step is worse than none.
constexpr auto kPendingLimit = std::chrono::milliseconds(100);
// Our waves are well under a megabyte; anything larger in their place is not read.
constexpr qint64 kMaxWaveBytes = 16 * 1024 * 1024;
constexpr unsigned kWaveIds[] = {IDR_WAVE_STEP, IDR_WAVE_CLEAR};

// SDL's start and stop of its audio part are not safe from two threads at once, and a player dropped while its
// device opens finishes on its own thread beside the next player's.
std::mutex sdlInitMutex;
// Players that started SDL's audio, under sdlInitMutex. The last one to stop shuts SDL down whole: only that
// frees what starting it allocated (its hints and event watchers).
int sdlUsers = 0;

// The few SDL functions the player calls, looked up in the library once it is loaded.
struct SdlApi {
    decltype(&SDL_SetHint) setHint = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_Quit) quit = nullptr;
    decltype(&SDL_TLSCleanup) tlsCleanup = nullptr; // SDL 2.0.16 and later
    decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&SDL_LockAudioDevice) lockAudioDevice = nullptr;
    decltype(&SDL_UnlockAudioDevice) unlockAudioDevice = nullptr;

    // Loaded at run time rather than linked: SDL and the sound system's libraries it pulls in stay out of the
    // game's start-up, and a machine without SDL just plays no sound.
    bool Load(QLibrary& library)
    {
#ifdef Q_OS_WIN
        library.setFileName(QStringLiteral("SDL2"));
#else
        library.setFileNameAndVersion(QStringLiteral("SDL2-2.0"), 0);
#endif
        if (!library.load())
            return false;
        auto get = [&library](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(library.resolve(name));
            return fn != nullptr;
        };
        get(tlsCleanup, "SDL_TLSCleanup");
        return get(setHint, "SDL_SetHint") && get(initSubSystem, "SDL_InitSubSystem") &&
               get(quitSubSystem, "SDL_QuitSubSystem") && get(quit, "SDL_Quit") &&
               get(openAudioDevice, "SDL_OpenAudioDevice") &&
               get(closeAudioDevice, "SDL_CloseAudioDevice") && get(pauseAudioDevice, "SDL_PauseAudioDevice") &&
               get(lockAudioDevice, "SDL_LockAudioDevice") && get(unlockAudioDevice, "SDL_UnlockAudioDevice");
    }
};

std::uint32_t ReadU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

unsigned ReadU16(const std::uint8_t* p) { return unsigned(p[0]) | unsigned(p[1]) << 8; }

} // namespace

std::optional<Wave> DecodeWave(const std::uint8_t* data, std::size_t size)
{
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::size_t pos = 12;
    unsigned channels = 0;
    unsigned rate = 0;
    while (size - pos >= 8) {
        const std::uint8_t* id = data + pos;
        const std::uint32_t length = ReadU32(data + pos + 4);
        pos += 8;
        const std::size_t avail = size - pos;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (length < 16 || length > avail)
                return std::nullopt;
            const std::uint8_t* f = data + pos;
            const unsigned tag = ReadU16(f);
            channels = ReadU16(f + 2);
            rate = ReadU32(f + 4);
            const unsigned blockAlign = ReadU16(f + 12);
            const unsigned bits = ReadU16(f + 14);
            if (tag != 1 || bits != 16 || (channels != 1 && channels != 2) || blockAlign != channels * 2 ||
                rate < 1000 || rate > 192000)
                return std::nullopt;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (channels == 0)
                return std::nullopt;
            const std::size_t frames = std::min<std::size_t>(length, avail) / (channels * 2);
            if (frames == 0)
                return std::nullopt;
            Wave wave;
            wave.channels = channels;
            wave.rate = rate;
            wave.samples.resize(frames * channels);
            // Byte by byte, so the little-endian file reads the same on any machine.
            const std::uint8_t* s = data + pos;
            for (std::int16_t& sample : wave.samples) {
                sample = static_cast<std::int16_t>(ReadU16(s));
                s += 2;
            }
            return wave;
        }
        if (length > avail)
            return std::nullopt;
        pos += length;
        if ((length & 1u) != 0 && pos < size)
            ++pos; // chunks are padded to an even length
    }
    return std::nullopt;
}

Wave ToDeviceFormat(const Wave& wave, unsigned rate)
{
    Wave out;
    out.channels = 2;
    out.rate = rate;
    const std::size_t frames = wave.channels ? wave.samples.size() / wave.channels : 0;
    if (frames == 0 || wave.rate == 0 || rate == 0)
        return out;
    const std::size_t outFrames = std::size_t((std::uint64_t(frames) * rate + wave.rate - 1) / wave.rate);
    out.samples.resize(outFrames * 2);
    for (std::size_t i = 0; i < outFrames; ++i) {
        // Linear interpolation between the two source frames around this output frame's time.
        const std::uint64_t pos = std::uint64_t(i) * wave.rate;
        const std::size_t a = std::size_t(pos / rate);
        const std::size_t b = std::min(a + 1, frames - 1);
        const double t = double(pos % rate) / double(rate);
        for (unsigned c = 0; c < 2; ++c) {
            const unsigned from = std::min(c, wave.channels - 1);
            const double va = wave.samples[a * wave.channels + from];
            const double vb = wave.samples[b * wave.channels + from];
            out.samples[2 * i + c] = static_cast<std::int16_t>(va + (vb - va) * t);
        }
    }
    return out;
}

std::optional<Wave> LoadWaveResource(unsigned resourceId)
{
    const char* path = res::FindWavePath(resourceId);
    if (!path)
        return std::nullopt;
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxWaveBytes)
        return std::nullopt;
    const QByteArray bytes = file.read(kMaxWaveBytes);
    return DecodeWave(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
}

// Shared by the player, its opening thread and the device's callback; whichever lets go last closes the device.
struct SoundPlayer::State {
    std::mutex mutex;
    std::condition_variable openEnded;
    bool opening = false;
    bool openDone = false;
    QLibrary library;
    SdlApi sdl;
    bool sdlStarted = false;
    SDL_AudioDeviceID device = 0;
    std::vector<std::pair<unsigned, Wave>> waves;
    unsigned pendingId = 0;
    std::chrono::steady_clock::time_point pendingAt;
    // The voice: read by the callback, changed only under the device's lock.
    const std::vector<std::int16_t>* voice = nullptr;
    std::size_t voicePos = 0;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    ~State()
    {
        std::lock_guard<std::mutex> sdlLock(sdlInitMutex);
        if (device != 0)
            sdl.closeAudioDevice(device);
        if (sdlStarted && --sdlUsers == 0)
            sdl.quit();
        else if (sdlStarted)
            sdl.quitSubSystem(SDL_INIT_AUDIO);
        if (sdlStarted)
            ReleaseThreadData();
        // The library stays loaded: SDL may have handed its code to threads of the sound system's client library.
    }

    // SDL keeps an error text per thread and frees it only for threads it made itself.
    void ReleaseThreadData()
    {
        if (sdl.tlsCleanup)
            sdl.tlsCleanup();
    }

    // The device's callback, on SDL's audio thread: the rest of the voice, then silence.
    static void SDLCALL Fill(void* self, Uint8* stream, int bytes)
    {
        auto* state = static_cast<State*>(self);
        std::memset(stream, 0, std::size_t(std::max(bytes, 0)));
        const std::vector<std::int16_t>* voice = state->voice;
        if (!voice || bytes <= 0)
            return;
        const std::size_t n = std::min(std::size_t(bytes) / sizeof(std::int16_t), voice->size() - state->voicePos);
        std::memcpy(stream, voice->data() + state->voicePos, n * sizeof(std::int16_t));
        state->voicePos += n;
        if (state->voicePos >= voice->size())
            state->voice = nullptr;
    }

    // Called with the mutex held, only once the device is open.
    void StartLocked(unsigned resourceId)
    {
        for (const auto& entry : waves) {
            if (entry.first == resourceId) {
                sdl.lockAudioDevice(device);
                voice = &entry.second.samples;
                voicePos = 0;
                sdl.unlockAudioDevice(device);
                return;
            }
        }
    }

    // The background half: loads SDL, opens the default device and starts it, then publishes the result.
    void OpenDevice()
    {
        SDL_AudioDeviceID opened = 0;
        bool started = false;
        std::unique_lock<std::mutex> sdlLock(sdlInitMutex);
        const bool loaded = sdl.Load(library);
        if (loaded) {
            // SDL must leave the process's signals to the game; the sound system lists the stream under our name.
            sdl.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            sdl.setHint(SDL_HINT_APP_NAME, "morvo");
            started = sdl.initSubSystem(SDL_INIT_AUDIO) == 0;
            if (started)
                ++sdlUsers;
            else if (sdlUsers == 0)
                sdl.quit(); // what the failed start allocated
        }
        if (started) {
            SDL_AudioSpec want{};
            want.freq = kDeviceRate;
            want.format = AUDIO_S16SYS;
            want.channels = 2;
            want.samples = kDeviceFrames;
            want.callback = &State::Fill;
            want.userdata = this;
            SDL_AudioSpec have{};
            // No changes allowed: SDL converts to whatever the device really runs at.
            opened = sdl.openAudioDevice(nullptr, 0, &want, &have, 0);
        }
        if (loaded)
            ReleaseThreadData();
        sdlLock.unlock();
        std::lock_guard<std::mutex> lock(mutex);
        sdlStarted = started;
        device = opened;
        openDone = true;
        if (device != 0) {
            sdl.pauseAudioDevice(device, 0);
            if (pendingId != 0 && std::chrono::steady_clock::now() - pendingAt <= kPendingLimit)
                StartLocked(pendingId);
        }
        pendingId = 0;
        openEnded.notify_all();
    }
};

SoundPlayer::SoundPlayer() : state_(std::make_shared<State>())
{
    // Only a running event loop opens the device by itself: a frame made and dropped by a test opens nothing.
    if (QCoreApplication::instance()) {
        deferredOpen_ = std::make_unique<QObject>();
        QTimer::singleShot(kOpenDelayMs, deferredOpen_.get(), [this] { Open(); });
    }
}

SoundPlayer::~SoundPlayer()
{
    deferredOpen_.reset();
    if (!opener_.joinable())
        return;
    bool done = false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        done = state_->openDone;
    }
    // A device that is still opening is not waited for: the thread holds the state and closes it when it is done.
    if (done)
        opener_.join();
    else
        opener_.detach();
}

void SoundPlayer::Open()
{
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->opening)
            return;
        state_->opening = true;
        // Decoded here, once; the callback only copies samples.
        for (unsigned id : kWaveIds) {
            if (std::optional<Wave> wave = LoadWaveResource(id))
                state_->waves.emplace_back(id, ToDeviceFormat(*wave, kDeviceRate));
        }
    }
    try {
        opener_ = std::thread([state = state_] { state->OpenDevice(); });
    } catch (const std::system_error&) {
        // No thread, no sound.
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->openDone = true;
        state_->openEnded.notify_all();
    }
}

bool SoundPlayer::WaitReady(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(state_->mutex);
    if (!state_->opening)
        return false;
    state_->openEnded.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return state_->openDone; });
    return state_->device != 0;
}

void SoundPlayer::Play(unsigned resourceId)
{
    Open();
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->openDone) {
        if (state_->device != 0)
            state_->StartLocked(resourceId);
        return;
    }
    state_->pendingId = resourceId;
    state_->pendingAt = std::chrono::steady_clock::now();
}

} // namespace platform
