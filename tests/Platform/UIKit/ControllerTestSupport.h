#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIViewController.h"

// A controller that logs its life-cycle calls as "<name>.<call>" (parent
// moves with the parent's name or "nil").
class LoggingController : public UIViewController {
public:
    LoggingController(std::string name, std::shared_ptr<std::vector<std::string>> log)
        : name_(std::move(name)), log_(std::move(log)) {}

    const std::string& name() const { return name_; }
    void loadView() override { add("loadView"); }
    void viewDidLoad() override { add("viewDidLoad"); }
    void viewWillAppear(bool) override { add("viewWillAppear"); }
    void viewDidAppear(bool) override { add("viewDidAppear"); }
    void viewWillDisappear(bool) override { add("viewWillDisappear"); }
    void viewDidDisappear(bool) override { add("viewDidDisappear"); }
    void viewWillLayoutSubviews() override { add("viewWillLayoutSubviews"); }
    void viewDidLayoutSubviews() override { add("viewDidLayoutSubviews"); }
    void willMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) override {
        add("willMoveToParent " + nameOf(parent));
    }
    void didMoveToParentViewController(const std::shared_ptr<UIViewController>& parent) override {
        UIViewController::didMoveToParentViewController(parent);
        add("didMoveToParent " + nameOf(parent));
    }
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return forwards; }

    bool forwards = true;

private:
    void add(const std::string& call) { log_->push_back(name_ + "." + call); }
    static std::string nameOf(const std::shared_ptr<UIViewController>& controller) {
        if (!controller) return "nil";
        if (auto logging = std::dynamic_pointer_cast<LoggingController>(controller)) return logging->name();
        return "container";
    }

    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;
};

using Log = std::vector<std::string>;
