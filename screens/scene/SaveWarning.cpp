#include "screens/scene/SaveWarning.h"

#include "engine/io/Prefs.h"
#include "engine/time/MainThreadQueue.h"
#include "overlays/dialogs/Alert.h"

namespace {

constexpr const char* kMessage = "无法保存进度：这次的闯关和金币不会被保留。请检查存储空间后重新进入游戏。";

}  // namespace

void SaveWarning::Start() {
    // A save fails deep inside whatever was changing progress: the alert waits for the next frame.
    engine::Prefs().OnLosingChanges([] { engine::MainThreadQueue::Post([] { Alert::Show(kMessage); }); });
}

void SaveWarning::OnDestroy() {
    engine::Prefs().OnLosingChanges(nullptr);
}
