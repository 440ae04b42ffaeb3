#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSData.h"

// A value a completion block delivers from another thread.
template <typename T>
class Delivery {
public:
    // The block's side (copyable, safe to outlive the Delivery): call once.
    std::function<void(T)> sink() const {
        return [promise = promise_](T value) { promise->set_value(std::move(value)); };
    }
    // The test's side: the value, or none when nothing came within 10 s of
    // real time (a guard against a hang, not a timing check).
    std::optional<T> wait() {
        if (future_.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return std::nullopt;
        return future_.get();
    }

private:
    std::shared_ptr<std::promise<T>> promise_ = std::make_shared<std::promise<T>>();
    std::future<T> future_ = promise_->get_future();
};

// Text of a looked-up value; "<none>" when absent.
inline std::string text(const std::optional<NSData>& value) {
    return value ? stringFromData(*value) : "<none>";
}
