/*
 * Connects the text inputs of form rows with their table and with the objects that follow their
 * editing. Each input owns a delegate object, which receives the editing events, casts the sender
 * back to the form's own type and passes the event on. The delegate is installed when the input
 * moves into a superview, so events are forwarded from then on. Inputs refer back to tables and
 * observers without owning them, apart from the field's raw owner pointer, which the owning row
 * must clear itself.
 */
#include "Sections/Recruitment/View/CellTextField.h"

#include <algorithm>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/View/InputTableView.h"

namespace {

// Gives null for a field of another type; the delegate methods then forward nothing and let
// editing go on.
std::shared_ptr<CellTextField> asCellField(const std::shared_ptr<UITextField>& field) {
    return std::dynamic_pointer_cast<CellTextField>(field);
}

}  // namespace

bool TextFieldDelegateImpl::textFieldShouldBeginEditing(const std::shared_ptr<UITextField>& field) {
    if (auto cellField = asCellField(field)) {
        if (auto owner = cellField->ownerObserver()) owner->willBeginEditing(cellField);
        // observers() returns a separate list of strong pointers, so an observer may add another
        // during the loop without disturbing it, and none is destroyed halfway through.
        for (const auto& observer : cellField->observers()) observer->willBeginEditing(cellField);
    }
    return true;
}

void TextFieldDelegateImpl::textFieldDidBeginEditing(const std::shared_ptr<UITextField>& field) {
    auto cellField = asCellField(field);
    if (!cellField) return;
    // The table is held weakly, so a field whose table is gone, or was never set, simply records
    // no focus.
    if (auto table = cellField->tableView()) table->setFstResponder(cellField);
}

bool TextFieldDelegateImpl::textFieldShouldReturn(const std::shared_ptr<UITextField>& field) {
    auto cellField = asCellField(field);
    if (cellField) {
        if (auto table = cellField->tableView()) table->finishInput();
    }
    return true;
}

bool TextFieldDelegateImpl::textFieldShouldEndEditing(const std::shared_ptr<UITextField>& field) {
    auto cellField = asCellField(field);
    // A field without checkBlock can always give up the focus.
    if (!cellField || !cellField->checkBlock) return true;
    return cellField->checkBlock(cellField->text());
}

void TextFieldDelegateImpl::textFieldDidEndEditing(const std::shared_ptr<UITextField>& field) {
    auto cellField = asCellField(field);
    if (!cellField) return;
    if (auto owner = cellField->ownerObserver()) owner->didEndEditing(cellField);
    for (const auto& observer : cellField->observers()) observer->didEndEditing(cellField);
    // The text is read again after the owner and observers have run, so a correction they make to
    // the field reaches updateBlock.
    if (cellField->updateBlock) cellField->updateBlock(cellField->text());
}

CellTextField::CellTextField() : CellTextField(CGRectZero) {
    ZUN_ASSERT_MAIN_THREAD();
}

CellTextField::CellTextField(CGRect frame)
    : UITextField(frame), delegateImpl_(std::make_shared<TextFieldDelegateImpl>()) {
    ZUN_ASSERT_MAIN_THREAD();
}

void CellTextField::didMoveToSuperview() {
    UITextField::didMoveToSuperview();
    // Removal from a superview also triggers this method, and there is nothing to set up then.
    if (!superview()) return;
    setBackgroundColor(UIColor::clearColor());
    setFont(UIFont::systemFontOfSize(14));
    setTextColor(UIColor::blackColor());
    updatePlaceholder();
    // A weak back pointer, because the field owns the delegate and a strong one would keep both
    // alive for ever.
    delegateImpl_->cellTf = NSObject::self<CellTextField>();
    setDelegate(delegateImpl_);
}

void CellTextField::updatePlaceholder() {
    setPlaceholder(mustInput_ && isEnabled() ? "必填" : "");
}

void CellTextField::setMustInput(bool mustInput) {
    mustInput_ = mustInput;
    updatePlaceholder();
}

