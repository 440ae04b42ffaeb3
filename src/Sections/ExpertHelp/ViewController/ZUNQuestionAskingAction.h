#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/NSIndexPath.h"

class UITableView;
class UIViewController;
class ZUNExpertHelpQuestionSnapshotModel;
class ZUNExpertHelpQuestionUploader;

// What the asking action needs of an area's question table screen (the
// screen implements it): section 0 of its table shows one list mixing posted
// questions (ZUNExpertHelpQuestionSnapshotModel) and queued ones
// (ZUNExpertHelpQuestionUploader), in the order featured posted questions,
// queued questions, other posted questions. Row positions are of section 0;
// none stands for nil. Main thread only.
class ZUNQuestionAskingTable {
public:
    virtual ~ZUNQuestionAskingTable() = default;

    // The row after the last featured posted question.
    virtual std::optional<NSIndexPath> afterIndexPathForLastFeaturedQuestion() = 0;
    // The row of the first queued question.
    virtual std::optional<NSIndexPath> indexPathForFirstUploadFailedQuestion() = 0;
    // The row after the last queued question.
    virtual std::optional<NSIndexPath> afterIndexPathForLastUploadFailedQuestion() = 0;
    // The row of that very object.
    virtual std::optional<NSIndexPath> indexPathForData(const std::shared_ptr<NSObject>& data) = 0;
    // The list only (not the table view): insert when the row is at most the
    // count, remove when it is below the count.
    virtual void insertData(const std::shared_ptr<NSObject>& data, NSIndexPath indexPath) = 0;
    virtual void removeDataAtIndexPath(NSIndexPath indexPath) = 0;
    virtual long countOfCell() = 0;
    virtual long questionCount() = 0;
    // Also shows the count in the question tab's title.
    virtual void setQuestionCount(long count) = 0;
    // 0 while the introduction tab is shown, 1 while the questions are.
    virtual long currentIndex() = 0;
    // Selects the question tab without animation and shows it.
    virtual void switchToQuestionZone() = 0;
    virtual std::string expertId() = 0;
    virtual std::shared_ptr<UITableView> tableView() = 0;
    // The question view of the visible cell at the row: successRetrying hands
    // it the block to run after its success display and answers true; false
    // (the block not run) when no cell is visible there.
    virtual bool successRetryingVisibleQuestionAtIndexPath(NSIndexPath indexPath, std::function<void()> block) = 0;
    virtual void failRetryingVisibleQuestionAtIndexPath(NSIndexPath indexPath) = 0;
};

// The asking of a question in one expert area's question table: a login
// first, then a refusal sooner than the configured interval after the last
// question sent (ZUNExpertHelpConfigModel; one time stamp for the whole
// installation, user-defaults key "ZUNExpertHelpUploadQuestionTimeStamp",
// written only when a question is sent), then the question composer. The
// uploader the composer hands back shows at once as a pending row below the
// featured questions, is uploaded and becomes the posted question (moved
// after the queued ones) or stays as a failed one. The table screen also
// restarts its stored failed questions through uploadQuestion(..., false).
//
// The table screen keeps the action; the action refers to it weakly (it
// must be a UIViewController implementing ZUNQuestionAskingTable) and does
// nothing once it is gone. Main thread only; the uploaders' blocks hold the
// action and the uploader weakly.
class ZUNQuestionAskingAction : public NSObject {
public:
    static constexpr const char* kTimeStampKey = "ZUNExpertHelpUploadQuestionTimeStamp";
    static constexpr const char* kUploadFailedMessage = "提问发布失败";

    static std::shared_ptr<ZUNQuestionAskingAction> initWithHelpId(
        const std::string& helpId, const std::shared_ptr<UIViewController>& relatedViewController);

    const std::string& helpId() const { return helpId_; }

    // Starts the flow.
    void handle();
    // Starts the uploader's upload with the table bookkeeping; needInsert
    // first inserts it as a new row.
    void uploadQuestion(const std::shared_ptr<ZUNExpertHelpQuestionUploader>& uploader, bool needInsert);
    // Where a new question goes: below the featured ones, else above the
    // first queued one, else at the top.
    NSIndexPath getInsertPath();
    // Replaces the queued row's data by the posted question, moved to the end
    // of the queued group; the new row, or none when no queued row is left.
    std::optional<NSIndexPath> moveOrInsertData(const std::shared_ptr<ZUNExpertHelpQuestionSnapshotModel>& question,
                                                std::optional<NSIndexPath> from);
    void setUploaderSuccessBlock(const std::shared_ptr<ZUNExpertHelpQuestionUploader>& uploader);
    void setUploaderFailureBlock(const std::shared_ptr<ZUNExpertHelpQuestionUploader>& uploader);

    // Whether a question may be asked now, by the stored time stamp and the
    // interval (a stamp in the future counts from itself: asking waits until
    // stamp + interval).
    static bool canAskNow(double interval);

    ZUNQuestionAskingAction(PassKey<ZUNQuestionAskingAction>, std::string helpId);

private:
    void askStep();
    void completionStep(const std::shared_ptr<ZUNExpertHelpQuestionUploader>& uploader);
    std::shared_ptr<UIViewController> screen() const { return screen_.lock(); }
    ZUNQuestionAskingTable* table() const;

    std::string helpId_;
    std::weak_ptr<UIViewController> screen_;
};
