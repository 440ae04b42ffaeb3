#include "Sections/Comments/ViewController/ZUNCommentScreens.h"

#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Sections/Comments/ViewController/ZUNWebPageCommentListAdapter.h"

void ZUNCommentScreens::installServices() {
    auto& pages = ZUNWebPageServices::shared();
    if (!pages.makeCommentList) {
        pages.makeCommentList = []() -> std::shared_ptr<ZUNWebPageCommentList> {
            return std::make_shared<ZUNWebPageCommentListAdapter>();
        };
    }
}