void CellTextField::setDataType(std::int32_t dataType) {
    dataType_ = dataType;
    switch (dataType) {
        case 1:
            setKeyboardType(UIKeyboardType::NumberPad);
            setSecureTextEntry(false);
            break;
        case 2:
            setKeyboardType(UIKeyboardType::EmailAddress);
            setSecureTextEntry(false);
            break;
        case 3:
            setKeyboardType(UIKeyboardType::PhonePad);
            setSecureTextEntry(false);
            break;
        case 4:
            setKeyboardType(UIKeyboardType::Default);
            setSecureTextEntry(true);
            break;
        default:
            // The code is stored but keyboard and secure entry stay as they were: going from 4 to
            // 0 leaves secure entry on.
            break;
    }
}

void CellTextField::addObserver(const std::shared_ptr<TextFieldObserver>& observer) {
    if (!observer) return;
    // Expired entries lock to null and cannot equal the observer, which was tested for null above.
    // They stay in the list, and observers() skips them.
    const bool known = std::any_of(observers_.begin(), observers_.end(),
                                   [&observer](const auto& entry) { return entry.lock() == observer; });
    if (!known) observers_.push_back(observer);
}

std::vector<std::shared_ptr<TextFieldObserver>> CellTextField::observers() const {
    std::vector<std::shared_ptr<TextFieldObserver>> live;
    for (const auto& entry : observers_) {
        if (auto observer = entry.lock()) live.push_back(std::move(observer));
    }
    return live;
}

bool CellTextField::isValidateMobile(std::string_view text) {
    return Functions::isMobile(text);
}

bool CellTextField::isValidateEmail(std::string_view text) {
    return Functions::isEmailAddress(text);
}

// The stored code picks the check, so setDataType has to come first; with 3 the text must pass as
// a mobile number, while with 1 or 4 any text passes. Whether the field is mandatory plays no part
// here.
bool CellTextField::checkData() {
    const std::string value = text();
    if (dataType_ == 3 && !isValidateMobile(value)) {
        HRTipsView::showTips("请输入格式正确的手机号码", std::nullopt, 3);
        return false;
    }
    if (dataType_ == 2 && !isValidateEmail(value)) {
        HRTipsView::showTips("请输入格式正确的邮箱地址", std::nullopt, 3);
        return false;
    }
    return true;
}

void TextViewDelegateImpl::textViewDidBeginEditing(const std::shared_ptr<UITextView>& view) {
    auto cellView = std::dynamic_pointer_cast<CellTextView>(view);
    if (!cellView) return;
    // Focus is recorded before the observer is told, so an observer that asks the table already
    // finds this view as its input.
    if (auto table = cellView->tableView()) table->setFstResponder(cellView);
    if (auto observer = cellView->observer.lock()) observer->textViewDidBeginEditing(cellView);
}

void TextViewDelegateImpl::textViewDidEndEditing(const std::shared_ptr<UITextView>& view) {
    auto cellView = std::dynamic_pointer_cast<CellTextView>(view);
    if (!cellView) return;
    if (auto observer = cellView->observer.lock()) observer->textViewDidEndEditing(cellView);
}

CellTextView::CellTextView() : CellTextView(CGRectZero) {
    ZUN_ASSERT_MAIN_THREAD();
}

CellTextView::CellTextView(CGRect frame) : UITextView(frame) {
    ZUN_ASSERT_MAIN_THREAD();
}

void CellTextView::didMoveToSuperview() {
    UITextView::didMoveToSuperview();
    if (!superview()) return;
    setBackgroundColor(UIColor::clearColor());
    setFont(UIFont::systemFontOfSize(14));
    setTextColor(UIColor::blackColor());
    // Made on the first move into a superview, when the view's shared pointer can be obtained, and
    // kept for later moves. Setting it as delegate below is repeated on every such move and so
    // replaces one installed in between.
    if (!delegateImpl_) {
        delegateImpl_ = std::make_shared<TextViewDelegateImpl>();
        delegateImpl_->cellTv = NSObject::self<CellTextView>();
    }
    setDelegate(delegateImpl_);
}
