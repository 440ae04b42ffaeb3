/*
 * Shows a drop-down list of completed addresses under a text field as the user types. Each text
 * change notification rebuilds the rows, reloads the table and fits its height to the row count; a
 * tap writes the chosen row back into the field, hides the list and tells the delegate. The field
 * is held weakly, so every use first checks that it still exists. The base class reads its rows
 * through suggestions(), which the login variant redefines to put matching recent accounts first,
 * besides stripping blanks and applying its own look. Views are made through initWithInputField,
 * which does the wiring.
 */
#include "General/Account/AutoCompleteSuffixView.h"

#include <algorithm>

#include "General/Account/ZUNAccountDesign.h"
#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextField.h"

namespace {

// An empty prefix matches nothing, unlike the usual meaning of "begins with". Both the suffix rows
// and the recent accounts depend on this to offer nothing for an empty field.
bool suffixViewBeginsWith(const std::string& text, const std::string& prefix) {
    return !prefix.empty() && text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// Asks for a new layout because the padding takes effect only in layoutSubviews, also for a reused
// cell.
void AutoCompleteSuffixCell::setLeftPadding(CGFloat padding) {
    leftPadding_ = padding;
    UITableViewCell::setNeedsLayout();
}

// The label is moved after the base layout, which would otherwise put it back. Only x changes; the
// width stays as the base set it.
void AutoCompleteSuffixCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    auto label = textLabel();
    CGRect frame = label->frame();
    frame.origin.x = leftPadding_;
    label->setFrame(frame);
}

AutoCompleteSuffixView::AutoCompleteSuffixView(CGRect frame) : UITableView(frame, UITableViewStylePlain) {}

AutoCompleteSuffixView::AutoCompleteSuffixView(PassKey<AutoCompleteSuffixView>, CGRect frame)
    : AutoCompleteSuffixView(frame) {}

// Construction and setup are separate steps because setup hands out shared pointers to the view
// itself, which exist only once make_shared has returned.
std::shared_ptr<AutoCompleteSuffixView> AutoCompleteSuffixView::initWithInputField(
    const std::shared_ptr<UITextField>& field, std::vector<std::string> suffixs) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<AutoCompleteSuffixView>(PassKey<AutoCompleteSuffixView>(), CGRectZero);
    view->setupWithInputField(field, std::move(suffixs));
    return view;
}

void AutoCompleteSuffixView::setupWithInputField(const std::shared_ptr<UITextField>& field,
                                                 std::vector<std::string> suffixs) {
    const CGRect fieldFrame = field ? field->frame() : CGRectZero;
    // Starts right under the field with room for one row per suffix. The count has to be read
    // before suffixs is moved into the member further down. Without a field the list starts at the
    // origin with no width.
    UITableView::setFrame(CGRectMake(fieldFrame.origin.x, fieldFrame.origin.y + fieldFrame.size.height,
                                     fieldFrame.size.width, kRowHeight * static_cast<CGFloat>(suffixs.size())));
    // The view is its own data source, table delegate and observer.
    const auto self = NSObject::self<AutoCompleteSuffixView>();
    setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    setShowsVerticalScrollIndicator(false);
    setRowHeight(kRowHeight);
    cellLeftPadding_ = 5;
    // Stays hidden until a text change yields something to offer.
    setHidden(true);
    // A value of zero or below means no height limit; handleTextChange applies only a positive
    // one.
    maxDisplayHeight_ = -1;
    suffixs_ = std::move(suffixs);
    bindedTextField_ = field;
    if (field) field->setPlaceholder("如 example@lantingmail.com");
    setRoundedBorder(true);
    registerClass(
        [](const std::string& id) { return std::make_shared<AutoCompleteSuffixCell>(UITableViewCellStyleDefault, id); },
        kCellIdentifier);
    // Subscribed for this field alone, so typing in other fields does not reach the list.
    if (field)
        NSNotificationCenter::defaultCenter()->addObserver(self, &AutoCompleteSuffixView::handleTextChange,
                                                           UITextFieldTextDidChangeNotification, field);
}

void AutoCompleteSuffixView::setRoundedBorder(bool rounded) {
    ZUN_ASSERT_MAIN_THREAD();
    roundedBorder_ = rounded;
    layer()->setCornerRadius(rounded ? 8 : 0);
}

// Keeps the list attached when the field moves or changes width. The height is left alone, as
// handleTextChange sets it from the rows.
void AutoCompleteSuffixView::layoutSubviews() {
    UITableView::layoutSubviews();
    const auto field = bindedTextField_.lock();
    if (!field) return;
    const CGRect fieldFrame = field->frame();
    CGRect frame = this->frame();
    frame.origin.x = fieldFrame.origin.x;
    frame.origin.y = fieldFrame.origin.y + fieldFrame.size.height;
    frame.size.width = fieldFrame.size.width;
    // Set only when something differs, so a layout pass that finds the list in place does not
    // touch its frame.
    if (!CGRectEqualToRect(frame, this->frame())) setFrame(frame);
}

