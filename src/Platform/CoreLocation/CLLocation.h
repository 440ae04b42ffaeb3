#pragma once
#include <memory>

#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSObject.h"

using CLLocationDegrees = double;
using CLLocationDistance = double;  // metres
using CLLocationAccuracy = double;  // metres; negative: invalid

struct CLLocationCoordinate2D {
    CLLocationDegrees latitude = 0;
    CLLocationDegrees longitude = 0;
    friend bool operator==(const CLLocationCoordinate2D&, const CLLocationCoordinate2D&) = default;
};

inline CLLocationCoordinate2D CLLocationCoordinate2DMake(CLLocationDegrees latitude, CLLocationDegrees longitude) {
    return CLLocationCoordinate2D{latitude, longitude};
}
// Latitude within [-90, 90] and longitude within [-180, 180].
bool CLLocationCoordinate2DIsValid(CLLocationCoordinate2D coordinate);

// The accuracies an app asks for (desiredAccuracy): the best the device can
// do (for navigation, or not), or within so many metres.
inline constexpr CLLocationAccuracy kCLLocationAccuracyBestForNavigation = -2;
inline constexpr CLLocationAccuracy kCLLocationAccuracyBest = -1;
inline constexpr CLLocationAccuracy kCLLocationAccuracyNearestTenMeters = 10;
inline constexpr CLLocationAccuracy kCLLocationAccuracyHundredMeters = 100;
inline constexpr CLLocationAccuracy kCLLocationAccuracyKilometer = 1000;
inline constexpr CLLocationAccuracy kCLLocationAccuracyThreeKilometers = 3000;
// Every fix is delivered, however little it moved.
inline constexpr CLLocationDistance kCLDistanceFilterNone = -1;

// One fix: where, how sure, when. A plain immutable value.
class CLLocation : public NSObject {
public:
    CLLocation(CLLocationDegrees latitude, CLLocationDegrees longitude);
    CLLocation(CLLocationCoordinate2D coordinate, CLLocationDistance altitude, CLLocationAccuracy horizontalAccuracy,
               CLLocationAccuracy verticalAccuracy, NSDate timestamp);

    CLLocationCoordinate2D coordinate() const { return coordinate_; }
    CLLocationDistance altitude() const { return altitude_; }
    CLLocationAccuracy horizontalAccuracy() const { return horizontalAccuracy_; }
    CLLocationAccuracy verticalAccuracy() const { return verticalAccuracy_; }
    NSDate timestamp() const { return timestamp_; }
    // The great-circle distance in metres (a sphere of the Earth's mean
    // radius, 6 371 008.8 m; within 0.5 % of the ellipsoid's answer).
    CLLocationDistance distanceFromLocation(const CLLocation& other) const;

private:
    CLLocationCoordinate2D coordinate_;
    CLLocationDistance altitude_ = 0;
    CLLocationAccuracy horizontalAccuracy_ = 0;
    CLLocationAccuracy verticalAccuracy_ = -1;
    NSDate timestamp_;
};

// The distance in metres between two coordinates (as above).
CLLocationDistance PlatformCoordinateDistance(CLLocationCoordinate2D a, CLLocationCoordinate2D b);
