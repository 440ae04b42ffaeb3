#include "Sections/Presents/Ranking/ZUNRankingListTableViewCell.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNRankingListStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Presents/Ranking/ZUNFlowLabelLayouter.h"
#include "Sections/Presents/Ranking/ZUNRankingRemoteValues.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

std::optional<NSURL> urlOf(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return NSURL::URLWithString(value.get<std::string>());
}

ZUNRankingListStyleSheet* css() {
    return ZUNRankingListStyleSheet::currentStyleSheet();
}

}  // namespace

// MARK: - Right-view layouters

ZUNRankingListTableViewCellRightViewLayouter::LayouterClass
ZUNRankingListTableViewCellRightViewLayouter::layouterClassForType(const std::optional<std::string>& type) {
    if (type == "g4") {
        return {[]() -> std::shared_ptr<ZUNRankingListTableViewCellRightViewLayouter> {
                    return std::make_shared<ZUNRankingListTableViewCellRightViewG4Layouter>();
                },
                &ZUNRankingListTableViewCellRightViewG4Layouter::estimateSizeForRightViewWithData};
    }
    return {[]() -> std::shared_ptr<ZUNRankingListTableViewCellRightViewLayouter> {
                return std::make_shared<ZUNRankingListTableViewCellRightViewTextLayouter>();
            },
            &ZUNRankingListTableViewCellRightViewTextLayouter::estimateSizeForRightViewWithData};
}

std::shared_ptr<ZUNRankingListTableViewCellRightViewLayouter>
ZUNRankingListTableViewCellRightViewLayouter::layouterForType(
    const std::optional<std::string>& type, const std::shared_ptr<ZUNRankingListTableViewCell>& cell) {
    auto layouter = layouterClassForType(type).make();
    layouter->type_ = type;
    layouter->ownerCell_ = cell;
    return layouter;
}

CGSize ZUNRankingListTableViewCellRightViewLayouter::estimateSizeForRightViewWithData(const Json&) {
    return CGSizeZero;
}

void ZUNRankingListTableViewCellRightViewTextLayouter::layoutForRightView() {
    auto cell = ownerCell();
    if (!cell) return;
    const auto& rightView = cell->rightView();
    for (const auto& subview : std::vector<std::shared_ptr<UIView>>(rightView->subviews()))
        subview->removeFromSuperview();
    auto label = std::make_shared<UILabel>();
    label->setFont(css()->fontOfH6());
    label->setTextColor(css()->colorOfDarkText());
    label->setTextAlignment(NSTextAlignmentRight);
    label->setTag(rankValueLabelTag);
    rightView->addSubview(label);
    UIView* box = rightView.get();
    ConstraintBuilder::make(label, [box](ConstraintMaker& make) { make.edges().equalTo(box); });
    UIView* content = cell->contentView().get();
    UIView* icon = cell->headerImageView().get();
    const CGFloat M = css()->lengthOfGlobalLeftRightMargin();
    const CGFloat width = css()->rankValueLabelWidth();
    ConstraintBuilder::remake(rightView, [content, icon, M, width](ConstraintMaker& make) {
        make.trailing().equalTo(ViewAttribute::trailing(content)).offset(-M);
        make.centerY().equalTo(ViewAttribute::centerY(icon)).priorityHigh();
        make.top().greaterThanOrEqualTo(ViewAttribute::top(icon));
        make.width().equalTo(width);
    });
}

void ZUNRankingListTableViewCellRightViewTextLayouter::setDataForRightView(const Json& row) {
    auto cell = ownerCell();
    if (!cell) return;
    auto label = std::dynamic_pointer_cast<UILabel>(cell->rightView()->viewWithTag(rankValueLabelTag));
    if (!label) return;
    const auto value = ZUNRankingText(row, "rank_value");
    const bool multiline = value && value->find('\n') != std::string::npos;
    label->setAdjustsFontSizeToFitWidth(!multiline);
    label->setMinimumScaleFactor(multiline ? 1.0 : 0.6);
    label->setNumberOfLines(multiline ? 0 : 1);
    label->setText(value);
}

CGSize ZUNRankingListTableViewCellRightViewTextLayouter::estimateSizeForRightViewWithData(const Json& row) {
    const CGFloat width = css()->rankValueLabelWidth();
    const auto value = ZUNRankingText(row, "rank_value");
    if (!value || value->find('\n') == std::string::npos) return CGSizeMake(width, 0);
    auto paragraph = std::make_shared<NSMutableParagraphStyle>();
    paragraph->setAlignment(NSTextAlignmentRight);
    const NSAttributedString text(
        *value, {{NSFontAttributeName, css()->fontOfH6()}, {NSParagraphStyleAttributeName, paragraph->copy()}});
    const CGRect box =
        text.boundingRectWithSize(CGSizeMake(width, std::numeric_limits<CGFloat>::max()),
                                  NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesFontLeading);
    return CGSizeMake(width, box.size.height);
}

