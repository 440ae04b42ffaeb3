#include "Sections/Presents/Exchange/ZUNBottomButtonExchangeState.h"

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Presents/Assets/ZUNUserAssetManager.h"

ZUNBottomButtonExchangeState::ZUNBottomButtonExchangeState(const std::shared_ptr<ZUNBottomView>& bottomView,
                                                           const std::shared_ptr<UIViewController>& viewController)
    : ZUNBottomButtonState(bottomView, viewController) {
    if (bottomView && bottomView->button()) bottomView->button()->setTitle(std::string(kTitle), UIControlStateNormal);
}

void ZUNBottomButtonExchangeState::handle() {
    ZUN_ASSERT_MAIN_THREAD();
    if (startHandleAction && !startHandleAction()) return;
    const auto bar = bottomView();
    if (!bar || !bar->button()) return;
    bar->layoutIfNeeded();
    auto spinner = std::make_shared<ZUNSpinningAnimationView>(
        bar->button()->frame(), ZUNStyleSheet::currentStyleSheet()->colorOfBlueTint(), bar->backgroundColor());
    bar->insertSubviewAboveSubview(spinner, bar->button());
    std::weak_ptr<ZUNBottomButtonExchangeState> weakSelf = self<ZUNBottomButtonExchangeState>();
    const std::int64_t count = flowerCount;
    const std::int64_t each = price;
    spinner->startSpinWithCompletionBlock([weakSelf, spinner, count, each] {
        const auto removeSpinner = [spinner] { spinner->removeFromSuperview(); };
        const auto report = [weakSelf](bool success, const std::optional<std::string>& status,
                                       const std::optional<std::string>& message) {
            const auto state = weakSelf.lock();
            if (state && state->endHandleAction) state->endHandleAction(success, status, message);
        };
        const auto started = ZUNUserAssetManager::manager()->purchaseFlower(
            count, each,
            [report, spinner, removeSpinner](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
                report(true, std::nullopt, std::nullopt);
                spinner->endSpinShowTickThenHideWithCompletionBlock(removeSpinner);
            },
            [report, spinner, removeSpinner](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
                report(false, failure ? failure->status() : std::nullopt, failure ? failure->message() : std::nullopt);
                spinner->endSpinWithCompletionBlock(removeSpinner);
            });
        if (started == ZUNUserAssetPurchaseStart::Started) return;
        // Refused before any request: the manager's reason, not a guess.
        switch (started) {
            case ZUNUserAssetPurchaseStart::NotLoggedIn:
                report(false, std::string(kStatusNotLoggedIn), std::string(ZUNUserAssetManager::kNotLoggedInMessage));
                break;
            case ZUNUserAssetPurchaseStart::NoNetwork:
                report(false, std::string(kStatusNoNetwork), std::nullopt);
                break;
            default:
                report(false, std::string(kStatusDiamondNotEnough), std::nullopt);
                break;
        }
        spinner->endSpinWithCompletionBlock(removeSpinner);
    });
}
