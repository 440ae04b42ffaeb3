#include "Sections/Recruitment/ViewController/ZPPostDetailsViewController.h"

#include <algorithm>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIToolbar.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/Model/ResumeInfoObj.h"
#include "Sections/Recruitment/Network/HomeInts.h"
#include "Sections/Recruitment/Network/PersonalInts.h"
#include "Sections/Recruitment/View/BottomButtonBar.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/View/PositionDetailCell.h"
#include "Sections/Recruitment/View/PositionListCell.h"
#include "Sections/Recruitment/ViewController/RecruitmentScreenLinks.h"
#include "Sections/Recruitment/ViewController/ZPMainViewController.h"
#include "Sections/Recruitment/ViewController/ZPPostsListViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kSummaryIdentifier = "positionCell";
constexpr double kSummaryHeight = 145;

void showUnavailable(const std::string& name) {
    HRTipsView::showTips("暂不可用：" + name, std::nullopt, 3);
}

std::string joinedCities(const PositionObj& position) {
    std::string cities;
    if (!position.citys) return cities;
    bool first = true;
    for (const auto& city : *position.citys) {
        if (!city) continue;
        cities += first ? city->name : ", " + city->name;
        first = false;
    }
    return cities;
}

}  // namespace

ZPPostDetailsViewController::ApplyDestinations& ZPPostDetailsViewController::applyDestinations() {
    ZUN_ASSERT_MAIN_THREAD();
    static ApplyDestinations destinations;
    return destinations;
}

std::int64_t ZPPostDetailsViewController::recruitType() const {
    return pObj && pObj->isSocial() ? 1 : 0;
}

std::int64_t ZPPostDetailsViewController::resumeType() const {
    return pObj && pObj->isArt() ? 2 : 1;
}

void ZPPostDetailsViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    setTitle(std::string(kTitle));
    const auto self = NSObject::self<ZPPostDetailsViewController>();
    table_ = std::make_shared<UITableView>(view()->bounds(), UITableViewStylePlain);
    table_->setBackgroundColor(UIColor::clearColor());
    table_->setSeparatorStyle(0);
    table_->setDelegate(self);
    table_->setDataSource(self);
    view()->addSubview(table_);

    ZUNProgressHUD::show();
    const std::weak_ptr<ZPPostDetailsViewController> weak = self;
    auto ints = std::make_shared<HomeInts>();
    ints->getPositionWithCode(pObj ? pObj->code : std::string(),
                              [weak](const std::shared_ptr<PositionObj>& position, const HomeInts::Positions&,
                                     const std::optional<std::string>&) {
                                  ZUNProgressHUD::dismiss();
                                  if (const auto page = weak.lock()) page->positionArrived(position);
                              });
}

void ZPPostDetailsViewController::positionArrived(const std::shared_ptr<PositionObj>& position) {
    if (position) pObj = position;
    showApplyToolbarItem = pObj && pObj->state == 1 && !pObj->delivered;

    const auto self = NSObject::self<ZPPostDetailsViewController>();
    const std::weak_ptr<ZPPostDetailsViewController> weak = self;
    collectButton_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    collectButton_->setFrame(CGRectMake(0, 0, 80, 40));
    collectButton_->setBackgroundColor(UIColor::clearColor());
    collectButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentRight);
    collectButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    collectButton_->setTitle(std::string(pObj && !pObj->passport.empty() ? kUncollect : kCollect),
                             UIControlStateNormal);
    const std::weak_ptr<UIButton> weakButton = collectButton_;
    collectButton_->addTarget(
        self,
        [weak, weakButton](const auto&) {
            const auto page = weak.lock();
            const auto button = weakButton.lock();
            if (page && button) page->collectPositionAction(button);
        },
        UIControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(collectButton_));

    if (showApplyToolbarItem && !toolbar_) {
        const auto theme = HRResource::share();
        const auto bar = BottomButtonBar::make(*view(), self, "投递简历", theme->buttonColor(), theme->lagerFont,
                                               bindWeak(weak, &ZPPostDetailsViewController::applyPositionAction));
        toolbar_ = bar.toolbar;
        applyBtn_ = bar.button;
    }
    view()->setNeedsLayout();
}

