#include "Sections/Recruitment/ViewController/FeedbackForGameVC.h"

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNPlaceholderTextView.h"
#include "General/Controls/ZUNTextField.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UISwipeGestureRecognizer.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UITouch.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/HRResource.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Network/PersonalInts.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/View/HRListView.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/ViewController/FeedbackVC.h"
#include "Sections/Recruitment/ViewController/FeedbacksVC.h"
#include "Sections/Recruitment/ViewController/RefreshingTable.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr NSInteger kSuggestionTag = 999;

std::shared_ptr<UIColor> grey(int value) {
    return HRResource::red(value, value, value, 1);
}

}  // namespace

std::shared_ptr<UIViewController> FeedbackForGameMainVC::makeInputPage() {
    return std::make_shared<FeedbackForGameVC>();
}

FeedbackForGameVC::~FeedbackForGameVC() {
    auto center = NSNotificationCenter::defaultCenter();
    center->removeObserver(this);
    if (beginObserver_) center->removeObserver(beginObserver_);
}

void FeedbackForGameVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    const auto self = NSObject::self<FeedbackForGameVC>();
    const std::weak_ptr<FeedbackForGameVC> weak = self;
    const auto theme = HRResource::share();
    const double screenHeight = PlatformDevice::screenBounds().size.height;
    contentHeight_ = screenHeight >= 536 ? screenHeight - 64 : 472;

    scroll_ = std::make_shared<UIScrollView>(CGRectZero);
    view()->addSubview(scroll_);
    questionTypeTitleLabel_ = std::make_shared<UILabel>(CGRectMake(15, 15, 80, 20));
    questionTypeTitleLabel_->setFont(theme->font);
    questionTypeTitleLabel_->setText("问题类型");
    questionTypeTitleLabel_->setHidden(true);
    scroll_->addSubview(questionTypeTitleLabel_);
    questionTypeBtn_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    questionTypeBtn_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    questionTypeBtn_->addTarget(self, bindWeak(weak, &FeedbackForGameVC::questionTypeHandle),
                                UIControlEventTouchUpInside);
    scroll_->addSubview(questionTypeBtn_);

    emailInput_ = ZUNTextField::initWithFrame(CGRectZero);
    emailInput_->placeholderLabel()->setFont(theme->font);
    emailInput_->setPlaceholder(std::string("联系邮箱"));
    emailInput_->placeholderLabel()->setTextColor(grey(153));
    emailInput_->setText(AppInfo::share()->passport());
    scroll_->addSubview(emailInput_);
    suggestionInput_ = ZUNPlaceholderTextView::initWithFrame(CGRectZero);
    suggestionInput_->placeholderLabel()->setFont(theme->font);
    suggestionInput_->setPlaceholder(std::string("您的反馈"));
    scroll_->addSubview(suggestionInput_);

    commitBtn_ = std::make_shared<UIButton>(UIButtonTypeCustom);
    commitBtn_->setTitle(std::string("提交"), UIControlStateNormal);
    commitBtn_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    commitBtn_->setBackgroundColor(theme->buttonColor());
    commitBtn_->layer()->setCornerRadius(3);
    commitBtn_->addTarget(self, bindWeak(weak, &FeedbackForGameVC::commitBtnHandle), UIControlEventTouchUpInside);
    scroll_->addSubview(commitBtn_);
    tipsLab_ = std::make_shared<UILabel>(CGRectZero);
    tipsLab_->setFont(theme->smallFont);
    tipsLab_->setTextColor(grey(160));
    tipsLab_->setNumberOfLines(0);
    tipsLab_->setText(FeedbackVC::informationText());
    scroll_->addSubview(tipsLab_);

    tapGusture_ = std::make_shared<UITapGestureRecognizer>(self, bindWeak(weak, &FeedbackForGameVC::endEditing));
    tapGusture_->setDelegate(NSObject::self<FeedbackForGameVC>());
    view()->addGestureRecognizer(tapGusture_);
    for (const auto direction : {UISwipeGestureRecognizerDirectionUp, UISwipeGestureRecognizerDirectionDown}) {
        auto swipe = std::make_shared<UISwipeGestureRecognizer>(self, bindWeak(weak, &FeedbackForGameVC::endEditing));
        swipe->setDirection(direction);
        view()->addGestureRecognizer(swipe);
    }

    const auto& categories = BaseData::share()->feedbackTypes;
    if (!categories.empty()) selectType(categories.front());

    auto center = NSNotificationCenter::defaultCenter();
    center->addObserver(self, &FeedbackForGameVC::keyboardWillShow, UIKeyboardWillShowNotification, nullptr);
    center->addObserver(self, &FeedbackForGameVC::keyboardWillHide, UIKeyboardWillHideNotification, nullptr);
    const std::weak_ptr<ZUNTextField> email = emailInput_;
    beginObserver_ = center->addObserverForName(UITextFieldTextDidBeginEditingNotification, emailInput_, nullptr,
                                                bindWeak(weak, &FeedbackForGameVC::emailDidBeginEditing));
}

void FeedbackForGameVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    const CGRect bounds = view()->bounds();
    const double w = bounds.size.width;
    scroll_->setFrame(bounds);
    scroll_->setContentSize(CGSizeMake(w, contentHeight_));
    questionTypeBtn_->setFrame(CGRectMake(15, 40, w - 30, 40));
    emailInput_->setFrame(CGRectMake(15, 95, w - 30, 44));
    suggestionInput_->setFrame(CGRectMake(15, 160, w - 30, 150));
    commitBtn_->setFrame(CGRectMake(15, 330, w - 30, 40));
    tipsLab_->setFrame(CGRectMake(15, 380, w - 30, 40));
}

void FeedbackForGameVC::selectType(const std::shared_ptr<ListItemObj>& type) {
    curSelectedType_ = type;
    questionTypeTitleLabel_->setHidden(false);
    for (const auto state : {UIControlStateNormal, UIControlStateHighlighted}) {
        questionTypeBtn_->setTitle(type->title, state);
        questionTypeBtn_->setTitleColor(grey(51), state);
    }
}

void FeedbackForGameVC::endEditing() {
    ZUN_ASSERT_MAIN_THREAD();
    if (emailInput_->isFirstResponder()) emailInput_->resignFirstResponder();
    if (suggestionInput_->isFirstResponder()) suggestionInput_->resignFirstResponder();
}

void FeedbackForGameVC::questionTypeHandle() {
    ZUN_ASSERT_MAIN_THREAD();
    endEditing();
    std::vector<std::string> titles;
    for (const auto& type : BaseData::share()->feedbackTypes) titles.push_back(type->title);
    const std::weak_ptr<FeedbackForGameVC> weak = NSObject::self<FeedbackForGameVC>();
    HRListView::showItems(titles, "问题类别", [weak](long row) {
        const auto screen = weak.lock();
        const auto& categories = BaseData::share()->feedbackTypes;
        if (!screen || row < 0 || static_cast<size_t>(row) >= categories.size()) return;
        screen->selectType(categories[static_cast<size_t>(row)]);
    });
}

void FeedbackForGameVC::emailDidBeginEditing() {
    if (suggestions_) suggestions_->removeFromSuperview();
    suggestions_ = HRAutoCompleteSuffixView::initWithInputField(emailInput_);
    suggestions_->autoCompleteSuffixViewdelegate = NSObject::self<FeedbackForGameVC>();
    suggestions_->setTag(kSuggestionTag);
    scroll_->addSubview(suggestions_);
    emailInput_->setPlaceholder(std::string("您的邮箱"));
}

void FeedbackForGameVC::autoCompleteSuffixViewDidSelectItemWithSuffix(HRAutoCompleteSuffixView&,
                                                                      const std::string& suffix) {
    emailInput_->setText(suffix);
    if (suggestions_) suggestions_->removeFromSuperview();
    suggestions_.reset();
}

bool FeedbackForGameVC::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>&,
                                                            const std::shared_ptr<UITouch>& touch) {
    // A tap on a suggestion goes to the list, which fills the e-mail.
    if (!touch || !suggestions_ || !emailInput_->isFirstResponder()) return true;
    if (suggestions_->isHidden() || !suggestions_->superview()) return true;
    const auto touched = touch->view();
    const auto cell = touched ? std::dynamic_pointer_cast<UITableViewCell>(touched->superview()) : nullptr;
    return !(cell && cell->contentView() == touched);
}

void FeedbackForGameVC::keyboardWillShow(const NSNotification&) {
    const double h = PlatformDevice::screenBounds().size.height;
    if (h >= 667) return;
    const double offset = h >= 568 ? 80 : emailInput_->isFirstResponder() ? 130 : 155;
    scroll_->setContentOffset(CGPointMake(0, offset), false);
}

