// Leak checker hook for the test binaries (used only in sanitizer builds). fontconfig keeps its
// configuration for the life of the process by design; FcFini at exit is unsafe while other
// libraries (cairo, pango) may still hold it, so its one-time allocations are not reported.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