void ZPPostDetailsViewController::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    const CGRect bounds = view()->bounds();
    if (toolbar_ && !toolbarHidden_) {
        const double above = BottomButtonBar{toolbar_, applyBtn_}.layout(bounds, 8);
        if (table_) table_->setFrame(CGRectMake(0, 0, bounds.size.width, above));
    } else if (table_) {
        table_->setFrame(bounds);
    }
}

bool ZPPostDetailsViewController::needsBinding() {
    const auto info = AppInfo::share();
    if (!info->isLockpip() || info->lockpipBindingState() == 2) return false;
    if (auto navigation = navigationController()) {
        navigation->pushViewController(makeRecruitmentScreen("BindAccountVC"), true);
    }
    return true;
}

void ZPPostDetailsViewController::collectPositionAction(const std::shared_ptr<UIButton>& sender) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!sender || !pObj || needsBinding()) return;
    const bool remove = sender->currentTitle() == std::string(kUncollect);
    ZUNProgressHUD::show();
    const std::weak_ptr<UIButton> weakButton = sender;
    const auto answer = [weakButton, remove](bool success, const PersonalInts::Message& message) {
        ZUNProgressHUD::dismiss();
        if (!success) {
            HRTipsView::showTips(remove ? "取消收藏失败" : "收藏失败", message, 2);
            return;
        }
        if (const auto button = weakButton.lock())
            button->setTitle(std::string(remove ? kCollect : kUncollect), UIControlStateNormal);
        HRTipsView::showTips(remove ? "取消收藏成功" : "收藏成功", std::nullopt, 1);
    };
    if (remove) {
        PersonalInts::share()->uncollectPositionWithCode(pObj->code, answer);
    } else {
        PersonalInts::share()->collectPositionWithCode(pObj->code, answer);
    }
}

void ZPPostDetailsViewController::applyPositionAction() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!pObj || needsBinding()) return;
    const std::int64_t recruit = recruitType();
    const std::int64_t type = resumeType();
    ZUNProgressHUD::show();
    const std::weak_ptr<ZPPostDetailsViewController> weak = NSObject::self<ZPPostDetailsViewController>();
    PersonalInts::share()->getResumeListWithRecruitType(
        recruit, type, pObj->Id,
        [weak, recruit, type](const PersonalInts::Records<ResumeInfoObj>& list, std::int64_t socialMax,
                              std::int64_t campusArtMax, std::int64_t campusOtherMax, std::int64_t count,
                              const PersonalInts::Message& message) {
            ZUNProgressHUD::dismiss();
            const auto page = weak.lock();
            if (!page || (message && !message->empty())) return;
            const bool hasResumes = list && !list->empty();
            if (hasResumes || page->pObj->smallAble) {
                if (hasResumes) page->resumes_ = *list;
                const bool creatable = recruit == 1 ? count < socialMax
                                       : type == 2  ? count < campusArtMax
                                                    : count < campusOtherMax;
                const auto& sheet = applyDestinations().showResumesSheet;
                if (!sheet) {
                    showUnavailable("ResumesActionSheet");
                    return;
                }
                const std::vector<std::shared_ptr<ResumeInfoObj>> shown =
                    hasResumes ? *list : std::vector<std::shared_ptr<ResumeInfoObj>>();
                const auto size = static_cast<long>(shown.size());
                sheet(shown, "请选择简历", creatable, [weak, shown, size](long index) {
                    const auto page = weak.lock();
                    if (!page) return;
                    if (index >= size) {
                        page->gotoCreateView();
                    } else if (index >= 0 && shown[static_cast<size_t>(index)]) {
                        page->sendApplication(shown[static_cast<size_t>(index)]->Id);
                    }
                });
                return;
            }
            const char* title = recruit == 1 ? (type == 2 ? "请先创建社招美术简历!" : "请先创建社招非美术简历!")
                                             : (type == 2 ? "请先创建校招美术简历!" : "请先创建校招非美术简历!");
            HRTipsView::showTips(title, std::nullopt, {"取消", "创建"}, 3, [weak](long answer) {
                if (answer != 1) return;
                if (const auto page = weak.lock()) page->gotoCreateView();
            });
        });
}

