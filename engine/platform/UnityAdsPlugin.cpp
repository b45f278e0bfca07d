/*
 * Holds the process's one advert plug-in, made on first use; installing another destroys the old
 * one, so a reference from Current must not be kept across Install.
 */
#include "engine/platform/UnityAdsPlugin.h"

#include "engine/platform/TestAdNetwork.h"

namespace engine::platform {
namespace {

std::unique_ptr<UnityAdsPlugin>& Installed() {
    static std::unique_ptr<UnityAdsPlugin> installed = std::make_unique<TestAdNetwork>();
    return installed;
}

}  // namespace

UnityAdsPlugin& UnityAdsPlugin::Current() {
    return *Installed();
}

void UnityAdsPlugin::Install(std::unique_ptr<UnityAdsPlugin> plugin) {
    Installed() = plugin ? std::move(plugin) : std::make_unique<TestAdNetwork>();
}

}  // namespace engine::platform
