#include "Sections/Recruitment/View/InputTableView.h"

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIToolbar.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Recruitment/View/CompoundMaskView.h"
#include "Sections/Recruitment/View/RecruitmentApplicationWindow.h"

namespace {

constexpr double kInputMargin = 30;
constexpr double kDoneBarHeight = 44;

bool isPad(const std::shared_ptr<UITextField>& field) {
    return field &&
           (field->keyboardType() == UIKeyboardType::NumberPad || field->keyboardType() == UIKeyboardType::PhonePad);
}

bool isEmail(const std::shared_ptr<UITextField>& field) {
    return field && field->keyboardType() == UIKeyboardType::EmailAddress;
}

const char* const kNotifications[] = {
    UIKeyboardWillShowNotification,
    UIKeyboardDidShowNotification,
    UIKeyboardWillChangeFrameNotification,
    UIKeyboardDidChangeFrameNotification,
    UIKeyboardWillHideNotification,
    UIKeyboardDidHideNotification,
    "UITableViewSelectionDidChangeNotification",
    UIApplicationWillResignActiveNotification,
};

}  // namespace

InputTableView::InputTableView(CGRect frame, UITableViewStyle style) : UITableView(frame, style) {
    ZUN_ASSERT_MAIN_THREAD();
}

InputTableView::~InputTableView() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void InputTableView::willMoveToSuperview(UIView* newSuperview) {
    UITableView::willMoveToSuperview(newSuperview);
    const auto center = NSNotificationCenter::defaultCenter();
    for (const char* name : kNotifications) center->removeObserver(this, name);
    if (!newSuperview) return;
    keyboardFrame = CGRectZero;
    const auto self = NSObject::self<InputTableView>();
    center->addObserver(self, &InputTableView::keyboardWillShow, UIKeyboardWillShowNotification);
    center->addObserver(self, &InputTableView::keyboardDidShow, UIKeyboardDidShowNotification);
    center->addObserver(self, &InputTableView::keyboardDidChangeFrame, UIKeyboardDidChangeFrameNotification);
    center->addObserver(self, &InputTableView::keyboardWillHide, UIKeyboardWillHideNotification);
    center->addObserver(self, &InputTableView::keyboardDidHide, UIKeyboardDidHideNotification);
    center->addObserver(self, &InputTableView::applicationWillResignActive, UIApplicationWillResignActiveNotification);
    const std::weak_ptr<InputTableView> weak = self;
    tapRecognizer_ = std::make_shared<UITapGestureRecognizer>();
    tapRecognizer_->addTarget(self, bindWeak(weak, &InputTableView::finishInput));
    doneBar_ = std::make_shared<UIToolbar>();
    doneBar_->setTranslucent(true);
    auto fixed = UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemFixedSpace, {}, nullptr);
    fixed->setWidth(10);
    doneBar_->setItems({
        UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemFlexibleSpace, {}, nullptr),
        UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemDone, self,
                                                     bindWeak(weak, &InputTableView::onTouchDone)),
        fixed,
    });
}

std::shared_ptr<UIResponder> InputTableView::focusedInput() const {
    auto input = fstResponder();
    return input && input->isFirstResponder() ? input : nullptr;
}

double InputTableView::gapAbove(const std::shared_ptr<UIResponder>& input) const {
    const auto view = std::dynamic_pointer_cast<UIView>(input);
    if (!view) return 0;
    const auto self = NSObject::self<const InputTableView>();
    const double inputBottom = CGRectGetMaxY(view->convertRect(view->bounds(), self));
    const double keyboardTop = convertRectFrom(keyboardFrame, UIWindow::keyWindow()).origin.y;
    return keyboardTop - (inputBottom + kInputMargin);
}

void InputTableView::raiseContent(double by) {
    const CGPoint offset = contentOffset();
    setContentOffset(CGPointMake(offset.x, offset.y + by));
}

