#pragma once
// The default images of the two PRXE slot kinds. Their sizes set the sizes
// of formations and of line-up cards; each is loaded once per process (the
// image cache keeps it) and shared.

#include <memory>

class UIImage;

inline constexpr const char* ZUNPRXEGeneralSlotDefaultImageName = "img_default_wjsjk_small";
inline constexpr const char* ZUNPRXESkillSlotDefaultImageName = "img_default_zf1";

// None only when the app bundle lacks the image.
std::shared_ptr<UIImage> ZUNPRXEGeneralSlotDefaultImage();
std::shared_ptr<UIImage> ZUNPRXESkillSlotDefaultImage();
