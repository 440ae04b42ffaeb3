#include "Sections/ExpertHelp/ViewController/ZUNExpertHelpUploadQuestionViewController.h"

#include <optional>

#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Controls/ZUNWarningLengthFlowTextView.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Validators/ZUNInputValidatorModel.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploader.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploaderDatabase.h"

namespace {

ZUNInputValidatorModel::Limitation questionLimits() {
    auto validators = ZUNInputValidatorModel::currentModel();
    return validators ? validators->expertHelpQuestion : nullptr;
}

std::string currentUserId() {
    auto info = ZUNUserInfoManager::manager()->userInfo();
    return info && info->userId ? *info->userId : std::string();
}

}  // namespace

std::shared_ptr<ZUNExpertHelpUploadQuestionViewController> ZUNExpertHelpUploadQuestionViewController::init() {
    return make<ZUNExpertHelpUploadQuestionViewController>();
}

const dispatch_queue_t& ZUNExpertHelpUploadQuestionViewController::draftQueue() {
    static const dispatch_queue_t queue =
        dispatch_queue_create("ZUNExpertHelpUploadQuestionViewController.drafts", DISPATCH_QUEUE_SERIAL);
    return queue;
}

namespace {

// Deletes the stored draft of the draft's user and area, on the drafts queue.
void removeStoredDraft(const ZUNExpertHelpDraftLoader& draft) {
    dispatch_async(ZUNExpertHelpUploadQuestionViewController::draftQueue(), [draft] {
        ZUNAppEventLog::storeWrite(ZUNExpertHelpQuestionUploaderDatabase::removeDraft(&draft), "expert question drafts",
                                   "draft not removed");
    });
}

}  // namespace

void ZUNExpertHelpUploadQuestionViewController::commonInit() {
    ZUNInputTextViewController::commonInit();
    std::weak_ptr<ZUNExpertHelpUploadQuestionViewController> weakSelf =
        self<ZUNExpertHelpUploadQuestionViewController>();
    zun_setupSlipTransitionWithParameterBlock(*this, [weakSelf](const auto& parameters) {
        parameters->dismissedBlock = bindWeak(weakSelf, &ZUNExpertHelpUploadQuestionViewController::dismissed);
    });
}

void ZUNExpertHelpUploadQuestionViewController::setHelpId(const std::string& helpId) {
    ZUN_ASSERT_MAIN_THREAD();
    helpId_ = helpId;
    setupUI();
}

void ZUNExpertHelpUploadQuestionViewController::setupUI() {
    if (isViewLoaded() && !helpId_.empty()) loadDraft();
}

void ZUNExpertHelpUploadQuestionViewController::viewDidLoad() {
    ZUNInputTextViewController::viewDidLoad();
    if (auto limits = questionLimits(); limits && limits->maxLength > 0)
        textView()->setLengthThreshold(limits->maxLength);
    setupUI();
    setAutomaticallyAdjustsScrollViewInsets(false);
    setTitle("提问");
}

bool ZUNExpertHelpUploadQuestionViewController::hasContent() const {
    return !text().empty() || !images().empty();
}

ZUNExpertHelpDraftLoader ZUNExpertHelpUploadQuestionViewController::makeDraft() const {
    ZUNExpertHelpDraftLoader draft;
    draft.helpId = helpId_;
    draft.userId = currentUserId();
    draft.content = text();
    draft.images = images();
    return draft;
}

void ZUNExpertHelpUploadQuestionViewController::loadDraft() {
    ZUN_ASSERT_MAIN_THREAD();
    if (helpId_.empty()) return;
    const std::uint64_t sequence = ++draftLoadSequence_;
    draftLoaded_ = false;
    std::weak_ptr<ZUNExpertHelpUploadQuestionViewController> weakSelf =
        self<ZUNExpertHelpUploadQuestionViewController>();
    dispatch_async(draftQueue(), [weakSelf, sequence, userId = currentUserId(), helpId = helpId_] {
        auto draft = ZUNExpertHelpQuestionUploaderDatabase::draftWithUserId(userId, helpId);
        dispatch_async(dispatch_get_main_queue(), [weakSelf, sequence, draft = std::move(draft)] {
            auto controller = weakSelf.lock();
            if (!controller || sequence != controller->draftLoadSequence_) return;
            controller->draftLoaded_ = true;
            if (controller->hasContent()) return;
            controller->setText(draft ? draft->content : std::string());
            controller->setImages(draft ? draft->images : Images{});
        });
    });
}

bool ZUNExpertHelpUploadQuestionViewController::isTextValid() {
    if (!ZUNInputTextViewController::isTextValid()) return false;
    auto limits = questionLimits();
    return !limits || limits->checkString(text()) == ZUNInputValidatorResultValid;
}

bool ZUNExpertHelpUploadQuestionViewController::isSendButtonValid() {
    return ZUNInputTextViewController::isSendButtonValid() && isTextValid();
}

void ZUNExpertHelpUploadQuestionViewController::sendingTextWasCanceled() {
    auto limits = questionLimits();
    if (!limits) return;
    if (auto message = limits->defaultDescriptionForResult(limits->checkString(text()))) showInfoWithStatus(*message);
}

void ZUNExpertHelpUploadQuestionViewController::dismissed(bool toLeft) {
    ZUN_ASSERT_MAIN_THREAD();
    auto draft = makeDraft();
    if (toLeft) {
        auto uploader =
            ZUNExpertHelpQuestionUploader::uploaderWithExpertHelpId(helpId_, text(), draft.userId, images(), -1);
        if (completionBlock) completionBlock(uploader);
        removeStoredDraft(draft);
    } else if (hasContent()) {
        dispatch_async(draftQueue(), [draft] {
            ZUNAppEventLog::storeWrite(ZUNExpertHelpQuestionUploaderDatabase::saveDraft(draft),
                                       "expert question drafts", "draft not saved");
        });
    } else if (draftLoaded_) {
        removeStoredDraft(draft);
    }
}
