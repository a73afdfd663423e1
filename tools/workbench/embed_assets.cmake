# Writes the web view's files into a C++ source file, so the server needs no file at run time.
# Called with -DOUTPUT=<cc> -DDIR=<folder> -DNAMES=<name,name,...>.
string(REPLACE "," ";" names "${NAMES}")
set(entries "")
set(index 0)
foreach(name IN LISTS names)
  file(READ "${DIR}/${name}" content HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," content "${content}")
  string(APPEND arrays "constexpr char kAsset${index}[] = {${content}0};\n")
  string(APPEND entries "  if (name == \"${name}\") return {kAsset${index}, sizeof(kAsset${index}) - 1};\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
  "// Generated from tools/workbench/web/ by tools/workbench/embed_assets.cmake.\n"
  "#include <string_view>\n"
  "namespace platefin::workbench {\n"
  "namespace {\n"
  "${arrays}"
  "}  // namespace\n"
  "std::string_view WebAsset(std::string_view name) {\n"
  "${entries}"
  "  return {};\n"
  "}\n"
  "}  // namespace platefin::workbench\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
