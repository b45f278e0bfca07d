#pragma once
// DesktopShare: what sharing does where the chat app does not exist (the desktop): the link goes on the
// clipboard, a screenshot into the player's pictures folder.

#include <filesystem>
#include <optional>

#include "engine/render/Image.h"

namespace DesktopShare {

// Whether the chat app can be reached: only through the phone's Java layer.
bool ChatAppAvailable();

// The player's pictures folder: what xdg-user-dir names (it reads $XDG_PICTURES_DIR and the desktop's
// user-dirs.dirs), else $XDG_PICTURES_DIR, else ~/Pictures. xdg-user-dir's fallback, the home folder
// itself, means no pictures folder is set: ~/Pictures then.
std::filesystem::path PicturesFolder();

// Writes the picture into the pictures folder (made when missing) as tallyfern-YYYYMMDD-HHMMSS.png, a
// number added when that name is taken; the file, or nullopt after a log line naming what failed.
std::optional<std::filesystem::path> SavePicture(const engine::RgbImage& picture);

}  // namespace DesktopShare
