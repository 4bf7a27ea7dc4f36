# varnelo_source_date(<var>): the build's date as seconds since 1970,
# SOURCE_DATE_EPOCH when set, else the committer time of the checked-out
# commit, else now.
function(varnelo_source_date var)
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(epoch STREQUAL "")
    find_package(Git QUIET)
    if(GIT_FOUND)
      execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    string(TIMESTAMP epoch "%s" UTC)
  endif()
  set(${var} ${epoch} PARENT_SCOPE)
endfunction()

# varnelo_format_date(<epoch> <format> <var>): <epoch> in UTC as
# string(TIMESTAMP) formats it (English day and month names).
function(varnelo_format_date epoch format var)
  set(saved "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  string(TIMESTAMP text "${format}" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()
