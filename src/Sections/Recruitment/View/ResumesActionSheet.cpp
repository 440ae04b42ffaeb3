#include "Sections/Recruitment/View/ResumesActionSheet.h"

#include <algorithm>

#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Model/ResumeInfoObj.h"

namespace {

constexpr double kSheetGap = 5;
constexpr double kSheetButton = 44;
constexpr double kSheetHead = 65;  // title and separator above the table
constexpr double kSheetAnimation = 0.3;
constexpr const char* kSheetCell = "ResumesActionSheetCell";

std::shared_ptr<ResumesActionSheet>& currentSheet() {
    static std::shared_ptr<ResumesActionSheet> sheet;
    return sheet;
}

std::shared_ptr<UILabel> sheetLabel(const std::shared_ptr<UIFont>& font, const std::shared_ptr<UIColor>& color) {
    auto label = std::make_shared<UILabel>();
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

}  // namespace

ResumesActionSheetCell::ResumesActionSheetCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    const auto theme = HRResource::share();
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    titleLab_ = sheetLabel(theme->lagerFont, theme->titleColor);
    subTitleLab_ = sheetLabel(theme->smallFont, theme->grayTextColor);
    bottomLine_ = std::make_shared<UIView>();
    bottomLine_->setBackgroundColor(theme->buttonColor());
    contentView()->addSubview(titleLab_);
    contentView()->addSubview(subTitleLab_);
    contentView()->addSubview(bottomLine_);
}

void ResumesActionSheetCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = bounds().size;
    bottomLine_->setFrame(CGRectMake((size.width - 0.8 * size.width) / 2, size.height - 1, 0.8 * size.width, 1));
    titleLab_->setFrame(CGRectMake(3, 7, size.width - 6, size.height / 2));
    subTitleLab_->setFrame(CGRectMake(3, 7 + size.height / 2, size.width - 6, 15));
}

ResumesActionSheet::ResumesActionSheet(CGRect frame, bool creatable) : UIView(frame), creatable_(creatable) {
    const auto theme = HRResource::share();
    const bool lockpip = AppInfo::share()->isLockpip();
    setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
    tapArea_ = std::make_shared<UIView>();
    tapArea_->setBackgroundColor(UIColor::clearColor());
    addSubview(tapArea_);
    panel_ = std::make_shared<UIView>();
    panel_->setBackgroundColor(UIColor::whiteColor());
    panel_->layer()->setCornerRadius(5);
    panel_->setClipsToBounds(true);
    addSubview(panel_);
    icon_ = std::make_shared<UIImageView>(UIImage::imageNamed(lockpip ? "tips_jianli" : "tips_jianli_kbtr"));
    addSubview(icon_);
    titleLab_ = sheetLabel(theme->smallFont, theme->grayTextColor);
    panel_->addSubview(titleLab_);
    separator_ = std::make_shared<UIView>();
    separator_->setBackgroundColor(theme->buttonColor());
    panel_->addSubview(separator_);
    tableView_ = std::make_shared<UITableView>(CGRectZero, UITableViewStylePlain);
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setSeparatorStyle(0);
    tableView_->registerClass<ResumesActionSheetCell>(kSheetCell);
    panel_->addSubview(tableView_);
    createButton_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    createButton_->setBackgroundColor(theme->buttonColor());
    createButton_->titleLabel()->setFont(UIFont::boldSystemFontOfSize(17));
    createButton_->layer()->setCornerRadius(5);
    createButton_->setClipsToBounds(true);
    createButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    if (creatable) {
        createButton_->setTitle("创建简历", UIControlStateNormal);
        createButton_->setImage(UIImage::imageNamed(lockpip ? "tips_xinjian" : "tips_xinjian_kbtr"),
                                UIControlStateNormal);
        createButton_->setTitleEdgeInsets(UIEdgeInsetsMake(0, 10, 0, 0));
    } else {
        createButton_->setTitle("取消", UIControlStateNormal);
    }
    addSubview(createButton_);
}

void ResumesActionSheet::setUp() {
    const auto self = NSObject::self<ResumesActionSheet>();
    const std::weak_ptr<ResumesActionSheet> weak = self;
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    auto recognizer = std::make_shared<UITapGestureRecognizer>();
    recognizer->addTarget(self, bindWeak(weak, &ResumesActionSheet::onTapGestureRecognizer));
    tapArea_->addGestureRecognizer(recognizer);
    createButton_->addTarget(self, bindWeak(weak, &ResumesActionSheet::onTouchCreateButton),
                             UIControlEventTouchUpInside);
}

std::shared_ptr<ResumesActionSheet> ResumesActionSheet::showWithItems(std::vector<std::shared_ptr<ResumeInfoObj>> items,
                                                                      const std::string& title, bool creatable,
                                                                      Block block) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto window = HRResource::share()->appWindow();
    if (!window) return nullptr;
    auto sheet = std::make_shared<ResumesActionSheet>(window->bounds(), creatable);
    sheet->setUp();
    sheet->block = std::move(block);
    sheet->items = std::move(items);
    sheet->titleLab_->setText(title);
    currentSheet() = sheet;
    window->addSubview(sheet);
    sheet->show();
    return sheet;
}

