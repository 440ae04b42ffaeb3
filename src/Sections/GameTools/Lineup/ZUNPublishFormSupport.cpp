#include "Sections/GameTools/Lineup/ZUNPublishFormSupport.h"

#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Validators/ZUNInputValidatorLimitationModel.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIViewController.h"

std::shared_ptr<UIButton> zunMakePublishSendButton(const ZUNStyleSheet& css, std::function<void()> touch) {
    ZUN_ASSERT_MAIN_THREAD();
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle("发送", UIControlStateNormal);
    button->setTitleColor(css.colorOfLighterText(), UIControlStateNormal);
    button->setTitleColor(css.colorOfLightText(), UIControlStateHighlighted);
    button->setTitleColor(css.colorOfLessLightText(), UIControlStateDisabled);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    button->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentCenter);
    button->addTarget(
        nullptr,
        [touch = std::move(touch)](const std::shared_ptr<UIControl>&) {
            if (touch) touch();
        },
        UIControlEventTouchUpInside);
    button->sizeToFit();
    button->setEnabled(false);
    return button;
}

void zunInstallPublishBarButtons(UIViewController& form, const std::shared_ptr<UIButton>& sendButton,
                                 std::function<void()> cancel) {
    ZUN_ASSERT_MAIN_THREAD();
    auto item = properNavigationItem(form);
    auto space = UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemFixedSpace, {}, nullptr);
    space->setWidth(-10);
    item->setRightBarButtonItems({space, UIBarButtonItem::initWithCustomView(sendButton)});
    item->setLeftBarButtonItem(UIBarButtonItem::initWithTitle(
        "取消", UIBarButtonItemStylePlain, {}, [cancel = std::move(cancel)](const std::shared_ptr<UIBarButtonItem>&) {
            if (cancel) cancel();
        }));
}

void zunAddEndEditingTap(const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<UIView> weak = view;
    auto tap = std::make_shared<UITapGestureRecognizer>(nullptr, bindWeak(weak, &UIView::endEditing, true));
    view->addGestureRecognizer(tap);
}

std::uint64_t zunLimitMaxLength(const std::shared_ptr<ZUNInputValidatorLimitationModel>& limit) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!limit || limit->maxLength <= 0) return 0;
    return static_cast<std::uint64_t>(limit->maxLength);
}

bool zunPassesLimit(const std::shared_ptr<ZUNInputValidatorLimitationModel>& limit, std::string_view text) {
    ZUN_ASSERT_MAIN_THREAD();
    return !limit || limit->checkString(text) == ZUNInputValidatorResultValid;
}