void AutoCompleteSuffixView::handleTextChange(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto field = bindedTextField_.lock();
    if (!field || notification.object() != field) return;
    // Must run before the height is worked out, which depends on the new rows.
    updateSuggestionList(field->text());
    CGFloat height = rowHeight() * static_cast<CGFloat>(suggestions().size());
    // With a limit set, the height is rounded down and then capped: three rows of 33.5 make 100.5,
    // then 100, and a limit of 90 leaves 90. Without one, the exact product is used.
    if (maxDisplayHeight_ > 0) {
        height = std::floor(height);
        if (height > maxDisplayHeight_) height = maxDisplayHeight_;
    }
    CGRect frame = this->frame();
    frame.size.height = height;
    setFrame(frame);
}

// Rebuilds the rows from scratch for the given text. What stands before the first '@' is joined to
// each suffix, and a candidate survives only if it continues the text exactly. With suffixes "abc"
// and "xyz", "ann" offers both "ann@abc" and "ann@xyz", while "ann@x" leaves only "ann@xyz".
void AutoCompleteSuffixView::updateSuggestionList(const std::string& text) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto at = text.find('@');
    const std::string name = at == std::string::npos ? text : text.substr(0, at);
    suggestions_.clear();
    for (const auto& suffix : suffixs_) {
        std::string candidate = name + "@" + suffix;
        if (suffixViewBeginsWith(candidate, text)) suggestions_.push_back(std::move(candidate));
    }
    reloadData();
    // Read through suggestions() rather than the member, so the test below judges the same rows
    // the table asks for.
    const auto& shown = suggestions();
    // A single row equal to the text means the address is already complete, so there is nothing
    // left to offer.
    setHidden(shown.empty() || (shown.size() == 1 && shown.front() == text));
}

NSInteger AutoCompleteSuffixView::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(suggestions().size());
}

std::shared_ptr<UITableViewCell> AutoCompleteSuffixView::cellForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    auto cell = dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = std::make_shared<AutoCompleteSuffixCell>(UITableViewCellStyleDefault, kCellIdentifier);
    // The padding is set again each time, since a dequeued cell may have served another row.
    if (auto suffixCell = std::dynamic_pointer_cast<AutoCompleteSuffixCell>(cell))
        suffixCell->setLeftPadding(cellLeftPadding_);
    const auto& rows = suggestions();
    const auto row = static_cast<size_t>(indexPath.row);
    // A row past the end clears the label, so a reused cell can't show its former text.
    cell->textLabel()->setText(row < rows.size() ? std::optional<std::string>(rows[row]) : std::nullopt);
    cell->textLabel()->setFont(UIFont::systemFontOfSize(15));
    return cell;
}

void AutoCompleteSuffixView::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto& rows = suggestions();
    // A negative row turns into a huge unsigned number, so the one comparison below refuses it as
    // well.
    const auto row = static_cast<size_t>(indexPath.row);
    if (row >= rows.size()) return;
    // Copied because rows refers to the live list, which a rebuild would change while the text is
    // still needed for the field and the delegate.
    const std::string chosen = rows[row];
    const auto field = bindedTextField_.lock();
    if (field) field->setText(chosen);
    setHidden(true);
    if (field) field->resignFirstResponder();
    // Told last, when the field is filled and the list hidden, and told even if the field is gone.
    if (auto delegate = delegate_.lock()) delegate->autoCompleteSuffixViewDidSelectItemWithSuffix(*this, chosen);
}

// --- The login variant ---

ZUNLoginAutoCompleteSuffixView::ZUNLoginAutoCompleteSuffixView(PassKey<ZUNLoginAutoCompleteSuffixView>, CGRect frame)
    : AutoCompleteSuffixView(frame) {}

// The shared setup runs first and the login look after it, as setup sets its own row height. The
// height chosen here then counts from the next text change on, because handleTextChange multiplies
// by rowHeight().
std::shared_ptr<ZUNLoginAutoCompleteSuffixView> ZUNLoginAutoCompleteSuffixView::initWithInputField(
    const std::shared_ptr<UITextField>& field, std::vector<std::string> suffixs) {
    auto view = std::make_shared<ZUNLoginAutoCompleteSuffixView>(PassKey<ZUNLoginAutoCompleteSuffixView>(), CGRectZero);
    view->setupWithInputField(field, std::move(suffixs));
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    view->setBackgroundColor(colorWithHex(0xE5E5E5));
    view->setSeparatorColor(sheet->colorOfSeperatorOnLightBackground());
    view->setSeparatorInset(UIEdgeInsetsMake(0, ZUNAccountDesignLength(20), 0, 0));
    view->setRowHeight(ZUNAccountDesignLength(100));
    return view;
}

