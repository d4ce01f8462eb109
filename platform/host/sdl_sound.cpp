#include "host/sdl_sound.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "host/beep_tone.h"

namespace host {
namespace {

constexpr int kRate = 44100;
// Beeps that come faster than they can be heard (a key held down at a full field) are dropped
// rather than played late, one after another, long after the keys stopped.
constexpr std::size_t kMostPending = 2;

// SDL's audio subsystem and one opened output, closed in reverse.
class AudioOutput {
public:
    static std::unique_ptr<AudioOutput> open(std::string& error) {
        auto output = std::unique_ptr<AudioOutput>(new AudioOutput);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return nullptr;
        }
        output->subsystem_ = true;
        SDL_AudioSpec wanted{};
        wanted.freq = kRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 512;
        // No changes allowed: SDL converts to what the device takes, so the tones are made at one rate.
        output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (output->device_ == 0) {
            error = SDL_GetError();
            return nullptr;
        }
        SDL_PauseAudioDevice(output->device_, 0);
        return output;
    }

    ~AudioOutput() {
        if (device_ != 0) {
            SDL_CloseAudioDevice(device_);
        }
        if (subsystem_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    // A tone is queued only while less than one is waiting, for the same reason as kMostPending.
    void queue(const std::vector<std::int16_t>& samples) {
        const auto bytes = static_cast<Uint32>(samples.size() * sizeof(std::int16_t));
        if (SDL_GetQueuedAudioSize(device_) >= bytes) {
            return;
        }
        if (SDL_QueueAudio(device_, samples.data(), bytes) != 0) {
            std::fprintf(stderr, "daywarden: a beep could not be played: %s\n", SDL_GetError());
        }
    }

    // Waits until what is queued has been handed to the device, or `limit` has passed.
    void drain(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (SDL_GetQueuedAudioSize(device_) > 0 && std::chrono::steady_clock::now() < end) {
            SDL_Delay(5);
        }
    }

private:
    AudioOutput() = default;
    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
};

} // namespace

SdlSound::SdlSound() : worker_([this] { run(); }) {}

SdlSound::~SdlSound() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void SdlSound::play(UINT type) {
    {
        std::lock_guard lock(mutex_);
        if (pending_.size() >= kMostPending) {
            return;
        }
        pending_.push_back(type);
    }
    wake_.notify_one();
}

void SdlSound::run() {
    std::unique_ptr<AudioOutput> output;
    bool unavailable = false;
    for (;;) {
        UINT type;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            if (stopping_) {
                break;
            }
            type = pending_.front();
            pending_.pop_front();
        }
        if (!output && !unavailable) {
            std::string error;
            output = AudioOutput::open(error);
            if (!output) {
                // Said once: the beeps stay silent from here on, and nothing is retried.
                std::fprintf(stderr, "daywarden: no sound for beeps: %s\n", error.c_str());
                unavailable = true;
            }
        }
        if (output) {
            output->queue(beepSamples(beepTone(type), kRate));
        }
    }
    if (output) {
        // The longest tone and a little more for the device's own buffer.
        output->drain(std::chrono::milliseconds(300));
        SDL_Delay(30);
    }
}

} // namespace host
