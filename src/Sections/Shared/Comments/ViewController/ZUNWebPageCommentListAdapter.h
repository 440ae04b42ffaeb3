#pragma once
#include <memory>

#include "General/Web/WebPage/ZUNWebPageServices.h"

class ZUNCommentViewController;

// A web page's comment list: an embedded ZUNCommentViewController (its view
// loaded at creation, so the table exists at once). Ids come from the page as
// JSON: a text, or a number's decimal text. Main thread only.
class ZUNWebPageCommentListAdapter : public ZUNWebPageCommentList {
public:
    ZUNWebPageCommentListAdapter();
    ~ZUNWebPageCommentListAdapter() override;

    const std::shared_ptr<ZUNCommentViewController>& commentViewController() const { return area_; }

    std::shared_ptr<UIViewController> viewController() const override;
    void setTotalCommentCountChangedBlock(std::function<void()> block) override;
    unsigned long totalCommentCount() const override;
    std::shared_ptr<UITableView> commentTableView() const override;
    std::shared_ptr<UIView> inputCommentView() const override;
    void setContentTableViewHeader(const std::shared_ptr<UIView>& header) override;
    void setCanSendImage(bool canSend) override;
    void setPresentImageWithImageZoomTransition(bool zoom) override;
    void setObjId(const Json& objectId, const Json& type) override;
    void setPKArticleId(const Json& articleId) override;
    void setTagIfNotChangedByUser(const std::string& tag) override;
    void setCommentModelWillBeUploadedBlock(std::function<void(const std::optional<std::string>& tag)> block) override;

private:
    std::shared_ptr<ZUNCommentViewController> area_;
};