// Drops blanks anywhere in the UTF-8 text, not just at its ends: "a b c" becomes "abc". Bytes that
// start no known blank are copied one by one, so other multi-byte characters come through whole.
std::string ZUNLoginAutoCompleteSuffixView::removeSpaceString(const std::string& text) {
    static const char* const kWideSpaces[] = {"\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\xA8",
                                              "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The range from '\t' to '\r' also covers newline, vertical tab and form feed.
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            ++i;
            continue;
        }
        bool skipped = false;
        for (const char* space : kWideSpaces) {
            const std::string_view wide(space);
            // Near the end of the text, compare looks only at the bytes that are left, so a
            // cut-off sequence simply does not match.
            if (text.compare(i, wide.size(), wide) == 0) {
                i += wide.size();
                skipped = true;
                break;
            }
        }
        // U+2000 … U+200A.
        if (!skipped && c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            static_cast<unsigned char>(text[i + 2]) >= 0x80 && static_cast<unsigned char>(text[i + 2]) <= 0x8A) {
            i += 3;
            skipped = true;
        }
        if (!skipped) result.push_back(text[i++]);
    }
    return result;
}

// Finds the recent accounts that continue the typed text, in their stored order. Blanks are
// removed from the typed text before comparing. An empty or vanished field gives no matches.
std::vector<std::string> ZUNLoginAutoCompleteSuffixView::currentMatchRecentPassmere() const {
    const auto field = bindedTextField();
    const std::string typed = removeSpaceString(field ? field->text() : std::string());
    std::vector<std::string> matches;
    for (const auto& account : recentPassmereArray)
        if (suffixViewBeginsWith(account, typed)) matches.push_back(account);
    return matches;
}

// Merges the matching recent accounts into the base's own list and returns that list. Each call
// changes it in place, so iterators from an earlier call must not be kept. Calling again with the
// same text gives the same rows.
std::vector<std::string>& ZUNLoginAutoCompleteSuffixView::suggestions() {
    auto& rows = AutoCompleteSuffixView::suggestions();
    const auto recent = currentMatchRecentPassmere();
    // Recent accounts are taken out first so that one which is also a suffix row moves to the top
    // instead of showing twice.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const std::string& row) {
                                  return std::find(recent.begin(), recent.end(), row) != recent.end();
                              }),
               rows.end());
    // Walking backwards while inserting at the front keeps the recent order: with recent A, B and
    // rows X, B, the removal leaves X, then B and A go in front, giving A, B, X. The search skips
    // an account that recent holds twice.
    for (auto it = recent.rbegin(); it != recent.rend(); ++it)
        if (std::find(rows.begin(), rows.end(), *it) == rows.end()) rows.insert(rows.begin(), *it);
    return rows;
}

// Lets the base fill the cell, then replaces its padding, text and font, so the base call has to
// come first.
std::shared_ptr<UITableViewCell> ZUNLoginAutoCompleteSuffixView::cellForRowAtIndexPath(UITableView& tableView,
                                                                                       NSIndexPath indexPath) {
    auto cell = AutoCompleteSuffixView::cellForRowAtIndexPath(tableView, indexPath);
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    if (auto suffixCell = std::dynamic_pointer_cast<AutoCompleteSuffixCell>(cell))
        suffixCell->setLeftPadding(ZUNAccountDesignLength(20));
    // The label's text is optional; a cleared label becomes an empty string here.
    cell->textLabel()->setText(removeSpaceString(cell->textLabel()->text().value_or("")));
    cell->textLabel()->setTextColor(sheet->colorOfDarkText());
    cell->textLabel()->setFont(sheet->fontOfH3());
    // Lets the list's own background show through, and the highlight handlers below tint only the
    // content view.
    cell->setBackgroundColor(UIColor::clearColor());
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    return cell;
}

// The base call puts the chosen row into the field; stripping has to follow it to act on that new
// text.
void ZUNLoginAutoCompleteSuffixView::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    AutoCompleteSuffixView::didSelectRowAtIndexPath(tableView, indexPath);
    if (const auto field = bindedTextField()) field->setText(removeSpaceString(field->text()));
}

// Gives the press feedback by hand, since the cells are set to no selection style. A row that has
// no cell at the moment is skipped.
void ZUNLoginAutoCompleteSuffixView::didHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    if (auto cell = tableView.cellForRowAtIndexPath(indexPath))
        cell->contentView()->setBackgroundColor(
            ZUNStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnLightBackground());
}

// Restores the clear colour the cell started with, undoing the tint when the finger lifts or moves
// away.
void ZUNLoginAutoCompleteSuffixView::didUnhighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    if (auto cell = tableView.cellForRowAtIndexPath(indexPath))
        cell->contentView()->setBackgroundColor(UIColor::clearColor());
}
