// A bare window that plays the step sound on each Right press through one of several sound paths, for the latency script.
// Usage: sound_probe sdl2|qaudiosink|qsoundeffect|openal|none, or --list for the paths built in. "sdl2" is the
// game's own player (platform::SoundPlayer); the others are the paths it was measured against. The sixth press also plays the clear sound right after
// the step, as the push that clears a stage does in the game. "none" draws the same window and plays nothing,
// the start-up baseline.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QKeyEvent>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#ifdef MORVO_PROBE_OPENAL
#include <al.h>
#include <alc.h>
constexpr bool kHasOpenAl = true;
#else
constexpr bool kHasOpenAl = false;
#endif

#include "platform/SoundPlayer.h"
#include "res/Resources.h"
#include "res/ResourceIds.h"

namespace {

constexpr unsigned kIds[] = {IDR_WAVE_STEP, IDR_WAVE_CLEAR};
constexpr int kMixRate = 44100;

// Our own mixer's sample format: 44.1 kHz stereo, nearest-sample rate change (the waves are 22.05 and 44.1 kHz).
std::vector<std::int16_t> ToMixFormat(const platform::Wave& wave)
{
    const std::size_t frames = wave.samples.size() / wave.channels;
    const std::size_t outFrames = frames * kMixRate / wave.rate;
    std::vector<std::int16_t> out(outFrames * 2);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const std::size_t src = i * wave.rate / kMixRate * wave.channels;
        out[2 * i] = wave.samples[src];
        out[2 * i + 1] = wave.samples[src + wave.channels - 1];
    }
    return out;
}

std::map<unsigned, std::vector<std::int16_t>> LoadMixWaves()
{
    std::map<unsigned, std::vector<std::int16_t>> waves;
    for (unsigned id : kIds) {
        if (std::optional<platform::Wave> wave = platform::LoadWaveResource(id))
            waves[id] = ToMixFormat(*wave);
    }
    return waves;
}

class SilentPlayer final : public platform::ISoundPlayer {
public:
    void Play(unsigned) override {}
};

// The path the game used before: one QSoundEffect per wave, stopped and started.
class EffectPlayer final : public platform::ISoundPlayer {
public:
    EffectPlayer()
    {
        for (unsigned id : kIds) {
            auto effect = std::make_unique<QSoundEffect>();
            effect->setSource(QUrl(QStringLiteral("qrc") + QString::fromUtf8(res::FindWavePath(id))));
            effects_[id] = std::move(effect);
        }
    }
    void Play(unsigned id) override
    {
        for (auto& entry : effects_)
            entry.second->stop();
        effects_[id]->play();
    }

private:
    std::map<unsigned, std::unique_ptr<QSoundEffect>> effects_;
};

// A QAudioSink kept open in push mode with a small buffer, fed by a timer from one voice (a new sound replaces it).
class SinkPlayer final : public platform::ISoundPlayer {
public:
    SinkPlayer() : waves_(LoadMixWaves())
    {
        QAudioFormat format;
        format.setSampleRate(kMixRate);
        format.setChannelCount(2);
        format.setSampleFormat(QAudioFormat::Int16);
        sink_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
        sink_->setBufferSize(kMixRate * 4 * 20 / 1000);
        device_ = sink_->start();
        QObject::connect(&timer_, &QTimer::timeout, [this] { Pump(); });
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.start(4);
        Pump();
    }
    void Play(unsigned id) override
    {
        auto it = waves_.find(id);
        voice_ = it == waves_.end() ? nullptr : &it->second;
        position_ = 0;
        Pump();
    }

private:
    void Pump()
    {
        if (!device_)
            return;
        const qsizetype frames = sink_->bytesFree() / 4;
        if (frames <= 0)
            return;
        std::vector<std::int16_t> block(std::size_t(frames) * 2, 0);
        if (voice_) {
            const std::size_t n = std::min(block.size(), voice_->size() - position_);
            std::memcpy(block.data(), voice_->data() + position_, n * sizeof(std::int16_t));
            position_ += n;
            if (position_ >= voice_->size())
                voice_ = nullptr;
        }
        device_->write(reinterpret_cast<const char*>(block.data()), qint64(block.size() * sizeof(std::int16_t)));
    }

