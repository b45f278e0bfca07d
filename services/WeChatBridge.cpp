#include "services/WeChatBridge.h"
