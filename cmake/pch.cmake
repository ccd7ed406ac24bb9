# Precompiled toolkit headers. Most of what a source file of this project
# compiles is the toolkit's headers, the same in every file: they are parsed
# once per build and kept, and every target of a kind reuses them. A header
# that does not match a file's flags is ignored by the compiler, which then
# reads the headers as usual, so a file builds the same with or without them.
#
# The fuzz build is clang's, which refuses a precompiled header whose macros
# differ from a file's instead of ignoring it; it builds the core alone.
if(SALARY_FUZZ)
    set(SALARY_PCH_DEFAULT OFF)
else()
    set(SALARY_PCH_DEFAULT ON)
endif()
option(SALARY_PCH "Precompile the toolkit's headers" ${SALARY_PCH_DEFAULT})

# The headers of the core: QtCore's that most of its files include.
set(SALARY_PCH_CORE <QString> <QByteArray> <QList> <QStringList> <QDir> <QFile>
    <QFileInfo> <QHash> <QDateTime> <QRegularExpression> <functional> <memory> <optional>)
# The window's: every widget header.
set(SALARY_PCH_WIDGETS <QtWidgets>)

# Makes `target` the one that precompiles `headers` for the others of its kind.
function(salary_precompile target)
    if(SALARY_PCH)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()

# Makes each target after the first reuse the headers the first precompiled.
function(salary_reuse_precompiled owner)
    if(SALARY_PCH)
        set_target_properties(${ARGN} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${owner})
    endif()
endfunction()

# A target of no code of its own that precompiles `HEADERS` with the flags
# that linking `LINK` gives, for the suites that link the same.
function(salary_add_precompiled name)
    cmake_parse_arguments(PARSE_ARGV 1 PCH "" "" "HEADERS;LINK")
    if(NOT SALARY_PCH)
        return()
    endif()
    add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
    target_link_libraries(${name} PRIVATE ${PCH_LINK})
    target_precompile_headers(${name} PRIVATE ${PCH_HEADERS})
endfunction()
