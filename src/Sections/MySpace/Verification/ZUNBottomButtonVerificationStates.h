#pragma once
#include <memory>

#include "General/Controls/ZUNBottomView.h"

// The states of the verification bar. Each initialiser dresses the bar's
// button; only the submitted state touches its enabled flag (owners that set
// the flag themselves rely on that).
//
// | state                | title                  | tap                          |
// |----------------------|------------------------|------------------------------|
// | Establish            | "开通真人认证"          | apply                        |
// | Verify (submitted)   | "已提交，待审核" (disabled) | nothing, the button is off |
// | MyDataComplete       | "我也要认证"            | apply                        |
// | MyDataIncomplete     | "我也要认证"            | open the completion page     |
// | InproveInfo          | "完善资料，开通认证"     | open the completion page     |
//
// Apply: a spinner covers the button (so a second tap reaches the spinner)
// while PUT "/user-info/cert" runs. Accepted: the profile is refreshed, the
// bar turns to the submitted state and the spinner ends with a tick. Refused
// or failed: the info HUD shows the failure's message and the bar keeps the
// apply state, so the user can try again; the spinner ends without a tick.
class ZUNBottomButtonEstablishState : public ZUNBottomButtonState {
public:
    static constexpr const char* kTitle = "开通真人认证";
    ZUNBottomButtonEstablishState(const std::shared_ptr<ZUNBottomView>& bottomView,
                                  const std::shared_ptr<UIViewController>& viewController);
    void handle() override;
};

class ZUNBottomButtonVerifyState : public ZUNBottomButtonState {
public:
    static constexpr const char* kTitle = "已提交，待审核";
    ZUNBottomButtonVerifyState(const std::shared_ptr<ZUNBottomView>& bottomView,
                               const std::shared_ptr<UIViewController>& viewController);
};

class ZUNBottomButtonMyDataCompleteState : public ZUNBottomButtonState {
public:
    static constexpr const char* kTitle = "我也要认证";
    ZUNBottomButtonMyDataCompleteState(const std::shared_ptr<ZUNBottomView>& bottomView,
                                       const std::shared_ptr<UIViewController>& viewController);
    void handle() override;
};

class ZUNBottomButtonMyDataIncompleteState : public ZUNBottomButtonState {
public:
    static constexpr const char* kTitle = "我也要认证";
    ZUNBottomButtonMyDataIncompleteState(const std::shared_ptr<ZUNBottomView>& bottomView,
                                         const std::shared_ptr<UIViewController>& viewController);
    void handle() override;
};

class ZUNBottomButtonInproveInfoState : public ZUNBottomButtonState {
public:
    static constexpr const char* kTitle = "完善资料，开通认证";
    ZUNBottomButtonInproveInfoState(const std::shared_ptr<ZUNBottomView>& bottomView,
                                    const std::shared_ptr<UIViewController>& viewController);
    void handle() override;
};

// The screen class of the completion degree page, as the screen registry names it.
inline constexpr const char* kZUNAuthenticationCompletionDegreeScreen =
    "ZUNAuthenticationCompletionDegreeViewController";
