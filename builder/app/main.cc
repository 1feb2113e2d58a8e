/*
 * Gives builder_main UTF-8 arguments, after attaching the parent console where the platform needs
 * it.
 */
#include "app/console.h"
#include "app/entry.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
  thv::builder::attach_parent_console();
  std::vector<std::string> args = thv::builder::utf8_arguments(argc, argv);
  std::vector<char*> ptrs;
  // The pointers point into args, which lives until builder_main returns; the closing null keeps
  // the argv convention.
  for (std::string& a : args) ptrs.push_back(a.data());
  ptrs.push_back(nullptr);
  return thv::builder::builder_main(static_cast<int>(args.size()), ptrs.data());
}
