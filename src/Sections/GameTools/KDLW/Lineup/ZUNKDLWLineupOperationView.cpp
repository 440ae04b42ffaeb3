#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupOperationView.h"

#include "General/Controls/ZUNCommentButton.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupDetailViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"

std::shared_ptr<ZUNKDLWLineupOperationView> ZUNKDLWLineupOperationView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNKDLWLineupOperationView>(PassKey<ZUNKDLWLineupOperationView>(), frame);
    view->build();
    return view;
}

ZUNKDLWLineupOperationView::ZUNKDLWLineupOperationView(PassKey<ZUNKDLWLineupOperationView>, CGRect frame)
    : ZUNLineupOperationView(frame) {}
ZUNKDLWLineupOperationView::~ZUNKDLWLineupOperationView() = default;

void ZUNKDLWLineupOperationView::setupView(const std::shared_ptr<ZUNLineupModel>& model) {
    createCommentButtonWithModel(model);
    createLikeButtonWithModel(model);
    createShareButton();
}

void ZUNKDLWLineupOperationView::commentButtonClickAction(const std::shared_ptr<UIButton>&, bool) {
    ZUN_ASSERT_MAIN_THREAD();
    auto owner = belongToVC();
    auto navigation = owner ? owner->navigationController() : nullptr;
    if (!navigation) return;
    auto page = std::make_shared<ZUNKDLWLineupDetailViewController>();
    page->view()->setFrame(UIScreen::mainScreen()->bounds());
    page->setModel(model());
    page->setRefreshTableOnVC(owner);
    std::weak_ptr<ZUNKDLWLineupDetailViewController> weakPage = page;
    std::weak_ptr<ZUNKDLWLineupOperationView> weakBar = self<ZUNKDLWLineupOperationView>();
    if (auto comments = page->commentVC()) {
        comments->totalCommentCountChangedBlock = [weakPage, weakBar] {
            auto detail = weakPage.lock();
            auto bar = weakBar.lock();
            if (!detail || !bar || !bar->commentButton() || !detail->commentVC()) return;
            bar->commentButton()->setCommentCount(detail->commentVC()->totalCommentCount());
        };
    }
    navigation->pushViewController(page, true);
}