void ZUNRankingListTableViewCellRightViewG4Layouter::layoutForRightView() {
    auto cell = ownerCell();
    if (!cell) return;
    const auto& rightView = cell->rightView();
    for (const auto& subview : std::vector<std::shared_ptr<UIView>>(rightView->subviews()))
        subview->removeFromSuperview();
    UIView* content = cell->contentView().get();
    const CGFloat M = css()->lengthOfGlobalLeftRightMargin();
    ConstraintBuilder::remake(rightView, [content, M](ConstraintMaker& make) {
        make.trailing().equalTo(ViewAttribute::trailing(content)).offset(-M);
        make.centerY().equalTo(ViewAttribute::centerY(content));
    });
}

void ZUNRankingListTableViewCellRightViewG4Layouter::setDataForRightView(const Json& row) {
    auto cell = ownerCell();
    if (!cell) return;
    const Json detail = ZUNRankingValue(row, "rank_value_detail");
    const Json urls = zun_isValidArrayAsRemoteData(detail) ? detail : Json::array();
    const auto& rightView = cell->rightView();
    const std::size_t before = rightView->subviews().size();
    const CGFloat side = css()->headerImageViewSize();
    while (rightView->subviews().size() < urls.size()) {
        auto picture = std::make_shared<UIImageView>();
        picture->setClipsToBounds(true);
        picture->layer()->setCornerRadius(side / 2);
        rightView->addSubview(picture);
    }
    while (rightView->subviews().size() > urls.size()) rightView->subviews().back()->removeFromSuperview();
    const auto pictures = rightView->subviews();
    if (pictures.size() != before) {
        UIView* box = rightView.get();
        const CGFloat spacing = css()->iconInnerMargin();
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            UIView* previous = i == 0 ? nullptr : pictures[i - 1].get();
            const bool last = i + 1 == pictures.size();
            ConstraintBuilder::remake(pictures[i], [box, previous, last, side, spacing](ConstraintMaker& make) {
                make.size().equalTo(CGSizeMake(side, side));
                make.top().bottom().equalTo(box);
                if (previous)
                    make.leading().equalTo(ViewAttribute::trailing(previous)).offset(spacing);
                else
                    make.leading().equalTo(ViewAttribute::leading(box));
                if (last) make.trailing().equalTo(ViewAttribute::trailing(box));
            });
        }
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        zun_setImageWithLightDefaultPlaceholderWithURL(std::static_pointer_cast<UIImageView>(pictures[i]),
                                                       urlOf(urls[i]), ZUNDefaultPlaceholderSizeTiny);
    }
}

CGSize ZUNRankingListTableViewCellRightViewG4Layouter::estimateSizeForRightViewWithData(const Json& row) {
    const Json detail = ZUNRankingValue(row, "rank_value_detail");
    if (!zun_isValidArrayAsRemoteData(detail)) return CGSizeZero;
    const auto n = static_cast<CGFloat>(detail.size());
    return CGSizeMake(n * css()->headerImageViewSize() + (n - 1) * css()->iconInnerMargin(), 0);
}

// MARK: - Cell

ZUNRankingListTableViewCell::ZUNRankingListTableViewCell(UITableViewCellStyle style,
                                                         std::optional<std::string> reuseIdentifier)
    : ZUNRemoteDataTableViewCell(style, std::move(reuseIdentifier)) {
    createComponents();
}

void ZUNRankingListTableViewCell::createComponents() {
    const CGFloat side = css()->headerImageViewSize();
    headerImageView_ = std::make_shared<UIImageView>();
    headerImageView_->setClipsToBounds(true);
    headerImageView_->layer()->setCornerRadius(side / 2);
    rankLabel_ = std::make_shared<UILabel>();
    rankLabel_->setFont(css()->fontOfH6());
    rankLabel_->setTextColor(css()->colorOfDarkText());
    rankLabel_->setTextAlignment(NSTextAlignmentCenter);
    rankLabel_->setAdjustsFontSizeToFitWidth(true);
    rankLabel_->setMinimumScaleFactor(0.6);
    attributesView_ = std::make_shared<UIView>();
    rightView_ = std::make_shared<UIView>();
    rankImageView_ = std::make_shared<UIImageView>();
    const auto& content = contentView();
    content->addSubview(headerImageView_);
    content->addSubview(attributesView_);
    content->addSubview(rightView_);
    content->addSubview(rankLabel_);
    content->addSubview(rankImageView_);
    makeIconLayout();
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
}

void ZUNRankingListTableViewCell::makeIconLayout() {
    UIView* content = contentView().get();
    UIView* icon = headerImageView_.get();
    UIView* rank = rankLabel_.get();
    UIView* right = rightView_.get();
    const CGFloat M = css()->lengthOfGlobalLeftRightMargin();
    const CGFloat inner = css()->innerMargin();
    const CGFloat rankWidth = css()->rankLabelWidth();
    const CGFloat side = css()->headerImageViewSize();
    ConstraintBuilder::remake(rankLabel_, [content, icon, M, rankWidth](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(content)).offset(M);
        make.centerY().equalTo(ViewAttribute::centerY(icon));
        make.width().equalTo(rankWidth);
    });
    ConstraintBuilder::remake(rankImageView_, [rank](ConstraintMaker& make) { make.center().equalTo(rank); });
    ConstraintBuilder::remake(headerImageView_, [content, rank, M, inner, side](ConstraintMaker& make) {
        make.size().equalTo(CGSizeMake(side, side));
        make.top().equalTo(ViewAttribute::top(content)).offset(M);
        make.leading().equalTo(ViewAttribute::trailing(rank)).offset(inner);
    });
    ConstraintBuilder::remake(attributesView_, [icon, right, inner](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(icon)).offset(inner);
        make.centerY().equalTo(ViewAttribute::centerY(icon)).priorityHigh();
        make.top().greaterThanOrEqualTo(ViewAttribute::top(icon));
        make.trailing().equalTo(ViewAttribute::leading(right)).offset(-inner);
    });
}

