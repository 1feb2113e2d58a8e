/*
 * Attaches the parent's console, then returns the builder's exit code.
 */
#include "console.h"
#include "entry.h"

int main(int argc, char** argv) {
  thv::builder::attach_parent_console();
  return thv::builder::builder_main(argc, argv);
}