void InputTableView::keyboardWillShow(const NSNotification& notification) {
    const auto input = focusedInput();
    if (!input) return;
    keyboardFrame =
        PlatformKeyboard::rectFromValue(notification.userInfo().value(UIKeyboardFrameEndUserInfoKey, Json()));
    savedOffset_ = contentOffset();
    double gap = gapAbove(input);
    const auto field = std::dynamic_pointer_cast<UITextField>(input);
    if (isEmail(field)) {
        const auto window = recruitmentApplicationWindow();
        gap -= window && window->bounds().size.height > 480 ? 150 : 135;
    } else if (isPad(field)) {
        gap -= kDoneBarHeight;
    }
    if (gap < 0) raiseContent(-gap);
}

void InputTableView::keyboardDidShow(const NSNotification& notification) {
    const auto input = focusedInput();
    if (!input) return;
    const auto field = std::dynamic_pointer_cast<UITextField>(input);
    if (!field) {
        addGestureRecognizer(tapRecognizer_);
        return;
    }
    if (!isPad(field)) return;
    const auto window = recruitmentApplicationWindow();
    if (!window) return;
    const CGRect end =
        PlatformKeyboard::rectFromValue(notification.userInfo().value(UIKeyboardFrameEndUserInfoKey, Json()));
    doneBar_->setFrame(CGRectMake(0, end.origin.y - kDoneBarHeight, end.size.width, kDoneBarHeight));
    window->addSubview(doneBar_);
}

void InputTableView::keyboardDidChangeFrame(const NSNotification& notification) {
    const auto input = focusedInput();
    if (!input) return;
    keyboardFrame =
        PlatformKeyboard::rectFromValue(notification.userInfo().value(UIKeyboardFrameEndUserInfoKey, Json()));
    const double gap = gapAbove(input);
    if (gap < 0) raiseContent(-gap);
    const auto field = std::dynamic_pointer_cast<UITextField>(input);
    if (isEmail(field)) {
        // A list attached before stays in the table following its field;
        // the table only forgets it.
        suggestionList_ = HRAutoCompleteSuffixView::initWithInputField(field);
        suggestionList_->autoCompleteSuffixViewdelegate = NSObject::self<InputTableView>();
        addSubview(suggestionList_);
    }
    if (suggestionList_ && field) {
        const auto self = NSObject::self<const InputTableView>();
        const CGRect inputFrame = field->convertRect(field->bounds(), self);
        CGRect frame = suggestionList_->frame();
        frame.origin = CGPointMake(inputFrame.origin.x, CGRectGetMaxY(inputFrame) + 3);
        suggestionList_->setFrame(frame);
    }
}

void InputTableView::keyboardWillHide(const NSNotification&) {
    if (!fstResponder() || CGRectEqualToRect(keyboardFrame, CGRectZero)) return;
    setContentOffset(savedOffset_);
    keyboardFrame = CGRectZero;
    if (doneBar_ && doneBar_->superview()) doneBar_->removeFromSuperview();
    if (suggestionList_) suggestionList_->removeFromSuperview();
}

void InputTableView::keyboardDidHide(const NSNotification&) {
    const auto input = fstResponder();
    if (!input || std::dynamic_pointer_cast<UITextField>(input)) return;
    if (tapRecognizer_) removeGestureRecognizer(tapRecognizer_);
}

void InputTableView::applicationWillResignActive(const NSNotification&) {
    if (auto input = fstResponder()) input->resignFirstResponder();
}

void InputTableView::finishInput() {
    if (auto input = fstResponder()) input->resignFirstResponder();
    if (mask) {
        mask->removeGestureRecognizer();
        mask->removeFromSuperview();
        mask.reset();
    }
    setScrollEnabled(true);
    setAllowsSelection(true);
}

void InputTableView::onTouchDone() {
    finishInput();
}

void InputTableView::autoCompleteSuffixViewDidSelectItemWithSuffix(HRAutoCompleteSuffixView& list,
                                                                   const std::string& suffix) {
    const auto field = std::dynamic_pointer_cast<UITextField>(fstResponder());
    if (!field || suggestionList_.get() != &list) return;
    field->setText(suffix);
    suggestionList_->removeFromSuperview();
    suggestionList_.reset();
}
