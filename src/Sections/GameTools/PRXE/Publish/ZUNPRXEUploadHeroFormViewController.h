#pragma once

#include <memory>

#include "Sections/GameTools/Lineup/ZUNUploadHeroFormViewController.h"
#include "Sections/GameTools/PRXE/Publish/ZUNPRXELineupHome.h"

// The last page of publishing a PRXE army, "上传部队": the shared upload form
// with the army drawn read-only and the placeholders "部队名称" and "部队简介".
// Send does not talk to the server: when a line-up home is on the stack it
// posts ZUNPRXEUploadNotification, whose object is the formation record and
// whose user info holds "title" and "desc" (trimmed) and, under
// "ZUNHeroFormModel", the record's slot list; the player's own list
// publishes it. Leaving, after Send or a confirmed
// Cancel, pops back to the lowest line-up home and selects "我的配将" there
// (row 0 of section 2); without a home the form stays. Main thread only.
class ZUNPRXEUploadHeroFormViewController : public ZUNUploadHeroFormViewController {
public:
    static constexpr const char* kTitle = "上传部队";
    static constexpr const char* kNamePlaceholder = "部队名称";
    static constexpr const char* kDescriptionPlaceholder = "部队简介";
    static constexpr const char* kUploadNotification = "ZUNPRXEUploadNotification";
    static constexpr const char* kHeroFormModelKey = "ZUNHeroFormModel";
    static constexpr const char* kTitleKey = "title";
    static constexpr const char* kDescKey = "desc";

    ZUNPRXEUploadHeroFormViewController();
    ~ZUNPRXEUploadHeroFormViewController() override;

    std::shared_ptr<UIView> createHeroFormView() override;
    void setHeroModel(const std::shared_ptr<ZUNHeroFormModel>& model, const std::shared_ptr<UIView>& view) override;
    void viewDidLoad() override;

    // The lowest line-up home of the navigation stack, none without one.
    std::shared_ptr<UIViewController> lineupHome() const;
    void sendHeroFormModel(const std::shared_ptr<ZUNHeroFormModel>& model, const std::string& title,
                           const std::string& description);
    void exitToLineupHome();
};
