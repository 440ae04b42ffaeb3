#include "Sections/Recruitment/Model/ResumeInfoObj.h"

#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"

std::shared_ptr<ResumeInfoObj> ResumeInfoObj::resumeInfoFromDictionary(const Json& d) {
    auto r = std::make_shared<ResumeInfoObj>();
    r->Id = integerForKey(d, "id");
    r->type = integerForKey(d, "type");
    r->recruitType = integerForKey(d, "recruitType");
    r->resumeName = stringForKey(d, "resumeName");
    r->name = stringForKey(d, "name");
    r->sex = integerForKey(d, "sex");
    r->birthDate = longlongForKey(d, "birthDate");
    r->passportType = integerForKey(d, "passportType");
    r->passportNum = stringForKey(d, "passportNum");
    r->mobilePhone = stringForKey(d, "mobilePhone");
    r->email = stringForKey(d, "email");
    r->workYear = integerForKey(d, "workYear");
    r->highDegreeStr = stringForKey(d, "highDegreeStr");
    r->highSchool = stringForKey(d, "highSchool");
    r->eduMajors = stringForKey(d, "eduMajors");
    r->isComplet = boolForKey(d, "isCompleted");
    r->updateTime = longlongForKey(d, "updateTime");
    r->companyName = stringForKey(d, "companyName");
    r->startDate = longlongForKey(d, "stateDate");
    r->endDate = longlongForKey(d, "endDate");
    r->expectWorkMatching = boolForKey(d, "expectWorkMatching");
    return r;
}
