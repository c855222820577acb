# A small data layer for the layer check's own test: one header that reaches up to the screens,
# one that includes only what its layer may.
set(LAYER "gravelkeep_data")
set(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(ALLOWED "game/data;engine/core")
set(ALSO_INCLUDES "game/world/LevelText.h")
set(FILES "${CMAKE_CURRENT_LIST_DIR}/WrongWay.h;${CMAKE_CURRENT_LIST_DIR}/RightWay.h")
