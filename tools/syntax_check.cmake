# Writes each compile command of a build folder's compile database to a file, one a line, as a
# shell command run from its folder, with its output file taken out and -fsyntax-only added: the
# compiler's checks and warnings without the code (tools/build.sh --syntax-only).
#   cmake -DDATABASE=BUILD/compile_commands.json -DOUTPUT=FILE -P tools/syntax_check.cmake
file(READ "${DATABASE}" database)
string(JSON count LENGTH "${database}")
math(EXPR last "${count} - 1")
file(WRITE "${OUTPUT}" "")
foreach(index RANGE ${last})
  string(JSON directory GET "${database}" ${index} directory)
  string(JSON command GET "${database}" ${index} command)
  string(REGEX REPLACE " -o [^ ]+" "" command "${command}")
  file(APPEND "${OUTPUT}" "cd ${directory} && ${command} -fsyntax-only\n")
endforeach()
