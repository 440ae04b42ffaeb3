#include "Sections/GameTools/PRXE/Publish/ZUNPRXEUploadHeroFormViewController.h"

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/PRXE/Formation/ZUNPRXEHeroFormView.h"

ZUNPRXEUploadHeroFormViewController::ZUNPRXEUploadHeroFormViewController() = default;
ZUNPRXEUploadHeroFormViewController::~ZUNPRXEUploadHeroFormViewController() = default;

void ZUNPRXEUploadHeroFormViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUploadHeroFormViewController::viewDidLoad();
    setTitle(std::string(kTitle));
    setPlaceholderName(kNamePlaceholder);
    setPlaceholderDesc(kDescriptionPlaceholder);
    const std::weak_ptr<ZUNPRXEUploadHeroFormViewController> weak = self<ZUNPRXEUploadHeroFormViewController>();
    setSendAction(bindWeak(weak, &ZUNPRXEUploadHeroFormViewController::sendHeroFormModel));
    setExitAction(bindWeak(weak, &ZUNPRXEUploadHeroFormViewController::exitToLineupHome));
}

std::shared_ptr<UIView> ZUNPRXEUploadHeroFormViewController::createHeroFormView() {
    ZUN_ASSERT_MAIN_THREAD();
    auto preview = ZUNPRXEHeroFormView::initWithFrame(CGRectZero);
    preview->setUserInteractionEnabled(false);
    preview->setTouchHeroBlock([](std::int64_t) {});
    return preview;
}

void ZUNPRXEUploadHeroFormViewController::setHeroModel(const std::shared_ptr<ZUNHeroFormModel>&,
                                                       const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto preview = std::dynamic_pointer_cast<ZUNPRXEHeroFormView>(view)) preview->setHeroFormModel(heroFormModel());
}

std::shared_ptr<UIViewController> ZUNPRXEUploadHeroFormViewController::lineupHome() const {
    auto navigation = navigationController();
    if (!navigation) return nullptr;
    for (const auto& screen : navigation->viewControllers()) {
        if (std::dynamic_pointer_cast<ZUNPRXELineupHome>(screen)) return screen;
    }
    return nullptr;
}

void ZUNPRXEUploadHeroFormViewController::sendHeroFormModel(const std::shared_ptr<ZUNHeroFormModel>& model,
                                                            const std::string& title, const std::string& description) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!lineupHome()) return;
    Json userInfo{{kTitleKey, title}, {kDescKey, description}};
    userInfo[kHeroFormModelKey] = model ? model->lineup() : Json::array();
    NSNotificationCenter::defaultCenter()->postNotificationName(kUploadNotification, model, userInfo);
}

void ZUNPRXEUploadHeroFormViewController::exitToLineupHome() {
    ZUN_ASSERT_MAIN_THREAD();
    auto home = lineupHome();
    auto navigation = navigationController();
    if (!home || !navigation) return;
    navigation->popToViewController(home, true);
    if (auto receiver = std::dynamic_pointer_cast<ZUNPRXELineupHome>(home))
        receiver->switchToIndePath(NSIndexPath::indexPathForRow(0, 2));
}
