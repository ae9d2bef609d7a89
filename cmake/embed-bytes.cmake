# Writes a C++ source holding a file's bytes, for files the programs carry inside them.
#   cmake -DINPUT=FILE -DOUTPUT=SOURCE -DNAME=FUNCTION -DHEADER=INCLUDE -P embed-bytes.cmake
# The source defines `std::span<const uint8_t> NAME()` in namespace brimstack, declared in HEADER.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
       bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.new" "// ${name}, as the build embedded it (written by cmake/embed-bytes.cmake).
#include \"${HEADER}\"

namespace brimstack {

namespace {
const uint8_t kBytes[] = {
${bytes}
};
}  // namespace

std::span<const uint8_t> ${NAME}() { return kBytes; }

}  // namespace brimstack
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
