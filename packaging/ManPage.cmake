# Install-time script: writes the German manual page of one program from its
# own --help text (help2man, German section names) and installs it
# compressed. Set before inclusion: VARNELO_HELP2MAN, VARNELO_MAN_PROGRAM,
# VARNELO_MAN_INCLUDE (name line and "see also"), VARNELO_MAN_VERSION,
# VARNELO_MAN_DATE_EPOCH, VARNELO_MAN_OUTPUT, VARNELO_MAN_DESTINATION.
include("${CMAKE_CURRENT_LIST_DIR}/Gzip.cmake")

if(NOT VARNELO_HELP2MAN)
  message(FATAL_ERROR "help2man is missing; scripts/setup.sh installs it")
endif()
get_filename_component(output_dir "${VARNELO_MAN_OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")

# The programs are run without a display; a program that does not answer
# --help within the time limit must not hang the installation.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen SOURCE_DATE_EPOCH=${VARNELO_MAN_DATE_EPOCH}
          timeout --kill-after=5 60
          "${VARNELO_HELP2MAN}" --locale=de_DE.UTF-8 --no-info --version-string=${VARNELO_MAN_VERSION}
          --include=${VARNELO_MAN_INCLUDE} --output=${VARNELO_MAN_OUTPUT} "${VARNELO_MAN_PROGRAM}"
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "No manual page for ${VARNELO_MAN_PROGRAM}: help2man ended with ${status}\n${errors}")
endif()
file(STRINGS "${VARNELO_MAN_OUTPUT}" synopsis ENCODING UTF-8 REGEX "^\\.SH ÜBERSICHT")
if(NOT synopsis)
  message(FATAL_ERROR "No manual page for ${VARNELO_MAN_PROGRAM}: its --help text has no \"Aufruf:\" line")
endif()

varnelo_gzip("${VARNELO_MAN_OUTPUT}" "${VARNELO_MAN_OUTPUT}.gz")
file(INSTALL "${VARNELO_MAN_OUTPUT}.gz" DESTINATION "${VARNELO_MAN_DESTINATION}")
