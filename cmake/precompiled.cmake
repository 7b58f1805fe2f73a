# Precompiled headers for the targets whose files read Qt's or GoogleTest's headers: those headers
# are most of what such a file costs to compile without optimisation. Only headers every file of
# the target reads anyway go in, so that a file compiles the same with them as without.

option(TESSIX_PCH "Precompile the Qt and GoogleTest headers of the targets that use them" ${_tessix_pch_default})

set(TESSIX_PCH_QT
    <QtCore/QByteArray> <QtCore/QBuffer> <QtCore/QDebug> <QtCore/QHash> <QtCore/QMap>
    <QtCore/QSharedPointer> <QtCore/QString> <QtCore/QVector> <QtGui/QImage> <QtGui/QPainter>)
set(TESSIX_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)

# ccache caches a compile that uses a precompiled header only when told to be sloppy about its
# macro definitions and time stamps; the header's contents are still hashed.
if(TESSIX_PCH AND CCACHE_PROGRAM)
  find_program(TESSIX_ENV_PROGRAM env REQUIRED)
  execute_process(COMMAND ${CCACHE_PROGRAM} --get-config sloppiness OUTPUT_VARIABLE _sloppiness
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE " " "" _sloppiness "${_sloppiness}")
  string(APPEND _sloppiness ",pch_defines,time_macros")
  string(REGEX REPLACE "^," "" _sloppiness "${_sloppiness}")
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    string(APPEND _sloppiness ",include_file_mtime,include_file_ctime")
  endif()
  foreach(lang C CXX)
    set(CMAKE_${lang}_COMPILER_LAUNCHER ${TESSIX_ENV_PROGRAM} CCACHE_SLOPPINESS=${_sloppiness} ${CCACHE_PROGRAM})
  endforeach()
endif()

# Precompiles headers (a list of <header>) for one target, or, with REUSE_FROM, uses those of a
# target compiled with the same flags.
function(tessix_pch target)
  if(NOT TESSIX_PCH)
    return()
  endif()
  if(ARGV1 STREQUAL "REUSE_FROM")
    target_precompile_headers(${target} REUSE_FROM ${ARGV2})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()
