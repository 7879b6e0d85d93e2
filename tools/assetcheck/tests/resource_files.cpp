/*
 * Looks resources up by scanning manifest.txt afresh on each call, where the first line with a
 * matching type and id wins, and reads files whole in binary mode so that no byte is translated.
 */
#include "resource_files.h"

#include <fstream>
#include <iterator>
#include <sstream>

std::vector<std::uint8_t> ReadResourceBytes(const std::string& relative) {
  std::ifstream in(ResourcePath(relative), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ManifestFile(const std::string& type, int id) {
  std::ifstream in(ResourcePath("manifest.txt"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line.substr(0, line.find('#')));
    std::string t, file;
    int i = 0;
    if (fields >> t >> i >> file && t == type && i == id) return file;
  }
  return {};
}
