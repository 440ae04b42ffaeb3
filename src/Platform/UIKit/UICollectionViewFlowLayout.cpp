#include "Platform/UIKit/UICollectionViewFlowLayout.h"

#include <algorithm>

#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"

namespace {
// Sums of spacings given as fractions may miss the line's width by rounding.
constexpr CGFloat kFitTolerance = 1e-6;

// Lengths along the scrolling axis (s) and across it (c).
struct Axes {
    bool horizontal;
    CGFloat s(CGSize size) const { return horizontal ? size.width : size.height; }
    CGFloat c(CGSize size) const { return horizontal ? size.height : size.width; }
    CGRect rect(CGFloat s, CGFloat c, CGFloat sLength, CGFloat cLength) const {
        return horizontal ? CGRectMake(s, c, sLength, cLength) : CGRectMake(c, s, cLength, sLength);
    }
    CGFloat sMin(CGRect r) const { return horizontal ? r.origin.x : r.origin.y; }
    CGFloat sMax(CGRect r) const { return horizontal ? r.origin.x + r.size.width : r.origin.y + r.size.height; }
};
}  // namespace

UICollectionViewFlowLayout::UICollectionViewFlowLayout() = default;
UICollectionViewFlowLayout::~UICollectionViewFlowLayout() = default;

