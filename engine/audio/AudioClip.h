#pragma once
// AudioClip: a sound decoded from the assets, ready for the mixer.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

// Clips are shared: a cache, a player and the one-shots it is sounding may all hold one. Main thread only.
class AudioClip {
public:
    // The sound at asset path `name` without extension: "sfx/button" is assets/sfx/button.ogg, else
    // assets/sfx/button.wav. Null when there is no such file (a warning) or it cannot be decoded (an
    // error naming the file). While no audio device is open the file is found but not decoded: the clip
    // then plays nothing.
    static std::shared_ptr<const AudioClip> Load(std::string_view name);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    const std::filesystem::path& File() const { return file_; }
    // Seconds; 0 for a clip without samples.
    double Length() const { return length_; }
    // The samples in the device's format, or nullptr for a clip that plays nothing.
    Mix_Chunk* Chunk() const { return chunk_.get(); }

private:
    struct FreeChunk {
        void operator()(Mix_Chunk* chunk) const;
    };

    AudioClip(std::string name, std::filesystem::path file, Mix_Chunk* chunk);

    std::string name_;
    std::filesystem::path file_;
    std::unique_ptr<Mix_Chunk, FreeChunk> chunk_;
    double length_ = 0;
};

}  // namespace engine
