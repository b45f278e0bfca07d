#pragma once
// UnityAdsPlugin: the game's way to the Unity Ads network's engine plug-in.

#include <functional>
#include <memory>
#include <string_view>

namespace engine::platform {

// The operations the game uses of the plug-in. The network loads its adverts by itself once initialised;
// a placement is an advert slot named in the network's dashboard, and the default placement is the one
// the network marks as such. Results are reported on the main thread, once per show that has a callback.
class UnityAdsPlugin {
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

    // The process's plug-in: the desktop's test network until one is installed (a phone build installs
    // the network's own). Main thread only.
    static UnityAdsPlugin& Current();
    // Installs `plugin` (tests install a recording fake); nullptr goes back to a fresh test network.
    static void Install(std::unique_ptr<UnityAdsPlugin> plugin);
};

}  // namespace engine::platform
