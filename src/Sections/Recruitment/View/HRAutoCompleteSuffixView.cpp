#include "Sections/Recruitment/View/HRAutoCompleteSuffixView.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Recruitment/View/HRAutoCompleteSuffixCell.h"
#include "Sections/Recruitment/View/RecruitmentApplicationWindow.h"

namespace {

const char* const kSuggestionCellIdentifier = "SuggestionTableViewCell";

double windowHeight() {
    const auto window = recruitmentApplicationWindow();
    return window ? window->bounds().size.height : 0;
}

}  // namespace

const std::vector<std::string>& HRAutoCompleteSuffixView::defaultSuffixs() {
    static const std::vector<std::string> domains{"lantingmail.com", "lantingmail.cn",  "lantingmail.net",
                                                  "lantingvip.com",  "lanting.cn",      "lantingmail.org",
                                                  "lantingyun.com",  "lantingpost.com", "lantingbox.cn"};
    return domains;
}

HRAutoCompleteSuffixView::HRAutoCompleteSuffixView(CGRect frame) : UITableView(frame, UITableViewStylePlain) {
    ZUN_ASSERT_MAIN_THREAD();
}

std::shared_ptr<HRAutoCompleteSuffixView> HRAutoCompleteSuffixView::initWithInputField(
    const std::shared_ptr<UITextField>& field) {
    const CGRect fieldFrame = field ? field->frame() : CGRectZero;
    std::shared_ptr<HRAutoCompleteSuffixView> list(new HRAutoCompleteSuffixView(
        CGRectMake(fieldFrame.origin.x, CGRectGetMaxY(fieldFrame) + 12, fieldFrame.size.width, 0)));
    list->setDataSource(list);
    list->setDelegate(list);
    list->setRowHeight(kRowHeight);
    list->registerClass<HRAutoCompleteSuffixCell>(kSuggestionCellIdentifier);
    list->setHidden(true);
    list->maxDisplayHeight = windowHeight() > 480 ? 150 : 135;
    list->suffixs = defaultSuffixs();
    list->bindedTextField = field;
    if (field) field->setPlaceholder("如name@lantingmail.com");
    list->setRoundedBorder(true);
    list->setBackgroundColor(UIColor::whiteColor());
    list->layer()->setBorderColor(UIColor::colorWithWhite(0.936, 1)->CGColor());
    list->layer()->setBorderWidth(1);
    list->setSeparatorInset(UIEdgeInsetsZero);
    list->setShowsVerticalScrollIndicator(true);
    list->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    const auto center = NSNotificationCenter::defaultCenter();
    center->addObserver(list, &HRAutoCompleteSuffixView::textDidChange, UITextFieldTextDidChangeNotification, field);
    center->addObserver(list, &HRAutoCompleteSuffixView::keyboardWillHide, UIKeyboardWillHideNotification);
    return list;
}

HRAutoCompleteSuffixView::~HRAutoCompleteSuffixView() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void HRAutoCompleteSuffixView::setRoundedBorder(bool rounded) {
    roundedBorder_ = rounded;
    layer()->setCornerRadius(rounded ? 4 : 0);
}

void HRAutoCompleteSuffixView::textDidChange(const NSNotification& notification) {
    const auto field = bindedTextField.lock();
    if (!field || notification.object() != field) return;
    updateSuggestionList(field->text());
    openAutoSuffixViewOn();
}

void HRAutoCompleteSuffixView::keyboardWillHide(const NSNotification&) {
    if (isOpen && !isAnimating) closeAutoSuffixView();
}

void HRAutoCompleteSuffixView::updateSuggestionList(const std::string& text) {
    const auto at = text.find('@');
    const std::string name = at == std::string::npos ? text : text.substr(0, at);
    suggestions.clear();
    for (const auto& domain : suffixs) {
        std::string offer = name + "@" + domain;
        if (!text.empty() && offer.compare(0, text.size(), text) == 0) suggestions.push_back(std::move(offer));
    }
    reloadData();
    setHidden(suggestions.empty() || (suggestions.size() == 1 && suggestions.front() == text));
}

void HRAutoCompleteSuffixView::openAutoSuffixViewOn() {
    isAnimating = true;
    isOpen = true;
    setAlpha(1);
    double height = kRowHeight * static_cast<double>(suggestions.size());
    if (maxDisplayHeight > 0 && maxDisplayHeight < height) height = maxDisplayHeight;
    CGRect target = frame();
    target.size.height = height;
    const auto self = NSObject::self<HRAutoCompleteSuffixView>();
    UIView::animateWithDuration(
        0.1, 0, UIViewAnimationOptionCurveLinear, [self, target] { self->setFrame(target); },
        [self, target](bool) {
            self->setFrame(target);
            self->setAlpha(1);
            self->isAnimating = false;
            self->isOpen = true;
        });
}

void HRAutoCompleteSuffixView::closeAutoSuffixView() {
    isAnimating = true;
    isOpen = false;
    CGRect target = frame();
    target.size.height = 0;
    const auto self = NSObject::self<HRAutoCompleteSuffixView>();
    UIView::animateWithDuration(
        0.1, 0, UIViewAnimationOptionCurveLinear,
        [self, target] {
            self->setFrame(target);
            self->setAlpha(0.2);
        },
        [self, target](bool) {
            self->setFrame(target);
            self->setAlpha(0.2);
            self->isAnimating = false;
            self->isOpen = false;
        });
}

NSInteger HRAutoCompleteSuffixView::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(suggestions.size());
}

std::shared_ptr<UITableViewCell> HRAutoCompleteSuffixView::cellForRowAtIndexPath(UITableView& tableView,
                                                                                 NSIndexPath indexPath) {
    auto cell = std::static_pointer_cast<HRAutoCompleteSuffixCell>(
        tableView.dequeueReusableCellWithIdentifier(kSuggestionCellIdentifier));
    cell->setLeftPadding(cellLeftPadding);
    const auto label = cell->textLabel();
    const auto row = static_cast<size_t>(indexPath.row);
    label->setText(row < suggestions.size() ? suggestions[row] : std::string());
    label->setFont(UIFont::systemFontOfSize(15));
    label->setTextColor(UIColor::colorWithWhite(0.458, 1));
    if (const auto field = bindedTextField.lock()) label->setTextAlignment(field->textAlignment());
    return cell;
}

void HRAutoCompleteSuffixView::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= suggestions.size()) return;
    const std::string offer = suggestions[row];
    const auto field = bindedTextField.lock();
    if (field) field->setText(offer);
    setHidden(true);
    if (field) field->resignFirstResponder();
    if (auto listener = autoCompleteSuffixViewdelegate.lock()) {
        listener->autoCompleteSuffixViewDidSelectItemWithSuffix(*this, offer);
    }
}
