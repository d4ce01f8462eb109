# Resources: a module's resource script (a subset of the platform's .rc language, see
# docs/windows.md) is preprocessed by the C compiler, compiled by the resource compiler into a C++
# file of byte arrays with the PNG images embedded, and that file is compiled into the executable
# itself (not into a static library, whose unreferenced objects the linker would drop along with
# their registration).
#
#   dw_add_resources(TARGET RC file.rc [INCLUDE dir...])

# The compiler (dw_resource_compiler) and the listing of the platform's constants it reads
# (dw_platform_names) are built in tools/resource_compiler/.
set(DW_PLATFORM_NAMES ${PROJECT_BINARY_DIR}/resources/platform_names.txt)

function(dw_add_resources target)
    cmake_parse_arguments(ARG "" "RC" "INCLUDE" ${ARGN})
    if(NOT ARG_RC)
        message(FATAL_ERROR "dw_add_resources(${target}) needs RC file.rc")
    endif()
    get_filename_component(script ${ARG_RC} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(script_dir ${script} DIRECTORY)
    get_filename_component(stem ${script} NAME_WE)
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
    set(preprocessed ${out_dir}/${stem}.rc.i)
    set(generated ${out_dir}/${stem}_resources.cpp)
    set(includes)
    foreach(dir IN LISTS ARG_INCLUDE)
        get_filename_component(dir ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND includes -I${dir})
    endforeach()
    add_custom_command(
        OUTPUT ${preprocessed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
        COMMAND ${CMAKE_C_COMPILER} -x c -E -DRC_INVOKED ${includes} -MD -MF ${preprocessed}.d
                -MT ${preprocessed} ${script} -o ${preprocessed}
        DEPENDS ${script}
        DEPFILE ${preprocessed}.d
        COMMENT "Preprocessing ${ARG_RC}"
        VERBATIM)
    add_custom_command(
        OUTPUT ${generated}
        COMMAND dw_resource_compiler --names ${DW_PLATFORM_NAMES} --base ${script_dir} --output ${generated}
                --depfile ${generated}.d ${preprocessed}
        DEPENDS ${preprocessed} dw_resource_compiler dw_platform_names ${DW_PLATFORM_NAMES}
        DEPFILE ${generated}.d
        COMMENT "Compiling the resources of ${ARG_RC}"
        VERBATIM)
    # A target of its own, so that a target of another folder can take the generated file.
    add_custom_target(${target}_${stem}_resources DEPENDS ${generated})
    add_dependencies(${target} ${target}_${stem}_resources)
    set_source_files_properties(${generated} TARGET_DIRECTORY ${target} PROPERTIES GENERATED TRUE
                                INCLUDE_DIRECTORIES
                                "${PROJECT_SOURCE_DIR}/platform;${PROJECT_SOURCE_DIR}/platform/include")
    target_sources(${target} PRIVATE ${generated})
endfunction()

# A test folder's resource script (tests/<layer>/<folder>/<name>.rc) goes into that folder's test
# program, test_<layer>_<folder>, once every folder has defined its targets.
function(dw_add_test_resources)
    file(GLOB scripts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*/*/*.rc)
    foreach(script IN LISTS scripts)
        get_filename_component(folder ${script} DIRECTORY)
        get_filename_component(leaf ${folder} NAME)
        get_filename_component(layer_dir ${folder} DIRECTORY)
        get_filename_component(layer ${layer_dir} NAME)
        if(TARGET test_${layer}_${leaf})
            dw_add_resources(test_${layer}_${leaf} RC ${script})
        endif()
    endforeach()
endfunction()
cmake_language(DEFER CALL dw_add_test_resources)