void ZUNRankingListTableViewCell::makeIconlessLayout() {
    UIView* content = contentView().get();
    UIView* attributes = attributesView_.get();
    UIView* rank = rankLabel_.get();
    UIView* right = rightView_.get();
    const CGFloat M = css()->lengthOfGlobalLeftRightMargin();
    const CGFloat inner = css()->innerMargin();
    const CGFloat rankWidth = css()->rankLabelWidth();
    ConstraintBuilder::remake(rankLabel_, [content, attributes, M, rankWidth](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::leading(content)).offset(M);
        make.centerY().equalTo(ViewAttribute::centerY(attributes));
        make.width().equalTo(rankWidth);
    });
    ConstraintBuilder::remake(rankImageView_, [rank](ConstraintMaker& make) { make.center().equalTo(rank); });
    ConstraintBuilder::uninstall(headerImageView_);
    ConstraintBuilder::remake(attributesView_, [content, rank, right, M, inner](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(rank)).offset(M);
        make.top().equalTo(ViewAttribute::top(content)).offset(M);
        make.trailing().equalTo(ViewAttribute::leading(right)).offset(-inner);
    });
}

void ZUNRankingListTableViewCell::setHeaderImageViewHidden(bool hidden) {
    if (headerImageView_->isHidden() == hidden) return;
    headerImageView_->setHidden(hidden);
    if (hidden)
        makeIconlessLayout();
    else
        makeIconLayout();
}

void ZUNRankingListTableViewCell::setRemoteData(const Json& data, const Json& style) {
    if (data.is_null()) return;
    ZUNFlowLabelLayouter(style).layoutView(attributesView_, ZUNRankingValue(data, "attributes"));

    const auto type = ZUNRankingText(data, "rank_value_type");
    if (!rightViewlayouter_ || rightViewlayouter_->type() != type) {
        rightViewlayouter_ =
            ZUNRankingListTableViewCellRightViewLayouter::layouterForType(type, self<ZUNRankingListTableViewCell>());
        rightViewlayouter_->layoutForRightView();
    }
    rightViewlayouter_->setDataForRightView(data);

    static const std::map<std::string, std::string> medals{{"1", "rank_no1"}, {"2", "rank_no2"}, {"3", "rank_no3"}};
    const Json order = ZUNRankingValue(data, "order");
    auto medal = order.is_string() ? medals.find(order.get<std::string>()) : medals.end();
    if (medal != medals.end()) {
        rankImageView_->setImage(UIImage::imageNamed(medal->second));
        rankImageView_->setHidden(false);
        rankLabel_->setHidden(true);
    } else {
        rankImageView_->setHidden(true);
        rankLabel_->setHidden(false);
        // A number is shown as its digits; anything else but text as nothing.
        rankLabel_->setText(order.is_string() ? std::optional<std::string>(order.get<std::string>())
                                              : JsonNumber::decimalText(order));
    }

    const bool hideIcon = JsonNumber::boolValue(ZUNRankingValue(data, "hide_icon"));
    setHeaderImageViewHidden(hideIcon);
    if (!hideIcon)
        zun_setImageWithLightDefaultPlaceholderWithURL(headerImageView_, urlOf(ZUNRankingValue(data, "icon")),
                                                       ZUNDefaultPlaceholderSizeTiny);
    contentView()->setNeedsLayout();
}

double ZUNRankingListTableViewCell::estimatedHeightForData(const Json& data, const Json& style, double width) {
    const CGSize right =
        ZUNRankingListTableViewCellRightViewLayouter::layouterClassForType(ZUNRankingText(data, "rank_value_type"))
            .estimateSizeForRightViewWithData(data);
    const CGFloat M = css()->lengthOfGlobalLeftRightMargin();
    const CGFloat side = css()->headerImageViewSize();
    const CGFloat inner = css()->innerMargin();
    const bool hideIcon = JsonNumber::boolValue(ZUNRankingValue(data, "hide_icon"));
    const CGFloat left = hideIcon ? M : side + 2 * inner;
    const double textWidth = width - 2 * M - css()->rankLabelWidth() - inner - right.width - left;
    double textHeight =
        ZUNFlowLabelLayouter(style).estimateHeightWithData(ZUNRankingValue(data, "attributes"), textWidth);
    textHeight = std::max<double>(textHeight, side);
    return std::floor(static_cast<float>(2 * M + std::max<double>(right.height, textHeight)));
}
