# Writes the bundled sample case into a C++ source file, so the workbench needs no file at run
# time. Called with -DINPUT=<json> -DOUTPUT=<cc>.
file(READ "${INPUT}" content HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," content "${content}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from examples/cases/sample.json by tools/workbench/embed.cmake.\n"
  "#include <string_view>\n"
  "namespace platefin::workbench {\n"
  "namespace {\n"
  "constexpr char kSample[] = {${content}0};\n"
  "}  // namespace\n"
  "std::string_view SampleCaseText() { return {kSample, sizeof(kSample) - 1}; }\n"
  "}  // namespace platefin::workbench\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
