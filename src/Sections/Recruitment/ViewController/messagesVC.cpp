#include "Sections/Recruitment/ViewController/messagesVC.h"

#include <tuple>

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSAttributedStringHTML.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIRefreshControl.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Model/ApplicationObj.h"
#include "Sections/Recruitment/Network/PersonalInts.h"
#include "Sections/Recruitment/View/noDataTipsView.h"
#include "Sections/Recruitment/ViewController/RefreshingTable.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kMessageCell = "MessageCell";
constexpr const char* kServiceMessageCell = "ServiceMessageCell";

// The height of a message's HTML text in a bubble of the cell's width.
double messageContentHeight(const std::shared_ptr<MessageObj>& message, double cellWidth) {
    const std::string content = message && message->content ? *message->content : std::string();
    return Functions::sizeForHtmlString(content, cellWidth - 85, HRResource::share()->font).height;
}

}  // namespace

MessageCell::MessageCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    const auto theme = HRResource::share();
    topLine_ = std::make_shared<UIView>();
    topLine_->setBackgroundColor(theme->grayLineColor);
    addSubview(topLine_);
    bottomLine_ = std::make_shared<UIView>();
    bottomLine_->setBackgroundColor(theme->grayLineColor);
    addSubview(bottomLine_);
    time_ = std::make_shared<UILabel>();
    time_->setBackgroundColor(UIColor::clearColor());
    time_->setFont(theme->smallFont);
    time_->setTextColor(theme->grayTextColor);
    time_->setTextAlignment(NSTextAlignmentRight);
    contentView()->addSubview(time_);
    if (auto detail = detailTextLabel()) {
        detail->setTextColor(theme->grayTextColor);
        detail->setFont(theme->smallFont);
        detail->setNumberOfLines(0);
    }
}

void MessageCell::setType(std::string type) {
    textLabel()->setText(std::move(type));
}

void MessageCell::setTitle(std::string title) {
    if (auto detail = detailTextLabel()) detail->setText(std::move(title));
}

void MessageCell::setSendTime(std::int64_t milliseconds) {
    sendTime_ = milliseconds;
    time_->setText(Functions::dateStringFromLongLongTime(milliseconds, "MM-dd HH:mm"));
}

void MessageCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = bounds().size;
    topLine_->setFrame(CGRectMake(0, 0, size.width, 1));
    bottomLine_->setFrame(CGRectMake(0, size.height - 1, size.width, 1));
    time_->setFrame(CGRectMake(contentView()->bounds().size.width - 100, 0, 100, 30));
}

void messagesVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    setTitle("我的消息");
    view()->setBackgroundColor(HRResource::share()->viewBackgroundColor());
    noDataTips_ = std::make_shared<noDataTipsView>(CGRectZero);
    noDataTips_->setHidden(true);
    view()->addSubview(noDataTips_);
    const auto self = NSObject::self<messagesVC>();
    std::tie(tableview_, refreshControl_) = addRefreshingTable(self);
    ints_ = PersonalInts::share();
    load(true);
}

void messagesVC::onRefreshControlValueChanged() {
    ZUN_ASSERT_MAIN_THREAD();
    load(false);
}

void messagesVC::load(bool withHUD) {
    if (withHUD) ZUNProgressHUD::show();
    const std::weak_ptr<messagesVC> weak = NSObject::self<messagesVC>();
    ints_->getMessagesWithBlock(
        [weak, withHUD](const PersonalInts::Records<MessageObj>& messages, const PersonalInts::Message&) {
            if (withHUD) ZUNProgressHUD::dismiss();
            const auto screen = weak.lock();
            if (!screen) return;
            if (!withHUD) screen->refreshControl_->endRefreshing();
            screen->messges_ = messages;
            screen->tableview_->reloadData();
        });
}

void messagesVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    if (tableview_) tableview_->setFrame(view()->bounds());
    if (noDataTips_) noDataTips_->setFrame(view()->bounds());
}

NSInteger messagesVC::numberOfRowsInSection(UITableView&, NSInteger) {
    const size_t count = messges_ ? messges_->size() : 0;
    if (noDataTips_) noDataTips_->setHidden(count > 0);
    return static_cast<NSInteger>(count);
}

