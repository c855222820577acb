#pragma once
#include "engine/core/Object.h"
#include "game/data/Universe.h"
#include "game/flow/StageGVK.h"
