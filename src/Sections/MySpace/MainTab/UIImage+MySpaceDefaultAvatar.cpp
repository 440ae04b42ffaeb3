#include "Sections/MySpace/MainTab/UIImage+MySpaceDefaultAvatar.h"

namespace UIImageMySpaceDefaultAvatar {

std::shared_ptr<UIImage> mySpaceDefaultAvatarImage() {
    return UIImage::imageNamed("default_avatar");
}

std::shared_ptr<UIImage> mySPaceDefaultBackgroundImage() {
    return UIImage::imageNamed("bg_my_profile");
}

}  // namespace UIImageMySpaceDefaultAvatar
