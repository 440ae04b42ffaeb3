#pragma once
#include <memory>
#include <string>

#include "Sections/Shared/Comments/ViewController/ZUNCommentViewControllerDataManager.h"

class NSNotification;

// The answers to an expert question: comments whose target is the question
// (type "expert-help-question", objId the question id), in three sections:
// "Expert" (the area expert's direct answers, fetched whole in one request,
// and the expert's own pending answers), "Hot" and "New" (every other
// answer, paged by the cursor, and the other pending answers). Rows by the
// expert wear the expert's look.
//
// Pending answers come from the comment upload store: those of the current
// user on this question at set-up, and, when the store announces saved
// uploaders, only those of the current user, this question and this type
// (the store announces every user's uploads for every target).
//
// Main thread only; the pending answers are read on a global queue and
// handed back on the main queue.
class ZUNCommentViewControllerExpertHelpDataManager : public ZUNCommentViewControllerDataManager {
public:
    static constexpr const char* kType = "expert-help-question";
    static constexpr const char* kExpertSection = "Expert";
    static constexpr const char* kHotSection = "Hot";
    static constexpr const char* kNewSection = "New";
    // Asked for in one request: all of the expert's answers.
    static constexpr std::uint64_t kExpertAnswersSpan = 9999;

    ZUNCommentViewControllerExpertHelpDataManager();
    ~ZUNCommentViewControllerExpertHelpDataManager() override;

    std::string expertId;
    std::string expertTitle;

    bool isCurrentUserExpert() const;

    // Nothing (and no completion) without an expert id.
    void setupWithCompletion(Block completion) override;
    void setupLoadingMore() override;
    void totalCommentCountDidChanged() override;
    void willSendComment(const std::shared_ptr<ZUNCommentModelUploader>& uploader) override;
    void setupUIForCell(ZUNCommentTableViewCell& cell, const std::shared_ptr<NSObject>& item) override;
    void commentModelUploaderDatabaseChanged(const NSNotification& notification);

private:
    const char* pendingSection() const { return isCurrentUserExpert() ? kExpertSection : kNewSection; }
    bool loadingMore_ = false;
};