void UICollectionViewFlowLayout::setScrollDirection(UICollectionViewScrollDirection direction) {
    if (direction == scrollDirection_) return;
    scrollDirection_ = direction;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setItemSize(CGSize size) {
    if (size == itemSize_) return;
    itemSize_ = size;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setMinimumLineSpacing(CGFloat spacing) {
    if (spacing == minimumLineSpacing_) return;
    minimumLineSpacing_ = spacing;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setMinimumInteritemSpacing(CGFloat spacing) {
    if (spacing == minimumInteritemSpacing_) return;
    minimumInteritemSpacing_ = spacing;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setSectionInset(UIEdgeInsets inset) {
    if (inset == sectionInset_) return;
    sectionInset_ = inset;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setHeaderReferenceSize(CGSize size) {
    if (size == headerReferenceSize_) return;
    headerReferenceSize_ = size;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setFooterReferenceSize(CGSize size) {
    if (size == footerReferenceSize_) return;
    footerReferenceSize_ = size;
    invalidateLayout();
}

void UICollectionViewFlowLayout::prepareLayout() {
    UICollectionViewLayout::prepareLayout();
    // This pass's sections go where the pass before last's were (their
    // storage is reused); the last pass's stay beside them for comparison.
    std::swap(sections_, previous_);
    contentSize_ = CGSizeZero;
    auto view = collectionView();
    if (!view) {
        sections_.clear();
        previous_.clear();
        return;
    }
    auto delegate = std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(view->delegate());
    const Axes axes{scrollDirection_ == UICollectionViewScrollDirectionHorizontal};
    const CGSize size = view->bounds().size;
    const UIEdgeInsets inset = view->contentInset();
    preparedSize_ = size;
    const CGFloat breadth = std::max<CGFloat>(
        0, axes.horizontal ? size.height - inset.top - inset.bottom : size.width - inset.left - inset.right);
    const NSInteger count = view->numberOfSections();
    sections_.resize(count);
    CGFloat position = 0;
    for (NSInteger s = 0; s < count; ++s) {
        const Section* before = s < static_cast<NSInteger>(previous_.size()) ? &previous_[s] : nullptr;
        layoutSection(*view, delegate.get(), s, sections_[s], before, position, breadth);
    }
    contentSize_ = axes.horizontal ? CGSizeMake(position, breadth) : CGSizeMake(breadth, position);
}

void UICollectionViewFlowLayout::layoutSection(UICollectionView& view, UICollectionViewDelegateFlowLayout* delegate,
                                               NSInteger section, Section& result, const Section* before,
                                               CGFloat& position, CGFloat breadth) {
    const Axes axes{scrollDirection_ == UICollectionViewScrollDirectionHorizontal};
    auto& layout = *this;
    const UIEdgeInsets inset =
        (delegate ? delegate->insetForSectionAtIndex(view, layout, section) : std::nullopt).value_or(sectionInset_);
    const CGFloat lineSpacing =
        (delegate ? delegate->minimumLineSpacingForSectionAtIndex(view, layout, section) : std::nullopt)
            .value_or(minimumLineSpacing_);
    const CGFloat interitem =
        (delegate ? delegate->minimumInteritemSpacingForSectionAtIndex(view, layout, section) : std::nullopt)
            .value_or(minimumInteritemSpacing_);
    const CGSize header = (delegate ? delegate->referenceSizeForHeaderInSection(view, layout, section) : std::nullopt)
                              .value_or(headerReferenceSize_);
    const CGSize footer = (delegate ? delegate->referenceSizeForFooterInSection(view, layout, section) : std::nullopt)
                              .value_or(footerReferenceSize_);
    const CGFloat sInsetStart = axes.horizontal ? inset.left : inset.top;
    const CGFloat sInsetEnd = axes.horizontal ? inset.right : inset.bottom;
    const CGFloat cInsetStart = axes.horizontal ? inset.top : inset.left;
    const CGFloat cInsetEnd = axes.horizontal ? inset.bottom : inset.right;

    result.start = position;
    result.inputs = SectionInputs{axes.horizontal, breadth, position, lineSpacing, interitem, inset, header};
    result.header = CGRectZero;
    result.footer = CGRectZero;
    if (axes.s(header) > 0) {
        result.header = axes.rect(position, 0, axes.s(header), breadth);
        position += axes.s(header);
    }
    position += sInsetStart;

    const NSInteger count = view.numberOfItemsInSection(section);
    // Every item's size is asked at every pass, as the delegate expects.
    auto& sizes = result.sizes;
    sizes.assign(static_cast<std::size_t>(count), itemSize_);
    if (delegate)
        for (NSInteger i = 0; i < count; ++i)
            if (auto size = delegate->sizeForItemAtIndexPath(view, layout, NSIndexPath{section, i})) sizes[i] = *size;
    result.items.resize(static_cast<std::size_t>(count));
    result.lines.clear();
    const CGFloat lineBreadth = breadth - cInsetStart - cInsetEnd;

    NSInteger first = 0;
    // Lines the last pass made from the same inputs are kept as they were: a
    // line depends on its items' sizes, the size of the item after it (which
    // did not fit) and on being the last line or not. So a line is kept when
    // every item up to the one after it has its old size.
    if (before && before->inputs == result.inputs) {
        const std::size_t common = std::min(sizes.size(), before->sizes.size());
        std::size_t same = 0;
        while (same < common && sizes[same] == before->sizes[same]) ++same;
        std::size_t keptLines = 0;
        while (keptLines < before->lines.size() &&
               static_cast<std::size_t>(before->lines[keptLines].firstItem + before->lines[keptLines].count) < same)
            ++keptLines;
        if (keptLines > 0) {
            const Line& last = before->lines[keptLines - 1];
            first = last.firstItem + last.count;
            result.lines.assign(before->lines.begin(), before->lines.begin() + static_cast<std::ptrdiff_t>(keptLines));
            std::copy(before->items.begin(), before->items.begin() + first, result.items.begin());
            position = last.end + lineSpacing;
        }
    }
    while (first < count) {
        // Fill the line.
        CGFloat used = axes.c(sizes[first]);
        NSInteger end = first + 1;
        while (end < count && used + interitem + axes.c(sizes[end]) <= lineBreadth + kFitTolerance) {
            used += interitem + axes.c(sizes[end]);
            ++end;
        }
        const NSInteger inLine = end - first;
        const bool lastLine = end == count;
        // How many items the line takes (the last line filled up with copies
        // of its last item) and what is left over.
        CGFloat leftOver = lineBreadth;
        NSInteger taken = 0;
        for (NSInteger k = 0; k < inLine || lastLine; ++k) {
            const CGFloat next = axes.c(sizes[first + std::min(k, inLine - 1)]) + (k > 0 ? interitem : 0);
            if (leftOver + kFitTolerance < next || (k >= inLine && next <= 0)) break;
            leftOver -= next;
            taken = k + 1;
        }
        const CGFloat offset = taken == 1 ? leftOver / 2 : 0;
        const CGFloat extra = taken <= 1 ? 0 : leftOver / static_cast<CGFloat>(taken - 1);
        CGFloat lineExtent = 0;
        for (NSInteger i = first; i < end; ++i) lineExtent = std::max(lineExtent, axes.s(sizes[i]));
        CGFloat c = cInsetStart + offset;
        for (NSInteger i = first; i < end; ++i) {
            const CGFloat s = position + (lineExtent - axes.s(sizes[i])) / 2;
            result.items[i] = axes.rect(s, c, axes.s(sizes[i]), axes.c(sizes[i]));
            c += axes.c(sizes[i]) + interitem + extra;
        }
        result.lines.push_back(Line{position, position + lineExtent, first, inLine});
        position += lineExtent;
        first = end;
        if (first < count) position += lineSpacing;
    }

    position += sInsetEnd;
    if (axes.s(footer) > 0) {
        result.footer = axes.rect(position, 0, axes.s(footer), breadth);
        position += axes.s(footer);
    }
    result.end = position;
}

CGSize UICollectionViewFlowLayout::collectionViewContentSize() const {
    return contentSize_;
}

std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionViewFlowLayout::makeAttributes(
    UICollectionElementCategory category, const char* kind, NSIndexPath indexPath, CGRect frame) const {
    auto attributes = layoutAttributesClass();
    attributes->platformSetElement(category, kind ? std::optional<std::string>(kind) : std::nullopt, indexPath);
    attributes->setFrame(frame);
    return attributes;
}

std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>>
UICollectionViewFlowLayout::layoutAttributesForElementsInRect(CGRect rect) const {
    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> result;
    const Axes axes{scrollDirection_ == UICollectionViewScrollDirectionHorizontal};
    const CGFloat low = axes.sMin(rect), high = axes.sMax(rect);
    auto section = std::upper_bound(sections_.begin(), sections_.end(), low,
                                    [](CGFloat y, const Section& s) { return y < s.end; });
    for (; section != sections_.end() && section->start < high; ++section) {
        const NSInteger index = section - sections_.begin();
        if (!CGRectIsEmpty(section->header) && CGRectIntersectsRect(section->header, rect))
            result.push_back(makeAttributes(UICollectionElementCategorySupplementaryView,
                                            UICollectionElementKindSectionHeader, NSIndexPath{index, 0},
                                            section->header));
        auto line = std::upper_bound(section->lines.begin(), section->lines.end(), low,
                                     [](CGFloat y, const Line& l) { return y < l.end; });
        for (; line != section->lines.end() && line->start < high; ++line)
            for (NSInteger i = line->firstItem; i < line->firstItem + line->count; ++i)
                if (CGRectIntersectsRect(section->items[i], rect))
                    result.push_back(makeAttributes(UICollectionElementCategoryCell, nullptr, NSIndexPath{index, i},
                                                    section->items[i]));
        if (!CGRectIsEmpty(section->footer) && CGRectIntersectsRect(section->footer, rect))
            result.push_back(makeAttributes(UICollectionElementCategorySupplementaryView,
                                            UICollectionElementKindSectionFooter, NSIndexPath{index, 0},
                                            section->footer));
    }
    return result;
}

std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    NSIndexPath indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= static_cast<NSInteger>(sections_.size())) return nullptr;
    const auto& items = sections_[indexPath.section].items;
    if (indexPath.item() < 0 || indexPath.item() >= static_cast<NSInteger>(items.size())) return nullptr;
    return makeAttributes(UICollectionElementCategoryCell, nullptr, indexPath, items[indexPath.item()]);
}

std::shared_ptr<UICollectionViewLayoutAttributes>
UICollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(const std::string& kind,
                                                                       NSIndexPath indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= static_cast<NSInteger>(sections_.size())) return nullptr;
    const auto& section = sections_[indexPath.section];
    if (kind == UICollectionElementKindSectionHeader && !CGRectIsEmpty(section.header))
        return makeAttributes(UICollectionElementCategorySupplementaryView, UICollectionElementKindSectionHeader,
                              indexPath, section.header);
    if (kind == UICollectionElementKindSectionFooter && !CGRectIsEmpty(section.footer))
        return makeAttributes(UICollectionElementCategorySupplementaryView, UICollectionElementKindSectionFooter,
                              indexPath, section.footer);
    return nullptr;
}

bool UICollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(CGRect newBounds) {
    return newBounds.size != preparedSize_;
}
