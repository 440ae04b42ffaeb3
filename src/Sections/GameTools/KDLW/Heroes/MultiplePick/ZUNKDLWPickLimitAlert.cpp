#include "Sections/GameTools/KDLW/Heroes/MultiplePick/ZUNKDLWPickLimitAlert.h"

#include <memory>

#include "General/Controls/ZUNAlertView.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

std::string ZUNKDLWPickLimitMessage(std::size_t maximum) {
    return "最多只能选择" + std::to_string(maximum) + "个武将哦";
}

void ZUNKDLWShowPickLimitAlert(std::size_t maximum) {
    ZUN_ASSERT_MAIN_THREAD();
    auto alert = std::make_shared<ZUNAlertView>(std::nullopt, ZUNKDLWPickLimitMessage(maximum));
    alert->addButtonWithTitle("我知道了", nullptr);
    alert->show();
}