void ZPPostDetailsViewController::sendApplication(std::int64_t resumeId) {
    ZUNProgressHUD::show();
    const std::weak_ptr<ZPPostDetailsViewController> weak = NSObject::self<ZPPostDetailsViewController>();
    PersonalInts::share()->applyWithResumeId(resumeId, pObj->Id,
                                             [weak](bool success, const PersonalInts::Message& message) {
                                                 ZUNProgressHUD::dismiss();
                                                 const auto page = weak.lock();
                                                 if (!success) {
                                                     HRTipsView::showTips("投递失败", message, 2);
                                                     return;
                                                 }
                                                 if (page) page->hideToolbar();
                                                 NSNotificationCenter::defaultCenter()->postNotificationName(
                                                     ZPPostsListViewController::kUpdatePositionListNotification);
                                                 const std::string text = message.value_or("");
                                                 if (!text.empty()) {
                                                     const auto& result = applyDestinations().showResultTips;
                                                     if (result) {
                                                         result("投递成功", text);
                                                     } else {
                                                         showUnavailable("UncompletedResumeTipsView");
                                                     }
                                                 } else {
                                                     HRTipsView::showTips("投递成功", text, 1);
                                                 }
                                                 if (page && page->pObj) page->pObj->delivered = true;
                                             });
}

void ZPPostDetailsViewController::gotoCreateView() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::int64_t recruit = recruitType();
    const std::int64_t type = resumeType();
    ZUNProgressHUD::show();
    const std::weak_ptr<ZPPostDetailsViewController> weak = NSObject::self<ZPPostDetailsViewController>();
    PersonalInts::share()->getInsertDataWithRecruitType(
        recruit, type, [weak, recruit, type](const Json& bean, const Json&, const PersonalInts::Message&) {
            ZUNProgressHUD::dismiss();
            const auto page = weak.lock();
            if (!page) return;
            auto screen = RecruitmentScreenLinks::resumeForm(recruit, type, true, bean);
            if (!screen) return;
            if (auto navigation = page->navigationController()) navigation->pushViewController(screen, true);
        });
}

void ZPPostDetailsViewController::hideToolbar() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!toolbar_) return;
    if (table_) {
        CGRect frame = table_->frame();
        frame.size.height += toolbar_->frame().size.height;
        table_->setFrame(frame);
    }
    toolbar_->setFrame(CGRectZero);
    toolbar_->setClipsToBounds(true);
    toolbar_->setHidden(true);
    toolbarHidden_ = true;
}

NSInteger ZPPostDetailsViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return 3;
}

CGFloat ZPPostDetailsViewController::heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    if (indexPath.row == 0 || !pObj) return kSummaryHeight;
    const std::string& text = indexPath.row == 1 ? pObj->desc : pObj->requirement;
    return PositionDetailCell::heightForContent(text, tableView.bounds().size.width);
}

std::shared_ptr<UITableViewCell> ZPPostDetailsViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                    NSIndexPath indexPath) {
    const PositionObj empty;
    const PositionObj& position = pObj ? *pObj : empty;
    if (indexPath.row == 0) {
        auto cell = std::dynamic_pointer_cast<PositionListCell>(
            tableView.dequeueReusableCellWithIdentifier(kSummaryIdentifier));
        if (!cell) cell = std::make_shared<PositionListCell>(UITableViewCellStyleDefault, kSummaryIdentifier);
        cell->forDetail = true;
        cell->artLab->setHidden(!position.isArt());
        cell->appliedLab->setHidden(!position.delivered);
        cell->titleLab->setText(position.name);
        cell->typeLab->setText("职位类别：" + position.typeName);
        cell->deptLab->setText("所属部门：" + position.deptNames);
        cell->citiesLab->setText("工作地点：" + joinedCities(position));
        cell->timeLab->setText("发布时间：" + Functions::dateStringFromLongLongTime(position.onlineDate, "yyyy-MM-dd"));
        return cell;
    }
    const std::string identifier = "PositionDetailCell_" + std::to_string(indexPath.row);
    auto cell = std::dynamic_pointer_cast<PositionDetailCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) cell = std::make_shared<PositionDetailCell>(UITableViewCellStyleDefault, identifier);
    const bool description = indexPath.row == 1;
    cell->iconView->setImage(UIImage::imageNamed(description ? "position_dsec" : "position_req"));
    cell->titleLab->setText(std::string(description ? "职位描述" : "职位要求"));
    cell->contentLab->setText(description ? position.desc : position.requirement);
    return cell;
}
