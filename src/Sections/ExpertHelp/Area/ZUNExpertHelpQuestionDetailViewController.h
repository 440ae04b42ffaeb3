#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/PassKey.h"

class CALayer;
class UIBarButtonItem;
class ZUNActionSheet;
class ZUNCommentViewController;
class ZUNExpertHelpQuestionSnapshotModel;
class ZUNExpertHelpQuestionView;
class ZUNHTTPInterfaceManager;
class ZUNImageUploaderCollectionViewDisplayController;
class ZUNShareWebPageModel;

// One question of an expert area (GET "/expert-help/<help id>/questions/<question
// id>") under its loading placeholder, with its answers: an embedded comment
// area fills the screen and, once the question has loaded, lists the answers
// (the expert answers list, "expert_tag" titling the expert's) under the
// question shown in full as its table's header (the standalone question view).
// A "more" menu offers "删除" to the asker and "举报" to everyone else; a share
// button shows while the server sent share data ("share_data", a non-empty
// object). A question whose expert has no user id counts as a failed load, as
// the answers need it. totalCommentCountChangedBlock hears each new answer
// count (the area list keeps the question's count with it).
//
// Deleting waits for the server: on success the screen posts
// ZUNExpertHelpTableViewController::kQuestionDeletedNotification (help id and
// question id) and goes back; on failure the question stays and the error
// HUD says so. One delete at a time.
//
// Main thread only; request callbacks hold the screen weakly.
class ZUNExpertHelpQuestionDetailViewController : public ZUNUIViewController, public ZUNLoadingViewDelegate {
public:
    static constexpr const char* kHelpIdParameter = "expert_help_id";
    static constexpr const char* kQuestionIdParameter = "expert_help_question_id";
    static constexpr const char* kTitle = "问答详情";
    static constexpr const char* kDeleteTitle = "删除";
    static constexpr const char* kReportTitle = "举报";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kDeleteFailedMessage = "删除失败，请稍后再试";
    static constexpr const char* kReportType = "expert-help-question";

    // None unless both parameters are non-empty texts.
    static std::shared_ptr<ZUNExpertHelpQuestionDetailViewController> initWithEntryParams(const Json& params);
    explicit ZUNExpertHelpQuestionDetailViewController(PassKey<ZUNExpertHelpQuestionDetailViewController>) {}

    const std::string& helpId() const { return helpId_; }
    const std::string& questionId() const { return questionId_; }
    // Stores both and loads (once the view is loaded).
    void setHelpId(const std::string& helpId, const std::string& questionId);

    const std::shared_ptr<ZUNExpertHelpQuestionSnapshotModel>& question() const { return question_; }
    const std::shared_ptr<ZUNExpertHelpQuestionView>& questionView() const { return questionView_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    // The answers; made when the view loads.
    const std::shared_ptr<ZUNCommentViewController>& commentViewController() const { return commentViewController_; }
    std::function<void(std::uint64_t count)> totalCommentCountChangedBlock;
    const std::shared_ptr<UIBarButtonItem>& dotBarButtonItem() const { return dotBarButtonItem_; }
    const std::shared_ptr<UIBarButtonItem>& shareBarButtonItem() const { return shareBarButtonItem_; }
    const std::shared_ptr<ZUNShareWebPageModel>& shareData() const { return shareData_; }
    // Shows the share button exactly while there is share data.
    void setShareData(const std::shared_ptr<ZUNShareWebPageModel>& shareData);
    // The "more" menu last shown.
    const std::shared_ptr<ZUNActionSheet>& actionSheet() const { return actionSheet_; }
    bool isDeleting() const { return deleting_; }

    void setupUI();
    void setQuestion(const std::shared_ptr<ZUNExpertHelpQuestionSnapshotModel>& question);
    void showActionSheet();
    void deleteQuestion();
    void reportQuestion();

    void viewDidLoad() override;
    void loadingViewDidTap(ZUNLoadingView& view) override;

private:
    bool isAsker() const;
    // The right-hand buttons: the more button first (far right), the share
    // button after it; nothing changes when the button is already as asked.
    void setDotBarButtonItemVisible(bool visible);
    void setShareBarButtonItemVisible(bool visible);

    std::string helpId_;
    std::string questionId_;
    std::shared_ptr<ZUNExpertHelpQuestionSnapshotModel> question_;
    std::shared_ptr<ZUNExpertHelpQuestionView> questionView_;
    std::shared_ptr<ZUNImageUploaderCollectionViewDisplayController> questionImagesDisplayController_;
    std::shared_ptr<CALayer> seperatorLineLayer_;
    std::shared_ptr<ZUNCommentViewController> commentViewController_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<UIBarButtonItem> dotBarButtonItem_;
    std::shared_ptr<UIBarButtonItem> shareBarButtonItem_;
    std::shared_ptr<ZUNShareWebPageModel> shareData_;
    std::shared_ptr<ZUNActionSheet> actionSheet_;
    std::shared_ptr<ZUNHTTPInterfaceManager> manager_;
    bool deleting_ = false;
};
