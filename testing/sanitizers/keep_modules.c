/* Preloaded into the tests under LeakSanitizer: shared objects are never
 * unloaded, so a leak inside a library that its user closed before exit
 * (the OpenGL driver unloads its renderer) is still reported with the
 * library's name, which the suppressions can then match. Built without
 * sanitizers: it is also loaded into every tool the tests start. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
