#include "Sections/GameTools/PRXE/Model/ZUNPRXESlotImages.h"

#include "Platform/UIKit/UIImage.h"

std::shared_ptr<UIImage> ZUNPRXEGeneralSlotDefaultImage() {
    static const auto image = UIImage::imageNamed(ZUNPRXEGeneralSlotDefaultImageName);
    return image;
}

std::shared_ptr<UIImage> ZUNPRXESkillSlotDefaultImage() {
    static const auto image = UIImage::imageNamed(ZUNPRXESkillSlotDefaultImageName);
    return image;
}
