#pragma once
// The fake recruitment server lives with the app host, which runs it in its
// demo; tests include it under this name.
#include "AppHost/RecruitmentServer/FakeRecruitmentServer.h"
