#include "screens/home/FrameTemplate.h"

#include "engine/scene/Node.h"

engine::Node& FrameTemplate::Build(engine::Node& uiRoot) {
    return *uiRoot.CreateChild("Frame");
}
