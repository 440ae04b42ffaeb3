#pragma once

#include <memory>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Sections/Recruitment/Model/ResumeFormTemplates.h"

class BaseData;
class FieldGroupObj;

// The read-only groups the resume preview shows for a resume record (the
// "bean" of the detail reply), per kind of resume. Every group is appended,
// also when it gets no rows (the preview adds its no-data row); the first is
// always "基本信息" (icon "xinxi"). Rows are label rows (kind 4: title and
// value), attachment rows (kind 6) and, between two entries of a list,
// separators (kind 5).
//
// Values are read leniently (a missing key or another kind gives the empty
// text, 0 or false): texts as texts, a number as its digits; dates as
// "yyyy-MM-dd" in the device's time zone, empty for 0; options as the title
// of the item that carries the value, empty when none does. The gender
// reads "gender": 1 is "男" in a social non-art resume and "女" in the
// others (whose "男" is 0 or false); a record without a gender shows it
// empty, never as one of the two.
std::vector<std::shared_ptr<FieldGroupObj>> resumePreviewGroups(ResumeKind kind, const Json& detail,
                                                                const BaseData& options);
