#pragma once
#include "Platform/CoreGraphics/CGAffineTransform.h"

// A layer's 3D transform, applied to row vectors [x y z 1] (m41…m43 hold the
// translation). Views apply only its affine part; the rest, such as the m34
// perspective term, is kept as data.
struct CATransform3D {
    CGFloat m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    CGFloat m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    CGFloat m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    CGFloat m41 = 0, m42 = 0, m43 = 0, m44 = 1;
    friend bool operator==(const CATransform3D&, const CATransform3D&) = default;
};

inline constexpr CATransform3D CATransform3DIdentity{};

CATransform3D CATransform3DMakeTranslation(CGFloat tx, CGFloat ty, CGFloat tz);
CATransform3D CATransform3DMakeScale(CGFloat sx, CGFloat sy, CGFloat sz);
// Rotation by angle radians about the axis (x, y, z); a zero axis gives the
// identity. About (0, 0, 1) it matches CGAffineTransformMakeRotation.
CATransform3D CATransform3DMakeRotation(CGFloat angle, CGFloat x, CGFloat y, CGFloat z);

// Each applies the new step before t: Translate(t, …) = Concat(MakeTranslation(…), t).
CATransform3D CATransform3DTranslate(CATransform3D t, CGFloat tx, CGFloat ty, CGFloat tz);
CATransform3D CATransform3DScale(CATransform3D t, CGFloat sx, CGFloat sy, CGFloat sz);
CATransform3D CATransform3DRotate(CATransform3D t, CGFloat angle, CGFloat x, CGFloat y, CGFloat z);

// a first, then b.
CATransform3D CATransform3DConcat(CATransform3D a, CATransform3D b);
bool CATransform3DIsIdentity(CATransform3D t);
bool CATransform3DEqualToTransform(CATransform3D a, CATransform3D b);

// True when t acts in the x-y plane only and can be represented exactly by a
// CGAffineTransform.
bool CATransform3DIsAffine(CATransform3D t);
// The x-y part of t (exact only when CATransform3DIsAffine).
CGAffineTransform CATransform3DGetAffineTransform(CATransform3D t);
CATransform3D CATransform3DMakeAffineTransform(CGAffineTransform m);
