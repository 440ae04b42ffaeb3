#include "Sections/GameTools/KDLW/Formation/Editor/ZUNKDLWUploadHeroFormViewController.h"

#include "General/StyleSheets/Areas/ZUNKDLWHeroFormStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/KDLW/Formation/View/ZUNKDLWHeroFormView.h"

ZUNKDLWUploadHeroFormViewController::ZUNKDLWUploadHeroFormViewController() = default;
ZUNKDLWUploadHeroFormViewController::~ZUNKDLWUploadHeroFormViewController() = default;

void ZUNKDLWUploadHeroFormViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUploadHeroFormViewController::viewDidLoad();
    setTitle(std::string(kTitle));
    setPlaceholderName(kNamePlaceholder);
    setPlaceholderDesc(kDescriptionPlaceholder);
}

std::shared_ptr<UIView> ZUNKDLWUploadHeroFormViewController::createHeroFormView() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto css = ZUNKDLWHeroFormStyleSheet::currentStyleSheet();
    const CGFloat side = 3 * css->heroFormViewDisplayCellSize() + 2 * css->heroFormViewDisplayInnerMargin();
    auto preview = ZUNKDLWHeroFormView::initWithFrame(CGRectMake(0, 0, side, side));
    preview->setEditing(false);
    preview->setUserInteractionEnabled(false);
    return preview;
}

void ZUNKDLWUploadHeroFormViewController::setHeroModel(const std::shared_ptr<ZUNHeroFormModel>& model,
                                                       const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto preview = std::dynamic_pointer_cast<ZUNKDLWHeroFormView>(view)) preview->setHeroFormModel(model);
}
