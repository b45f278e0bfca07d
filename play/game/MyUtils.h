#pragma once
// MyUtils: small questions the game page asks of other layers.
struct MyUtils {
    // Whether the ad layer has any advert ready: a static interstitial, a video interstitial or a rewarded
    // video, asked in that order.
    static bool HasADS();
};
