#pragma once

#include <memory>

#include "Sections/GameTools/Lineup/ZUNUploadHeroFormViewController.h"

// The last page of publishing a KDLW line-up, "上传布阵": the shared upload
// form with the formation as a read-only preview that takes no touches, the
// placeholders "阵容名称" and "阵容简介". Sending hands the formation, title and
// description to the line-up list below. Main thread only.
class ZUNKDLWUploadHeroFormViewController : public ZUNUploadHeroFormViewController {
public:
    static constexpr const char* kTitle = "上传布阵";
    static constexpr const char* kNamePlaceholder = "阵容名称";
    static constexpr const char* kDescriptionPlaceholder = "阵容简介";

    ZUNKDLWUploadHeroFormViewController();
    ~ZUNKDLWUploadHeroFormViewController() override;

    std::shared_ptr<UIView> createHeroFormView() override;
    void setHeroModel(const std::shared_ptr<ZUNHeroFormModel>& model, const std::shared_ptr<UIView>& view) override;
    void viewDidLoad() override;
};
