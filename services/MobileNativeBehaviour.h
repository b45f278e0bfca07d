#pragma once
// MobileNativeBehaviour: the scene object the phone's Java layer answers the native bridge on.

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// The Java side sends its answers as named messages with one text to the object whose name the bridge
// passed as the receiver; the desktop's stand-ins answer the same way. Each action is a single slot that
// the next request of its kind replaces, and stays set after it has run. Main thread only.
//
//   "OnClickAlert"  "1", "2" or "3": runs onClickButton1, 2 or 3 if set; any other text is logged and
//                   runs nothing
//   "OnUpdateFail"  the failure text of showing the store page: runs onUpdateFail with it, if set
//   "OnSavePhoto"   the result text of saving a photo (its error, if any): runs onSavePhoto, if set
class MobileNativeBehaviour : public engine::Component {
public:
    // The name of the object made when the scene has none: the bridge's.
    static constexpr std::string_view kNodeName = "MobileNative";

    MobileNativeBehaviour();

    // The one instance: the last one used while it lives, else the first in the scene (active or not),
    // else a new one on a new top-level object kNodeName. Null, after an error line, without a scene.
    static MobileNativeBehaviour* Instance();
    // Where the Java side sends its answers: the name of this component's object.
    const std::string& ReceiverName() const;

    std::function<void()> onClickButton1;
    std::function<void()> onClickButton2;
    std::function<void()> onClickButton3;
    std::function<void(const std::string&)> onUpdateFail;
    std::function<void(const std::string&)> onSavePhoto;

private:
    void OnClickAlert(const std::string& button);
    void OnUpdateFail(const std::string& error);
    void OnSavePhoto(const std::string& result);

    static inline engine::Ref<MobileNativeBehaviour> instance;
};
