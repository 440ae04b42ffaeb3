#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"

class BaseData;
class FieldGroupObj;

// The four kinds of resume: a recruit type (1 social, 0 campus) and a resume
// type (1 non-art, 2 art).
enum class ResumeKind { SocialNonArt, SocialArt, CampusNonArt, CampusArt };

// The kind whose form edits a resume of that pair; none for any other pair.
std::optional<ResumeKind> resumeFormKind(std::int64_t recruitType, std::int64_t type);
// The kind whose preview shows a resume of that pair: recruit type 1 is
// social, anything else campus; type 2 is art, anything else non-art.
ResumeKind resumePreviewKind(std::int64_t recruitType, std::int64_t type);
// "社招非美术类简历", "社招美术类简历", "校招非美术类简历", "校招美术类简历".
std::string resumeFormTitle(ResumeKind kind);

// The sex codes of the forms' choice lists: social non-art resumes store 1
// for "男" and 2 for "女", the other kinds 0 and 1.
std::int64_t resumeMaleCode(ResumeKind kind);

// The one group ("个人信息", icon "xinxi") of a resume form of the kind: its
// fields in row order, titles ending in "：", with their keys, kinds, limits,
// required flags, choice lists (the option lists of the store, used as they
// are) and date bounds (birth: 60 to 20 years back, opening at 25; work: 60
// years back to now). Every value starts unset.
std::shared_ptr<FieldGroupObj> makeResumeFormGroup(ResumeKind kind, const BaseData& options);

// Copies the values of a resume record (the server's "bean") into the group
// made for it, each field from the entry of its own key, read leniently:
// texts as texts (a number as its digits, "" otherwise), dates as
// milliseconds (0, unset, otherwise), "papersType" with the field's unset
// value as default, the other choices as integers (0 otherwise). "sex" is
// unset unless the record holds a value one of the field's options carries:
// a record without it is asked for again, never sent as a choice the form
// did not show. A record that is no object changes nothing.
void readResumeBean(FieldGroupObj& group, const Json& bean);
