# cmake -DLAYER_FILE=<file> -DSTAMP=<file> -P CheckLayerIncludes.cmake
# LAYER_FILE sets LAYER (its name), FILES (its sources and headers), ALLOWED (the folders it may
# include from: its own and those of the layers it uses) and ALSO_INCLUDES (single headers of other
# layers it may include). Every quoted include of engine/..., platform/... or game/... in FILES must
# name a header of an allowed folder or one of ALSO_INCLUDES; otherwise the check fails, listing
# each wrong include, and STAMP is not written.
include("${LAYER_FILE}")

set(wrong "")
foreach(file IN LISTS FILES)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(engine|platform|game)/")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
        get_filename_component(folder "${header}" DIRECTORY)
        list(FIND ALLOWED "${folder}" inAllowed)
        list(FIND ALSO_INCLUDES "${header}" inAlso)
        if(inAllowed EQUAL -1 AND inAlso EQUAL -1)
            file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
            string(APPEND wrong "\n  ${shown}: ${header}")
        endif()
    endforeach()
endforeach()

if(wrong)
    message(FATAL_ERROR "Layer ${LAYER} may include only from ${ALLOWED}; these includes reach elsewhere:${wrong}")
endif()
if(STAMP)
    file(WRITE "${STAMP}" "")
endif()
