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
