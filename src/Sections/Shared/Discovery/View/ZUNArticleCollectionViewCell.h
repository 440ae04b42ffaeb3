#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UICollectionViewCell.h"

class UICollectionView;
class ZUNArticleViewBase;

// The collection twin of ZUNArticleTableViewCell: the same registration (the
// class name followed by the style; the placeholder
// "ZUNArticleCollectionViewCellDummyIdentifier"), the article view of its style
// pinned to all edges of the content view. The pressed look is a mask for
// light content unless setDarkContent. Main thread only.
class ZUNArticleCollectionViewCell : public UICollectionViewCell {
public:
    static constexpr const char* kDummyIdentifier = "ZUNArticleCollectionViewCellDummyIdentifier";

    explicit ZUNArticleCollectionViewCell(CGRect frame);
    ~ZUNArticleCollectionViewCell() override;

    static std::string reuseIdentifierForStyle(const std::string& style);
    static void registerAllAvaliableArticleTypesToCollectionView(UICollectionView& collectionView);
    // The cell of the style (setStyle already called), or the placeholder cell.
    static std::shared_ptr<ZUNArticleCollectionViewCell> dequeueReusableCellForIndexPath(
        NSIndexPath indexPath, UICollectionView& collectionView, const std::optional<std::string>& type);

    const std::optional<std::string>& style() const { return style_; }
    void setStyle(const std::string& style);
    const std::shared_ptr<ZUNArticleViewBase>& articleView() const { return articleView_; }

    bool darkContent() const { return darkContent_; }
    void setDarkContent(bool dark);

private:
    std::optional<std::string> style_;
    std::shared_ptr<ZUNArticleViewBase> articleView_;
    bool darkContent_ = false;
};
