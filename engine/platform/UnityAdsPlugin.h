#pragma once
// UnityAdsPlugin: the game's way to the Unity Ads network's engine plug-in.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/platform/Installable.h"

namespace engine::platform {

// The operations the game uses of the plug-in. The network loads its adverts by itself once initialised;
// a placement is an advert slot named in the network's dashboard, and the default placement is the one
// the network marks as such. Results are reported on the main thread, once per show that has a callback.
// The process's one is Current(); a phone build or a test Install()s its own (Installable).
class UnityAdsPlugin : public Installable<UnityAdsPlugin> {
public:
    enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
    using ResultCallback = std::function<void(ShowResult)>;

    virtual ~UnityAdsPlugin() = default;

    virtual bool IsSupported() const = 0;
    // True from the Initialize call on, before the first advert has loaded.
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(std::string_view gameId, bool testMode) = 0;
    virtual bool IsReady() const = 0;
    virtual bool IsReady(std::string_view placementId) const = 0;
    // The default placement, nobody told of the result.
    virtual void Show() = 0;
    virtual void Show(ResultCallback onResult) = 0;
    virtual void Show(std::string_view placementId, ResultCallback onResult) = 0;

private:
    friend class Installable<UnityAdsPlugin>;
    // The desktop's, which Current() gives until another is installed: a fresh test network (TestAdNetwork).
    static std::unique_ptr<UnityAdsPlugin> Desktop();
};

}  // namespace engine::platform
