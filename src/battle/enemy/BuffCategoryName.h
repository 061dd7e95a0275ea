#pragma once

#include <string>

#include "battle/BuffData.h"

// The status panel's label of an enemy's buff (trainer monsters and bosses); empty for a category that has
// no label.
std::string BuffCategoryName(const BuffData& buff);
