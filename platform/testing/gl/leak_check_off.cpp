// Linked into GL test executables only. Mesa loads and unloads its driver itself and leaks a few
// bytes that the leak checker can no longer attribute (the module is gone by exit), so leak
// checking is off there; the same code paths run leak-checked in the offscreen unit tests.
extern "C" int __lsan_is_turned_off() { return 1; }
