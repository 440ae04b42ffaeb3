#include "Sections/Shared/PhotoPicking/View/ZUNAPCGroupTableViewCell.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

ZUNAPCGroupTableViewCell::ZUNAPCGroupTableViewCell(std::optional<std::string> reuseIdentifier)
    : UITableViewCell(UITableViewCellStyleValue1, std::move(reuseIdentifier)) {}

void ZUNAPCGroupTableViewCell::setGroupPosterImage(std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    imageView()->setImage(std::move(image));
}

void ZUNAPCGroupTableViewCell::setGroupName(const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    textLabel()->setText(name);
}

void ZUNAPCGroupTableViewCell::setGroupNumberOfImage(long count) {
    ZUN_ASSERT_MAIN_THREAD();
    detailTextLabel()->setText(std::to_string(count));
}
