#include "screens/dialogs/DownloadWin.h"
