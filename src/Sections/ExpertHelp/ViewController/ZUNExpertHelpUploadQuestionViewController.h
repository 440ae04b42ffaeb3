#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/Dispatch.h"
#include "Sections/ExpertHelp/ViewController/ZUNInputTextViewController.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpDraftLoader.h"

class ZUNExpertHelpQuestionUploader;

// The composer of a question in one expert area ("提问"): the text-and-images
// composer with the area's help id, the text limits of the validators' key
// "expert_help_question", and one draft per user and area.
//
// Sending hands a new uploader (identifier -1, not stored) to completionBlock
// and deletes the draft; the composer neither uploads nor shows the
// question. Cancelling with a text or a picture saves the draft (replacing
// the stored one); cancelling empty deletes it, unless the stored draft has
// not been shown yet (a cancel that overtook the draft load keeps it).
//
// The draft is loaded when the view has loaded and the help id is set; it is
// applied only while the composer is still empty, so what the user typed
// meanwhile stays. Draft operations run in order on draftQueue() (a
// background queue) and report nothing to the user.
//
// Calling order: init(), setHelpId, completionBlock, then wrap and present.
// Main thread only.
class ZUNExpertHelpUploadQuestionViewController : public ZUNInputTextViewController {
public:
    using CompletionBlock = std::function<void(const std::shared_ptr<ZUNExpertHelpQuestionUploader>&)>;

    static std::shared_ptr<ZUNExpertHelpUploadQuestionViewController> init();

    const std::string& helpId() const { return helpId_; }
    // Also loads the area's draft when the view has loaded.
    void setHelpId(const std::string& helpId);
    // Called once with the new uploader when the user sends.
    CompletionBlock completionBlock;

    void setupUI();
    // A text or a picture.
    bool hasContent() const;
    // The composer's state as the draft of the current user and the area.
    ZUNExpertHelpDraftLoader makeDraft() const;
    void loadDraft();
    // Whether the area's stored draft was applied or found missing since the
    // last load started.
    bool draftLoaded() const { return draftLoaded_; }

    // The serial background queue of the composers' draft operations.
    static const dispatch_queue_t& draftQueue();

    void commonInit() override;
    void viewDidLoad() override;
    // The base's rule and the area's limits.
    bool isTextValid() override;
    bool isSendButtonValid() override;
    // The limits' message as an info message of the HUD.
    void sendingTextWasCanceled() override;

private:
    void dismissed(bool toLeft);

    std::string helpId_;
    bool draftLoaded_ = true;
    std::uint64_t draftLoadSequence_ = 0;
};
