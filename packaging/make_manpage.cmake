# Writes a program's manual page from its --help output, so that the page and the program cannot
# say different things.
#
#   cmake -DPROGRAM=path -DNAME=jiaming-cli -DKIND=commands|options -DTEMPLATE=page.1.in
#         -DVERSION=15.0 -DOUTPUT=page.1 -P make_manpage.cmake
#
# KIND commands: PROGRAM --help lists the commands ("  name  summary" lines), and PROGRAM NAME --help
# prints each one's usage; the template's @OVERVIEW@ gets the first, @COMMANDS@ one subsection a
# command. KIND options: the template's @HELP@ gets PROGRAM --help. Both go in as they stand
# (no-fill blocks), escaped for roff. Also writes OUTPUT.gz.

cmake_minimum_required(VERSION 3.25)

foreach(var PROGRAM NAME KIND TEMPLATE VERSION OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "make_manpage.cmake: ${var} is not set")
    endif()
endforeach()

# The program is called by its name, as a user calls it: its help names it by what it was called.
get_filename_component(program_dir "${PROGRAM}" DIRECTORY)
get_filename_component(program_name "${PROGRAM}" NAME)
set(ENV{PATH} "${program_dir}:$ENV{PATH}")

function(help_of result)
    execute_process(COMMAND "${program_name}" ${ARGN}
        OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR text STREQUAL "")
        message(FATAL_ERROR "${PROGRAM} ${ARGN} failed (${rc}): ${err}")
    endif()
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

# The text as a no-fill block: backslashes and minus signs escaped, a leading "." or "'" (which
# roff would take for a request) made plain.
function(verbatim result text)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
    string(REGEX REPLACE "\n+$" "" text "${text}")
    set(${result} ".nf\n${text}\n.fi" PARENT_SCOPE)
endfunction()

file(READ "${TEMPLATE}" page)
if(KIND STREQUAL "commands")
    help_of(overview --help)
    verbatim(block "${overview}")
    string(REPLACE "@OVERVIEW@" "${block}" page "${page}")
    # "  chart       the birth chart ..." lines name the commands.
    string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*  " found "${overview}")
    set(sections "")
    foreach(entry IN LISTS found)
        string(STRIP "${entry}" command)
        help_of(usage ${command} --help)
        verbatim(block "${usage}")
        string(APPEND sections ".SS ${command}\n${block}\n")
    endforeach()
    if(sections STREQUAL "")
        message(FATAL_ERROR "no commands found in the output of ${PROGRAM} --help")
    endif()
    string(REGEX REPLACE "\n$" "" sections "${sections}")
    string(REPLACE "@COMMANDS@" "${sections}" page "${page}")
elseif(KIND STREQUAL "options")
    help_of(help --help)
    verbatim(block "${help}")
    string(REPLACE "@HELP@" "${block}" page "${page}")
else()
    message(FATAL_ERROR "make_manpage.cmake: KIND must be commands or options")
endif()
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")

file(WRITE "${OUTPUT}" "${page}")
execute_process(COMMAND gzip -9 -n -c "${OUTPUT}" OUTPUT_FILE "${OUTPUT}.gz" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${OUTPUT}")
endif()