void FeedbackForGameVC::keyboardWillHide(const NSNotification&) {
    scroll_->setContentOffset(CGPointMake(0, 0), false);
}

void FeedbackForGameVC::commitBtnHandle() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string email = emailInput_->text();
    const std::string content = suggestionInput_->text();
    const std::int64_t type = curSelectedType_ ? curSelectedType_->intergerValue : kFeedbackNoCategory;
    if (const auto problem = feedbackProblem(type, "请选择问题类型", email, content)) {
        HRTipsView::showTips(*problem, std::nullopt, 3);
        return;
    }
    const std::weak_ptr<FeedbackForGameVC> weak = NSObject::self<FeedbackForGameVC>();
    submitFeedback(type, email, content, [weak] {
        if (auto screen = weak.lock()) screen->suggestionInput_->setText(std::string());
    });
}

// MARK: detail

FeedbackDetailCorvaneGameCell::FeedbackDetailCorvaneGameCell(const std::string& identifier, const std::string& title,
                                                             const std::string& value)
    : FeedbackDetailCell(identifier, title, value) {
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    textLabel()->setTextColor(grey(44));
    valueTf()->setTextColor(grey(101));
    valueTf()->setTextAlignment(NSTextAlignmentLeft);
    topLine()->setHidden(true);
    bottomLine()->setHidden(true);
}

void FeedbackDetailCorvaneGameCell::layoutSubviews() {
    FeedbackDetailCell::layoutSubviews();
    textLabel()->setFrame(CGRectMake(15, 5, titleWidth, 20));
    CGRect value = valueTf()->frame();
    value.origin = CGPointMake(15, 30);
    valueTf()->setFrame(value);
}

FBDTextViewCorvaneGameCell::FBDTextViewCorvaneGameCell(const std::string& identifier) : FBDTextViewCell(identifier) {
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    textLabel()->setTextColor(grey(44));
    textLabel()->setTextAlignment(NSTextAlignmentLeft);
    bottomLine()->setHidden(true);
    contentTv()->setTextColor(grey(101));
    contentTv()->setBackgroundColor(UIColor::clearColor());
}

void FBDTextViewCorvaneGameCell::layoutSubviews() {
    FBDTextViewCell::layoutSubviews();
    textLabel()->setFrame(CGRectMake(15, 0, 150, 50));
}

CGRect FBDTextViewCorvaneGameCell::contentFrame(CGRect bounds) const {
    return CGRectMake(11, 35, bounds.size.width - 25, bounds.size.height - 50);
}

void FeedbackDetailCorvaneGameVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    setTitle("详情");
    const auto self = NSObject::self<FeedbackDetailCorvaneGameVC>();
    tableView_ = addPlainTable(self);
    textHeight_ = Functions::sizeForText(stringForKey(data, "context"), view()->bounds().size.width - 25,
                                         HRResource::share()->font)
                      .height;
}

void FeedbackDetailCorvaneGameVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    if (tableView_) tableView_->setFrame(view()->bounds());
}

std::shared_ptr<UIView> FeedbackDetailCorvaneGameVC::viewForHeaderInSection(UITableView& tableView, NSInteger) {
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, tableView.bounds().size.width, 15));
    header->setBackgroundColor(UIColor::clearColor());
    return header;
}

std::shared_ptr<UITableViewCell> FeedbackDetailCorvaneGameVC::cellForRowAtIndexPath(UITableView& tableView,
                                                                                    NSIndexPath indexPath) {
    const std::string identifier =
        "FeedbackDetailCorvaneGameCell_" + std::to_string(indexPath.section) + "_" + std::to_string(indexPath.row);
    if (auto reused = tableView.dequeueReusableCellWithIdentifier(identifier)) return reused;
    if (indexPath.row == 3) {
        auto cell = std::make_shared<FBDTextViewCorvaneGameCell>(identifier);
        cell->contentTv()->setText(stringForKey(data, "context"));
        return cell;
    }
    const std::string value = indexPath.row == 0   ? stringForKey(data, "code")
                              : indexPath.row == 1 ? FeedbackDetailVC::categoryTitle(data)
                              : indexPath.row == 2 ? stringForKey(data, "email")
                                                   : FeedbackDetailVC::stateText(data);
    static const char* const titles[] = {"问题编号", "问题类别", "联系邮箱", "", "状态"};
    return std::make_shared<FeedbackDetailCorvaneGameCell>(identifier, titles[indexPath.row], value);
}
