#pragma once
// AudioClip: a sound decoded from the assets, ready for the mixer.

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

// Clips are shared: a cache, a player and the one-shots it is sounding may all hold one. Main thread only.
class AudioClip {
public:
    // InBackground suits a long sound wanted soon but not at once (the music): decoding it takes several
    // milliseconds, which the frames go on without.
    enum class Decoding { Now, InBackground };

    // The sound at asset path `name` without extension: "sfx/button" is assets/sfx/button.ogg, else
    // assets/sfx/button.wav. Null when there is no such file (a warning) or it cannot be decoded (an
    // error naming the file). Decoded in the background, the clip is returned at once and is not Ready
    // until a worker thread has decoded it; one that then cannot be decoded logs the error and plays
    // nothing. Loaded before the device opens (AudioSystem::OpensLater), the clip is not Ready until it
    // has opened and the clip been decoded as asked; with no device the file is found but not decoded,
    // and the clip plays nothing.
    static std::shared_ptr<const AudioClip> Load(std::string_view name, Decoding decoding = Decoding::Now);
    ~AudioClip();

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    const std::filesystem::path& File() const { return file_; }
    // False while the clip waits for the device or is still being decoded in the background. The first
    // call after the device opens decodes a clip that waited for it, or starts its worker.
    bool Ready() const;
    // Seconds; 0 for a clip without samples, or not yet Ready.
    double Length() const;
    // The samples in the device's format, or nullptr for a clip that plays nothing (yet).
    Mix_Chunk* Chunk() const;

private:
    struct FreeChunk {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, FreeChunk>;
    // What the worker hands over: the samples, or why there are none.
    struct Decoded {
        ChunkPtr chunk;
        std::string error;
    };

    AudioClip(std::string name, std::filesystem::path file, Decoding decoding);
    static Decoded Decode(const std::filesystem::path& file);
    // Decodes now, or starts the worker as `decoding_` asks; a failure is logged once it is taken.
    void StartDecoding() const;
    void Take(Decoded decoded) const;

    std::string name_;
    std::filesystem::path file_;
    Decoding decoding_;
    mutable bool awaitingDevice_ = false;  // loaded before the device opened, not decoded yet
    mutable ChunkPtr chunk_;
    mutable double length_ = 0;
    mutable std::future<Decoded> worker_;  // valid until the background decoding is taken
};

}  // namespace engine
