#include "Sections/Shared/Comments/ViewController/ZUNCommentScreens.h"

#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewControllerPKArticleDataManager.h"
#include "Sections/Shared/Comments/ViewController/ZUNWebPageCommentListAdapter.h"

void ZUNCommentScreens::installServices() {
    if (!ZUNCommentViewController::hasDataManagerMaker(ZUNCommentAreaKind::PKArticle)) {
        ZUNCommentViewController::setDataManagerMaker(ZUNCommentAreaKind::PKArticle, [] {
            return std::make_shared<ZUNCommentViewControllerPKArticleDataManager>();
        });
    }
    auto& pages = ZUNWebPageServices::shared();
    if (!pages.makeCommentList) {
        pages.makeCommentList = []() -> std::shared_ptr<ZUNWebPageCommentList> {
            return std::make_shared<ZUNWebPageCommentListAdapter>();
        };
    }
}