std::shared_ptr<ResumesActionSheet> ResumesActionSheet::current() {
    return currentSheet();
}

CGRect ResumesActionSheet::panelFrame(double& tableHeight) const {
    const CGSize size = bounds().size;
    tableHeight = std::min(static_cast<double>(items.size()) * kRowHeight,
                           size.height * 0.75 - kSheetHead - kSheetButton - kSheetGap - kSheetGap);
    tableHeight = std::max(0.0, tableHeight);
    const double panelHeight = tableHeight + kSheetHead;
    return CGRectMake(10, size.height - kSheetGap - kSheetButton - kSheetGap - panelHeight, size.width - 20,
                      panelHeight);
}

void ResumesActionSheet::layoutSubviews() {
    UIView::layoutSubviews();
    double tableHeight = 0;
    const CGRect panel = panelFrame(tableHeight);
    const double width = panel.size.width;
    titleLab_->setFrame(CGRectMake(0, 35, width, 25));
    separator_->setFrame(CGRectMake(width * 0.1, 64, width * 0.8, 1));
    tableView_->setFrame(CGRectMake(0, kSheetHead, width, tableHeight));
    tapArea_->setFrame(CGRectMake(0, 0, bounds().size.width, panel.origin.y));
    if (dismissing_ || animating_) return;  // the slide animations own the moving frames
    const CGSize image = icon_->image() ? icon_->image()->size() : CGSizeZero;
    icon_->setFrame(CGRectMake((bounds().size.width - image.width) / 2, panel.origin.y - image.height / 2, image.width,
                               image.height));
    panel_->setFrame(panel);
    createButton_->setFrame(CGRectMake(10, CGRectGetMaxY(panel) + kSheetGap, width, kSheetButton));
}

void ResumesActionSheet::show() {
    layoutIfNeeded();
    double tableHeight = 0;
    const CGRect rest = panelFrame(tableHeight);
    const CGRect iconRest = icon_->frame();
    const double height = bounds().size.height;
    CGRect icon = iconRest;
    icon.origin.y = height + 1;
    icon_->setFrame(icon);
    CGRect panel = rest;
    panel.origin.y = icon.origin.y + icon.size.height / 2;
    panel_->setFrame(panel);
    createButton_->setFrame(CGRectMake(10, CGRectGetMaxY(panel) + kSheetGap, rest.size.width, kSheetButton));
    animating_ = true;
    const auto self = NSObject::self<ResumesActionSheet>();
    UIView::animateWithDuration(
        kSheetAnimation,
        [self, rest, iconRest] {
            self->icon_->setFrame(iconRest);
            self->panel_->setFrame(rest);
            self->createButton_->setFrame(
                CGRectMake(10, CGRectGetMaxY(rest) + kSheetGap, rest.size.width, kSheetButton));
        },
        [self](bool) { self->animating_ = false; });
}

void ResumesActionSheet::dismiss() {
    if (dismissing_) return;
    dismissing_ = true;
    const auto self = NSObject::self<ResumesActionSheet>();
    const double height = bounds().size.height;
    UIView::animateWithDuration(
        kSheetAnimation,
        [self, height] {
            CGRect icon = self->icon_->frame();
            icon.origin.y = height + 1;
            self->icon_->setFrame(icon);
            CGRect panel = self->panel_->frame();
            panel.origin.y = icon.origin.y + icon.size.height / 2;
            self->panel_->setFrame(panel);
            CGRect button = self->createButton_->frame();
            button.origin.y = CGRectGetMaxY(panel) + kSheetGap;
            self->createButton_->setFrame(button);
        },
        [self](bool) {
            self->removeFromSuperview();
            if (currentSheet() == self) currentSheet().reset();
        });
}

void ResumesActionSheet::onTouchCreateButton() {
    ZUN_ASSERT_MAIN_THREAD();
    if (dismissing_) return;
    if (creatable_ && block) block(static_cast<long>(items.size()));
    dismiss();
}

void ResumesActionSheet::onTapGestureRecognizer() {
    ZUN_ASSERT_MAIN_THREAD();
    dismiss();
}

NSInteger ResumesActionSheet::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(items.size());
}

std::shared_ptr<UITableViewCell> ResumesActionSheet::cellForRowAtIndexPath(UITableView& tableView,
                                                                           NSIndexPath indexPath) {
    auto cell =
        std::static_pointer_cast<ResumesActionSheetCell>(tableView.dequeueReusableCellWithIdentifier(kSheetCell));
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= items.size() || !items[row]) return cell;
    const auto& resume = *items[row];
    const auto yesNo = [](bool flag) { return std::string(flag ? "是" : "否"); };
    cell->titleLab()->setText(resume.resumeName);
    std::string subTitle = "是否完整：" + yesNo(resume.isComplet);
    if (resume.type == 2) subTitle += "    期望城市是否相同：" + yesNo(resume.expectWorkMatching);
    cell->subTitleLab()->setText(subTitle);
    cell->bottomLine()->setHidden(row + 1 == items.size());
    return cell;
}

void ResumesActionSheet::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    // Once: a second tap while the sheet slides away chooses nothing.
    if (dismissing_) return;
    if (block) block(static_cast<long>(indexPath.row));
    dismiss();
}
