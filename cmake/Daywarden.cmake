# Build conventions shared by every target of the project.

add_library(dw_options INTERFACE)
target_compile_options(dw_options INTERFACE -Wall -Wextra -Werror)
# GCC 12 at -O3 warns that libstdc++'s own string concatenation may overlap (a false positive of its
# range analysis, fixed in GCC 13); with -Werror a Release build would stop on every file that
# adds strings.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(dw_options INTERFACE -Wno-restrict)
endif()
if(DW_SANITIZE)
    target_compile_options(dw_options INTERFACE -fsanitize=${DW_SANITIZE} -fno-omit-frame-pointer
                                                -fno-sanitize-recover=all)
    target_link_options(dw_options INTERFACE -fsanitize=${DW_SANITIZE})
endif()
# Debug and sanitizer builds stop at a paint that leaves its device context unbalanced (EndPaint
# checks it), so the test that drew it fails where the fault is.
if(CMAKE_BUILD_TYPE STREQUAL "Debug" OR DW_SANITIZE)
    target_compile_definitions(dw_options INTERFACE DW_CHECK_DC_BALANCE)
endif()

# dw_library(NAME DIRS dir... [DEPS target...] [PRIVATE_DEPS target...] [INCLUDE dir])
# A static library of every .cpp file under the given folders (relative to the current folder),
# except those in an entry/ folder: the main of an executable built over the library
# (platform/host/entry/ is the daywarden executable's). New files are picked up at the next build
# without editing any CMakeLists.txt. INCLUDE is offered to the library and its users.
function(dw_library name)
    cmake_parse_arguments(ARG "" "INCLUDE" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    list(FILTER sources EXCLUDE REGEX "/entry/")
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS} dw_options)
    if(ARG_INCLUDE)
        target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
    endif()
endfunction()

# dw_tests(NAME DIR dir [DEPS target...])
# One GoogleTest executable from every .cpp file under DIR, registered with CTest.
function(dw_tests name)
    cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} dw_test_support GTest::gtest GTest::gmock
                                          GTest::gtest_main dw_options)
    target_compile_definitions(${name} PRIVATE DW_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               DW_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "DW_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