    std::map<unsigned, std::vector<std::int16_t>> waves_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* device_ = nullptr;
    QTimer timer_;
    const std::vector<std::int16_t>* voice_ = nullptr;
    std::size_t position_ = 0;
};

#ifdef MORVO_PROBE_OPENAL
// OpenAL Soft: one source, a buffer per wave, stopped and started. Its period size and count come from its own
// configuration file (1.19 takes no ALC_REFRESH), so the bench can run it with ALSOFT_CONF set.
class OpenAlPlayer final : public platform::ISoundPlayer {
public:
    OpenAlPlayer()
    {
        device_ = alcOpenDevice(nullptr);
        if (!device_)
            return;
        context_ = alcCreateContext(device_, nullptr);
        if (!context_ || !alcMakeContextCurrent(context_))
            return;
        alGenSources(1, &source_);
        for (unsigned id : kIds) {
            std::optional<platform::Wave> wave = platform::LoadWaveResource(id);
            if (!wave)
                continue;
            ALuint buffer = 0;
            alGenBuffers(1, &buffer);
            alBufferData(buffer, wave->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, wave->samples.data(),
                         ALsizei(wave->samples.size() * sizeof(std::int16_t)), ALsizei(wave->rate));
            buffers_[id] = buffer;
        }
    }
    ~OpenAlPlayer() override
    {
        if (context_) {
            alSourceStop(source_);
            alDeleteSources(1, &source_);
            for (auto& entry : buffers_)
                alDeleteBuffers(1, &entry.second);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_)
            alcCloseDevice(device_);
    }
    void Play(unsigned id) override
    {
        auto it = buffers_.find(id);
        if (it == buffers_.end())
            return;
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, ALint(it->second));
        alSourcePlay(source_);
    }

private:
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    ALuint source_ = 0;
    std::map<unsigned, ALuint> buffers_;
};
#endif

std::unique_ptr<platform::ISoundPlayer> MakePlayer(const std::string& name)
{
    if (name == "sdl2") {
        auto player = std::make_unique<platform::SoundPlayer>();
        player->Open();
        player->WaitReady(5000);
        return player;
    }
    if (name == "qaudiosink")
        return std::make_unique<SinkPlayer>();
    if (name == "qsoundeffect")
        return std::make_unique<EffectPlayer>();
#ifdef MORVO_PROBE_OPENAL
    if (name == "openal")
        return std::make_unique<OpenAlPlayer>();
#endif
    if (name == "none")
        return std::make_unique<SilentPlayer>();
    return nullptr;
}

class ProbeWindow final : public QWidget {
public:
    explicit ProbeWindow(platform::ISoundPlayer& player) : player_(player)
    {
        setWindowTitle(QStringLiteral("sound probe"));
        resize(320, 240);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->isAutoRepeat() || event->key() != Qt::Key_Right)
            return;
        player_.Play(IDR_WAVE_STEP);
        if (++presses_ == 6)
            player_.Play(IDR_WAVE_CLEAR);
    }

private:
    platform::ISoundPlayer& player_;
    int presses_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const std::string name = argc > 1 ? argv[1] : "";
    if (name == "--list") {
        std::printf("sdl2 qaudiosink qsoundeffect%s none\n", kHasOpenAl ? " openal" : "");
        return 0;
    }
    QApplication app(argc, argv);
    std::unique_ptr<platform::ISoundPlayer> player = MakePlayer(name);
    if (!player) {
        std::fprintf(stderr, "usage: sound_probe sdl2|qaudiosink|qsoundeffect|openal|none (openal only when built with it)\n");
        return 2;
    }
    ProbeWindow window(*player);
    window.show();
    return QApplication::exec();
}
