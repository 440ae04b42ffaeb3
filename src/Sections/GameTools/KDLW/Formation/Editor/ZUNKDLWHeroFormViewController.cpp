#include "Sections/GameTools/KDLW/Formation/Editor/ZUNKDLWHeroFormViewController.h"

#include "General/StyleSheets/Areas/ZUNKDLWHeroFormStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/GameTools/KDLW/Formation/Editor/ZUNKDLWUploadHeroFormViewController.h"
#include "Sections/GameTools/KDLW/Formation/View/ZUNKDLWHeroFormView.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroFormModel.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNKDLWHeroFormViewController::ZUNKDLWHeroFormViewController() = default;
ZUNKDLWHeroFormViewController::~ZUNKDLWHeroFormViewController() = default;

void ZUNKDLWHeroFormViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    setTitle(std::string(kTitle));
    const std::weak_ptr<ZUNKDLWHeroFormViewController> weak = self<ZUNKDLWHeroFormViewController>();
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithTitle(
        kDoneTitle, UIBarButtonItemStyleDone, weak, bindWeak(weak, &ZUNKDLWHeroFormViewController::touchDoneButton)));

    const auto css = ZUNKDLWHeroFormStyleSheet::currentStyleSheet();
    const auto root = view();
    instructionLabel_ = std::make_shared<UILabel>(CGRectZero);
    instructionLabel_->setText(kInstruction);
    instructionLabel_->setTextColor(css->colorOfDarkText());
    instructionLabel_->setFont(css->fontOfH3());
    instructionLabel_->setTextAlignment(NSTextAlignmentCenter);
    root->addSubview(instructionLabel_);

    const CGFloat side = 3 * css->heroFormViewCellSize() + 2 * css->heroFormViewInnerMargin();
    const CGFloat navigationBarHeight = css->lengthOfNavigationBarHeight();
    const CGFloat gridTop = css->heroFormViewTopMagin() + navigationBarHeight;
    heroFormView_ =
        ZUNKDLWHeroFormView::initWithFrame(CGRectMake((root->bounds().size.width - side) / 2, gridTop, side, side));
    heroFormView_->setEditing(true);
    root->addSubview(heroFormView_);
    ConstraintBuilder::make(heroFormView_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(root);
        make.top().equalTo(ViewAttribute::top(root)).offset(gridTop);
        make.width().height().equalTo(side);
    });
    const auto grid = heroFormView_;
    const CGFloat titleMargin = css->heroFormViewTitleMargin();
    ConstraintBuilder::make(instructionLabel_, [&](ConstraintMaker& make) {
        make.centerX().equalTo(grid);
        make.bottom().equalTo(ViewAttribute::top(grid)).offset(-titleMargin);
        make.top().equalTo(ViewAttribute::top(root)).offset(titleMargin + navigationBarHeight);
    });

    if (heroFormModel_) heroFormView_->setHeroFormModel(heroFormModel_);
}

void ZUNKDLWHeroFormViewController::setHeroFormModel(std::shared_ptr<ZUNKDLWHeroFormModel> heroFormModel) {
    ZUN_ASSERT_MAIN_THREAD();
    heroFormModel_ = std::move(heroFormModel);
    if (heroFormView_ && heroFormModel_) heroFormView_->setHeroFormModel(heroFormModel_);
}

void ZUNKDLWHeroFormViewController::touchDoneButton() {
    ZUN_ASSERT_MAIN_THREAD();
    auto navigation = navigationController();
    if (!navigation) return;
    // What goes on is what the grid shows: entries without a slot (a position
    // outside 1…9, a tenth hero) are not carried on to the upload.
    if (heroFormView_ && heroFormModel_) heroFormView_->synchronizeHeroFormModel();
    auto upload = std::make_shared<ZUNKDLWUploadHeroFormViewController>();
    upload->setHeroFormModel(heroFormModel_);
    navigation->pushViewController(upload, true);
}
