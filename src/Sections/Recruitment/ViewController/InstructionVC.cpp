#include "Sections/Recruitment/ViewController/InstructionVC.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Network/PersonalInts.h"
#include "Sections/Recruitment/ViewController/RecruitmentScreenLinks.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kSitesCell = "SystemUrlsCell";
constexpr const char* kSiteLabels[] = {"社会招聘：", "游戏校招：", "美术校招："};

std::shared_ptr<UILabel> footerHint(const char* text) {
    auto label = std::make_shared<UILabel>();
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(HRResource::share()->smallFont);
    label->setTextColor(HRResource::red(160, 160, 160, 1));
    label->setText(text);
    return label;
}

std::shared_ptr<UIView> footerDot() {
    auto view = std::make_shared<UIView>();
    view->setBackgroundColor(HRResource::red(154, 154, 154, 1));
    view->setClipsToBounds(true);
    view->layer()->setCornerRadius(2.5);
    return view;
}

}  // namespace

void InstructionVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    setTitle("指引");
    const auto self = NSObject::self<InstructionVC>();
    const std::weak_ptr<InstructionVC> weak = self;
    skipBtn_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    skipBtn_->setBackgroundColor(UIColor::clearColor());
    skipBtn_->setTitle("跳过 >", UIControlStateNormal);
    skipBtn_->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
    skipBtn_->addTarget(self, bindWeak(weak, &InstructionVC::onTouchSkipBtn), UIControlEventTouchUpInside);
    view()->addSubview(skipBtn_);
    imgView_ = std::make_shared<UIImageView>(UIImage::imageNamed("pic"));
    view()->addSubview(imgView_);
    urlListBtn_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    urlListBtn_->setTitle("获取网址", UIControlStateNormal);
    urlListBtn_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    urlListBtn_->setBackgroundImage(UIImage::imageNamed("anniu"), UIControlStateNormal);
    urlListBtn_->setBackgroundImage(UIImage::imageNamed("anniu-pre"), UIControlStateHighlighted);
    urlListBtn_->addTarget(self, bindWeak(weak, &InstructionVC::onTouchUrlListBtn), UIControlEventTouchUpInside);
    view()->addSubview(urlListBtn_);
}

void InstructionVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    if (!skipBtn_) return;
    skipBtn_->setFrame(CGRectMake(size.width - 90, 44, 60, 30));
    imgView_->setFrame(CGRectMake((size.width - 236) / 2, (size.height - 300) / 2, 236, 300));
    urlListBtn_->setFrame(CGRectMake((size.width - 130) / 2, CGRectGetMaxY(imgView_->frame()) + 20, 130, 30));
}

void InstructionVC::onTouchUrlListBtn() {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto navigation = navigationController())
        navigation->pushViewController(std::make_shared<SystemUrlsVC>(), true);
}

void InstructionVC::onTouchSkipBtn() {
    ZUN_ASSERT_MAIN_THREAD();
    if (RecruitmentScreenLinks::resumeFormName(recuriteType, type).empty()) return;
    ZUNProgressHUD::show();
    const std::weak_ptr<InstructionVC> weak = NSObject::self<InstructionVC>();
    const std::int64_t recruit = recuriteType;
    const std::int64_t kind = type;
    PersonalInts::share()->getInsertDataWithRecruitType(
        recruit, kind, [weak, recruit, kind](const Json& bean, const Json&, const PersonalInts::Message&) {
            ZUNProgressHUD::dismiss();
            const auto page = weak.lock();
            if (!page) return;
            auto form = RecruitmentScreenLinks::resumeForm(recruit, kind, true, bean);
            if (auto navigation = page->navigationController(); navigation && form) {
                navigation->pushViewController(form, true);
            }
        });
}

SystemUrlFooterView::SystemUrlFooterView(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
    dot1 = footerDot();
    dot2 = footerDot();
    tips1 = footerHint("请在电脑端登录对应的网站并完善简历");
    tips2 = footerHint("请用同一通行证登录");
    for (const auto& view : {dot1, dot2}) addSubview(view);
    for (const auto& view : {tips1, tips2}) addSubview(view);
}

void SystemUrlFooterView::layoutSubviews() {
    UIView::layoutSubviews();
    const double width = bounds().size.width;
    const double half = bounds().size.height / 2;
    dot1->setFrame(CGRectMake(15, (half - 5) / 2, 5, 5));
    dot2->setFrame(CGRectOffset(dot1->frame(), 0, half));
    tips1->setFrame(CGRectMake(25, 0, width - 40, half));
    tips2->setFrame(CGRectOffset(tips1->frame(), 0, half));
}

std::vector<std::string>& SystemUrlsVC::siteURLs() {
    static std::vector<std::string> sites = {"https://hr.lanting.com/social", "https://hr.lanting.com/campus/games",
                                             "https://hr.lanting.com/campus/art"};
    return sites;
}

void SystemUrlsVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    setTitle("澜庭各招聘系统网址");
    const auto self = NSObject::self<SystemUrlsVC>();
    tableView_ = std::make_shared<UITableView>(CGRectZero, UITableViewStyleGrouped);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    footerView_ = std::make_shared<SystemUrlFooterView>(CGRectMake(0, 0, 0, 40));
    tableView_->setTableFooterView(footerView_);
    view()->addSubview(tableView_);
}

void SystemUrlsVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    if (!tableView_) return;
    tableView_->setFrame(view()->bounds());
    footerView_->setFrame(CGRectMake(0, footerView_->frame().origin.y, view()->bounds().size.width, 40));
}

std::shared_ptr<UITableViewCell> SystemUrlsVC::cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kSitesCell);
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kSitesCell);
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    }
    const auto row = static_cast<size_t>(indexPath.row);
    const auto& sites = siteURLs();
    if (row >= std::size(kSiteLabels)) return cell;
    const auto theme = HRResource::share();
    const std::string label = kSiteLabels[row];
    const std::string text = label + (row < sites.size() ? sites[row] : std::string());
    cell->textLabel()->setFont(theme->font);
    cell->textLabel()->setTextColor(HRResource::red(26, 179, 178, 1));
    auto styled = std::make_shared<NSMutableAttributedString>(NSAttributedString(
        text, {{NSFontAttributeName, NSAttributeValue(theme->font)},
               {NSForegroundColorAttributeName, NSAttributeValue(HRResource::red(26, 179, 178, 1))}}));
    styled->addAttribute(NSForegroundColorAttributeName, NSAttributeValue(theme->grayTextColor),
                         NSMakeRange(0, utf16FromUTF8(label).size()));
    cell->textLabel()->setAttributedText(styled);
    return cell;
}
