// Must not compile: a singleton whose constructor is public could be made twice.
#include "base/Singleton.h"

class Open : public Singleton<Open> {
public:
    Open() = default;
};

int main() {
    return &Open::Instance() != nullptr;
}
