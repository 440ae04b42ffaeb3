/*
 * Gives the verification bar's button its title and its tap behaviour, one state class per
 * situation. Constructing a state already changes the button, so a state object should be made
 * only when it is about to be installed. A tap ends in one of two shared helpers: one sends the
 * application and, on success, replaces the bar's state with the submitted one; the other pushes
 * the completion page. The submitted state has no tap action of its own.
 */
#include "Sections/MySpace/Verification/ZUNBottomButtonVerificationStates.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"

namespace {

// Does nothing without a bar or a button, so the state constructors can pass their argument on
// unchecked.
void titleButton(const std::shared_ptr<ZUNBottomView>& bar, const char* title, UIControlState state) {
    if (bar && bar->button()) bar->button()->setTitle(std::string(title), state);
}

// The apply of the establish and the "我也要认证" states.
void applyForVerification(const std::shared_ptr<ZUNBottomButtonState>& state) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto bar = state->bottomView();
    if (!bar || !bar->button()) return;
    // The spinner copies the button's frame once, just below; pending layout has to be settled
    // first or it could cover the wrong area.
    bar->layoutIfNeeded();
    auto spinner = std::make_shared<ZUNSpinningAnimationView>(
        bar->button()->frame(), ZUNStyleSheet::currentStyleSheet()->colorOfBlueTint(), bar->backgroundColor());
    bar->insertSubviewAboveSubview(spinner, bar->button());
    // The request starts from the spinner's completion block, not directly from the tap. The
    // captured state keeps this object alive until the answer arrives, even if the bar has moved
    // to another state by then.
    spinner->startSpinWithCompletionBlock([state, spinner] {
        ZUNHTTPInterfaceManager::manager()->authenticationWithSuccess(
            [state, spinner](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
                ZUNUserInfoManager::manager()->refresh();
                // The bar is looked up again because it may have gone while the request was
                // running; the profile refresh happens either way.
                if (const auto bar = state->bottomView()) {
                    // Making the new state already retitles and disables the button; setState then
                    // puts it in charge of later taps.
                    bar->setState(std::make_shared<ZUNBottomButtonVerifyState>(bar, state->viewController()));
                }
                // The spinner is removed only when its closing animation is done, so the tick can
                // be seen.
                spinner->endSpinShowTickThenHideWithCompletionBlock([spinner] { spinner->removeFromSuperview(); });
            },
            [spinner](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
                // The application did not go through: the bar keeps its apply
                // state so the user can try again.
                const auto message = failure ? failure->message() : std::nullopt;
                // An absent failure object, an absent message and an empty message end the same
                // way, in the general network failure notice.
                if (message && !message->empty()) {
                    showInfoWithStatus(*message);
                } else {
                    zun_showNetworkFailure();
                }
                spinner->endSpinWithCompletionBlock([spinner] { spinner->removeFromSuperview(); });
            });
    });
}

// Without a view controller, or with one outside a navigation stack, the tap has no effect.
void openCompletionDegreePage(const std::shared_ptr<UIViewController>& viewController) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto navigation = viewController ? viewController->navigationController() : nullptr;
    if (!navigation) return;
    // The page is found by its name as a string, so this constant has to stay equal to kScreenName
    // in the page's own class.
    const auto page = ZUNUnavailableScreenViewController::screenOrUnavailable(kZUNAuthenticationCompletionDegreeScreen,
                                                                              Json::object());
    if (page) navigation->pushViewController(page, true);
}

}  // namespace

ZUNBottomButtonEstablishState::ZUNBottomButtonEstablishState(const std::shared_ptr<ZUNBottomView>& bottomView,
                                                             const std::shared_ptr<UIViewController>& viewController)
    : ZUNBottomButtonState(bottomView, viewController) {
    titleButton(bottomView, kTitle, UIControlStateNormal);
}

void ZUNBottomButtonEstablishState::handle() {
    // Passes a shared pointer to this state, not a bare this, since the request's callbacks run
    // after handle() has returned.
    applyForVerification(self<ZUNBottomButtonState>());
}

ZUNBottomButtonVerifyState::ZUNBottomButtonVerifyState(const std::shared_ptr<ZUNBottomView>& bottomView,
                                                       const std::shared_ptr<UIViewController>& viewController)
    : ZUNBottomButtonState(bottomView, viewController) {
    // The title is registered for the disabled look only, so it takes the next line, which
    // disables the button, to make it show.
    titleButton(bottomView, kTitle, UIControlStateDisabled);
    if (bottomView && bottomView->button()) bottomView->button()->setEnabled(false);
}

ZUNBottomButtonMyDataCompleteState::ZUNBottomButtonMyDataCompleteState(
    const std::shared_ptr<ZUNBottomView>& bottomView, const std::shared_ptr<UIViewController>& viewController)
    : ZUNBottomButtonState(bottomView, viewController) {
    titleButton(bottomView, kTitle, UIControlStateNormal);
}

void ZUNBottomButtonMyDataCompleteState::handle() {
    applyForVerification(self<ZUNBottomButtonState>());
}

ZUNBottomButtonMyDataIncompleteState::ZUNBottomButtonMyDataIncompleteState(
    const std::shared_ptr<ZUNBottomView>& bottomView, const std::shared_ptr<UIViewController>& viewController)
    : ZUNBottomButtonState(bottomView, viewController) {
    titleButton(bottomView, kTitle, UIControlStateNormal);
}

// Carries the same title as the complete state; only the tap differs, leading to the completion
// page instead of sending an application.
void ZUNBottomButtonMyDataIncompleteState::handle() {
    openCompletionDegreePage(viewController());
}

ZUNBottomButtonInproveInfoState::ZUNBottomButtonInproveInfoState(
    const std::shared_ptr<ZUNBottomView>& bottomView, const std::shared_ptr<UIViewController>& viewController)
    : ZUNBottomButtonState(bottomView, viewController) {
    titleButton(bottomView, kTitle, UIControlStateNormal);
}

void ZUNBottomButtonInproveInfoState::handle() {
    openCompletionDegreePage(viewController());
}
