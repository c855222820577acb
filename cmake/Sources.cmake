# Every .cpp under the given folders (not recursive into tests) becomes part of one OBJECT library.
set(WEFT_INCLUDE_DIRS "${CMAKE_SOURCE_DIR}")

function(weft_object_library name)
    set(sources "")
    foreach(dir IN LISTS ARGN)
        file(GLOB found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
        list(APPEND sources ${found})
    endforeach()
    if(NOT sources)
        # An OBJECT library needs at least one source.
        set(stub "${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp")
        file(WRITE "${stub}" "// no sources yet\n")
        set(sources "${stub}")
    endif()
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PUBLIC ${WEFT_INCLUDE_DIRS})
    target_link_libraries(${name} PUBLIC PkgConfig::DEPS chipmunk m Threads::Threads)
endfunction()

# weft_layer(<target> FOLDERS <folder>... [USES <layer>...] [ALSO_INCLUDES <header>...]):
# one layer of the program as an OBJECT library of its folders, depending PRIVATE on the layers it
# USES (each declared before it). Includes are written from the repository root, so every layer
# sees the same include path; instead, before the layer compiles, its sources and headers are
# checked (cmake/CheckLayerIncludes.cmake) to include only from its own folders and those of the
# layers it uses, plus the single headers named in ALSO_INCLUDES. A wrong-way include fails the build.
function(weft_layer name)
    cmake_parse_arguments(L "" "" "FOLDERS;USES;ALSO_INCLUDES" ${ARGN})
    weft_object_library(${name} ${L_FOLDERS})
    set(allowed ${L_FOLDERS})
    foreach(used IN LISTS L_USES)
        get_property(folders GLOBAL PROPERTY WEFT_LAYER_FOLDERS_${used})
        if(NOT folders)
            message(FATAL_ERROR "Layer ${name} uses ${used}, which is not a layer declared before it")
        endif()
        list(APPEND allowed ${folders})
        target_link_libraries(${name} PRIVATE ${used})
    endforeach()
    set_property(GLOBAL PROPERTY WEFT_LAYER_FOLDERS_${name} "${L_FOLDERS}")

    set(files "")
    foreach(dir IN LISTS L_FOLDERS)
        file(GLOB found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.h"
             "${CMAKE_SOURCE_DIR}/${dir}/*.inc")
        list(APPEND files ${found})
    endforeach()
    set(layerFile "${CMAKE_BINARY_DIR}/layers/${name}.cmake")
    set(content "set(LAYER \"${name}\")\nset(SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")\n")
    string(APPEND content "set(ALLOWED \"${allowed}\")\nset(ALSO_INCLUDES \"${L_ALSO_INCLUDES}\")\n")
    string(APPEND content "set(FILES \"${files}\")\n")
    file(GENERATE OUTPUT "${layerFile}" CONTENT "${content}")
    set(stamp "${CMAKE_BINARY_DIR}/layers/${name}.checked")
    add_custom_command(OUTPUT "${stamp}"
        COMMAND "${CMAKE_COMMAND}" "-DLAYER_FILE=${layerFile}" "-DSTAMP=${stamp}"
                -P "${CMAKE_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake"
        DEPENDS ${files} "${layerFile}" "${CMAKE_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake"
        COMMENT "Checking the includes of ${name}"
        VERBATIM)
    add_custom_target(${name}_includes DEPENDS "${stamp}")
    add_dependencies(${name} ${name}_includes)
    set_property(GLOBAL APPEND PROPERTY WEFT_LAYERS ${name})
endfunction()
