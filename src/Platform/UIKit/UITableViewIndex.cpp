#include "Platform/UIKit/UITableViewIndex.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITouch.h"

UITableViewIndex::UITableViewIndex(const std::shared_ptr<UITableView>& table) : UIControl(CGRectZero), table_(table) {}

void UITableViewIndex::setTitles(std::vector<std::string> titles) {
    if (titles != titles_) setNeedsDisplay();
    titles_ = std::move(titles);
    selected_.reset();
}

namespace {
// The height of one entry and the top of the first in bounds b.
std::pair<CGFloat, CGFloat> tableIndexEntries(CGRect b, size_t count) {
    const CGFloat entry = count ? std::min(UITableViewIndex::kEntryHeight, b.size.height / count) : 0;
    return {entry, b.origin.y + (b.size.height - entry * count) / 2};
}
}  // namespace

CGRect UITableViewIndex::platformEntryRect(size_t index) const {
    const CGRect b = bounds();
    const auto [entry, top] = tableIndexEntries(b, titles_.size());
    return CGRectMake(b.origin.x, top + entry * index, b.size.width, entry);
}

std::optional<size_t> UITableViewIndex::titleIndexAtPoint(CGPoint point) const {
    if (titles_.empty()) return std::nullopt;
    const auto [entry, top] = tableIndexEntries(bounds(), titles_.size());
    if (entry <= 0) return std::nullopt;
    const double row = std::floor((point.y - top) / entry);
    return static_cast<size_t>(std::clamp<double>(row, 0, double(titles_.size() - 1)));
}

void UITableViewIndex::select(const std::shared_ptr<UITouch>& touch) {
    auto index = titleIndexAtPoint(touch->locationInView(self<UIView>()));
    if (!index || index == selected_) return;
    selected_ = index;
    if (auto table = table_.lock()) table->platformScrollToSectionIndex(*index);
    sendActionsForControlEvents(UIControlEventValueChanged);
}

bool UITableViewIndex::beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    selected_.reset();
    select(touch);
    return true;
}

bool UITableViewIndex::continueTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    select(touch);
    return true;
}

void UITableViewIndex::endTrackingWithTouch(const std::shared_ptr<UITouch>&) {}

std::string UITableViewIndex::descriptionDetails() const {
    std::string text = "titles = \"";
    for (const auto& title : titles_) text += title;
    return text + "\"";
}
