#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupCellParts.h"

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/StyleSheets/Areas/ZUNKDLWLineupStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/KDLW/Formation/View/ZUNKDLWHeroFormView.h"
#include "Sections/GameTools/Lineup/ZUNLineupModel.h"

std::shared_ptr<ZUNExpandableLabelView> zunMakeLineupDescriptionView(CGFloat width, std::function<void()> changed) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = ZUNKDLWLineupStyleSheet::currentStyleSheet();
    auto view = ZUNExpandableLabelView::initWithFrame(CGRectMake(0, 0, width, 50));
    view->label()->setFont(css->descriptionLabelFont());
    view->label()->setTextColor(css->colorOfDarkText());
    view->setExpandButtonMinimumSize(CGSizeMake(30, 30));
    view->setExpandedChangedBlock(std::move(changed));
    return view;
}

std::shared_ptr<ZUNKDLWHeroFormView> zunAddLineupFormationView(const std::shared_ptr<UIView>& holder) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = ZUNKDLWHeroFormView::initWithFrame(holder->bounds());
    holder->addSubview(view);
    return view;
}

void zunFillLineupDescriptionAndFormation(const ZUNLineupModel& record, ZUNExpandableLabelView& labelView,
                                          ZUNKDLWHeroFormView& heroFormView, UIView& lineupView) {
    ZUN_ASSERT_MAIN_THREAD();
    labelView.setText(record.attributedDescription);
    labelView.setExpanded(record.cellFrame && record.cellFrame->displayMode != 0);
    const CGFloat side = record.cellFrame ? record.cellFrame->lineupViewHeight : 0;
    CGRect holder = lineupView.frame();
    holder.size = CGSizeMake(side, side);
    lineupView.setFrame(holder);
    heroFormView.setFrame(CGRectMake(0, 0, side, side));
    heroFormView.setHeroFormModel(record.heroFormModel);
}

std::shared_ptr<CALayer> zunShowLineupMaskLayer(const std::shared_ptr<CALayer>& previous, UIView& card,
                                                const std::shared_ptr<UIColor>& color, CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    if (previous) previous->removeFromSuperlayer();
    auto layer = CALayer::layer();
    if (color) layer->setBackgroundColor(color->CGColor());
    layer->setFrame(frame);
    card.layer()->insertSublayer(layer, 1000);
    return layer;
}

void zunPushLineupHeroPage(const std::shared_ptr<UIViewController>& page,
                           const std::shared_ptr<ZUNHeroFormModel>& heroFormModel, long index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!page || index < 0) return;
    auto navigation = page->navigationController();
    if (!navigation) return;
    const Json arguments = {{"lineup", heroFormModel ? heroFormModel->lineup() : Json::array()},
                            {"currentHeroModelIndex", index}};
    auto heroes =
        ZUNUnavailableScreenViewController::screenOrUnavailable("ZUNKDLWHeroFormHeroViewController", arguments);
    if (heroes) navigation->pushViewController(heroes, true);
}

void zunSetupLineupFormationTouches(const std::shared_ptr<ZUNKDLWHeroFormView>& formation,
                                    const std::shared_ptr<UIViewController>& page) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!formation) return;
    formation->setEditing(false);
    formation->setUserInteractionEnabled(true);
    std::weak_ptr<UIViewController> weakPage = page;
    std::weak_ptr<ZUNKDLWHeroFormView> weakFormation = formation;
    formation->setTouchHeroBlock([weakPage, weakFormation](long index) {
        auto owner = weakPage.lock();
        auto view = weakFormation.lock();
        if (owner && view) zunPushLineupHeroPage(owner, view->heroFormModel(), index);
    });
}
