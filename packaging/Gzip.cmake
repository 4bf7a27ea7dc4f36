# varnelo_gzip(<input> <output>): compresses <input> into <output> the way
# Debian wants documentation files: best compression, no name and no time
# stamp in the header, so that the same input gives the same bytes.
function(varnelo_gzip input output)
  execute_process(COMMAND gzip -9nc "${input}" OUTPUT_FILE "${output}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${input} (${status})")
  endif()
endfunction()
