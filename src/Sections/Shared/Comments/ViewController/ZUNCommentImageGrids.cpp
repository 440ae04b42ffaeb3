#include "Sections/Shared/Comments/ViewController/ZUNCommentImageGrids.h"

#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UploadDisplay/ZUNImageUploaderCollectionViewDisplayController.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Comments/View/ZUNCommentTableViewCell.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentListManager.h"

void ZUNCommentImageGrids::attach(std::weak_ptr<UIViewController> owner, std::weak_ptr<UITableView> table) {
    owner_ = std::move(owner);
    table_ = std::move(table);
}

void ZUNCommentImageGrids::setupCell(const std::shared_ptr<ZUNCommentTableViewCell>& cell,
                                     ZUNCommentTableViewRowData& row, const std::shared_ptr<NSObject>& item) {
    ZUN_ASSERT_MAIN_THREAD();
    auto& grids = controllers_[cell.get()];
    // An entry left by a cell that has gone drives no grid of this one.
    if (!grids[0] || grids[0]->targetCollectionView() != cell->imagesCollectionView() ||
        grids[1]->targetCollectionView() != cell->parentImagesCollectionView()) {
        auto owner = owner_.lock();
        std::weak_ptr<UITableView> weakTable = table_;
        const std::shared_ptr<UICollectionView> targets[] = {cell->imagesCollectionView(),
                                                             cell->parentImagesCollectionView()};
        for (std::size_t i = 0; i < 2; ++i) {
            auto grid = ZUNImageUploaderCollectionViewDisplayController::initWithOwnerViewController(owner, targets[i]);
            grid->presentImageWithImageZoomTransition = presentImageWithImageZoomTransition_;
            std::weak_ptr<UICollectionView> weakGrid = targets[i];
            grid->dismissImageWithRectBlock = [weakTable, weakGrid](CGRect rect) {
                auto table = weakTable.lock();
                auto view = weakGrid.lock();
                if (!table || !view) return;
                table->scrollRectToVisible(view->convertRect(rect, table), false);
            };
            grids[i] = grid;
        }
    }
    // The row's item holds the models and their address lists.
    const ZUNCommentModel* parent = nullptr;
    std::vector<std::shared_ptr<ZUNImageUploader>> made;
    if (auto* comment = dynamic_cast<const ZUNCommentModel*>(item.get())) {
        grids[0]->setImageUploaders(row.pictureUploadersFor(0, comment->images(), made));
        parent = comment->parent.get();
    } else if (auto* uploader = dynamic_cast<const ZUNCommentModelUploader*>(item.get())) {
        grids[0]->setImageUploaders(uploader->images);
        parent = uploader->parent.get();
    } else {
        grids[0]->setImageUploaders({});
    }
    static const std::vector<std::string> kNoAddresses;
    grids[1]->setImageUploaders(row.pictureUploadersFor(1, parent ? parent->images() : kNoAddresses, made));
}

const ZUNCommentImageGrids::Controllers* ZUNCommentImageGrids::controllersForCell(const UITableViewCell& cell) const {
    const auto found = controllers_.find(&cell);
    return found == controllers_.end() ? nullptr : &found->second;
}

void ZUNCommentImageGrids::setPresentImageWithImageZoomTransition(bool zoom) {
    presentImageWithImageZoomTransition_ = zoom;
    for (auto& [cell, grids] : controllers_)
        for (auto& grid : grids)
            if (grid) grid->presentImageWithImageZoomTransition = zoom;
}
