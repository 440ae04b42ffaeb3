#pragma once
#include <memory>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class UITouch;

enum class UIEventType : long { Touches = 0, Motion = 1, RemoteControl = 2 };

// The touches of one step of a touch sequence.
class UIEvent : public NSObject {
public:
    UIEvent() = default;
    UIEvent(std::vector<std::shared_ptr<UITouch>> touches, double timestamp)
        : touches_(std::move(touches)), timestamp_(timestamp) {}

    UIEventType type() const { return UIEventType::Touches; }
    double timestamp() const { return timestamp_; }
    const std::vector<std::shared_ptr<UITouch>>& allTouches() const { return touches_; }

private:
    std::vector<std::shared_ptr<UITouch>> touches_;
    double timestamp_ = 0;
};
