#pragma once
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Platform/CoreGraphics/CATransform3D.h"
#include "Platform/CoreGraphics/CGColor.h"
#include "Platform/CoreGraphics/CGPath.h"

// A value of an animatable layer property: what the animations' from, to, by
// and key-frame values hold and what key-value coding on layers hands out.
// Stands for the boxed numbers, geometry values, colours and paths of the
// device. Empty (null) means "not set".
class PlatformAnimationValue {
public:
    using Storage = std::variant<std::monostate, double, CGPoint, CGSize, CGRect, CATransform3D, CGColor, bool, CGPath,
                                 std::vector<double>, std::vector<CGColor>, std::string, std::shared_ptr<const void>>;

    PlatformAnimationValue() = default;
    PlatformAnimationValue(double v) : storage(v) {}
    PlatformAnimationValue(float v) : storage(static_cast<double>(v)) {}
    PlatformAnimationValue(int v) : storage(static_cast<double>(v)) {}
    PlatformAnimationValue(long v) : storage(static_cast<double>(v)) {}
    PlatformAnimationValue(bool v) : storage(v) {}
    PlatformAnimationValue(CGPoint v) : storage(v) {}
    PlatformAnimationValue(CGSize v) : storage(v) {}
    PlatformAnimationValue(CGRect v) : storage(v) {}
    PlatformAnimationValue(const CATransform3D& v) : storage(v) {}
    PlatformAnimationValue(CGColor v) : storage(v) {}
    PlatformAnimationValue(CGPath v) : storage(std::move(v)) {}
    PlatformAnimationValue(std::vector<double> v) : storage(std::move(v)) {}
    PlatformAnimationValue(std::vector<CGColor> v) : storage(std::move(v)) {}
    PlatformAnimationValue(std::string v) : storage(std::move(v)) {}
    PlatformAnimationValue(const char* v) : storage(std::string(v)) {}
    PlatformAnimationValue(std::shared_ptr<const void> v) : storage(std::move(v)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(storage); }
    template <typename T>
    bool holds() const {
        return std::holds_alternative<T>(storage);
    }
    template <typename T>
    const T* get() const {
        return std::get_if<T>(&storage);
    }

    // The number held (a bool counts 0 or 1); fallback for anything else.
    double doubleValue(double fallback = 0) const;

    friend bool operator==(const PlatformAnimationValue&, const PlatformAnimationValue&) = default;

    Storage storage;
};
