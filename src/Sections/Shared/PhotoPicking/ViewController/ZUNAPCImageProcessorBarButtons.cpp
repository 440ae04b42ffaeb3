#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCImageProcessorBarButtons.h"

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIViewController.h"

void ZUNAPCInstallProcessorBarButtons(UIViewController& screen, std::function<void()> cancel,
                                      std::function<void()> finish) {
    screen.navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithTitle(
        "取消", UIBarButtonItemStylePlain, {}, [cancel](const std::shared_ptr<UIBarButtonItem>&) { cancel(); }));
    screen.navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithTitle(
        "确定", UIBarButtonItemStyleDone, {}, [finish](const std::shared_ptr<UIBarButtonItem>&) { finish(); }));
}
