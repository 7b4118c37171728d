# The programs, one word each, in the order the tools, the tests and the benchmark take them.
# A program is a folder of demos/ and its word here: CMake reads this list (CMakeLists.txt, one
# indented word per line between the brackets) and makes build/generated/ProgramList.h of it;
# the scripts source this file, so that they read it with no build folder yet.
programs=(
  mirrabel
  parvissa
  orsinek
  becquin
  kestalin
  nuvaro
)
# "mirrabel|parvissa|...": the choices, as a usage line writes them.
program_choices=$(IFS='|'; echo "${programs[*]}")

# Whether NAME is one of the programs.
is_program() {
  local program
  for program in "${programs[@]}"; do
    [ "$program" = "$1" ] && return 0
  done
  return 1
}
