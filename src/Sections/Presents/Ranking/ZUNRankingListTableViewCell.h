#pragma once

#include <memory>
#include <optional>
#include <string>

#include "General/Lists/Loading/ZUNRemoteDataTableViewController.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class UIImageView;
class UILabel;
class UIView;
class ZUNRankingListTableViewCell;

// The right-hand side of a ranking row, chosen per row by the server's
// "rank_value_type": "g4" gives a row of round pictures
// ("rank_value_detail"), any other type or none a text value ("rank_value").
// The base lays out nothing and needs no room. A layouter holds its cell
// weakly.
class ZUNRankingListTableViewCellRightViewLayouter : public NSObject {
public:
    // A layouter form as a value: how to make one and the room it needs for
    // a row without a cell.
    struct LayouterClass {
        std::shared_ptr<ZUNRankingListTableViewCellRightViewLayouter> (*make)();
        CGSize (*estimateSizeForRightViewWithData)(const Json& row);
    };

    static LayouterClass layouterClassForType(const std::optional<std::string>& type);
    static std::shared_ptr<ZUNRankingListTableViewCellRightViewLayouter> layouterForType(
        const std::optional<std::string>& type, const std::shared_ptr<ZUNRankingListTableViewCell>& cell);
    static CGSize estimateSizeForRightViewWithData(const Json& row);

    std::shared_ptr<ZUNRankingListTableViewCell> ownerCell() const { return ownerCell_.lock(); }
    const std::optional<std::string>& type() const { return type_; }

    // Builds the right view's subviews and places the right view.
    virtual void layoutForRightView() {}
    // Fills the right view from a row.
    virtual void setDataForRightView(const Json&) {}

private:
    std::weak_ptr<ZUNRankingListTableViewCell> ownerCell_;
    std::optional<std::string> type_;
};

// One label (tag rankValueLabelTag) with "rank_value", right-aligned: one
// line shrinks to fit, a value with a line break takes its lines at full
// size and adds its height to the row.
class ZUNRankingListTableViewCellRightViewTextLayouter : public ZUNRankingListTableViewCellRightViewLayouter {
public:
    static constexpr long long rankValueLabelTag = 99;
    void layoutForRightView() override;
    void setDataForRightView(const Json& row) override;
    static CGSize estimateSizeForRightViewWithData(const Json& row);
};

// One round picture per URL of "rank_value_detail", side by side at the
// right edge; the pictures give the right view its width.
class ZUNRankingListTableViewCellRightViewG4Layouter : public ZUNRankingListTableViewCellRightViewLayouter {
public:
    void layoutForRightView() override;
    void setDataForRightView(const Json& row) override;
    static CGSize estimateSizeForRightViewWithData(const Json& row);
};

// One row of a game ranking: the rank ("order"; places 1 to 3 as medal
// pictures), an optional round icon ("icon", "hide_icon"), the server's text
// runs ("attributes") in the middle and the right-hand form. Its height is
// worked out from the row alone (estimatedHeightForData), for the list's
// height cache. Main thread.
class ZUNRankingListTableViewCell : public ZUNRemoteDataTableViewCell {
public:
    ZUNRankingListTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);

    // A null row leaves the cell as it is.
    void setRemoteData(const Json& data, const Json& style) override;
    static double estimatedHeightForData(const Json& data, const Json& style, double width);
    // Switches between the layouts with and without icon; nothing when the
    // icon is already so.
    void setHeaderImageViewHidden(bool hidden);

    const std::shared_ptr<UIImageView>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<UIView>& attributesView() const { return attributesView_; }
    const std::shared_ptr<UIView>& rightView() const { return rightView_; }
    const std::shared_ptr<UIImageView>& rankImageView() const { return rankImageView_; }
    const std::shared_ptr<UILabel>& rankLabel() const { return rankLabel_; }
    const std::shared_ptr<ZUNRankingListTableViewCellRightViewLayouter>& rightViewlayouter() const {
        return rightViewlayouter_;
    }

private:
    void createComponents();
    void makeIconLayout();
    void makeIconlessLayout();

    std::shared_ptr<UIImageView> headerImageView_;
    std::shared_ptr<UIView> attributesView_;
    std::shared_ptr<UIView> rightView_;
    std::shared_ptr<UIImageView> rankImageView_;
    std::shared_ptr<UILabel> rankLabel_;
    std::shared_ptr<ZUNRankingListTableViewCellRightViewLayouter> rightViewlayouter_;
};