std::shared_ptr<UITableViewCell> messagesVC::cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<MessageCell>(tableView.dequeueReusableCellWithIdentifier(kMessageCell));
    if (!cell) cell = std::make_shared<MessageCell>(UITableViewCellStyleSubtitle, kMessageCell);
    const auto row = static_cast<size_t>(indexPath.row);
    if (!messges_ || row >= messges_->size() || !(*messges_)[row]) return cell;
    const auto& message = *(*messges_)[row];
    cell->topLine()->setHidden(row != 0);
    cell->imageView()->setImage(UIImage::imageNamed("luyong"));
    cell->setType("系统消息");
    cell->setTitle(message.positionName.value_or(""));
    cell->setSendTime(message.sendTime);
    return cell;
}

void messagesVC::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<size_t>(indexPath.row);
    if (!messges_ || row >= messges_->size()) return;
    auto page = std::make_shared<messageVC>();
    page->setMessage((*messges_)[row]);
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

ServiceMessageCell::ServiceMessageCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    const auto theme = HRResource::share();
    setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    timeLabel_ = std::make_shared<UILabel>();
    timeLabel_->setBackgroundColor(HRResource::red(181, 181, 181, 1));
    timeLabel_->layer()->setCornerRadius(8);
    timeLabel_->setClipsToBounds(true);
    timeLabel_->setTextColor(UIColor::whiteColor());
    timeLabel_->setFont(theme->smallFont);
    timeLabel_->setTextAlignment(NSTextAlignmentCenter);
    contentView()->addSubview(timeLabel_);
    portraitView_ = std::make_shared<UIImageView>();
    contentView()->addSubview(portraitView_);
    contentBackground_ = std::make_shared<UIImageView>();
    if (auto bubble = UIImage::imageNamed("kuang"))
        contentBackground_->setImage(bubble->stretchableImageWithLeftCapWidth(8, 8));
    contentView()->addSubview(contentBackground_);
    contentLabel_ = std::make_shared<UILabel>();
    contentLabel_->setFont(theme->font);
    contentLabel_->setTextColor(HRResource::red(93, 93, 93, 1));
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(contentLabel_);
}

CGFloat ServiceMessageCell::heightWithMessage(const std::shared_ptr<MessageObj>& message, CGFloat cellWidth) {
    return messageContentHeight(message, cellWidth) + 75;
}

void ServiceMessageCell::setMessage(std::shared_ptr<MessageObj> message) {
    message_ = std::move(message);
    const std::string content = message_ && message_->content ? *message_->content : std::string();
    contentLabel_->setAttributedText(NSAttributedStringFromHTML(utf16FromUTF8(content), HRResource::share()->font));
    timeLabel_->setText(Functions::dateStringFromLongLongTime(message_ ? message_->sendTime : 0, "yyyy-MM-dd HH:mm"));
    setNeedsLayout();
}

void ServiceMessageCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const double w = bounds().size.width;
    timeLabel_->setFrame(CGRectMake((w - 130) / 2, 15, 130, 15));
    portraitView_->setFrame(CGRectMake(15, 30, 40, 40));
    contentLabel_->setFrame(CGRectMake(70, 45, w - 85, messageContentHeight(message_, w)));
    contentBackground_->setFrame(CGRectInset(contentLabel_->frame(), -5, -5));
}

void messageVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    view()->setBackgroundColor(HRResource::share()->viewBackgroundColor());
    setTitle("消息详情");
    const auto self = NSObject::self<messageVC>();
    tableView_ = std::make_shared<UITableView>(CGRectZero, UITableViewStylePlain);
    tableView_->setSeparatorStyle(0);
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);
}

void messageVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    if (tableView_) tableView_->setFrame(view()->bounds());
}

CGFloat messageVC::heightForRowAtIndexPath(UITableView& tableView, NSIndexPath) {
    return ServiceMessageCell::heightWithMessage(message_, tableView.bounds().size.width);
}

std::shared_ptr<UITableViewCell> messageVC::cellForRowAtIndexPath(UITableView& tableView, NSIndexPath) {
    auto cell =
        std::dynamic_pointer_cast<ServiceMessageCell>(tableView.dequeueReusableCellWithIdentifier(kServiceMessageCell));
    if (!cell) cell = std::make_shared<ServiceMessageCell>(UITableViewCellStyleDefault, kServiceMessageCell);
    cell->setMessage(message_);
    cell->portraitView()->setImage(UIImage::imageNamed("luyong"));
    return cell;
}
