#include "Platform/Foundation/JsonTemplates.h"

ZUN_JSON_TEMPLATES(template)
