#pragma once
#include <memory>
#include <string>
#include <vector>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Comments/View/ZUNCommentTableViewCell.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewControllerDataManager.h"

// A data manager that fills cells the plain way and records what it filled.
class RecordingCommentDataManager : public ZUNCommentViewControllerDataManager {
public:
    int prepared = 0;
    std::vector<std::shared_ptr<NSObject>> filled;

    void prepare() override { ++prepared; }
    void setupUIForCell(ZUNCommentTableViewCell& cell, const std::shared_ptr<NSObject>& item) override {
        filled.push_back(item);
        auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item);
        auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item);
        cell.setCommentModel(model);
        cell.setCommentModelUploader(uploader);
        auto parent = model ? model->parent : (uploader ? uploader->parent : nullptr);
        cell.parentCommentContainerView()->setHidden(!(parent && parent->hasContent()));
        cell.setNeedsUpdateConstraints();
    }
};

inline std::shared_ptr<ZUNCommentModel> testComment(const std::string& id, std::string text = "正文") {
    auto model = std::make_shared<ZUNCommentModel>();
    model->identifier = id;
    model->user = std::make_shared<ZUNUserInfoModel>();
    model->user->userId = "u-" + id;
    model->user->nickname = "昵称";
    model->setContent(std::move(text));
    return model;
}

inline std::shared_ptr<ZUNCommentModelUploader> testUploader(std::int64_t rowId, std::string text = "发送中") {
    auto uploader = std::make_shared<ZUNCommentModelUploader>();
    uploader->setIdendifier(rowId);
    uploader->content = std::move(text);
    return uploader;
}

// A comment table on screen in a window of the default 375 × 667 screen.
struct ShownCommentTable {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNCommentTableViewController> controller;
    std::shared_ptr<RecordingCommentDataManager> manager;

    ShownCommentTable() {
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        controller = std::make_shared<ZUNCommentTableViewController>();
        manager = std::make_shared<RecordingCommentDataManager>();
        controller->setDataManager(manager);
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        controller->view()->layoutIfNeeded();
    }
    void layout() { controller->tableView()->layoutIfNeeded(); }
};
