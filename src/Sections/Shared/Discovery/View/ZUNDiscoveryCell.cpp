#include "Sections/Shared/Discovery/View/ZUNDiscoveryCell.h"

#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIControl.h"

ZUNDiscoveryCell::ZUNDiscoveryCell(CGRect frame) : UICollectionViewCell(frame) {}

void ZUNDiscoveryCell::updateInfo(const std::shared_ptr<NSObject>&) {}

void ZUNDiscoveryCell::reportItemAction(const std::shared_ptr<UIControl>& control) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (itemActionBlock_ && control) itemActionBlock_(control, control->tag());
}
