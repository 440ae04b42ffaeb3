#pragma once

#include <memory>

#include "Platform/UIKit/UIImage.h"

// The my-space default pictures of the app bundle: the avatar of a user
// without one ("default_avatar") and the header background of a profile
// without one ("bg_my_profile"). Main thread.
namespace UIImageMySpaceDefaultAvatar {
std::shared_ptr<UIImage> mySpaceDefaultAvatarImage();
std::shared_ptr<UIImage> mySPaceDefaultBackgroundImage();
}  // namespace UIImageMySpaceDefaultAvatar
