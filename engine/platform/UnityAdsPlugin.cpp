/*
 * Keeps the test network's header out of the interface that callers include.
 */
#include "engine/platform/UnityAdsPlugin.h"

#include "engine/platform/TestAdNetwork.h"

namespace engine::platform {

std::unique_ptr<UnityAdsPlugin> UnityAdsPlugin::Desktop() {
    return std::make_unique<TestAdNetwork>();
}

}  // namespace engine::platform
