#include "Platform/Foundation/NSDate.h"

#include "Platform/Foundation/PlatformClock.h"

NSDate NSDate::date() {
    return NSDate(PlatformClock::wallTime());
}

NSDate NSDate::dateWithTimeIntervalSinceNow(NSTimeInterval seconds) {
    return NSDate(PlatformClock::wallTime() + seconds);
}

NSTimeInterval NSDate::timeIntervalSinceNow() const {
    return seconds_ - PlatformClock::wallTime();
}
