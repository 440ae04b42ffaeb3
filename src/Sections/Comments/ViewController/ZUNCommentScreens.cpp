#include "Sections/Comments/ViewController/ZUNCommentScreens.h"

#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Sections/Comments/ViewController/ZUNCommentViewController.h"
#include "Sections/Comments/ViewController/ZUNCommentViewControllerPKArticleDataManager.h"
#include "Sections/Comments/ViewController/ZUNWebPageCommentListAdapter.h"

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
