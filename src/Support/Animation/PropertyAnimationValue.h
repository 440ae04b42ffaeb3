#pragma once
#include <initializer_list>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"

// A value the property-animation engine animates: one or more numbers (a
// point is x, y; a size width, height; a rectangle x, y, width, height).
// Empty means "not set".
struct PropertyAnimationValue {
    std::vector<double> components;

    PropertyAnimationValue() = default;
    PropertyAnimationValue(double v) : components{v} {}
    PropertyAnimationValue(int v) : components{static_cast<double>(v)} {}
    PropertyAnimationValue(CGPoint p) : components{p.x, p.y} {}
    PropertyAnimationValue(CGSize s) : components{s.width, s.height} {}
    PropertyAnimationValue(CGRect r) : components{r.origin.x, r.origin.y, r.size.width, r.size.height} {}
    PropertyAnimationValue(std::initializer_list<double> values) : components(values) {}
    explicit PropertyAnimationValue(std::vector<double> values) : components(std::move(values)) {}

    bool empty() const { return components.empty(); }
    size_t size() const { return components.size(); }
    double operator[](size_t i) const { return i < components.size() ? components[i] : 0; }
    double doubleValue() const { return (*this)[0]; }
    CGPoint pointValue() const { return {(*this)[0], (*this)[1]}; }
    CGSize sizeValue() const { return {(*this)[0], (*this)[1]}; }
    CGRect rectValue() const { return {{(*this)[0], (*this)[1]}, {(*this)[2], (*this)[3]}}; }

    friend bool operator==(const PropertyAnimationValue&, const PropertyAnimationValue&) = default;
};
