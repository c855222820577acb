#pragma once
#include "engine/core/Object.h"
#include "game/data/Universe.h"
#include "game/world/LevelText.h"

#include <string>
