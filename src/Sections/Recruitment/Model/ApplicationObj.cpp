/*
 * Turns one JSON record of the recruitment service into an application or a message object,
 * reading member by member through the lenient readers. Both factories hand back an object
 * whatever the input, so a caller need not test for a null pointer.
 */
#include "Sections/Recruitment/Model/ApplicationObj.h"

#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"

std::shared_ptr<ApplicationObj> ApplicationObj::applicationFromDictionary(const Json& d) {
    auto a = std::make_shared<ApplicationObj>();
    // A non-object leaves the optional texts none, while an object that merely lacks a key gives a
    // text that is present but empty. Code that tells the two apart must test the optional, not
    // just its length.
    if (!d.is_object()) return a;
    a->Id = integerForKey(d, "id");
    a->type = integerForKey(d, "type");
    a->recruitType = integerForKey(d, "recruitType");
    a->positionName = stringForKey(d, "positionName");
    a->positionCode = stringForKey(d, "positionCode");
    a->resumeName = stringForKey(d, "resumeName");
    a->resumeId = integerForKey(d, "resumeId");
    a->status = stringForKey(d, "status");
    a->resumeAppendix = stringForKey(d, "resumeAppendix");
    a->degree = stringForKey(d, "degree");
    a->expectCity = stringForKey(d, "expectCity");
    a->userName = stringForKey(d, "userName");
    a->commitTime = longlongForKey(d, "commitTime");
    // Derived from the field set on the line before, so the order matters; a later change to
    // commitTime does not update this text.
    a->commitTimeString = Functions::dateStringFromLongLongTime(a->commitTime, "yyyy-MM-dd HH:mm:ss");
    return a;
}

std::shared_ptr<MessageObj> MessageObj::messageWithDictionary(const Json& d) {
    auto m = std::make_shared<MessageObj>();
    if (!d.is_object()) return m;
    m->Id = integerForKey(d, "id");
    m->resumePositionId = integerForKey(d, "resumePositionId");
    m->dbtype = stringForKey(d, "dbtype");
    m->property = integerForKey(d, "property");
    m->content = stringForKey(d, "content");
    m->email = stringForKey(d, "email");
    m->isRead = boolForKey(d, "isRead");
    m->passport = stringForKey(d, "passport");
    m->positionName = stringForKey(d, "positionName");
    m->resumeName = stringForKey(d, "resumeName");
    m->sendTime = longlongForKey(d, "sendTime");
    return m;
}
