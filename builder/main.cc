#include "entry.h"

int main(int argc, char** argv) { return thv::builder::builder_main(argc, argv); }
